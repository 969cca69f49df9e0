// AspectRatioFitter: keeps its rect at aspectRatio (width over height): one side follows the
// other, or the rect fits inside or envelops its parent, centred.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class AspectRatioFitter : public UIBehaviour, public ILayoutSelfController {
  ENGINE_TYPE(AspectRatioFitter, UIBehaviour)

 public:
  enum class AspectMode : int32_t {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4,
  };

  AspectMode aspectMode() const { return aspectMode_; }
  void SetAspectMode(AspectMode mode);
  float aspectRatio() const { return aspectRatio_; }
  /// Ratios of zero or below are refused: no rect has them.
  void SetAspectRatio(float ratio);

  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override { UpdateRect(); }
  void OnEnable() override { UpdateRect(); }
  void OnRectTransformDimensionsChange() override { UpdateRect(); }
  void UpdateRect();

  template <class V>
  void Fields(V& v) {
    v("aspectMode", aspectMode_);
    v("aspectRatio", aspectRatio_);
  }

 private:
  AspectMode aspectMode_ = AspectMode::None;
  float aspectRatio_ = 1.0f;
  bool updating_ = false;
};

}  // namespace engine::ui
