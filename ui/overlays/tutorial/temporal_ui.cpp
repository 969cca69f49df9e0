#include "ui/overlays/tutorial/temporal_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "foundation/easing/ease.h"

ENGINE_REGISTER_TYPE(UI::Tutorials::TemporalUI, "UI.Tutorials.TemporalUI")

namespace UI::Tutorials {

using Common::Easing::Ease;

void TemporalUI::Dispose() {
  if (IsDestroyed() || gameObject().IsDestroyed()) return;
  SetAppearance(false);
}

void TemporalUI::Place(std::optional<engine::Vector2> position,
                       std::optional<engine::Vector2> anchor, std::optional<float> angle) {
  if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
    if (anchor) {
      rect->SetAnchorMin(*anchor);
      rect->SetAnchorMax(*anchor);
    }
    if (position) rect->SetAnchoredPosition(*position);
  }
  if (angle) transform().localRotation = engine::Quaternion::Euler(0.0f, 0.0f, *angle);
  SetAppearance(true);
}

void TemporalUI::Start() {
  SetAppearance(true);
}

float TemporalUI::ShowSceleEase(float t) {
  return (2.0f - t) * t;
}

void TemporalUI::SetAppearance(bool show) {
  if (IsRunning(appearanceRoutine)) {
    StopCoroutine(appearanceRoutine);
    transform().localRotation = appearanceTargetRotation;
    transform().localScale = appearanceTargetScale;
  }
  appearanceRoutine = {};
  if (isActiveAndEnabled()) {
    appearanceRoutine = StartCoroutine(Appearance(show));
    return;
  }
  if (show)
    transform().localScale = engine::Vector3::one;
  else
    engine::Object::Destroy(&gameObject());
}

engine::Routine TemporalUI::Appearance(bool show) {
  engine::Transform& t = transform();
  engine::Quaternion from;
  engine::Vector3 fromScale;
  if (show) {
    appearanceTargetRotation = t.localRotation;
    appearanceTargetScale = engine::Vector3::one;
    from = appearanceTargetRotation * engine::Quaternion::Euler(0.0f, 0.0f, animationAngle);
    fromScale = engine::Vector3::zero;
  } else {
    from = t.localRotation;
    fromScale = engine::Vector3::one;
    appearanceTargetRotation = from * engine::Quaternion::Euler(0.0f, 0.0f, -animationAngle);
    appearanceTargetScale = engine::Vector3::zero;
  }
  const float duration = show ? animationDurationShow : animationDurationHide;
  for (float u = 0.0f; u < 1.0f; u += engine::Time::deltaTime() / duration) {
    const float r = show ? Ease::BackOut(u, 4.0f) : Ease::EaseIn(u);
    const float s = show ? ShowSceleEase(u) : Ease::EaseIn(u);
    t.localRotation = engine::Quaternion::SlerpUnclamped(from, appearanceTargetRotation, r);
    t.localScale = engine::Vector3::LerpUnclamped(fromScale, appearanceTargetScale, s);
    co_await engine::NextFrame{};
  }
  t.localRotation = appearanceTargetRotation;
  t.localScale = appearanceTargetScale;
  if (!show) engine::Object::Destroy(&gameObject());
}

}  // namespace UI::Tutorials
