// CanvasScaler: sets its root canvas's scale factor from the screen. Constant pixel size
// keeps scaleFactor; scale with screen size compares the screen with referenceResolution:
// matching width or height blends the two ratios in log space (0 width, 1 height), expand takes
// the smaller ratio, shrink the larger. It runs when enabled and at every canvas update.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class CanvasScaler : public UIBehaviour {
  ENGINE_TYPE(CanvasScaler, UIBehaviour)

 public:
  enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode() const { return uiScaleMode_; }
  void SetUiScaleMode(ScaleMode v) { uiScaleMode_ = v; }
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float v) { scaleFactor_ = v; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const Vector2& v) { referenceResolution_ = v; }
  ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
  void SetScreenMatchMode(ScreenMatchMode v) { screenMatchMode_ = v; }
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float v) { matchWidthOrHeight_ = v; }
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }

  /// The factor for a screen of `screen` pixels.
  float FactorFor(const Vector2& screen) const;
  /// Applies the factor for the current screen to the canvas.
  void Handle();

  void OnEnable() override { Handle(); }

  template <class V>
  void Fields(V& v) {
    v("uiScaleMode", uiScaleMode_);
    v("scaleFactor", scaleFactor_);
    v("referenceResolution", referenceResolution_);
    v("screenMatchMode", screenMatchMode_);
    v("matchWidthOrHeight", matchWidthOrHeight_);
    v("referencePixelsPerUnit", referencePixelsPerUnit_);
  }

 private:
  ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
  float scaleFactor_ = 1.0f;
  Vector2 referenceResolution_{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight_ = 0.0f;
  float referencePixelsPerUnit_ = 100.0f;
};

}  // namespace engine::ui
