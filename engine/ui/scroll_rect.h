// ScrollRect: moves its content inside its viewport by drags and the wheel. Past the content's
// edge, Elastic stretches with resistance and springs back (elasticity is the spring's time),
// Clamped stops, Unrestricted lets go. After a drag the content goes on with its velocity,
// slowed by decelerationRate per second (inertia). The content is expected as a child of the
// viewport without rotation or scale. onValueChanged carries normalizedPosition (0 at the
// content's left or bottom end, 1 at its right or top end) whenever the content moved.
// Scrollbars linked to it show that position and the visible share of the content after every
// move (LateUpdate), and moving one (its onValueChanged) scrolls the content on its axis.
#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  ENGINE_TYPE(ScrollRect, UIBehaviour)

 public:
  enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* r);
  /// The viewport, or this object's own rect without one.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* r) { viewport_ = r; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movementType_; }
  void SetMovementType(MovementType v) { movementType_ = v; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float v) { elasticity_ = v; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool v) { inertia_ = v; }
  float decelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float v) { decelerationRate_ = v; }
  float scrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float v) { scrollSensitivity_ = v; }
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(const Vector2& v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero; }
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(const Vector2& value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
  TypedEvent<Vector2>& onValueChanged() { return onValueChanged_; }
  Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.Get(); }
  void SetHorizontalScrollbar(Scrollbar* s);
  Scrollbar* verticalScrollbar() const { return verticalScrollbar_.Get(); }
  void SetVerticalScrollbar(Scrollbar* s);

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void Start() override;
  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("content", content_);
    v("horizontal", horizontal_);
    v("vertical", vertical_);
    v("movementType", movementType_);
    v("elasticity", elasticity_);
    v("inertia", inertia_);
    v("decelerationRate", decelerationRate_);
    v("scrollSensitivity", scrollSensitivity_);
    v("viewport", viewport_);
    v("horizontalScrollbar", horizontalScrollbar_);
    v("verticalScrollbar", verticalScrollbar_);
    v("onValueChanged", onValueChanged_);
  }

 private:
  Rect ViewBounds() const;
  Rect ContentBounds() const;
  Vector2 CalculateOffset(const Vector2& delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedAxis(float value, int axis);
  void NotifyIfMoved();
  void Listen(int axis, bool listen);
  void UpdateScrollbars();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movementType_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 1.0f;
  TypedEvent<Vector2> onValueChanged_;
  Ref<Scrollbar> horizontalScrollbar_;
  Ref<Scrollbar> verticalScrollbar_;
  /// The scrollbars listened to, and the tokens to stop (index: axis).
  Ref<Scrollbar> listened_[2];
  ListenerToken tokens_[2];

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStart_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
};

}  // namespace engine::ui
