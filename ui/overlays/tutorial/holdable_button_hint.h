// HoldableButtonHint: sits beside a hold button and notices a player who taps it instead of
// holding it. Each release counts one tap; the count drains at `tapsThreshold` per
// `relaxDuration` seconds. More than `tapsThreshold` taps before it drains shows the
// "Message_Hold_Title" toast and empties the count; every such toast makes the draining 0.618
// times quicker for the rest of the run (for every hint), so a player who keeps tapping is told
// less and less often.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"

namespace UI::Tutorials {

class HoldableButtonHint : public engine::Behaviour {
  ENGINE_TYPE(HoldableButtonHint, engine::Behaviour)

 public:
  static constexpr const char* messageTitleId = "Message_Hold_Title";

  float relaxDuration = 5.0f;
  int32_t tapsThreshold = 10;
  float tapsCount = 0.0f;
  inline static float relaxRatio = 1.0f;

  template <class V>
  void Fields(V& v) {
    engine::Behaviour::Fields(v);
    v("relaxDuration", relaxDuration);
    v("tapsThreshold", tapsThreshold);
  }

  void Start() override;
  void OnRelease();

 private:
  engine::Routine Relax();

  engine::Coroutine relaxRoutine;
};

}  // namespace UI::Tutorials
