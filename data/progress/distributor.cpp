/*
 * Keeps a map of borrowed mediator pointers, filled once in the constructor from the two shared
 * pointers that own them. Start hands the progress object to each loop, but writing at once also
 * needs permission: SetOverwritable grants it, HoldBack withdraws it, and SaveNow skips a
 * destination that lacks it or is not looping. Delete is a coroutine and holds its own reference
 * to the mediator across the waits.
 */
#include "data/progress/distributor.h"

#include <string>
#include <utility>

#include "data/progress/progress.h"
#include "engine/io/storage.h"
#include "engine/log/log.h"
#include "foundation/init/nested_types_collection_extension.h"

namespace Data::progress {

Distributor::Distributor(Progress& progress, std::shared_ptr<Mediator> localMediator,
                         std::shared_ptr<Mediator> remoteMediator)
    : progress_(progress),
      localMediator_(std::move(localMediator)),
      remoteMediator_(std::move(remoteMediator)) {
  // Runs in the body because the owning pointers that NestedFields exposes must already be set.
  // Mediators enter the map only through AddNestedTypeInstance.
  Common::NestedTypesCollectionExtension::CollectNestedTypes<Mediator>(
      *this, Common::BindingFlags::NonPublic);
}

Distributor::~Distributor() {
  // The map's raw pointers are still valid here: the shared pointers that own the mediators are
  // released only after this body.
  for (const auto& [source, mediator] : mediators_)
    mediator->Stop();
}

std::unique_ptr<Distributor> Distributor::CreateDefault(Progress& progress,
                                                        std::shared_ptr<Mediator> remoteMediator) {
  std::shared_ptr<Mediator> local;
  const std::filesystem::path& directory = engine::Storage::DataDirectory();
  // With no directory, local stays null, and AddNestedTypeInstance drops it, so the rest of the
  // class needs no special case.
  if (directory.empty())
    engine::Log::Error("No data directory: progress is not saved on this device");
  else
    local = std::make_shared<LocalMediator>(directory, progress);
  return std::make_unique<Distributor>(progress, std::move(local), std::move(remoteMediator));
}

std::vector<Mediator*> Distributor::Collection() const {
  std::vector<Mediator*> out;
  for (const auto& [source, mediator] : mediators_)
    out.push_back(mediator);
  return out;
}

void Distributor::AddNestedTypeInstance(Mediator* instance) {
  if (instance == nullptr) return;
  // emplace leaves an existing entry untouched and reports false, which is how a second mediator
  // of the same source is noticed.
  if (!mediators_.emplace(instance->Source(), instance).second)
    engine::Log::Error("Duplicate progress distributor for " +
                       std::string(SourceName(instance->Source())));
}

void Distributor::Start() {
  if (started_) return;
  started_ = true;
  std::string names;
  for (const auto& [source, mediator] : mediators_) {
    mediator->Loop(progress_);
    if (!names.empty()) names += ',';
    names += SourceName(source);
  }
  engine::Log::Info("Progress distributing is started for: [" + names + "]");
}

engine::Task<void> Distributor::Delete(StateSource type) {
  Mediator* found = Find(type);
  if (!found) co_return;
  // The facade may go while this waits; the mediator must not.
  std::shared_ptr<Mediator> mediator = found->shared_from_this();
  // The order matters: the loop must be told to stop before its end is awaited, and must have
  // ended before the deletion, or a late save could bring the copy back.
  mediator->Stop();
  co_await mediator->LoopEnded();
  co_await mediator->Delete();
}

void Distributor::SetOverwritable(State& masterState, std::optional<StateSource> mediatorSource) {
  for (const auto& [source, mediator] : mediators_) {
    if (mediatorSource && *mediatorSource != source) continue;
    // With a Local master, the Remote mediator's bit is marked while Local's is left alone, since
    // the master came from there.
    if (masterState.Source() != source) masterState.SetDirtyNonInitial(mediator->DirtyBitIndex());
    mediator->SetOverwritable(true);
    engine::Log::Info("Progress distributor for " + std::string(SourceName(source)) +
                      " become overwritable");
  }
}

void Distributor::Stop(StateSource type) {
  if (Mediator* mediator = Find(type)) mediator->Stop();
}

void Distributor::HoldBack(StateSource mediatorSource) {
  Mediator* mediator = Find(mediatorSource);
  if (!mediator || !mediator->IsOverwritable()) return;
  mediator->SetOverwritable(false);
  engine::Log::Info("Progress distributor for " + std::string(SourceName(mediatorSource)) +
                    " waits for the conflict to be resolved");
}

void Distributor::SaveNow() {
  // Holding the shared pointer keeps this state alive until both destinations have been served.
  const std::shared_ptr<State> current = progress_.CurrentStateShared();
  if (!current) return;
  for (const auto& [source, mediator] : mediators_)
    if (mediator->IsLooping() && mediator->IsOverwritable()) mediator->SaveNow(current);
}

Mediator* Distributor::Find(StateSource source) const {
  const auto found = mediators_.find(source);
  return found != mediators_.end() ? found->second : nullptr;
}

Distributor::ErrorType Distributor::GetErrorType(const engine::FileResult& failure) {
  return failure.kind == engine::FileErrorKind::NoSpace ? ErrorType::DiskFull : ErrorType::Unknown;
}

}  // namespace Data::progress
