// SpritesToggler: an image that shows one picture while the toggle on its object is on and
// another while it is off, refreshed on every change of the toggle.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

namespace UI {

class SpritesToggler : public engine::Behaviour {
  ENGINE_TYPE(SpritesToggler, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Image> image;
  engine::Ref<engine::Sprite> isOnSprite;
  engine::Ref<engine::Sprite> isOffSprite;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("image", image);
    v("isOnSprite", isOnSprite);
    v("isOffSprite", isOffSprite);
  }

  void Awake() override;
  void UpdateView();

 private:
  engine::Ref<engine::ui::Toggle> targetToggle_;
};

}  // namespace UI
