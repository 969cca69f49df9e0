/*
 * Builds silent particle systems and emission parameters for the tests, and registers the probe
 * behaviour with the engine under a name.
 */
#include "tests/engine/particles/particle_test_support.h"

ENGINE_REGISTER_TYPE(particles_test::Probe, "Test.ParticleProbe")

namespace particles_test {

engine::ParticleSystem& MakeSystem(const std::function<void(engine::ParticleSystem&)>& setup,
                                   const std::string& name) {
  engine::GameObject& go = engine::GameObject::Create(name);
  go.SetActive(false);
  auto& system = *go.AddComponent<engine::ParticleSystem>();
  system.main().playOnAwake = false;
  system.emission().rateOverTime = 0.0f;
  system.useAutoRandomSeed = false;
  // Runs after the silent defaults, so a setup can override them, for example to play on awake. An
  // empty function is skipped, as calling it would throw.
  if (setup) setup(system);
  go.SetActive(true);
  return system;
}

engine::ParticleSystem::EmitParams At(const engine::Vector3& position,
                                      const engine::Vector3& velocity, float lifetime) {
  engine::ParticleSystem::EmitParams params;
  params.position = position;
  // Size and colour stay unset, so the system's own values apply.
  params.velocity = velocity;
  params.startLifetime = lifetime;
  return params;
}

}  // namespace particles_test
