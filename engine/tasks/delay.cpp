#include "engine/tasks/delay.h"

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

// Frame times are sums of doubles; a delay due at exactly the sum must not slip a frame.
constexpr double kToleranceSeconds = 1e-6;

}  // namespace

Task<void> Delay(int64_t milliseconds, CancellationToken token) {
  if (token.IsCancellationRequested()) return FromCanceled();
  if (milliseconds <= 0) return CompletedTask();
  auto scheduler = detail::TaskScheduler::Current();
  if (!scheduler)
    return FromException(
        std::make_exception_ptr(std::logic_error("Delay needs a running engine.")));

  auto state = std::make_shared<detail::TaskState<void>>();
  const double due = scheduler->Now() + static_cast<double>(milliseconds) / 1000.0;
  std::shared_ptr<CancellationRegistration> registration;
  if (token.CanBeCanceled()) {
    registration =
        std::make_shared<CancellationRegistration>(token.Register([weak = std::weak_ptr(state)] {
          if (auto s = weak.lock()) s->TrySetCanceled();
        }));
  }
  // The wait ends (and lets go of the registration) when due or once canceled.
  scheduler->AddPoll([state, due, registration, clock = scheduler.get()] {
    if (state->IsCompleted()) return true;
    if (clock->Now() + kToleranceSeconds < due) return false;
    state->TrySetResult();
    return true;
  });
  return Task<void>(std::move(state));
}

}  // namespace engine
