/*
 * Computes a scale factor from the screen size and hands it, with the reference pixels per unit,
 * to the canvas on the same object. Handle does nothing for a nested canvas or a disabled scaler.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_screen.h"

ENGINE_REGISTER_TYPE(engine::ui::CanvasScaler, "Engine.UI.CanvasScaler")

namespace engine::ui {

float CanvasScaler::FactorFor(const Vector2& screen) const {
  if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  // A reference of zero would divide by zero: such a scaler leaves the canvas at 1.
  if (!(referenceResolution_.x > 0.0f) || !(referenceResolution_.y > 0.0f)) return 1.0f;
  const float rx = screen.x / referenceResolution_.x;
  const float ry = screen.y / referenceResolution_.y;
  switch (screenMatchMode_) {
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at a match of 0.5 give log 0
      // and factor 1, where a plain average would give 1.25.
      const float log = Mathf::Lerp(std::log2(rx), std::log2(ry), matchWidthOrHeight_);
      return std::pow(2.0f, log);
    }
    case ScreenMatchMode::Expand:
      return std::min(rx, ry);
    case ScreenMatchMode::Shrink:
      return std::max(rx, ry);
  }
  return 1.0f;
}

void CanvasScaler::Handle() {
  auto* canvas = gameObject().GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas() || !isActiveAndEnabled()) return;
  const float factor = FactorFor(UIScreen::size());
  // A zero or NaN factor, as from an empty screen, leaves the canvas at its last one. An equal
  // factor is skipped because setting it refits the canvas.
  if (factor > 0.0f && factor != canvas->scaleFactor()) canvas->SetScaleFactor(factor);
  canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit_);
}

}  // namespace engine::ui
