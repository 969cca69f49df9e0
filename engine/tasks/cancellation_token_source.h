// CancellationTokenSource: requests cancellation of the work that holds its tokens. Cancel runs
// the tokens' callbacks at once on the calling thread; a canceled Delay then completes as
// canceled, and its awaiters resume (with TaskCanceled) in the next routine phase, never inside
// Cancel. Copies share one state; destroying the source does not cancel.
#pragma once

#include <memory>

#include "engine/tasks/cancellation_token.h"

namespace engine {

class CancellationTokenSource {
 public:
  CancellationTokenSource();

  CancellationToken Token() const { return CancellationToken(state_); }
  /// Thread-safe; only the first call has an effect.
  void Cancel();
  bool IsCancellationRequested() const;

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
