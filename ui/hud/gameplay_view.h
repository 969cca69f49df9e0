// GameplayView: the invisible panel over the 3D view ("/UI/GameplayView") that turns pointer
// events on its rectangle into motion of the gameplay camera. One finger turns the camera
// around the tower and slides it up and down; two fingers twist and pinch; the wheel turns
// (x) and zooms (y); letting go of a drag hands release speeds to the camera, which carries
// the motion on by itself. A press released before it became a drag (the drag threshold or
// 0.25 s held) is a tap: OnTap with the release position in screen pixels.
//
// Finger positions are unified: a pixel (x, y) on a W x H screen is (x / W, y / W, y / H), so
// distances and angles between fingers do not depend on the aspect, and z is the viewport
// height fraction the vertical pan uses. Every change of the finger set restarts the gesture
// from the camera as it stands, so a finger landing or lifting never makes the camera jump.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"
#include "foundation/events/typed_event.h"
#include "gameplay/world/building.h"  // the camera header reads its focused building inline
#include "gameplay/world/gameplay_camera.h"

namespace UI {

class GameplayView : public engine::ui::UIBehaviour,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IScrollHandler {
  ENGINE_TYPE(GameplayView, engine::ui::UIBehaviour)

 public:
  /// The centre, radius and angle (degrees) of the fingers that are down.
  struct Gesture {
    engine::Vector3 center;
    float radius = 0.0f;
    float angle = 0.0f;
  };
  /// Seconds a press may be held still before it counts as a drag.
  static constexpr float kTapDuration = 0.25f;
  static constexpr float kMinRadius = 1.0f / 4096.0f;

  engine::Ref<Gameplay::GameplayCamera> camera;
  float rotationSpeed = 120.0f;
  float verticalSensitivity = 1.0f;
  Tolvenex::Helpers::Events::TypedEventVector2 onTap;

  template <class V>
  void Fields(V& v) {
    engine::ui::UIBehaviour::Fields(v);
    v("camera", camera);
    v("rotationSpeed", rotationSpeed);
    v("verticalSensitivity", verticalSensitivity);
    v("onTap", onTap);
  }

  Tolvenex::Helpers::Events::TypedEventVector2& OnTap() { return onTap; }
  bool IsDrag() const { return isDrag; }
  void SetIsDrag(bool value);
  /// Game seconds since the first finger of the current touch went down.
  float TouchDuration() const;
  /// The fingers down, by pointer id, in unified coordinates.
  const std::map<int32_t, engine::Vector3>& Fingers() const { return fingers; }

  static engine::Vector3 UnifyTouchPosition(engine::Vector2 screenPosition);
  /// The gesture measure of a finger set.
  static Gesture GetGesture(const std::map<int32_t, engine::Vector3>& fingers);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnRectTransformDimensionsChange() override;

  void OnPointerDown(engine::ui::PointerEventData& eventData) override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;
  void OnScroll(engine::ui::PointerEventData& eventData) override;

 private:
  engine::ui::RectTransform* RectTransform();
  void CaptureCamera();
  void Restart();
  void Release(const engine::ui::PointerEventData& eventData);
  float ViewportYToWorldY(float viewportY) const;
  void FixCameraViewport(bool initial);

  engine::Ref<engine::ui::RectTransform> rectTransform;
  float firstTouchTime = 0.0f;
  float cameraVerticalPositionStart = 0.0f;
  float cameraRotationStart = 0.0f;
  float cameraSizeStart = 0.0f;
  engine::Vector3 fingersCenterStart;
  float fingersRadiusStart = kMinRadius;
  float fingersAngleStart = 0.0f;
  std::map<int32_t, engine::Vector3> fingers;
  bool isDrag = false;
  engine::Vector2 lastViewportSize{-1.0f, -1.0f};
};

}  // namespace UI
