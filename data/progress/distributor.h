// Distributor: keeps the saved game in step with its save destinations (mediators), keyed and
// enumerated by source: Local, then Remote. It starts their loops once, lets the merge decide
// which of them may overwrite their copy, writes what is dirty at once when the application is
// paused or quits, and stops and deletes one destination's copy on request.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "data/progress/error_type.h"
#include "data/progress/local_mediator.h"
#include "data/progress/mediator.h"
#include "data/progress/state.h"
#include "data/progress/state_source.h"
#include "engine/io/file_error.h"
#include "engine/tasks/task.h"
#include "foundation/init/i_nested_type_instances_collection.h"

namespace Data {
class Progress;
}

namespace Data::progress {

class Distributor : public Common::INestedTypeInstancesCollection<Mediator> {
 public:
  using Mediator = progress::Mediator;
  using LocalMediator = progress::LocalMediator;
  using ErrorType = progress::ErrorType;

  /// Either mediator may be null: that destination does not exist in this run.
  Distributor(Progress& progress, std::shared_ptr<Mediator> localMediator,
              std::shared_ptr<Mediator> remoteMediator);
  Distributor(const Distributor&) = delete;
  Distributor& operator=(const Distributor&) = delete;
  /// The loops end at their next step; none touches the facade after it is gone.
  ~Distributor() override;

  /// The game's destinations: the slot files in the data directory (none when the engine has
  /// no data directory) and `remoteMediator`.
  static std::unique_ptr<Distributor> CreateDefault(Progress& progress,
                                                    std::shared_ptr<Mediator> remoteMediator);

  std::vector<Mediator*> Collection() const override;
  /// Keeps the first mediator of each source; a second one is logged and ignored.
  void AddNestedTypeInstance(Mediator* instance) override;

  /// Starts every loop, once.
  void Start();
  /// Stops that source's loop, waits for it to end, then deletes its copy. The loop is not
  /// started again in this run.
  engine::Task<void> Delete(StateSource type);
  /// Lets the destinations of `mediatorSource` (every one when none is given) overwrite their
  /// copy; those whose source differs from the master's get its non-initial slots marked.
  void SetOverwritable(State& masterState, std::optional<StateSource> mediatorSource);
  /// Stops that source's loop for the rest of the run: it writes nothing more.
  void Stop(StateSource type);
  /// Withdraws a destination's permission while a copy of its own waits for the player.
  void HoldBack(StateSource mediatorSource);
  /// Writes the current state's dirty slots at once to every destination that can.
  void SaveNow();

  Mediator* Find(StateSource source) const;

  /// DiskFull for no space or quota, else Unknown.
  static ErrorType GetErrorType(const engine::FileResult& failure);

  template <class V>
  void NestedFields(V& v) {
    v.NonPublic("localMediator", localMediator_);
    v.NonPublic("remoteMediator", remoteMediator_);
  }

 private:
  Progress& progress_;
  std::shared_ptr<Mediator> localMediator_;
  std::shared_ptr<Mediator> remoteMediator_;
  std::map<StateSource, Mediator*> mediators_;
  bool started_ = false;
};

}  // namespace Data::progress
