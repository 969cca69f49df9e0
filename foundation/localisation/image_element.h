// ImageElement: the sprite a UI image shows (none for an empty image), until the engine's UI
// layer brings images of its own.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"

namespace Tolvenex {

class ImageElement : public engine::Behaviour {
  ENGINE_TYPE(ImageElement, engine::Behaviour)
 public:
  engine::Ref<engine::Sprite> sprite;

  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
  }
};

}  // namespace Tolvenex
