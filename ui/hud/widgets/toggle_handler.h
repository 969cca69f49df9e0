// ToggleHandler: the look of an on/off switch: its background and handle take the on or off
// colour and its animator's "IsOn" follows the toggle on the same object.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

class ToggleHandler : public engine::Behaviour {
  ENGINE_TYPE(ToggleHandler, engine::Behaviour)

 public:
  engine::Ref<engine::ui::Graphic> backgroundImage;
  engine::Color enabledBackground = engine::Color::white;
  engine::Color disabledBackground = engine::Color::white;
  engine::Ref<engine::ui::Graphic> handlerImage;
  engine::Color enabledHandler = engine::Color::white;
  engine::Color disabledHandler = engine::Color::white;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("backgroundImage", backgroundImage);
    v("enabledBackground", enabledBackground);
    v("disabledBackground", disabledBackground);
    v("handlerImage", handlerImage);
    v("enabledHandler", enabledHandler);
    v("disabledHandler", disabledHandler);
  }

  void Awake() override { Init(); }
  void Init();
  void UpdateView(bool isOn);

 private:
  engine::Ref<engine::ui::Toggle> toggle_;
  engine::Ref<engine::Animator> animator_;
};
