/*
 * Forwards to one CancellationState, allocated here and shared with the tokens, so a request made
 * through any copy reaches them all.
 */
#include "engine/tasks/cancellation_token_source.h"

#include "engine/tasks/cancellation_state_private.h"

namespace engine {

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
  state_->Cancel();
}

bool CancellationTokenSource::IsCancellationRequested() const {
  return state_->IsCanceled();
}

}  // namespace engine
