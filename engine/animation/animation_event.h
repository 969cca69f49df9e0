// AnimationEvent: a call at a time of a clip: the method `functionName`, registered with the
// type of a behaviour on the animated object (TypeBuilder::Method), runs when playback reaches
// `time`. A method with a parameter gets floatParameter, intParameter or stringParameter,
// whichever its parameter type takes (tried in that order).
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  float floatParameter = 0.0f;
  int32_t intParameter = 0;
  std::string stringParameter;

  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("functionName", functionName);
    v("floatParameter", floatParameter);
    v("intParameter", intParameter);
    v("stringParameter", stringParameter);
  }
};

}  // namespace engine
