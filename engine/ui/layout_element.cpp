/*
 * Setters that differ from plain assignment: an unchanged value returns early, and a changed one
 * queues a layout rebuild through the object's RectTransform. An object without a RectTransform
 * queues nothing.
 */
#include "engine/ui/layout_element.h"

#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::LayoutElement, "Engine.UI.LayoutElement")

namespace engine::ui {

void LayoutElement::Set(float& field, float value) {
  if (field == value) return;
  field = value;
  SetDirty();
}

void LayoutElement::SetLayoutPriority(int v) {
  if (layoutPriority_ == v) return;
  layoutPriority_ = v;
  SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool v) {
  if (ignoreLayout_ == v) return;
  ignoreLayout_ = v;
  SetDirty();
}

void LayoutElement::SetDirty() {
  if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace engine::ui
