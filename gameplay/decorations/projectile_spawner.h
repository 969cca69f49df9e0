// ProjectileSpawner: shoots projectiles from its sockets in volleys: shotsInLine shots
// microCooldown apart, then a pause of metaCooldown; the first volley at once. Projectiles are
// reused: a shot takes the first inactive one (or makes one), detached from the spawner.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"

namespace Gameplay::Decorations::Projectiles {

class ProjectileSpawner : public engine::Behaviour {
  ENGINE_TYPE(ProjectileSpawner, engine::Behaviour)
 public:
  bool startLoopInEnable = true;
  float metaCooldown = 2.5f;
  int32_t shotsInLine = 1;
  float microCooldown = 0.25f;
  engine::Ref<engine::Template> projectileTemplate;
  std::vector<engine::Ref<engine::Transform>> spawnPositions;

  template <class V>
  void Fields(V& v) {
    v("startLoopInEnable", startLoopInEnable);
    v("metaCooldown", metaCooldown);
    v("shotsInLine", shotsInLine);
    v("microCooldown", microCooldown);
    v("projectileTemplate", projectileTemplate);
    v("spawnPositions", spawnPositions);
  }

  void Awake() override;
  void OnEnable() override;
  void StartLoop();
  /// One projectile from every socket.
  void Spawn();
  const std::vector<engine::Ref<engine::GameObject>>& SpawnedProjectiles() const {
    return spawned_;
  }

 private:
  engine::GameObject* Create();
  engine::Routine ShootingRoutine();

  std::vector<engine::Ref<engine::GameObject>> spawned_;
  engine::Coroutine mainCoroutine_;
};

}  // namespace Gameplay::Decorations::Projectiles
