/*
 * Keeps a raw value and a size, and places the handle by setting its anchors within its parent. A
 * press on the track or a drag of the handle is converted to a value and goes through Set, which
 * redraws the handle and then raises the event if the value as read has changed. Reading always
 * passes through Snap, so callers may hand in values outside 0..1. OnBeginDrag must accept the
 * drag and record the grab point before OnDrag acts.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/rect_transform_utility.h"

ENGINE_REGISTER_TYPE(engine::ui::Scrollbar, "Engine.UI.Scrollbar")

namespace engine::ui {

float Scrollbar::Snap(float v) const {
  // NaN would stick in every later comparison: it reads as the start.
  float n = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
  // Five steps make four intervals: 0.6 becomes 2.4, rounds to 2 and gives 0.5. The check for more
  // than one step also avoids dividing by zero.
  if (numberOfSteps_ > 1) {
    const auto intervals = static_cast<float>(numberOfSteps_ - 1);
    n = std::round(n * intervals) / intervals;
  }
  return n;
}

float Scrollbar::value() const {
  return Snap(value_);
}

void Scrollbar::Set(float v, bool sendCallback) {
  const float previous = value();
  // Stored raw and snapped only when read, so changing the steps later starts from the value
  // given. Comparing snapped values means a drag within one step raises no event.
  value_ = v;
  const float next = value();
  UpdateVisuals();
  if (sendCallback && next != previous) onValueChanged_.Invoke(next);
}

void Scrollbar::SetSize(float v) {
  size_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v);
  UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int32_t v) {
  const float before = value();
  numberOfSteps_ = std::clamp(v, 0, 11);
  // Other steps can move the value as read without a call to Set, so listeners are told here.
  const float after = value();
  UpdateVisuals();
  if (after != before) onValueChanged_.Invoke(after);
}

void Scrollbar::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  // Fields gives access to size_ without passing SetSize, so the range is restored here; value_
  // needs no such step because Snap clamps it.
  size_ = Mathf::Clamp01(size_);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect_.Get();
  if (!handle) return;
  const int a = axis();
  // The handle's start runs over what the handle leaves free. Value 0.25 and size 0.2 give anchors
  // 0.2 to 0.4, or 0.6 to 0.8 when reversed. On the other axis the anchors stay 0 to 1.
  const float start = value() * (1.0f - size_);
  Vector2 min = Vector2::zero, max = Vector2::one;
  if (reverse()) {
    min[a] = 1.0f - start - size_;
    max[a] = 1.0f - start;
  } else {
    min[a] = start;
    max[a] = start + size_;
  }
  handle->SetAnchorMin(min);
  handle->SetAnchorMax(max);
}

RectTransform* Scrollbar::Track() const {
  RectTransform* handle = handleRect_.Get();
  return handle ? handle->parentRect() : nullptr;
}

// Gives the point in the track's local units, and false without a track; OnDrag turns it into a
// fraction.
bool Scrollbar::TrackPoint(const Vector2& screen, Vector2& local) const {
  RectTransform* track = Track();
  return track &&
         RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, screen, nullptr, local);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  RectTransform* handle = handleRect_.Get();
  if (!handle ||
      RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.position, nullptr))
    return;
  // On the track: one page towards the pointer.
  Vector2 local;
  if (!TrackPoint(eventData.position, local)) return;
  Vector2 handleLocal;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position,
                                                                nullptr, handleLocal))
    return;
  const int a = axis();
  const float beyondHandle = handleLocal[a] - handle->rect().center()[a];
  // With five steps a page is 0.25, exactly one step; otherwise it is the handle's size.
  const float page = numberOfSteps_ > 1 ? 1.0f / static_cast<float>(numberOfSteps_ - 1) : size_;
  // A reversed direction flips the sign: a press above the handle raises a BottomToTop value and
  // lowers a TopToBottom one.
  const float towards = (beyondHandle > 0) != reverse() ? 1.0f : -1.0f;
  SetValue(value() + towards * page);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;  // the handle follows at once
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
  // Cleared first, so a refused start does not leave an earlier drag active.
  dragging_ = false;
  RectTransform* handle = handleRect_.Get();
  RectTransform* track = Track();
  if (eventData.button != PointerButton::Left || !IsInteractable() || !handle || !track) return;
  dragging_ = true;
  // Stays zero when the press was outside the handle, and the handle then centres on the pointer.
  grabOffset_ = Vector2::zero;
  // Where the press was: the drag begins once the pointer has already moved.
  Vector2 local;
  if (RectTransformUtility::RectangleContainsScreenPoint(*handle, eventData.pressPosition,
                                                         nullptr) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.pressPosition,
                                                               nullptr, local))
    grabOffset_ = local - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != PointerButton::Left || !isActiveAndEnabled() ||
      !IsInteractable())
    return;
  RectTransform* track = Track();
  Vector2 local;
  if (!track || !TrackPoint(eventData.position, local)) return;
  const Rect r = track->rect();
  const int a = axis();
  const float length = a == 0 ? r.width : r.height;
  // The distance the handle can travel. On a track of 200 with size 0.2 it is 160; a handle centre
  // 100 from the start has its edge at 80, so n is 0.5. A handle that fills the track has nowhere
  // to go, and returning avoids a division by zero.
  const float free = length * (1.0f - size_);
  if (free <= 0.0f) return;
  // Where the handle's near edge would be, from the track's start.
  const float centre = local[a] - grabOffset_[a] - (a == 0 ? r.x : r.y);
  const float edge = centre - length * size_ * 0.5f;
  const float n = edge / free;
  SetValue(reverse() ? 1.0f - n : n);
}

}  // namespace engine::ui
