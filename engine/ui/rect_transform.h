// RectTransform: the rectangle of a UI object, laid out in its parent's rectangle. It keeps the
// anchors (0..1 of the parent rect), the pivot (0..1 of its own rect), the anchored position
// (pivot relative to the anchors' reference point) and the size delta (size minus the anchors'
// span); offsets are derived from them. Changing the anchors keeps anchored position and size
// delta, so the rect follows the new anchors. It writes the object's Transform: localPosition
// (x, y) is the pivot in the parent rect's space; z and rotation and scale stay the Transform's.
// Code that moves the Transform itself (localPosition, position, SetParent keeping the world
// position) moves the rect: a localPosition other than the one last written is taken back
// into the anchored position before anything is recomputed.
// A rect whose size changes notifies the object's UI behaviours, and its descendants follow.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/type_registration.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine::ui {

class RectTransform : public Component {
  ENGINE_TYPE(RectTransform, Component)

 public:
  enum class Edge : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };
  enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

  RectTransform() = default;

  /// The rect in local space: its pivot at the origin.
  Rect rect() const;

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& value);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& value);
  Vector2 pivot() const { return pivot_; }
  /// Moves the rect so that the new pivot stays at the anchored position.
  void SetPivot(const Vector2& value);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& value);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(const Vector3& value);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& value);
  /// Lower-left corner relative to the lower-left anchor.
  Vector2 offsetMin() const;
  void SetOffsetMin(const Vector2& value);
  /// Upper-right corner relative to the upper-right anchor.
  Vector2 offsetMax() const;
  void SetOffsetMax(const Vector2& value);

  /// Corners in local space: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(std::array<Vector3, 4>& corners) const;
  /// The same corners in world space.
  void GetWorldCorners(std::array<Vector3, 4>& corners) const;

  /// Places the rect against one edge of the parent: `inset` from it, `size` along the axis.
  /// Anchors on that axis go to the edge.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  /// Sets the size on one axis, whatever the anchors' span.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The parent's rect transform, or null at a root or under a plain object.
  RectTransform* parentRect() const;
  /// Transform::SetParent, then the UI's hooks (parent changed, canvas hierarchy) and a
  /// recomputation of the rect in the new parent.
  void SetParent(RectTransform* parent, bool worldPositionStays = true);

  /// Recomputes this rect and its descendants from the stored values: writes localPosition and
  /// notifies every rect whose size changed. Descendants are laid out in this rect alone, so
  /// they are visited only when it changed since its last visit (or on the first); hidden ones
  /// (switched off themselves) are left as they were. Setters call it; so does placing,
  /// reparenting or switching on an object under a root canvas, and a canvas update whose
  /// screen changed.
  void UpdateSubtree();
  /// Writes localPosition of the rect transforms from the root down to this one, so that world
  /// values read through the Transform are current.
  void ApplyChain() const;

  /// A clip wrote the stored values directly: the rect and its descendants follow at once.
  void OnDidApplyAnimationProperties() { UpdateSubtree(); }
  static void Describe(TypeBuilder<RectTransform>& t) {
    t.Method("OnDidApplyAnimationProperties", &RectTransform::OnDidApplyAnimationProperties);
  }

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    v("pivot", pivot_);
  }

 private:
  friend class Canvas;
  /// The parent rect this one is laid out in (zero size at a root).
  Rect ParentRectValue() const;
  Vector2 ComputeLocalPosition(const Rect& parent) const;
  /// Takes a localPosition written by other code into the anchored position.
  void AdoptMovedTransform() const;
  void WriteLocalPosition(const Rect& parent) const;
  /// As UpdateSubtree, visiting every descendant shown (a canvas switched on).
  void UpdateWholeSubtree();
  void UpdateSubtreeIn(Rect parent, bool whole);
  void Changed();
  void NotifyDimensions(const Vector2& size);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_{0.0f, 0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 lastSize_{-1.0f, -1.0f};       ///< Size at the last notification; negative before any.
  mutable Vector2 written_{0.0f, 0.0f};  ///< localPosition (x, y) as last written here.
  mutable bool hasWritten_ = false;
  Rect visitedRect_;  ///< The rect at the last visit of UpdateSubtree, which its children followed.
  bool visited_ = false;
};

}  // namespace engine::ui
