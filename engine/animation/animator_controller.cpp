/*
 * Finds states by a linear scan, so the first of equal names wins, and falls back to index 0 when
 * defaultState is empty or names no state.
 */
#include "engine/animation/animator_controller.h"

namespace engine {

ENGINE_REGISTER_TYPE(AnimatorController, "Engine.AnimatorController")

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::DefaultStateIndex() const {
  if (!defaultState.empty()) {
    const int named = FindState(defaultState);
    if (named >= 0) return named;
  }
  return states.empty() ? -1 : 0;
}

}  // namespace engine
