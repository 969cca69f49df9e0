// AnimatorStarter: holds the animator on its object disabled for `delay` seconds after start,
// then enables it.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace Utils {

class AnimatorStarter : public engine::Behaviour {
  ENGINE_TYPE(AnimatorStarter, engine::Behaviour)

 public:
  float delay = 0.0f;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("delay", delay);
  }
  static void Describe(engine::TypeBuilder<AnimatorStarter>& t) {
    t.Method("Play", &AnimatorStarter::Play);
  }
  void Start() override;
  void Play();

 private:
  engine::Ref<engine::Animator> animator_;
};

}  // namespace Utils
