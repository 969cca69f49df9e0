// ImageElement: the sprite a UI image shows, named by its resource path ("" for none), until the
// engine's UI layer brings images and sprites of its own.
#pragma once

#include <string>

#include "engine/core/type_registration.h"

namespace Tolvenex {

class ImageElement : public engine::Behaviour {
  ENGINE_TYPE(ImageElement, engine::Behaviour)
 public:
  std::string sprite;

  template <class V>
  void Fields(V& v) {
    v("sprite", sprite);
  }
};

}  // namespace Tolvenex
