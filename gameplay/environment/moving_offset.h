// MovingOffset: scrolls the main texture of its object's renderer upward at scrollSpeedY per
// second of game time (moving water, clouds, a road).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/renderer.h"

namespace Gameplay {

class MovingOffset : public engine::Behaviour {
  ENGINE_TYPE(MovingOffset, engine::Behaviour)
 public:
  float scrollSpeedY = 0.5f;

  template <class V>
  void Fields(V& v) {
    v("scrollSpeedY", scrollSpeedY);
  }

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::Renderer> rend_;
};

}  // namespace Gameplay
