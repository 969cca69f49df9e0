/*
 * Ties a registered callback to a move-only handle. A nonzero id marks the handle that has to
 * remove the callback, and moving or unregistering swaps it for 0, so the removal is requested at
 * most once.
 */
#include "engine/tasks/cancellation_registration.h"

#include <utility>

#include "engine/tasks/cancellation_state_private.h"

namespace engine {

CancellationRegistration::CancellationRegistration(std::weak_ptr<detail::CancellationState> state,
                                                   uint64_t id)
    : state_(std::move(state)), id_(id) {}

CancellationRegistration::~CancellationRegistration() {
  Unregister();
}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
  if (this != &other) {
    // The callback held so far must go first, as overwriting its id would leave it registered with
    // no handle.
    Unregister();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void CancellationRegistration::Unregister() {
  const uint64_t id = std::exchange(id_, 0);
  if (id == 0) return;
  if (auto state = state_.lock()) state->Unregister(id);
  state_.reset();
}

}  // namespace engine
