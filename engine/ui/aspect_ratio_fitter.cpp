/*
 * Resizes the rect whenever the mode or ratio changes, or when enabling, layout or a dimension
 * change calls UpdateRect. The size is computed from the current rect or the parent's, and a flag
 * stops the fitter's own resizing from starting another pass.
 */
#include "engine/ui/aspect_ratio_fitter.h"

#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::AspectRatioFitter, "Engine.UI.AspectRatioFitter")

namespace engine::ui {

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
  aspectMode_ = mode;
  UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
  // Written as a negated test so that NaN is refused too.
  if (!(ratio > 0.0f)) return;
  aspectRatio_ = ratio;
  UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
  RectTransform* rt = rectTransform();
  if (!rt || updating_ || !isActiveAndEnabled() || !(aspectRatio_ > 0.0f)) return;
  updating_ = true;  // resizing notifies this fitter again
  const Rect r = rt->rect();
  switch (aspectMode_) {
    case AspectMode::None:
      break;
    case AspectMode::WidthControlsHeight:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.width / aspectRatio_);
      break;
    case AspectMode::HeightControlsWidth:
      rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.height * aspectRatio_);
      break;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      RectTransform* parent = rt->parentRect();
      const Vector2 p = parent ? parent->rect().size() : Vector2::zero;
      // True when the height fills the parent and the width is derived. With a 200x100 parent and
      // ratio 1, 100 < 200 holds: fitting gives a width delta of -100, so 100x100; enveloping
      // flips the choice and gives a height delta of 100, so 200x200.
      const bool widthLimits =
          (p.y * aspectRatio_ < p.x) == (aspectMode_ == AspectMode::FitInParent);
      rt->SetAnchorMin(Vector2::zero);
      rt->SetAnchorMax(Vector2::one);
      rt->SetAnchoredPosition(Vector2::zero);
      // The anchors span the parent, so the delta is the difference from the parent's size, not
      // the size itself.
      rt->SetSizeDelta(widthLimits ? Vector2{p.y * aspectRatio_ - p.x, 0.0f}
                                   : Vector2{0.0f, p.x / aspectRatio_ - p.y});
      break;
    }
  }
  updating_ = false;
}

}  // namespace engine::ui
