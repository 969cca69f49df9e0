// DestroySelf: destroys its object when asked (an animation event or a button).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"

namespace Utils {

class DestroySelf : public engine::Behaviour {
  ENGINE_TYPE(DestroySelf, engine::Behaviour)

 public:
  static void Describe(engine::TypeBuilder<DestroySelf>& t) {
    t.Method("Destroy", &DestroySelf::Destroy);
  }
  void Destroy();
};

}  // namespace Utils
