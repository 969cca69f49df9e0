/*
 * Sets the size of its own rect from what the layout utility reports, separately for each axis.
 * Changing a mode only marks the rect for a layout rebuild; the size is written later, when the
 * layout calls reach Fit.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::ContentSizeFitter, "Engine.UI.ContentSizeFitter")

namespace engine::ui {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  // Setting the same mode again returns early and causes no rebuild.
  if (horizontalFit_ == mode) return;
  horizontalFit_ = mode;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  if (verticalFit_ == mode) return;
  verticalFit_ = mode;
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::Fit(int axis) {
  RectTransform* rt = rectTransform();
  const FitMode mode = axis == 0 ? horizontalFit_ : verticalFit_;
  // An unconstrained axis keeps the size it has.
  if (!rt || mode == FitMode::Unconstrained) return;
  const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                              : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis), size);
}

}  // namespace engine::ui
