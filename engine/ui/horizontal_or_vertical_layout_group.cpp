/*
 * Lays children out in one line, in two steps per axis. The first adds up their sizes along the
 * line, or takes the largest across it, and stores the totals; the second reads those totals back
 * to share out the real size of the rect. The totals of an axis must therefore be calculated
 * before its children are placed. Both steps get child sizes from the same helper, so they work
 * with the same numbers.
 */
#include "engine/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "engine/math/mathf.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

ENGINE_REGISTER_TYPE(engine::ui::HorizontalOrVerticalLayoutGroup,
                     "Engine.UI.HorizontalOrVerticalLayoutGroup")
ENGINE_REGISTER_TYPE(engine::ui::HorizontalLayoutGroup, "Engine.UI.HorizontalLayoutGroup")
ENGINE_REGISTER_TYPE(engine::ui::VerticalLayoutGroup, "Engine.UI.VerticalLayoutGroup")

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
  if (!controlSize) {
    // A child whose size is not controlled reports its present size as both minimum and preferred,
    // so its share is never squeezed.
    min = child.sizeDelta()[axis];
    preferred = min;
    flexible = 0.0f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Applies to uncontrolled children too: their cell grows, though they keep their own size within
  // it.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const RectOffset pad = padding();
  const float padding = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
  const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
  // True when the axis is not the one the children are lined up on: axis 0 of a vertical group,
  // axis 1 of a horizontal one.
  const bool across = isVertical != (axis == 1);
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
    if (across) {
      // Padding is inside the comparison: children of 50 and 80 with padding 10 give 90.
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing_;
      totalPreferred += preferred + spacing_;
      totalFlexible += flexible;
    }
  }
  // One spacing was added per child, but there is one gap fewer: 3 children of 50, spacing 10 and
  // padding 20 give 20 + 180 - 10 = 190. An empty group added none.
  if (!across && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const Rect r = rect().rect();
  const float size = axis == 0 ? r.width : r.height;
  const bool control = axis == 0 ? childControlWidth_ : childControlHeight_;
  const bool expand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
  const float alignment = GetAlignmentOnAxis(axis);
  const RectOffset pad = padding();
  const float padding = static_cast<float>(axis == 0 ? pad.horizontal() : pad.vertical());
  const bool across = isVertical != (axis == 1);
  // A copy, so that reversing leaves the group's own list in order.
  std::vector<RectTransform*> children = rectChildren();
  if (reverseArrangement_) std::reverse(children.begin(), children.end());

  if (across) {
    const float inner = size - padding;
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
      // With 180 inside the padding, a child of minimum 50 and preferred 100 gets 100, or 180 if
      // flexible. A minimum above 180 wins and overflows.
      const float required = Mathf::Clamp(inner, min, flexible > 0 ? size : preferred);
      const float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // Places the child within its share: 180 for a child of 100 at alignment 0.5 moves it by
        // 40.
        const float inCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + inCell);
      }
    }
    return;
  }

  float pos = static_cast<float>(axis == 0 ? pad.left : pad.top);
  float flexibleMultiplier = 0.0f;
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    // With nothing flexible the spare room stays empty and the whole line is aligned in it;
    // otherwise it is split, so a surplus of 60 over a total of 3 gives 20 per unit.
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
    else if (GetTotalFlexibleSize(axis) > 0)
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  float minMaxLerp = 0.0f;
  // Size 150 between totals of 100 and 200 gives 0.5, putting each child halfway from minimum to
  // preferred. Equal totals are left out to avoid dividing by zero; below the minimum the result
  // is 0 and the line overflows.
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, control, expand, min, preferred, flexible);
    float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float inCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + inCell);
    }
    // Moves on by the share, not the child's own size, so uncontrolled children keep to their
    // cells.
    pos += childSize + spacing_;
  }
}

}  // namespace engine::ui
