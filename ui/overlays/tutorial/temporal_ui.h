// TemporalUI: the base of the tutorial's on-screen hints. A hint swings in when it starts or is
// placed (a quarter turn of `animationAngle` settling back, growing from nothing) and swings out
// when disposed, destroying its object at the end. A hint on an inactive object has no frames
// to animate in: it is shown at full size at once, and hiding it destroys it at once.
#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/type_registration.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace UI::Tutorials {

class TemporalUI : public engine::Behaviour {
  ENGINE_TYPE(TemporalUI, engine::Behaviour)

 public:
  static constexpr float animationDurationShow = 0.5f;
  static constexpr float animationDurationHide = 0.25f;
  static constexpr float animationAngle = 15.0f;

  /// Hides the hint (when it still exists); the hide destroys it at its end.
  virtual void Dispose();
  /// A given position becomes the anchored position, a given anchor both anchors, a given angle
  /// the rotation about the screen axis; then the hint shows.
  virtual void Place(std::optional<engine::Vector2> position = std::nullopt,
                     std::optional<engine::Vector2> anchor = std::nullopt,
                     std::optional<float> angle = std::nullopt);
  void Start() override;
  /// The growth curve of the show: (2 - t) t.
  virtual float ShowSceleEase(float t);

  /// Ends a running appearance at its target, then animates toward `show`.
  void SetAppearance(bool show);
  bool IsAppearing() const { return IsRunning(appearanceRoutine); }

 protected:
  engine::Quaternion appearanceTargetRotation = engine::Quaternion::identity;
  engine::Vector3 appearanceTargetScale = engine::Vector3::one;
  engine::Coroutine appearanceRoutine;

 private:
  engine::Routine Appearance(bool show);
};

}  // namespace UI::Tutorials
