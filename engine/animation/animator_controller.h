// AnimatorController: an asset describing a state machine for Animator: parameters, states
// (the first, or the one named defaultState, is where an animator starts) and transitions.
// Content: {"type": "Engine.AnimatorController", "parameters": [...], "states": [...],
// "transitions": [...], "defaultState": "Normal"}.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller_parameter.h"
#include "engine/animation/animator_state.h"
#include "engine/animation/animator_state_transition.h"
#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"

namespace engine {

class AnimatorController : public DataAsset {
  ENGINE_TYPE(AnimatorController, DataAsset)

 public:
  AnimatorController() = default;

  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> transitions;
  std::string defaultState;

  /// The index of the named state, or -1.
  int FindState(std::string_view name) const;
  /// The index where animators start: defaultState, else the first state; -1 without states.
  int DefaultStateIndex() const;

  template <class V>
  void Fields(V& v) {
    DataAsset::Fields(v);
    v("parameters", parameters);
    v("states", states);
    v("transitions", transitions);
    v("defaultState", defaultState);
  }
};

}  // namespace engine
