#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_update_registry.h"
#include "engine/ui/ui_behaviour.h"

ENGINE_REGISTER_TYPE(engine::ui::RectTransform, "Engine.UI.RectTransform")

namespace engine::ui {

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRectValue() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
  const Rect parent = ParentRectValue();
  const Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// For a parent spanning -100..100, anchors 0..0.5 and pivot 0.5, `ax` is 0.25; an anchored
// position of 10 then gives -100 + 50 + 10 = -40.
Vector2 RectTransform::ComputeLocalPosition(const Rect& parent) const {
  // The anchors' reference point for the pivot, then the anchored position from it.
  const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {parent.x + parent.width * ax + anchoredPosition_.x,
          parent.y + parent.height * ay + anchoredPosition_.y};
}

void RectTransform::AdoptMovedTransform() const {
  // Until the first write the stored fields win over whatever localPosition holds.
  if (!hasWritten_) return;
  const Vector3 current = transform().localPosition;
  // The comparison is with the last written value, not a freshly computed one: a resized parent or
  // a changed anchor also alters the computed position, and that must not count as a move.
  if (current.x == written_.x && current.y == written_.y) return;
  // Taking the anchored position out again leaves the anchors' reference point alone. The current
  // fields and parent rect must still be those the move was made under, hence the adoption before
  // a field changes.
  const Vector2 reference = ComputeLocalPosition(ParentRectValue()) - anchoredPosition_;
  anchoredPosition_ = Vector2{current.x, current.y} - reference;
  written_ = {current.x, current.y};
}

Vector2 RectTransform::anchoredPosition() const {
  AdoptMovedTransform();
  return anchoredPosition_;
}

void RectTransform::WriteLocalPosition(const Rect& parent) const {
  AdoptMovedTransform();
  const Vector2 p = ComputeLocalPosition(parent);
  Transform& t = transform();
  const Vector3 current = t.localPosition;
  // Exact compare: only a real change marks the subtree's world values stale.
  if (current.x != p.x || current.y != p.y) t.localPosition = Vector3{p.x, p.y, current.z};
  // Recorded even when the Transform already held this value, so the next adoption compares
  // against it.
  written_ = p;
  hasWritten_ = true;
}

// Parents go first, up to the first ancestor without a rect transform. No size notifications are
// sent on this path.
void RectTransform::ApplyChain() const {
  if (RectTransform* p = parentRect()) p->ApplyChain();
  WriteLocalPosition(ParentRectValue());
}

void RectTransform::NotifyDimensions(const Vector2& size) {
  if (size.x == lastSize_.x && size.y == lastSize_.y) return;
  lastSize_ = size;
  for (const auto& c : gameObject().components())
    if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); b && b->isActiveAndEnabled())
      b->OnRectTransformDimensionsChange();
}

void RectTransform::UpdateSubtree() {
  UpdateSubtreeIn(ParentRectValue(), false);
}

void RectTransform::UpdateWholeSubtree() {
  UpdateSubtreeIn(ParentRectValue(), true);
}

void RectTransform::UpdateSubtreeIn(Rect parent, bool whole) {
  ++CanvasUpdateRegistry::stats().rectsVisited;
  WriteLocalPosition(parent);
  const Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                     parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
  const Rect own{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  // Before the notification: a behaviour reacting to it may set this rect again.
  const bool childrenFollow = whole || !visited_ || own != visitedRect_;
  visited_ = true;
  visitedRect_ = own;
  NotifyDimensions(size);
  if (!childrenFollow) return;
  // The rect as last visited: a notified behaviour that set it again has visited it since.
  // A hidden child waits until it is switched on (the canvas follows that).
  for (const auto& child : gameObject().children())
    if (auto* rt = child->GetComponent<RectTransform>(); rt && child->activeSelf())
      rt->UpdateSubtreeIn(Rect(visitedRect_), whole);
}

void RectTransform::Changed() {
  UpdateSubtree();
}

void RectTransform::SetAnchorMin(const Vector2& value) {
  AdoptMovedTransform();
  anchorMin_ = value;
  Changed();
}

void RectTransform::SetAnchorMax(const Vector2& value) {
  AdoptMovedTransform();
  anchorMax_ = value;
  Changed();
}

void RectTransform::SetPivot(const Vector2& value) {
  AdoptMovedTransform();
  pivot_ = value;
  Changed();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
  anchoredPosition_ = value;
  Changed();
}

Vector3 RectTransform::anchoredPosition3D() const {
  AdoptMovedTransform();
  return {anchoredPosition_.x, anchoredPosition_.y, Vector3(transform().localPosition).z};
}

void RectTransform::SetAnchoredPosition3D(const Vector3& value) {
  Transform& t = transform();
  const Vector3 current = t.localPosition;
  if (current.z != value.z) t.localPosition = Vector3{current.x, current.y, value.z};
  SetAnchoredPosition({value.x, value.y});
}

void RectTransform::SetSizeDelta(const Vector2& value) {
  AdoptMovedTransform();
  sizeDelta_ = value;
  Changed();
}

Vector2 RectTransform::offsetMin() const {
  AdoptMovedTransform();
  return {anchoredPosition_.x - sizeDelta_.x * pivot_.x,
          anchoredPosition_.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  AdoptMovedTransform();
  return {anchoredPosition_.x + sizeDelta_.x * (1.0f - pivot_.x),
          anchoredPosition_.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMin(const Vector2& value) {
  AdoptMovedTransform();
  // The upper-right corner stays.
  const Vector2 delta = value - offsetMin();
  // With size 100, pivot 0.5 and anchored position 0, moving the minimum from -50 to -30 gives
  // delta 20, size 80 and position 10; the maximum stays at 10 + 40 = 50.
  sizeDelta_ = sizeDelta_ - delta;
  anchoredPosition_ =
      anchoredPosition_ + Vector2{delta.x * (1.0f - pivot_.x), delta.y * (1.0f - pivot_.y)};
  Changed();
}

void RectTransform::SetOffsetMax(const Vector2& value) {
  AdoptMovedTransform();
  // The lower-left corner stays.
  const Vector2 delta = value - offsetMax();
  sizeDelta_ = sizeDelta_ + delta;
  anchoredPosition_ = anchoredPosition_ + Vector2{delta.x * pivot_.x, delta.y * pivot_.y};
  Changed();
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
  const Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0.0f};
  corners[1] = {r.xMin(), r.yMax(), 0.0f};
  corners[2] = {r.xMax(), r.yMax(), 0.0f};
  corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
  // The matrix comes from the Transforms, so the positions up the chain must be written before it
  // is read.
  ApplyChain();
  GetLocalCorners(corners);
  const Matrix4x4& m = transform().localToWorldMatrix();
  for (auto& c : corners)
    c = m.MultiplyPoint(c);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  AdoptMovedTransform();
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // The pivot's distance from the edge is the inset plus the part of the size on that side. Right
  // edge, inset 10, size 40, pivot 0.5: -10 - 20 = -30, so the rect ends 10 short of the parent.
  anchoredPosition_[axis] =
      end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  AdoptMovedTransform();
  const int i = static_cast<int>(axis);
  const Rect parent = ParentRectValue();
  const float parentSize = i == 0 ? parent.width : parent.height;
  // The anchors' span already supplies part of the size: to be 300 wide in a parent of 400 with
  // anchors 0..1, the delta becomes -100.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Changed();
}

void RectTransform::SetParent(RectTransform* parent, bool worldPositionStays) {
  // Must come before the reparenting, while the old parent's rect is still the reference for a
  // pending move.
  AdoptMovedTransform();
  // A kept world position shows as a moved localPosition, taken back on the next write.
  transform().SetParent(parent ? &parent->transform() : nullptr, worldPositionStays);
  for (const auto& c : gameObject().components())
    if (auto* b = dynamic_cast<UIBehaviour*>(c.get()); b && b->isActiveAndEnabled()) {
      b->OnTransformParentChanged();
      b->OnCanvasHierarchyChanged();
    }
  Changed();
}

}  // namespace engine::ui
