// RemoteMediator: the save destination on the game server, one storage object per slot in the
// user's collection "saves", through the user controller. A pass writes every slot dirty for
// it at the same time and marks again those the server did not acknowledge, so they go out in
// the next period; a slot changed during the pass keeps the mark the facade gave it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "data/progress/mediator.h"
#include "data/user/user_controller.h"
#include "engine/core/ref.h"

namespace Data {
class Progress;
}

namespace Data::progress {

class RemoteMediator final : public Mediator {
 public:
  RemoteMediator(User::UserController& controller, Progress& progress);

  StateSource Source() const override { return StateSource::Remote; }
  int32_t SavePeriodMs() const override { return 10000; }
  int32_t DirtyBitIndex() const override { return 1; }
  /// The stored slots as a copy; null when they could not be read (the loop retries). An empty
  /// collection gives a copy of initial slots.
  engine::Task<std::shared_ptr<State>> Load() override;
  engine::Task<void> Save(std::shared_ptr<State> state) override;
  engine::Task<void> Delete() override;

 private:
  engine::Ref<User::UserController> controller_;
  engine::Ref<Progress> progress_;
  std::map<std::string, engine::Task<bool>> saveTasks_;
};

}  // namespace Data::progress
