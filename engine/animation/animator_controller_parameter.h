// AnimatorControllerParameter: a named parameter of an animator controller and its value when
// an animator starts. A trigger is a bool that a transition using it sets back to false.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

enum class AnimatorControllerParameterType : int32_t {
  Float = 1,
  Int = 3,
  Bool = 4,
  Trigger = 9,
};

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int32_t defaultInt = 0;
  bool defaultBool = false;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("defaultFloat", defaultFloat);
    v("defaultInt", defaultInt);
    v("defaultBool", defaultBool);
  }
};

}  // namespace engine
