// LayoutGroup: the base of the layout groups. It lays out its active children that do not
// ignore layout (its rect children) inside its rect less the padding, and reports the sizes it
// needs to its own parent's layout. childAlignment places the children when they need less
// room than there is. It marks itself for a rebuild when enabled, resized, or when its
// children change (checked at each canvas update).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  template <class V>
  void Fields(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

/// Rows from the top: Upper, Middle, Lower; columns Left, Center, Right.
enum class TextAnchor : int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
  ENGINE_TYPE(LayoutGroup, UIBehaviour)

 public:
  RectOffset padding() const { return padding_; }
  void SetPadding(const RectOffset& value);
  TextAnchor childAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor value);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override {}
  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override {}
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }
  int layoutPriority() const override { return 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override { SetDirty(); }
  void OnTransformParentChanged() override { SetDirty(); }
  /// Queues a rebuild of the layout this group belongs to.
  void SetDirty();
  /// Marks every enabled group whose children changed since its last layout (the canvas
  /// update calls it).
  static void CheckChildrenChanged();

  template <class V>
  void Fields(V& v) {
    v("padding", padding_);
    v("childAlignment", childAlignment_);
  }

 protected:
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
  float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  /// Where content of `requiredSpaceWithoutPadding` starts on `axis`, from the left or top.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  /// Places a child `pos` from the left (axis 0) or top (axis 1) edge, with `size` or its own.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  RectTransform& rect() const { return *rectTransform(); }

  template <class T>
  void SetProperty(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

 private:
  std::vector<uint64_t> ChildSignature() const;

  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<RectTransform*> rectChildren_;  // valid during one rebuild
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};
  std::vector<uint64_t> lastChildren_;
};

}  // namespace engine::ui
