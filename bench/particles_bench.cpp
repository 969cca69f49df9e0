// Particle simulation: one system of 100,000 live particles stepped by the engine (its
// LateUpdate pass), against a plain loop over an array of particle structs doing the same
// work (move by velocity, gravity, age, check for the end). Goal: within 1.5x of the plain loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/particles/particle_system.h"
#include "engine/time/clock.h"

namespace particles_bench {

constexpr int32_t kCount = 100'000;
constexpr float kDt = 1.0f / 60.0f;
// Long enough that no particle ends while the benchmark runs.
constexpr float kLifetime = 1e9f;

struct World {
  World() : engine(std::make_unique<engine::ManualClock>()) {
    engine.scenes().CreateScene("Scenes/Bench");
    engine::GameObject& go = engine::GameObject::Create("Particles");
    go.SetActive(false);
    system = go.AddComponent<engine::ParticleSystem>();
    system->main().playOnAwake = false;
    system->main().maxParticles = kCount;
    system->main().startLifetime = kLifetime;
    system->main().gravityModifier = 0.5f;
    system->main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    system->shape().shapeType = engine::ParticleSystemShapeType::Sphere;
    go.SetActive(true);
    system->Emit(kCount);
    engine.Step(kDt);  // runs Start, so every later frame is a plain one
  }
  engine::Engine engine;
  engine::ParticleSystem* system = nullptr;
};

void EngineStep(benchmark::State& state) {
  World world;
  for (auto _ : state)
    world.engine.Step(kDt);
  if (world.system->particleCount() != kCount) state.SkipWithError("particles ended");
  state.SetItemsProcessed(state.iterations() * kCount);
}

struct PlainParticle {
  engine::Vector3 position;
  engine::Vector3 velocity;
  float remaining;
};

void PlainLoop(benchmark::State& state) {
  World world;  // the same starting particles
  std::vector<engine::ParticleSystem::Particle> start(kCount);
  world.system->GetParticles(start);
  std::vector<PlainParticle> particles;
  particles.reserve(kCount);
  for (const auto& p : start)
    particles.push_back({p.position, p.velocity, p.remainingLifetime});
  const engine::Vector3 gravity{0.0f, -9.81f * 0.5f, 0.0f};
  int64_t ended = 0;
  for (auto _ : state) {
    for (PlainParticle& p : particles) {
      p.position = p.position + p.velocity * kDt;
      p.velocity = p.velocity + gravity * kDt;
      p.remaining -= kDt;
      ended += p.remaining <= 0.0f ? 1 : 0;
    }
    benchmark::ClobberMemory();
  }
  if (ended != 0) state.SkipWithError("particles ended");
  state.SetItemsProcessed(state.iterations() * kCount);
}

/// For scale, not for the goal: particles ending every frame and the rate emitting new ones
/// (a one-second lifetime at 100,000 a second), so the removal and the emission are in it.
void EngineStepWithTurnover(benchmark::State& state) {
  World world;
  world.system->Clear();
  world.system->main().startLifetime = 1.0f;
  world.system->emission().rateOverTime = static_cast<float>(kCount);
  world.system->Play();
  for (int i = 0; i < 90; ++i)  // fills up to the steady state
    world.engine.Step(kDt);
  for (auto _ : state)
    world.engine.Step(kDt);
  state.SetItemsProcessed(state.iterations() * world.system->particleCount());
}

BENCHMARK(EngineStep);
BENCHMARK(PlainLoop);
BENCHMARK(EngineStepWithTurnover);

}  // namespace particles_bench
