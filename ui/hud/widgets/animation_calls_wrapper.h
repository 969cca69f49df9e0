// AnimationCallsWrapper: plays the default clip of the clip player on its object when asked (an
// animation event or a button).
#pragma once

#include "engine/animation/animation.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace Utils {

class AnimationCallsWrapper : public engine::Behaviour {
  ENGINE_TYPE(AnimationCallsWrapper, engine::Behaviour)

 public:
  static void Describe(engine::TypeBuilder<AnimationCallsWrapper>& t) {
    t.Method("Play", &AnimationCallsWrapper::Play);
  }
  void Awake() override;
  void Play();

 private:
  engine::Ref<engine::Animation> animation_;
};

}  // namespace Utils
