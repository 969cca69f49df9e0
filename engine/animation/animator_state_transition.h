// AnimatorStateTransition: a move from one state (`from`; empty: from any state) to `to` when
// every condition holds and, with hasExitTime, the state's normalised time has reached
// exitTime. Transitions are instant: the new state starts at once, without blending.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator_condition.h"

namespace engine {

struct AnimatorStateTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
  }
};

}  // namespace engine
