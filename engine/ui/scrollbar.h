// Scrollbar: a handle of `size` (a fraction of the track, 0..1) at `value` (0..1) along its
// direction within its parent, the track. With numberOfSteps above 1 the value snaps to that
// many evenly spaced positions. Dragging the handle moves the value with the pointer, keeping
// the point where it was grabbed under it; pressing the track outside the handle moves the
// value one page (the handle's size, or one step) towards the pointer. Setting the value raises
// onValueChanged only when it changed. A ScrollRect drives and follows its scrollbars.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
  ENGINE_TYPE(Scrollbar, Selectable)

 public:
  enum class Direction : int32_t {
    LeftToRight = 0,
    RightToLeft = 1,
    BottomToTop = 2,
    TopToBottom = 3
  };

  RectTransform* handleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* r);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);
  /// Clamped to 0..1 and snapped to the steps.
  float value() const;
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  /// Clamped to 0..1.
  void SetSize(float v);
  /// 0 or 1: continuous; at most 11.
  int32_t numberOfSteps() const { return numberOfSteps_; }
  void SetNumberOfSteps(int32_t v);
  TypedEvent<float>& onValueChanged() { return onValueChanged_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

  template <class V>
  void Fields(V& v) {
    Selectable::Fields(v);
    v("handleRect", handleRect_);
    v("direction", direction_);
    v("value", value_);
    v("size", size_);
    v("numberOfSteps", numberOfSteps_);
    v("onValueChanged", onValueChanged_);
  }

 private:
  void Set(float v, bool sendCallback);
  float Snap(float v) const;
  void UpdateVisuals();
  /// The handle's parent: the rect the handle moves in.
  RectTransform* Track() const;
  /// Where `screen` falls along the track, 0..1 of the track's length from its start.
  bool TrackPoint(const Vector2& screen, Vector2& local) const;
  int axis() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
  }
  bool reverse() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
  }

  Ref<RectTransform> handleRect_;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0.0f;
  float size_ = 0.2f;
  int32_t numberOfSteps_ = 0;
  TypedEvent<float> onValueChanged_;
  Vector2 grabOffset_;  ///< From the handle's centre to where it was grabbed, track space.
  bool dragging_ = false;
};

}  // namespace engine::ui
