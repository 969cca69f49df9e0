// ContentSizeFitter: sizes its own rect to the minimum or preferred size that the layout
// elements on its object report (a layout group, a text), per axis.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
  ENGINE_TYPE(ContentSizeFitter, UIBehaviour)

 public:
  enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode horizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(FitMode mode);
  FitMode verticalFit() const { return verticalFit_; }
  void SetVerticalFit(FitMode mode);

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override { SetDirty(); }
  void SetDirty();

  template <class V>
  void Fields(V& v) {
    v("horizontalFit", horizontalFit_);
    v("verticalFit", verticalFit_);
  }

 private:
  void Fit(int axis);

  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine::ui
