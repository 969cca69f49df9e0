// RectTransformSafeAreaAdaptater: anchors its rectangle to the screen's safe area whenever it is
// enabled, and again whenever the screen or its safe area changes (a resized window); the
// offsets stay as they are.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_behaviour.h"

namespace Common::UI {

class RectTransformSafeAreaAdaptater : public engine::ui::UIBehaviour {
  ENGINE_TYPE(RectTransformSafeAreaAdaptater, engine::ui::UIBehaviour)

 public:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Apply();

  engine::Rect appliedSafe_{};
  engine::Vector2 appliedScreen_{};
};

}  // namespace Common::UI
