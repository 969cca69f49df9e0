/*
 * Carries slots between a State and the user controller. Loading turns the stored texts into a new
 * State, while saving starts a write per dirty slot and then collects the results.
 */
#include "data/user/remote_mediator.h"

#include <utility>
#include <vector>

#include "data/progress/progress.h"

namespace Data::progress {

RemoteMediator::RemoteMediator(User::UserController& controller, Progress& progress)
    : controller_(controller), progress_(progress) {}

engine::Task<std::shared_ptr<State>> RemoteMediator::Load() {
  if (!controller_) co_return nullptr;
  User::UserController::Saves saves = co_await controller_->GetSaves();
  if (!saves.read) co_return nullptr;
  co_return std::make_shared<State>(StateSource::Remote, saves.changeTime, saves.slots);
}

engine::Task<void> RemoteMediator::Save(std::shared_ptr<State> state) {
  saveTasks_.clear();
  if (!state || !controller_) co_return;
  const bool pretty = !(progress_ && progress_->obfuscate);
  const int32_t bit = DirtyBitIndex();
  std::vector<std::pair<Slot*, engine::Task<bool>>> writes;
  for (const auto& [name, slot] : *state) {
    if (!slot->IsDirty(bit)) continue;
    std::string text = slot->ToJson(pretty);
    // Cleared before the write starts, so that a change made while it is under way sets the bit
    // again and survives the acknowledgement.
    slot->UnsetDirty(bit);
    engine::Task<bool> write = controller_->SetSave(name, std::move(text));
    saveTasks_[name] = write;
    writes.emplace_back(slot, std::move(write));
  }
  // The raw slot pointers outlive these awaits because the coroutine holds its own shared_ptr to
  // the state.
  for (auto& [slot, write] : writes) {
    const bool written = co_await write;
    if (!written) slot->SetDirty(bit);
  }
}

engine::Task<void> RemoteMediator::Delete() {
  if (!controller_) co_return;
  co_await controller_->DeleteSaves();
}

}  // namespace Data::progress
