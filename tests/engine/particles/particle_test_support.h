// Helpers of the particle tests: a system made on an inactive object so that its settings are
// in place before it wakes, and a probe behaviour that runs test code in Update and LateUpdate.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registration.h"
#include "engine/particles/particle_system.h"

namespace particles_test {

class Probe : public engine::Behaviour {
  ENGINE_TYPE(Probe, engine::Behaviour)
 public:
  std::function<void()> onUpdate, onLateUpdate;
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

/// A system on a new object named `name`; `setup` runs before the object is active. Without a
/// setup the system does not play on awake and emits nothing by itself.
engine::ParticleSystem& MakeSystem(const std::function<void(engine::ParticleSystem&)>& setup = {},
                                   const std::string& name = "Particles");

/// One particle emitted with these values (in the simulation space).
engine::ParticleSystem::EmitParams At(const engine::Vector3& position,
                                      const engine::Vector3& velocity, float lifetime);

}  // namespace particles_test
