// CancellationToken: the read side of a CancellationTokenSource, passed to ...Async methods so
// they can stop early. A default token is never canceled. Copies share one state.
#pragma once

#include <functional>
#include <memory>

#include "engine/tasks/cancellation_registration.h"

namespace engine {

namespace detail {
class CancellationState;
}

class CancellationToken {
 public:
  /// Never canceled.
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state);

  bool IsCancellationRequested() const;
  /// False for a default token: nothing can ever cancel it.
  bool CanBeCanceled() const { return state_ != nullptr; }
  /// Throws TaskCanceled when cancellation was requested.
  void ThrowIfCancellationRequested() const;
  /// `callback` runs once on the thread that cancels, or at once when cancellation was already
  /// requested. It stays registered while the returned handle lives.
  CancellationRegistration Register(std::function<void()> callback) const;

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace engine
