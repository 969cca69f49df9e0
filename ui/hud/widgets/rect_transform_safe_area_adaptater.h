// RectTransformSafeAreaAdaptater: anchors its rectangle to the screen's safe area whenever it is
// enabled; the offsets stay as they are.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/ui/ui_behaviour.h"

namespace Common::UI {

class RectTransformSafeAreaAdaptater : public engine::ui::UIBehaviour {
  ENGINE_TYPE(RectTransformSafeAreaAdaptater, engine::ui::UIBehaviour)

 public:
  void OnEnable() override;
};

}  // namespace Common::UI
