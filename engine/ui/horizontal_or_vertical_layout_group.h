// HorizontalOrVerticalLayoutGroup: children in a row or a column, `spacing` apart. Along the
// layout axis children get their preferred sizes, shrunk towards their minimum sizes when room
// is short and grown by their flexible sizes when there is more; across it each child fills
// the inner size (flexible) or takes its preferred size. childControl* lets the group set the
// children's sizes (else it only positions them); childForceExpand* counts every child as
// flexible on that axis.
#pragma once

#include "engine/ui/layout_group.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  ENGINE_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)

 public:
  float spacing() const { return spacing_; }
  void SetSpacing(float v) { SetProperty(spacing_, v); }
  bool childForceExpandWidth() const { return childForceExpandWidth_; }
  void SetChildForceExpandWidth(bool v) { SetProperty(childForceExpandWidth_, v); }
  bool childForceExpandHeight() const { return childForceExpandHeight_; }
  void SetChildForceExpandHeight(bool v) { SetProperty(childForceExpandHeight_, v); }
  bool childControlWidth() const { return childControlWidth_; }
  void SetChildControlWidth(bool v) { SetProperty(childControlWidth_, v); }
  bool childControlHeight() const { return childControlHeight_; }
  void SetChildControlHeight(bool v) { SetProperty(childControlHeight_, v); }
  bool reverseArrangement() const { return reverseArrangement_; }
  void SetReverseArrangement(bool v) { SetProperty(reverseArrangement_, v); }

  template <class V>
  void Fields(V& v) {
    LayoutGroup::Fields(v);
    v("spacing", spacing_);
    v("childForceExpandWidth", childForceExpandWidth_);
    v("childForceExpandHeight", childForceExpandHeight_);
    v("childControlWidth", childControlWidth_);
    v("childControlHeight", childControlHeight_);
    v("reverseArrangement", reverseArrangement_);
  }

 protected:
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, int axis, bool controlSize, bool forceExpand,
                     float& min, float& preferred, float& flexible) const;

  float spacing_ = 0.0f;
  bool childForceExpandWidth_ = true;
  bool childForceExpandHeight_ = true;
  bool childControlWidth_ = true;
  bool childControlHeight_ = true;
  bool reverseArrangement_ = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace engine::ui
