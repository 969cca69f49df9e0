/*
 * Ends an operation by storing its result before running the queued callbacks, so each sees it
 * done; callbacks registered afterwards run at once.
 */
#include "engine/core/async_operation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> call) {
  if (done_)
    call(*this);
  else
    completed_.push_back(std::move(call));
}

void AsyncOperation::Finish(Scene* scene, bool failed) {
  scene_ = scene;
  failed_ = failed;
  progress_ = 1.0f;
  done_ = true;
  auto calls = std::move(completed_);
  completed_.clear();
  for (auto& call : calls)
    call(*this);
}

}  // namespace engine
