// TaskCanceled: what an awaiter of a canceled task receives. Escaping a task's body (or a worker
// function), it completes that task as canceled rather than faulted, so cancellation travels up
// a chain of awaits without being logged as a failure.
#pragma once

#include <exception>

namespace engine {

class TaskCanceled : public std::exception {
 public:
  const char* what() const noexcept override;
};

}  // namespace engine
