/*
 * Decides whether a pointer hit may reach the objects below the mask. Only an active mask with an
 * active graphic filters; the point must then fall inside the object's rectangle, whatever shape
 * the graphic draws.
 */
#include "engine/ui/mask.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

ENGINE_REGISTER_TYPE(engine::ui::Mask, "Engine.UI.Mask")

namespace engine::ui {

Graphic* Mask::graphic() const {
  return gameObject().GetComponent<Graphic>();
}

bool Mask::MaskEnabled() const {
  const Graphic* g = graphic();
  return IsActive() && g && g->IsActive();
}

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
  if (!MaskEnabled()) return true;
  const RectTransform* rt = rectTransform();
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

}  // namespace engine::ui
