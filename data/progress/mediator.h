// Mediator: one save destination (the local slot files, the game server). Its loop loads the
// destination's copy, retrying with a growing delay until there is one, hands it to the merge
// once, then writes the current state's slots that are dirty for it every period, but only
// while the merge lets it overwrite its copy. A failure that escapes a step is logged and the
// loop goes on after the same growing delay, so a destination never falls silent. Stop ends
// the loop at once, also while it is still loading: a copy loaded after the stop is dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "data/progress/state.h"
#include "data/progress/state_source.h"
#include "engine/tasks/cancellation_token_source.h"
#include "engine/tasks/task.h"

namespace Data {
class Progress;
}

namespace Data::progress {

/// "Local" or "Remote".
std::string_view SourceName(StateSource source);

class Mediator : public std::enable_shared_from_this<Mediator> {
 public:
  static constexpr int64_t kFirstRetryDelayMs = 100;
  static constexpr int64_t kLongestRetryDelayMs = 30000;

  virtual ~Mediator() = default;

  virtual StateSource Source() const = 0;
  virtual int32_t SavePeriodMs() const = 0;
  virtual int32_t DirtyBitIndex() const = 0;
  /// The destination's copy; null when none could be read (the loop retries).
  virtual engine::Task<std::shared_ptr<State>> Load() = 0;
  /// Writes the slots dirty for this destination; a slot whose write fails stays dirty.
  virtual engine::Task<void> Save(std::shared_ptr<State> state) = 0;
  virtual engine::Task<void> Delete() = 0;
  /// Writes the dirty slots before returning, for when the process may end (pause, quit).
  /// Destinations that cannot do that in time do nothing.
  virtual void SaveNow(const std::shared_ptr<State>& /*state*/) {}

  /// Starts the loop for `progress` (the facade that merges and holds the current state).
  void Loop(Progress& progress);
  /// Ends the loop: a wait under way is cut short and nothing loaded from now on is merged.
  /// The loop is not started again.
  void Stop();

  /// 100, 200, 400, ... doubling up to 30000 ms.
  static int64_t NextRetryDelay(int64_t delayMs);

  /// Started and not stopped.
  bool IsLooping() const { return looping_; }
  /// Whether the merge lets this destination overwrite its copy.
  bool IsOverwritable() const { return overwritable_; }
  void SetOverwritable(bool overwritable) { overwritable_ = overwritable; }
  /// Completes once the loop has ended (at once when it never started), also when the facade
  /// went first.
  engine::Task<void> LoopEnded() const;

 protected:
  Mediator() = default;

 private:
  /// Waits `milliseconds`; false when the loop was stopped meanwhile.
  engine::Task<bool> Wait(int64_t milliseconds);
  /// Bound to the facade: it never resumes once the facade is gone.
  static engine::Task<void> LoopAsync(std::shared_ptr<Mediator> self, engine::TaskOwner owner,
                                      Progress& progress);

  bool overwritable_ = false;
  bool looping_ = false;
  engine::Task<void> loop_;
  engine::CancellationTokenSource stop_;
};

}  // namespace Data::progress
