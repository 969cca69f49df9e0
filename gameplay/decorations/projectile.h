// Projectile: flies along its forward direction at speedMovement and falls by gravityModifier
// per second, on the fixed step, for `lifetime` seconds after each activation; then it is
// deactivated.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"

namespace Gameplay::Decorations::Projectiles {

class Projectile : public engine::Behaviour {
  ENGINE_TYPE(Projectile, engine::Behaviour)
 public:
  float speedMovement = 1;
  float lifetime = 5;
  float gravityModifier = 0;

  template <class V>
  void Fields(V& v) {
    v("speedMovement", speedMovement);
    v("lifetime", lifetime);
    v("gravityModifier", gravityModifier);
  }

  void OnEnable() override;
  void FixedUpdate() override;
  float Timer() const { return timer_; }

 private:
  float timer_ = 0;
};

}  // namespace Gameplay::Decorations::Projectiles
