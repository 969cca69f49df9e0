// LayoutElement: sizes given by hand for layout groups and fitters, overriding (at its
// priority, 1 by default) what graphics report. -1 leaves a size to others; ignoreLayout
// takes the object out of its parent's layout group.
#pragma once

#include "engine/core/type_registration.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

// Supplies stored numbers to LayoutUtility and the layout groups, which read them through the two
// interfaces. The size setters pass through Set, so a real change queues a rebuild and a repeated
// value does not.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
  ENGINE_TYPE(LayoutElement, UIBehaviour)

 public:
  // Both calculation passes are empty because the sizes are stored, not derived from children or
  // content.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return minWidth_; }
  float preferredWidth() const override { return preferredWidth_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return layoutPriority_; }
  bool ignoreLayout() const override { return ignoreLayout_; }

  void SetMinWidth(float v) { Set(minWidth_, v); }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
  void SetLayoutPriority(int v);
  void SetIgnoreLayout(bool v);

  // Enabling and disabling both queue a rebuild, since a disabled element is skipped when sizes
  // are read and its ignoreLayout no longer counts.
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }

  // Hands the fields themselves to the visitor, so a value written this way bypasses Set and
  // queues no rebuild by itself.
  template <class V>
  void Fields(V& v) {
    v("ignoreLayout", ignoreLayout_);
    v("minWidth", minWidth_);
    v("minHeight", minHeight_);
    v("preferredWidth", preferredWidth_);
    v("preferredHeight", preferredHeight_);
    v("flexibleWidth", flexibleWidth_);
    v("flexibleHeight", flexibleHeight_);
    v("layoutPriority", layoutPriority_);
  }

 private:
  void Set(float& field, float value);
  void SetDirty();

  bool ignoreLayout_ = false;
  // Each size falls through on its own: with minWidth -1 and preferredWidth 50, the minimum comes
  // from another element on the object while 50 is still used as the preferred width.
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  // Above the 0 that LayoutGroup reports, so by default these sizes win over a group on the same
  // object.
  int layoutPriority_ = 1;
};

}  // namespace engine::ui
