// BuildingDestroyer: takes a building apart. Every piece that had no step when the destroyer
// was created flies away from a point, spins about the centre of its bounds, falls and
// shrinks; once every piece has run out of time they are all put back in place, the callback
// runs and the destroyer removes itself. Flight times come from the engine's seedable random
// source. Nothing in the game flow starts it; it is there for the building content.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace Gameplay {

class Buildable;

class BuildingDestroyer : public engine::Behaviour {
  ENGINE_TYPE(BuildingDestroyer, engine::Behaviour)
 public:
  static constexpr float lifetimeMean = 1.25f;
  static constexpr float lifetimeDeviation = 1.0f;
  static constexpr float angularVelocityMax = 3600.0f;
  inline static engine::Vector3 gravity{0.0f, -30.0f, 0.0f};

  /// One piece in flight.
  struct PartPhysics {
    engine::Vector3 initialPosition;
    engine::Quaternion initialRotation;
    engine::Vector3 initialScale;
    engine::Vector3 velocity;
    /// Rotation axis (x, y, z) and angular speed in degrees per second (w).
    engine::Vector4 angularAxisVelocity;
    float lifetime = 0.0f;
  };

  void Awake() override;

  /// Sends every piece flying from `position`; `onFinish` (may be empty) runs once they are
  /// all back in place.
  void Destruct(const engine::Vector3& position, float force, std::function<void()> onFinish);

  using PartList = std::vector<std::pair<engine::Ref<Buildable>, PartPhysics>>;
  const PartList& Destructables() const { return destructables; }

 private:
  engine::Routine DestructionRoutine(std::function<void()> onFinish);

  PartList destructables;
};

}  // namespace Gameplay
