/*
 * Builds a box out of particles, brick by brick, and swaps in a solid mesh when it is full. The
 * emitter's particle count doubles as the number of bricks already shown, so both paths of OnStep
 * emit from that index up to the target step. Flights may overlap: each remembers its own index
 * range and settles just those bricks, and a flight that finds the box complete calls ShowSolid,
 * which clears the emitter.
 */
#include "gameplay/pieces/buildable_bricks.h"

#include <algorithm>

#include "data/content/elements.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/graphics/material.h"
#include "engine/math/quaternion.h"

namespace Gameplay {

void BuildableBricks::Awake() {
  view = engine::Ref<engine::MeshRenderer>(gameObject().GetComponent<engine::MeshRenderer>());
  particles =
      engine::Ref<engine::ParticleSystem>(gameObject().GetComponent<engine::ParticleSystem>());
  for (engine::Renderer* renderer : gameObject().GetComponents<engine::Renderer>())
    if (renderer != view.Get()) particlesRenderer = engine::Ref<engine::Renderer>(renderer);
  if (engine::ParticleSystem* emitter = particles.Get()) {
    // One particle per brick, each kept once landed.
    emitter->main().maxParticles = StepsCount();
    emitter->main().keepExpired = true;
    // Room for a full box, so a flight can read back its whole batch.
    particlesBuffer.resize(static_cast<size_t>(emitter->main().maxParticles));
  }
  const engine::MaterialPropertyBlock& block = GetPropertyBlock();
  // Neither renderer draws until OnStep decides which of the two stands for the piece.
  for (engine::Renderer* renderer : {static_cast<engine::Renderer*>(view.Get()),
                                     static_cast<engine::Renderer*>(particlesRenderer.Get())}) {
    if (!renderer) continue;
    renderer->SetPropertyBlock(block);
    renderer->SetEnabled(false);
  }
}

engine::Vector3Int BuildableBricks::BricksCount() const {
  // Counts of zero or less become 1, which keeps the divisions in Cell and BrickSize defined.
  return {std::max(1, bricksCount.x), std::max(1, bricksCount.y), std::max(1, bricksCount.z)};
}

int32_t BuildableBricks::StepsCount() const {
  const engine::Vector3Int n = BricksCount();
  return n.x * n.y * n.z;
}

engine::Vector3 BuildableBricks::Size() const {
  return transform().localScale.get();
}

engine::Vector3 BuildableBricks::BrickSize() const {
  const engine::Vector3 size = Size();
  const engine::Vector3Int n = BricksCount();
  return {size.x / static_cast<float>(n.x), size.y / static_cast<float>(n.y),
          size.z / static_cast<float>(n.z)};
}

engine::Vector3Int BuildableBricks::Cell(int32_t index) const {
  const engine::Vector3Int n = BricksCount();
  // With counts (4, 3, 2), brick 13 gives x = 13 % 4 = 1 and 13 / 4 = 3, so y = 3 / 2 = 1 and z =
  // 3 % 2 = 1. Index 24, one past the last, gives (0, 3, 0), just above the box; FlightRoutine
  // asks for it when the last brick lands.
  return {index % n.x, (index / n.x) / n.z, (index / n.x) % n.z};
}

engine::Vector3 BuildableBricks::RestingPosition(int32_t index) const {
  const engine::Vector3Int cell = Cell(index);
  const engine::Vector3 brick = BrickSize();
  return {static_cast<float>(cell.x) * brick.x, static_cast<float>(cell.y) * brick.y,
          static_cast<float>(cell.z) * brick.z};
}

void BuildableBricks::ShowSolid() {
  if (engine::ParticleSystem* emitter = particles.Get()) {
    // Clearing brings the particle count back to 0, so a later OnStep to a lower step emits its
    // bricks afresh from brick 0.
    emitter->Clear();
    emitter->Stop();
  }
  if (engine::Renderer* renderer = particlesRenderer.Get()) renderer->SetEnabled(false);
  if (engine::MeshRenderer* solid = view.Get()) solid->SetEnabled(true);
}

void BuildableBricks::OnStep(int32_t targetStep, bool animated) {
  if (animated) {
    StartCoroutine(FlightRoutine(targetStep));
    return;
  }
  if (targetStep >= StepsCount()) {
    ShowSolid();
    return;
  }
  engine::ParticleSystem* emitter = particles.Get();
  if (!emitter) return;
  engine::ParticleSystem::EmitParams params;
  params.startSize3D = BrickSize();
  params.velocity = engine::Vector3();
  // The particle expires almost at once without moving, and `keepExpired` leaves it lying in its
  // cell.
  params.startLifetime = 1.0f / 4096.0f;
  // Lowering the step removes no brick already shown.
  for (int32_t b = emitter->particleCount(); b < targetStep; ++b) {
    params.position = RestingPosition(b);
    emitter->Emit(params, 1);
  }
  if (engine::Renderer* renderer = particlesRenderer.Get()) renderer->SetEnabled(true);
  if (engine::MeshRenderer* solid = view.Get()) solid->SetEnabled(false);
}

engine::Routine BuildableBricks::FlightRoutine(int32_t targetStep) {
  engine::ParticleSystem* emitter = particles.Get();
  if (!emitter) co_return;
  const float lifetime = emitter->main().startLifetime.Evaluate(0.0f);
  const engine::Vector3 brick = BrickSize();
  // The offset is in world axes, so it is turned into the emitter's rotated frame, then shifted by
  // an eighth of a brick.
  const engine::Vector3 spawn =
      engine::Quaternion::Inverse(transform().rotation()) * brickSpawnOffset + brick * 0.125f;
  // Fixes this flight's range before the wait: with 3 bricks shown and a target of 5 it owns
  // bricks 3 and 4, and the next flight starts at 5. A target already reached emits nothing.
  const int32_t countWas = emitter->particleCount();
  const int32_t count = targetStep - countWas;
  engine::ParticleSystem::EmitParams params;
  params.startSize3D = brick;
  params.startLifetime = lifetime;
  // Covers the offset in one lifetime: spawn (0, 4, 0) and 0.5 s give (0, -8, 0).
  params.velocity = lifetime > 0.0f ? spawn * (-1.0f / lifetime) : engine::Vector3();
  for (int32_t b = countWas; b < targetStep; ++b) {
    params.position = RestingPosition(b) + spawn;
    emitter->Emit(params, 1);
  }
  if (engine::Renderer* renderer = particlesRenderer.Get()) renderer->SetEnabled(true);
  // Wakes about a frame before arrival; the settling below closes the remaining distance.
  co_await engine::WaitForSeconds{lifetime - engine::Time::smoothDeltaTime()};
  emitter = particles.Get();
  if (!emitter) co_return;
  // Each flight settles the bricks it emitted, at their exact cells.
  if (count > 0) {
    const int32_t read = emitter->GetParticles(particlesBuffer, count, countWas);
    // Fewer may come back if the emitter was cleared meanwhile. Flights share the buffer, which
    // works because no wait falls between reading and writing it.
    const int32_t settle = std::min(count, read);
    for (int32_t i = 0; i < settle; ++i) {
      particlesBuffer[static_cast<size_t>(i)].position = RestingPosition(countWas + i);
      // Left moving, a brick would drift off its exact cell in the lifetime that remains.
      particlesBuffer[static_cast<size_t>(i)].velocity = engine::Vector3();
    }
    emitter->SetParticles(particlesBuffer, settle, countWas);
  }
  // The solid mesh takes over only once no later batch is still in flight.
  if (Step() >= StepsCount() && emitter->particleCount() >= StepsCount() &&
      targetStep >= StepsCount())
    ShowSolid();
  const engine::Vector3Int cell = Cell(targetStep);
  OnBrickAnimated.Invoke(
      Element(), transform().position() + engine::Vector3(static_cast<float>(cell.x) * brick.x,
                                                          static_cast<float>(cell.y) * brick.y,
                                                          static_cast<float>(cell.z) * brick.z));
}

void BuildableBricks::SetVisible(bool value) {
  visible = value;
  const Data::Elements* elements = Data::Elements::Instance();
  if (!elements) return;
  // Hiding swaps the material and leaves the enabled flags alone, since those record whether the
  // bricks or the solid mesh stand for the piece.
  engine::Material* material =
      value ? elements->GetMaterialSolid(color.a) : elements->GetMaterialHidden();
  if (!material) return;
  if (engine::MeshRenderer* solid = view.Get()) solid->SetSharedMaterial(material);
  if (engine::Renderer* renderer = particlesRenderer.Get()) renderer->SetSharedMaterial(material);
}

engine::Bounds BuildableBricks::GetBounds() {
  const engine::MeshRenderer* solid = view.Get();
  return solid ? solid->bounds() : engine::Bounds(transform().position(), engine::Vector3());
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::BuildableBricks, "Gameplay.BuildableBricks")
