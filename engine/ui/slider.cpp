/*
 * Keeps a number inside a range and mirrors it in the anchors of two optional rects. Changes from
 * code and from the pointer meet in Set, which clamps, stores, redraws and then notifies. Pointer
 * input is first turned into a 0..1 fraction of the track, then mapped onto the range. Settings
 * that alter the range or the layout redraw even when the value stays the same.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/ui/rect_transform_utility.h"

ENGINE_REGISTER_TYPE(engine::ui::Slider, "Engine.UI.Slider")

namespace engine::ui {

float Slider::ClampValue(float v) const {
  float clamped = Mathf::Clamp(v, minValue_, maxValue_);
  if (wholeNumbers_) clamped = std::round(clamped);
  return clamped;
}

// Clamps on reading too, since value_ can be filled through Fields without passing Set.
float Slider::value() const {
  return ClampValue(value_);
}

void Slider::Set(float v, bool sendCallback) {
  const float next = ClampValue(v);
  if (value_ == next) return;
  value_ = next;
  // The anchors move before the event, so a listener sees the rects already in place.
  UpdateVisuals();
  if (sendCallback) onValueChanged_.Invoke(next);
}

void Slider::SetMinValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Needed even if Set returned early: with value 5 and maximum 10, moving the minimum from 0 to 4
  // leaves the value but changes its fraction from 0.5 to about 0.17.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}

void Slider::SetNormalizedValue(float v) {
  SetValue(Mathf::Lerp(minValue_, maxValue_, v));
}

void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
  fillRect_ = r;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
  handleRect_ = r;
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the stored value into range without raising onValueChanged.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect_.Get()) {
    // Anchors start at the full parent, and only the slider's axis is narrowed. At n = 0.3 the
    // fill spans 0..0.3, or 0.7..1 when reversed.
    Vector2 min = Vector2::zero, max = Vector2::one;
    if (reverse())
      min[a] = 1.0f - n;
    else
      max[a] = n;
    fill->SetAnchorMin(min);
    fill->SetAnchorMax(max);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 min = Vector2::zero, max = Vector2::one;
    min[a] = max[a] = reverse() ? 1.0f - n : n;
    handle->SetAnchorMin(min);
    handle->SetAnchorMax(max);
  }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  // The handle or fill moves within its parent: that rect is the slider's track.
  RectTransform* track = handleRect_.Get() ? handleRect_->parentRect()
                                           : (fillRect_.Get() ? fillRect_->parentRect() : nullptr);
  if (!track) track = rectTransform();
  if (!track) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*track, eventData.position, nullptr,
                                                                local))
    return;
  const Rect r = track->rect();
  const int a = axis();
  const float size = a == 0 ? r.width : r.height;
  if (size <= 0.0f) return;
  // Measured from the rect's low edge: with x = -100, width 200 and a local x of 50, n is 150 /
  // 200 = 0.75, or 0.25 once reversed. A pointer beyond the track gives 0 or 1.
  float n = Mathf::Clamp01((local[a] - (a == 0 ? r.x : r.y)) / size);
  SetNormalizedValue(reverse() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  eventData.useDragThreshold = false;  // the handle follows at once
}

}  // namespace engine::ui
