/*
 * The renderer is looked up once in Awake, and each Update sets the offset from total game time,
 * so no frame error builds up. At 0.5 per second, 3 s give an offset of 1.5.
 */
#include "gameplay/environment/moving_offset.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/graphics/material.h"

namespace Gameplay {

void MovingOffset::Awake() {
  rend_ = engine::Ref<engine::Renderer>(gameObject().GetComponent<engine::Renderer>());
}

void MovingOffset::Update() {
  engine::Renderer* renderer = rend_.Get();
  if (!renderer) return;
  if (engine::Material* material = renderer->material())
    material->SetMainTextureOffset({0.0f, static_cast<float>(engine::Time::time()) * scrollSpeedY});
}

}  // namespace Gameplay

ENGINE_REGISTER_TYPE(Gameplay::MovingOffset, "Gameplay.MovingOffset")
