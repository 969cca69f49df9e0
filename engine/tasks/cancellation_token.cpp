/*
 * Forwards to the shared state, and lets a token without one act as a token that is never
 * canceled: checks give false and Register drops the callback.
 */
#include "engine/tasks/cancellation_token.h"

#include <utility>

#include "engine/tasks/cancellation_state_private.h"
#include "engine/tasks/task_canceled.h"

namespace engine {

CancellationToken::CancellationToken(std::shared_ptr<detail::CancellationState> state)
    : state_(std::move(state)) {}

bool CancellationToken::IsCancellationRequested() const {
  return state_ && state_->IsCanceled();
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw TaskCanceled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_) return {};
  const uint64_t id = state_->Register(std::move(callback));
  // The callback has already run, so the handle has nothing to remove.
  if (id == 0) return {};
  return CancellationRegistration(state_, id);
}

}  // namespace engine
