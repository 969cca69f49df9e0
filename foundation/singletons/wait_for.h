// WaitFor: shared wait objects that any routine may await, made once for the run. They hold no
// state of their own beyond their length, so one object serves every routine at the same time.
#pragma once

#include "engine/core/routine.h"

namespace Tolvenex::Helpers {

class WaitFor {
 public:
  /// Resumes after the next fixed physics step.
  inline static const engine::WaitForFixedUpdate PhysicsStep{};
  /// Resumes at the end of the current frame.
  inline static const engine::WaitForEndOfFrame EndOfFrame{};
  /// Resumes after one second of scaled game time.
  inline static const engine::WaitForSeconds Second{1.0f};

  WaitFor() = delete;
};

}  // namespace Tolvenex::Helpers
