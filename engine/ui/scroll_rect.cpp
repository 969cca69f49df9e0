/*
 * Turns drags, wheel steps and scrollbar moves into a new anchored position for the content, and
 * keeps that position within the view by the movement type. Everything is measured in the
 * viewport's local space: ContentBounds and ViewBounds give the two rects, and CalculateOffset
 * tells how far the content must shift to cover the view again. Input handlers only move the
 * content. LateUpdate then springs or glides it, samples the drag velocity and lets NotifyIfMoved
 * compare with prevPosition_, which refreshes the scrollbars and raises the event.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform_utility.h"

ENGINE_REGISTER_TYPE(engine::ui::ScrollRect, "Engine.UI.ScrollRect")

namespace engine::ui {

namespace {
// Eases an overshoot so that it grows ever more slowly and stays below viewSize, with the sign of
// `over`. In a view of 200, an overshoot of 100 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float over, float viewSize) {
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize *
         (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::viewport() const {
  return viewport_.Get() ? viewport_.Get() : rectTransform();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = viewport();
  return v ? v->rect() : Rect{};
}

// The content's rect in the viewport's space, found by adding its local position to its own rect;
// this holds only for an unrotated, unscaled child of the viewport.
Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content_.Get();
  if (!c) return {};
  c->ApplyChain();
  const Vector3 p = c->transform().localPosition;
  Rect r = c->rect();
  r.x += p.x;
  r.y += p.y;
  // Content smaller than the view counts as filling it, around its pivot.
  const Rect view = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    const float size = axis == 0 ? r.width : r.height;
    const float viewSize = axis == 0 ? view.width : view.height;
    if (size >= viewSize) continue;
    // With a height of 60 in a view of 100 and a pivot of 1, y drops by 40 and the top edge stays
    // put; a pivot of 0.5 adds 20 on both sides. Callers can thus rely on bounds no smaller than
    // the view.
    const float excess = viewSize - size;
    const float pivot = c->pivot()[axis];
    if (axis == 0) {
      r.x -= excess * pivot;
      r.width += excess;
    } else {
      r.y -= excess * pivot;
      r.height += excess;
    }
  }
  return r;
}

// The shift that closes the gap left if the content moved by `delta` from where it is now; zero on
// a locked axis or when nothing is uncovered. With a view of 0..100 and content that would span
// -150..50, x is 50.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset;
  if (movementType_ == MovementType::Unrestricted) return offset;
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  const Vector2 min = content.min() + delta, max = content.max() + delta;
  if (horizontal_) {
    if (min.x > view.xMin())
      offset.x = view.xMin() - min.x;
    else if (max.x < view.xMax())
      offset.x = view.xMax() - max.x;
  }
  if (vertical_) {
    if (max.y < view.yMax())
      offset.y = view.yMax() - max.y;
    else if (min.y > view.yMin())
      offset.y = view.yMin() - min.y;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content_.Get();
  if (!c) return;
  const Vector2 current = c->anchoredPosition();
  // A locked axis keeps its current coordinate, so callers may pass a position changed on both
  // axes.
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position.x != current.x || position.y != current.y) c->SetAnchoredPosition(position);
}

Vector2 ScrollRect::normalizedPosition() const {
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  Vector2 n;
  for (int axis = 0; axis < 2; ++axis) {
    // With a view of 0..100 and content of -50..250, hidden is 200 and start 50, giving 0.25. The
    // result is not clamped: content pulled past its edge reads below 0 or above 1. With nothing
    // hidden the division is skipped and the answer is 0 or 1.
    const float hidden = (axis == 0 ? content.width - view.width : content.height - view.height);
    const float start = axis == 0 ? view.xMin() - content.xMin() : view.yMin() - content.yMin();
    n[axis] = std::fabs(hidden) < 1e-6f ? (start > 0 ? 1.0f : 0.0f) : start / hidden;
  }
  return n;
}

// The axes are set one after the other, so a change on both can raise onValueChanged twice, the
// first time with the old y.
void ScrollRect::SetNormalizedPosition(const Vector2& value) {
  SetNormalizedAxis(value.x, 0);
  SetNormalizedAxis(value.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content_.Get();
  if (!c) return;
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  const float hidden = axis == 0 ? content.width - view.width : content.height - view.height;
  const float viewMin = axis == 0 ? view.xMin() : view.yMin();
  const float contentMin = axis == 0 ? content.xMin() : content.yMin();
  // The inverse of normalizedPosition: 0.25 of 200 hidden units puts the content's start 50 before
  // the view's. The anchored position is moved by the difference, as its origin need not be that
  // of the bounds.
  const float target = viewMin - value * hidden;
  Vector2 p = c->anchoredPosition();
  p[axis] += target - contentMin;
  if (p != c->anchoredPosition()) {
    c->SetAnchoredPosition(p);
    // Stops the glide on this axis, which would otherwise carry the content away from the position
    // just set.
    velocity_[axis] = 0;
    NotifyIfMoved();
  }
}

void ScrollRect::SetContent(RectTransform* r) {
  content_ = r;
  // The new content's position becomes the baseline, so the swap itself is not reported as a move.
  hasPrev_ = r != nullptr;
  if (r) prevPosition_ = r->anchoredPosition();
}

void ScrollRect::Start() {
  // Content that did not come through SetContent has no baseline yet; taking it here lets the
  // first real move raise the event.
  if (RectTransform* c = content_.Get(); c && !hasPrev_) {
    hasPrev_ = true;
    prevPosition_ = c->anchoredPosition();
  }
}

// Halts a running glide before any drag has begun, so catching the content is enough to stop it.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity_ = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* v = viewport();
  if (!isActiveAndEnabled() || !content_.Get() || !v) return;
  // The pointer is tracked in the viewport's space because the viewport stands still while the
  // content moves under the pointer.
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.position, nullptr,
                                                           pointerStartLocal_);
  contentStart_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* v = viewport();
  if (!dragging_ || !isActiveAndEnabled() || !content_.Get() || !v) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, eventData.position, nullptr,
                                                                local))
    return;
  // Worked out from the start of the drag, not from the last event, so neither rounding nor the
  // edge resistance builds up over many events.
  Vector2 position = contentStart_ + (local - pointerStartLocal_);
  const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  position += offset;
  // The position is at the edge by now, and Elastic gives back a damped part of the overshoot. A
  // drag 100 past the edge of a 200 view has an offset of -100 and ends about 43 past it.
  if (movementType_ == MovementType::Elastic) {
    const Rect view = ViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
  }
  SetContentAnchoredPosition(position);
}

// The velocity is kept: LateUpdate carries the glide on from it.
void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !content_.Get()) return;
  Vector2 delta = eventData.scrollDelta;
  delta.y *= -1;  // the wheel away from the user shows what is above
  if (vertical_ && !horizontal_) {
    // When one axis scrolls, the stronger of the two wheel directions drives it: (3, -1) on a
    // vertical view becomes (0, 3).
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content_->anchoredPosition() + delta * scrollSensitivity_;
  // Only Clamped is held at the edge here; an Elastic overshoot is left for LateUpdate to spring
  // back.
  if (movementType_ == MovementType::Clamped)
    position += CalculateOffset(position - content_->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content_.Get();
  if (!c) return;
  // Unscaled time keeps the motion going while the game's time scale is zero.
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset(Vector2::zero);
  if (!dragging_ && dt > 0 && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
    Vector2 position = c->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType_ == MovementType::Elastic && offset[axis] != 0) {
        float speed = velocity_[axis];
        // The target is the edge itself, position plus offset. SmoothDamp updates `speed`, which
        // must be stored again for the next frame; below 1 unit per second it is cut to zero so
        // the spring comes to rest.
        position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                           elasticity_, std::numeric_limits<float>::infinity(), dt);
        if (std::fabs(speed) < 1) speed = 0;
        velocity_[axis] = speed;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // velocity of 1000 is 135 after one second, however many frames that took.
        velocity_[axis] *= std::pow(decelerationRate_, dt);
        if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
        position[axis] += velocity_[axis] * dt;
      } else {
        velocity_[axis] = 0;
      }
    }
    if (movementType_ == MovementType::Clamped)
      position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  // Samples the drag's speed for the later glide, smoothed over frames. A move of 8 units in 0.016
  // s is 500 per second, of which 16% is blended in. This must precede NotifyIfMoved, which
  // overwrites prevPosition_.
  if (dragging_ && inertia_ && dt > 0 && hasPrev_) {
    const Vector2 moved = (c->anchoredPosition() - prevPosition_) * (1.0f / dt);
    velocity_ = Vector2::Lerp(velocity_, moved, dt * 10);
  }
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  RectTransform* c = content_.Get();
  if (!c) return;
  const Vector2 p = c->anchoredPosition();
  if (!hasPrev_ || p.x != prevPosition_.x || p.y != prevPosition_.y) {
    const bool first = !hasPrev_;
    hasPrev_ = true;
    // Stored before anyone is called, so a listener that scrolls again compares with the new
    // position. Without an earlier baseline only the scrollbars are updated and no event is
    // raised.
    prevPosition_ = p;
    UpdateScrollbars();
    if (!first) onValueChanged_.Invoke(normalizedPosition());
  }
}

// Drops the drag and the glide, so neither resumes when the object is enabled again.
void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::zero;
  Listen(0, false);
  Listen(1, false);
  UIBehaviour::OnDisable();
}

void ScrollRect::OnEnable() {
  UIBehaviour::OnEnable();
  Listen(0, true);
  Listen(1, true);
  UpdateScrollbars();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
  Listen(0, false);
  horizontalScrollbar_ = s;
  // While disabled only the reference is kept; OnEnable starts listening.
  if (isActiveAndEnabled()) Listen(0, true);
  UpdateScrollbars();
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
  Listen(1, false);
  verticalScrollbar_ = s;
  if (isActiveAndEnabled()) Listen(1, true);
  UpdateScrollbars();
}

// Any earlier listener is removed first, so repeated calls never add a second one. listened_
// remembers which scrollbar the token belongs to, even once the linked scrollbar has been
// replaced.
void ScrollRect::Listen(int axis, bool listen) {
  if (Scrollbar* old = listened_[axis].Get()) old->onValueChanged().RemoveListener(tokens_[axis]);
  listened_[axis] = nullptr;
  if (!listen) return;
  Scrollbar* bar = axis == 0 ? horizontalScrollbar_.Get() : verticalScrollbar_.Get();
  if (!bar) return;
  listened_[axis] = bar;
  tokens_[axis] = bar->onValueChanged().AddListener(*this, [this, axis](float v) {
    if (axis == 0)
      SetHorizontalNormalizedPosition(v);
    else
      SetVerticalNormalizedPosition(v);
  });
}

void ScrollRect::UpdateScrollbars() {
  if (!content_.Get()) return;
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  const Vector2 offset = CalculateOffset(Vector2::zero);
  const Vector2 position = normalizedPosition();
  for (int axis = 0; axis < 2; ++axis) {
    Scrollbar* bar = axis == 0 ? horizontalScrollbar_.Get() : verticalScrollbar_.Get();
    if (!bar) continue;
    const float contentSize = axis == 0 ? content.width : content.height;
    const float viewSize = axis == 0 ? view.width : view.height;
    // The share of the content in view, less what an elastic edge pulled past it.
    bar->SetSize(contentSize > 0 ? (viewSize - std::fabs(offset[axis])) / contentSize : 1.0f);
    // Without notification, as the scrollbar's event would come back through Listen and scroll the
    // content again.
    bar->SetValueWithoutNotify(position[axis]);
  }
}

}  // namespace engine::ui
