#include "ui/hud/gameplay_view.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen.h"
#include "engine/math/mathf.h"
#include "foundation/extensions.h"
#include "gameplay/world/building.h"

ENGINE_REGISTER_TYPE(UI::GameplayView, "UI.GameplayView")

namespace UI {

namespace {
constexpr float kRadToDeg = 57.29578f;
// The time the gesture layer counts in: game time (the scene's own clock moves with it).
float Now() {
  return static_cast<float>(engine::Time::time());
}
// The smoothed frame time, never zero (the first frame of a test may not have one yet).
float SmoothFrameTime() {
  const float smooth = engine::Time::smoothDeltaTime();
  return smooth > 0.0f ? smooth : 1.0f / 60.0f;
}
}  // namespace

engine::Vector3 GameplayView::UnifyTouchPosition(engine::Vector2 screenPosition) {
  const float width = static_cast<float>(std::max(1, engine::Screen::width()));
  const float height = static_cast<float>(std::max(1, engine::Screen::height()));
  return {screenPosition.x / width, screenPosition.y / width, screenPosition.y / height};
}

GameplayView::Gesture GameplayView::GetGesture(const std::map<int32_t, engine::Vector3>& fingers) {
  Gesture gesture;
  gesture.radius = kMinRadius;
  if (fingers.empty()) return gesture;
  engine::Vector3 sum;
  for (const auto& [id, position] : fingers)
    sum = sum + position;
  const float count = static_cast<float>(fingers.size());
  gesture.center = sum / count;
  if (fingers.size() == 1) return gesture;
  engine::Vector2 accumulator;
  bool first = true;
  for (const auto& [id, position] : fingers) {
    const engine::Vector2 d(position.x - gesture.center.x, position.y - gesture.center.y);
    gesture.radius += d.magnitude();
    accumulator = first ? accumulator - d : accumulator + d;
    first = false;
  }
  gesture.radius /= count;
  gesture.angle = std::atan2(accumulator.y, accumulator.x) * kRadToDeg;
  return gesture;
}

void GameplayView::SetIsDrag(bool value) {
  const bool began = value && !isDrag;
  isDrag = value;
  if (began) CaptureCamera();
}

float GameplayView::TouchDuration() const {
  return Now() - firstTouchTime;
}

void GameplayView::Awake() {
  RectTransform();
}

void GameplayView::Start() {
  FixCameraViewport(true);
}

engine::ui::RectTransform* GameplayView::RectTransform() {
  if (!rectTransform) rectTransform = gameObject().GetComponent<engine::ui::RectTransform>();
  return rectTransform.Get();
}

void GameplayView::CaptureCamera() {
  Gameplay::GameplayCamera* rig = camera.Get();
  if (!rig) return;
  cameraVerticalPositionStart = rig->VerticalPosition();
  cameraRotationStart = rig->Rotation();
  cameraSizeStart = rig->Size();
}

void GameplayView::Restart() {
  const Gesture gesture = GetGesture(fingers);
  fingersCenterStart = gesture.center;
  fingersRadiusStart = gesture.radius;
  fingersAngleStart = gesture.angle;
  CaptureCamera();
}

void GameplayView::OnPointerDown(engine::ui::PointerEventData& eventData) {
  fingers[eventData.pointerId] = UnifyTouchPosition(eventData.position);
  Restart();
  if (fingers.size() == 1) firstTouchTime = Now();
  isDrag = false;
}

void GameplayView::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  fingers[eventData.pointerId] = UnifyTouchPosition(eventData.position);
  Restart();
  if (!isDrag) SetIsDrag(true);
}

void GameplayView::OnDrag(engine::ui::PointerEventData& eventData) {
  auto found = fingers.find(eventData.pointerId);
  if (found != fingers.end()) found->second = UnifyTouchPosition(eventData.position);
}

void GameplayView::Update() {
  Gameplay::GameplayCamera* rig = camera.Get();
  if (fingers.empty()) return;
  if (!isDrag && TouchDuration() > kTapDuration) SetIsDrag(true);
  if (!isDrag || !rig) return;
  const Gesture gesture = GetGesture(fingers);
  const engine::Vector3 delta = gesture.center - fingersCenterStart;
  const float turn = fingers.size() == 1
                         ? delta.x * rotationSpeed
                         : engine::Mathf::DeltaAngle(fingersAngleStart, gesture.angle);
  rig->SetVerticalSpeed(0.0f);
  rig->SetRotationSpeed(0.0f);
  rig->SetRotation(cameraRotationStart + turn);
  rig->SetSize(cameraSizeStart / (gesture.radius / fingersRadiusStart));
  rig->SetVerticalPosition(cameraVerticalPositionStart - (ViewportYToWorldY(gesture.center.z) -
                                                          ViewportYToWorldY(fingersCenterStart.z)) *
                                                             verticalSensitivity);
}

void GameplayView::OnPointerUp(engine::ui::PointerEventData& eventData) {
  Release(eventData);
}

void GameplayView::OnEndDrag(engine::ui::PointerEventData& eventData) {
  // The release of this pointer came first and already took it out; the end of its drag must
  // not clear the fingers still down.
  if (!fingers.contains(eventData.pointerId)) return;
  Release(eventData);
}

void GameplayView::Release(const engine::ui::PointerEventData& eventData) {
  auto found = fingers.find(eventData.pointerId);
  if (fingers.size() == 1 && found != fingers.end()) {
    const engine::Vector3 current = UnifyTouchPosition(eventData.position);
    const engine::Vector3 last = found->second;
    const engine::Vector3 delta = current - last;
    if (isDrag) {
      if (Gameplay::GameplayCamera* rig = camera.Get()) {
        const float frame = SmoothFrameTime();
        rig->SetRotationSpeed(delta.x * rotationSpeed / frame);
        rig->SetVerticalSpeed(-(ViewportYToWorldY(current.z) - ViewportYToWorldY(last.z)) *
                              verticalSensitivity / frame);
      }
    } else {
      onTap.Invoke(eventData.position);
    }
  }
  if (found != fingers.end())
    fingers.erase(found);
  else
    fingers.clear();
  Restart();
}

void GameplayView::OnScroll(engine::ui::PointerEventData& eventData) {
  Gameplay::GameplayCamera* rig = camera.Get();
  if (!rig) return;
  const float turn = eventData.scrollDelta.x * rotationSpeed / 90.0f;
  rig->SetRotation(rig->Rotation() + turn);
  rig->SetRotationSpeed(turn * 0.381966f / SmoothFrameTime());
  rig->SetSize(rig->Size() * (1.0f - 0.25f * eventData.scrollDelta.y));
}

float GameplayView::ViewportYToWorldY(float viewportY) const {
  const Gameplay::GameplayCamera* rig = camera.Get();
  const engine::Camera* view = rig ? rig->Camera() : nullptr;
  if (!view) return 0.0f;
  return view->ViewportToWorldPoint({0.5f, viewportY, view->farClipPlane()}).y;
}

void GameplayView::OnRectTransformDimensionsChange() {
  engine::ui::RectTransform* rect = RectTransform();
  if (!rect || !isActiveAndEnabled()) return;
  const engine::Rect local = rect->rect();
  const engine::Vector2 size(local.width, local.height);
  if (size == lastViewportSize) return;
  lastViewportSize = size;
  FixCameraViewport(false);
}

void GameplayView::FixCameraViewport(bool initial) {
  Gameplay::GameplayCamera* rig = camera.Get();
  engine::Camera* view = rig ? rig->Camera() : nullptr;
  if (!view) return;
  if (initial) {
    rig->SetViewportCenter({0.5f, 0.5f});
  } else if (engine::ui::RectTransform* rect = RectTransform()) {
    const engine::Rect screenRect =
        Common::Extensions::GetScreenSpaceRect(rect->transform(), rect->rect());
    const float width = static_cast<float>(std::max(1, engine::Screen::width()));
    const float height = static_cast<float>(std::max(1, engine::Screen::height()));
    const engine::Rect normalised{screenRect.x / width, screenRect.y / height,
                                  screenRect.width / width, screenRect.height / height};
    view->SetRect(normalised);
    rig->SetViewportCenter({0.5f, 0.618034f - 0.381966f * normalised.height});
  }
  Restart();
}

}  // namespace UI
