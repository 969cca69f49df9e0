// FXManager: a pooled particle effect at bricks placed in a fast sequence (the buy button held):
// a brick that lands at most allowedHoldingDeltaTime after the previous one shows an effect,
// at most one every spawnStepParticleCooldown (unscaled time). An effect goes back to its pool
// once it has finished playing, so the pool never runs dry. Scene-bound.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/content/element.h"
#include "engine/core/json_reader.h"
#include "engine/core/json_utility.h"
#include "engine/core/json_writer.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector3.h"
#include "engine/particles/particle_system.h"
#include "foundation/pool/pool.h"
#include "foundation/pool/poolable.h"
#include "foundation/pool/shared_pool_codec.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Gameplay {

class FXManager : public Tolvenex::Helpers::Singletons::SingletonBehaviour<FXManager> {
  ENGINE_TYPE(FXManager, Tolvenex::Helpers::Singletons::SingletonBehaviour<FXManager>)
 public:
  /// One pooled effect.
  class Particle : public Common::Pool::Poolable<engine::ParticleSystem> {};

  /// The effects' pool, with the scale they are shown at.
  class ParticlesPool : public Common::Pool::Pool<Particle, engine::ParticleSystem> {
   public:
    engine::Vector3 spawnLocalScale = engine::Vector3::one;

    template <class V>
    void Fields(V& v) {
      Pool::Fields(v);
      v("spawnLocalScale", spawnLocalScale);
    }
  };

  std::vector<std::shared_ptr<ParticlesPool>> particlesPool;
  float allowedHoldingDeltaTime = 0.2f;
  float spawnStepParticleCooldown = 0.1f;

  template <class V>
  void Fields(V& v) {
    v("particlesPool", particlesPool);
    v("allowedHoldingDeltaTime", allowedHoldingDeltaTime);
    v("spawnStepParticleCooldown", spawnStepParticleCooldown);
  }

  bool Destroyable() const override { return true; }
  /// Gives finished effects back to the pool.
  void Update() override;

  /// Follows the bricks' landings.
  void Init();
  void OnStepDoneEventHandler(Data::Element* element, engine::Vector3 position);
  void SpawnStep(const engine::Vector3& worldspacePosition);
  bool IsHolding() const;
  bool IsReadyToSpawnStep() const;

 private:
  bool initialized_ = false;
  float lastStepDoneTime_ = -1e9f;
  float lastStepSpawnTime_ = -1e9f;
};

}  // namespace Gameplay

/// The pool is read from its fields into a fresh one.
template <>
struct engine::JsonFieldCodec<std::shared_ptr<Gameplay::FXManager::ParticlesPool>>
    : Common::Pool::SharedPoolCodec<Gameplay::FXManager::ParticlesPool> {};
