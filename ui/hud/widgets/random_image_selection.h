// RandomImageSelection: shows one picture of its collection, picked at random when the object is
// created, on the image of its object.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"

namespace Utils {

class RandomImageSelection : public engine::Behaviour {
  ENGINE_TYPE(RandomImageSelection, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::Sprite>> spritesCollection;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("spritesCollection", spritesCollection);
  }
  void Awake() override;
};

}  // namespace Utils
