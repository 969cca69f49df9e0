#include "ui/hud/widgets/rect_transform_safe_area_adaptater.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"

ENGINE_REGISTER_TYPE(Common::UI::RectTransformSafeAreaAdaptater,
                     "Common.UI.RectTransformSafeAreaAdaptater")

namespace Common::UI {

void RectTransformSafeAreaAdaptater::OnEnable() {
  Apply();
}

void RectTransformSafeAreaAdaptater::LateUpdate() {
  // The anchors are fractions of the screen, so a resize moves them even when the insets stay.
  if (engine::ui::UIScreen::safeArea() != appliedSafe_ ||
      engine::ui::UIScreen::size() != appliedScreen_)
    Apply();
}

void RectTransformSafeAreaAdaptater::Apply() {
  const engine::Rect safe = engine::ui::UIScreen::safeArea();
  const engine::Vector2 screen = engine::ui::UIScreen::size();
  appliedSafe_ = safe;
  appliedScreen_ = screen;
  if (screen.x <= 0.0f || screen.y <= 0.0f) return;
  engine::ui::RectTransform& rt = *rectTransform();
  rt.SetAnchorMin(engine::Vector2(safe.x / screen.x, safe.y / screen.y));
  rt.SetAnchorMax(
      engine::Vector2((safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y));
}

}  // namespace Common::UI
