/*
 * Registers the UI's base behaviour and looks its rect transform up on the object at every call.
 */
#include "engine/ui/ui_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::UIBehaviour, "Engine.UI.UIBehaviour")

namespace engine::ui {

RectTransform* UIBehaviour::rectTransform() const {
  return gameObject().GetComponent<RectTransform>();
}

}  // namespace engine::ui
