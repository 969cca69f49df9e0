// LayoutUtility: the sizes a rect reports to layout, from the layout elements on its object.
// Among the active elements, the highest priority that gives a value (not negative) wins; at
// equal priority the largest value. Preferred sizes are at least the minimum sizes.
#pragma once

namespace engine::ui {

class RectTransform;

class LayoutUtility {
 public:
  /// axis 0 is horizontal, 1 vertical.
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }
};

}  // namespace engine::ui
