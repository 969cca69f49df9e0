/*
 * Simulates the break-up of a building frame by frame and then restores it. Awake collects the
 * pieces without steps along with their local transforms, Destruct gives each one a flight time,
 * velocity and spin, and DestructionRoutine moves them until all have run out. The routine ends by
 * destroying the component, so an instance serves one destruction.
 */
#include "gameplay/world/building_destroyer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/space.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/random/random.h"
#include "gameplay/pieces/buildable.h"
#include "gameplay/world/building.h"

namespace Gameplay {

void BuildingDestroyer::Awake() {
  if (!gameObject().GetComponent<Building>()) {
    engine::Object::Destroy(this);
    return;
  }
  destructables.clear();
  for (Buildable* piece : gameObject().GetComponentsInChildren<Buildable>(true)) {
    if (piece->Step() != 0) continue;
    const engine::Transform& t = piece->transform();
    destructables.emplace_back(
        engine::Ref<Buildable>(piece),
        PartPhysics{
            t.localPosition.get(), t.localRotation.get(), t.localScale.get(), {}, {}, 0.0f});
  }
}

void BuildingDestroyer::Destruct(const engine::Vector3& position, float force,
                                 std::function<void()> onFinish) {
  for (auto& [ref, physics] : destructables) {
    Buildable* piece = ref.Get();
    if (!piece) continue;
    // Gives 0.25 to 2.25 seconds.
    physics.lifetime =
        engine::Random::Range(lifetimeMean - lifetimeDeviation, lifetimeMean + lifetimeDeviation);
    const engine::Vector3 c = piece->GetBounds().center;
    const engine::Vector3 d = c - position;
    // Speed is the full force at distance 1 and about a fifth of it at 10. Below 1 the divisor
    // stays 1, which avoids dividing by zero and lets speed fall towards zero at the blast point.
    physics.velocity = d * (force / std::pow(std::max(1.0f, d.sqrMagnitude()), 0.85f));
    // A piece on the line through the blast point and the origin has no spin axis: it flies
    // without spinning.
    const engine::Vector3 axis = engine::Vector3::Cross(d, c);
    physics.angularAxisVelocity = {axis.x, axis.y, axis.z,
                                   angularVelocityMax / std::max(1.0f, d.magnitude())};
  }
  StartCoroutine(DestructionRoutine(std::move(onFinish)));
}

engine::Routine BuildingDestroyer::DestructionRoutine(std::function<void()> onFinish) {
  for (;;) {
    const float dt = engine::Time::deltaTime();
    int active = 0;
    for (auto& [ref, physics] : destructables) {
      Buildable* piece = ref.Get();
      // A piece gets one more pass after its time drops to zero or below, so its scale reaches
      // exactly 0. With 0.01 s left and 0.016 s frames it is drawn at 0.03, then at 0, then
      // skipped.
      if (!piece || physics.lifetime <= -dt) continue;
      ++active;
      engine::Transform& t = piece->transform();
      t.SetPosition(t.position() + physics.velocity * dt);
      const engine::Vector3 axis(physics.angularAxisVelocity.x, physics.angularAxisVelocity.y,
                                 physics.angularAxisVelocity.z);
      if (axis.sqrMagnitude() > 0.0f)
        t.RotateAround(piece->GetBounds().center, axis, physics.angularAxisVelocity.w * dt);
      // Full size until a third of a second is left, then a linear shrink.
      t.localScale =
          physics.initialScale * engine::Mathf::Clamp(physics.lifetime * 3.0f, 0.0f, 1.0f);
      physics.velocity = physics.velocity + gravity * dt;
      physics.lifetime -= dt;
    }
    if (active == 0) break;
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  for (const auto& [ref, physics] : destructables) {
    if (Buildable* piece = ref.Get()) {
      engine::Transform& t = piece->transform();
      t.localPosition = physics.initialPosition;
      t.localRotation = physics.initialRotation;
      t.localScale = physics.initialScale;
    }
  }
  // Runs after every surviving piece is restored and before the component is destroyed.
  if (onFinish) onFinish();
  engine::Object::Destroy(this);
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::BuildingDestroyer, "Gameplay.BuildingDestroyer")
