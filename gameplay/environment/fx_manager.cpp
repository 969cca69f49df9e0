#include "gameplay/environment/fx_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "gameplay/pieces/buildable_bricks.h"

namespace Gameplay {

namespace {

float Now() {
  return static_cast<float>(engine::Time::unscaledTime());
}

}  // namespace

void FXManager::Init() {
  if (initialized_) return;
  initialized_ = true;
  const engine::Ref<FXManager> self(this);
  BuildableBricks::OnBrickAnimated.AddListener(
      *this, [self](Data::Element* element, engine::Vector3 position) {
        if (FXManager* own = self.Get()) own->OnStepDoneEventHandler(element, position);
      });
  // Init counts as a landing, so a brick that follows it quickly enough already qualifies.
  lastStepDoneTime_ = Now();
}

bool FXManager::IsHolding() const {
  return Now() <= lastStepDoneTime_ + allowedHoldingDeltaTime;
}

bool FXManager::IsReadyToSpawnStep() const {
  return Now() >= lastStepSpawnTime_ + spawnStepParticleCooldown;
}

void FXManager::OnStepDoneEventHandler(Data::Element*, engine::Vector3 position) {
  // The test must come before the timestamp is renewed, or every brick would seem to follow
  // itself. With the defaults and a long pause before, landings at 10.0, 10.15, 10.2 and 10.5 show
  // one effect, at 10.15: 10.2 falls in the cooldown and 10.5 comes too late.
  if (IsHolding() && IsReadyToSpawnStep()) SpawnStep(position);
  lastStepDoneTime_ = Now();
}

void FXManager::SpawnStep(const engine::Vector3& worldspacePosition) {
  if (!particlesPool.empty() && particlesPool.front()) {
    ParticlesPool& pool = *particlesPool.front();
    pool.Retain(1, [&](Particle& particle, int32_t) {
      engine::ParticleSystem* system = particle.Item();
      if (!system) return;
      system->transform().SetPosition(worldspacePosition);
      system->transform().localScale = pool.spawnLocalScale;
      system->Play();
    });
  }
  lastStepSpawnTime_ = Now();
}

void FXManager::Update() {
  for (const std::shared_ptr<ParticlesPool>& each : particlesPool) {
    if (!each) continue;
    ParticlesPool& pool = *each;
    // The loop runs over its own list, so releasing an effect cannot disturb the iteration.
    const std::vector<Particle*> actives = pool.Actives();
    for (Particle* particle : actives) {
      const engine::ParticleSystem* system = particle->Item();
      // A system that has stopped emitting may still have visible particles, so both conditions
      // must hold.
      if (!system || (!system->isPlaying() && system->particleCount() == 0))
        pool.Release(*particle);
    }
  }
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::FXManager, "Gameplay.FXManager")
