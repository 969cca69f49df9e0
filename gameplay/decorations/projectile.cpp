/*
 * Moves the object on each fixed step until its timer reaches the lifetime, then deactivates it;
 * enabling it again restarts the timer, so one object can fly repeatedly.
 */
#include "gameplay/decorations/projectile.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Gameplay::Decorations::Projectiles {

void Projectile::OnEnable() {
  timer_ = 0;
}

void Projectile::FixedUpdate() {
  // Tested before moving: with lifetime 1 and a step of 0.5 it moves twice and is deactivated on
  // the third call.
  if (timer_ >= lifetime) {
    gameObject().SetActive(false);
    return;
  }
  const float step = engine::Time::fixedDeltaTime();
  timer_ += step;
  engine::Transform& own = transform();
  own.SetPosition(own.position() + own.forward() * (speedMovement * step));
  // A constant rate along world up, without acceleration; a negative modifier moves it down.
  own.SetPosition(own.position() + engine::Vector3::up * (gravityModifier * step));
}

}  // namespace Gameplay::Decorations::Projectiles

ENGINE_REGISTER_TYPE(Gameplay::Decorations::Projectiles::Projectile,
                     "Gameplay.Decorations.Projectiles.Projectile")
