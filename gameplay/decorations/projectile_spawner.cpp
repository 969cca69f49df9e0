#include "gameplay/decorations/projectile_spawner.h"

#include "engine/log/log.h"
#include "engine/math/quaternion.h"

namespace Gameplay::Decorations::Projectiles {

engine::GameObject* ProjectileSpawner::Create() {
  const engine::Template* source = projectileTemplate.Get();
  if (!source) return nullptr;
  engine::GameObject* created = engine::Instantiate(*source, &transform());
  if (!created) return nullptr;
  // A projectile that shoots this same template would fill the world with copies.
  for (const ProjectileSpawner* inner : created->GetComponentsInChildren<ProjectileSpawner>(true))
    if (inner->projectileTemplate.Get() == source) {
      engine::Log::Error("ProjectileSpawner on '" + gameObject().name() + "': the projectile '" +
                         source->name() + "' shoots itself; it is not used");
      projectileTemplate = {};
      engine::Object::Destroy(created);
      return nullptr;
    }
  created->SetActive(false);
  spawned_.push_back(engine::Ref<engine::GameObject>(created));
  return created;
}

void ProjectileSpawner::Awake() {
  for (int32_t i = 0; i < shotsInLine; ++i)
    Create();
}

void ProjectileSpawner::OnEnable() {
  if (startLoopInEnable) StartLoop();
}

void ProjectileSpawner::StartLoop() {
  if (mainCoroutine_) StopCoroutine(mainCoroutine_);
  mainCoroutine_ = StartCoroutine(ShootingRoutine());
}

void ProjectileSpawner::Spawn() {
  for (const engine::Ref<engine::Transform>& socket : spawnPositions) {
    const engine::Transform* from = socket.Get();
    if (!from) continue;
    engine::GameObject* shot = nullptr;
    // Each shot is activated before the next socket searches, so two sockets cannot take the same
    // one: with one pooled object and three sockets, two more are created.
    for (const engine::Ref<engine::GameObject>& candidate : spawned_)
      if (candidate && !candidate->activeSelf()) {
        shot = candidate.Get();
        break;
      }
    if (!shot) shot = Create();
    if (!shot) return;
    engine::Transform& moved = shot->transform();
    // Detached so that later movement of the spawner does not carry the shot along.
    moved.SetParent(nullptr);
    moved.SetPosition(from->position());
    moved.SetRotation(engine::Quaternion::LookRotation(from->forward(), engine::Vector3::up));
    moved.localScale = engine::Vector3::one;
    // Activated last, so the projectile is enabled already in place.
    shot->SetActive(true);
  }
}

// With 3 shots, 0.25 s between them and a 2.5 s pause, shots leave at 0, 0.25 and 0.5 s and the
// next volley starts at 3.25 s, because the short wait also follows the last shot.
engine::Routine ProjectileSpawner::ShootingRoutine() {
  while (true) {
    for (int32_t i = 0; i < shotsInLine; ++i) {
      Spawn();
      co_await engine::WaitForSeconds{microCooldown};
    }
    co_await engine::WaitForSeconds{metaCooldown};
  }
}

}  // namespace Gameplay::Decorations::Projectiles

ENGINE_REGISTER_TYPE(Gameplay::Decorations::Projectiles::ProjectileSpawner,
                     "Gameplay.Decorations.Projectiles.ProjectileSpawner")
