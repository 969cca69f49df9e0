// StateMachineBehaviour: code attached to a state of an animator controller. Each animator
// makes its own instances from the controller's description when it is created, so fields
// hold per-animator state. The animator calls OnStateEnter when it enters the state (also the
// default state when the animator is enabled), OnStateUpdate each frame it stays, and
// OnStateExit when it leaves it (also when the animator is disabled), in its animation pass.
#pragma once

#include <cstdint>

#include "engine/animation/animator_state_info.h"
#include "engine/core/object.h"
#include "engine/core/type_registration.h"

namespace engine {

class Animator;

class StateMachineBehaviour : public Object {
  ENGINE_TYPE(StateMachineBehaviour, Object)

 public:
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                            int32_t /*layerIndex*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int32_t /*layerIndex*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                           int32_t /*layerIndex*/) {}

 protected:
  StateMachineBehaviour() = default;
};

}  // namespace engine
