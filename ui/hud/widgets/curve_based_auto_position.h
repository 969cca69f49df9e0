// CurveBasedAutoPosition: offsets its object from where it was created by three curves of the
// game time, one per axis, each with its own wrap mode.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "engine/math/wrap_mode.h"

namespace Utils {

class CurveBasedAutoPosition : public engine::Behaviour {
  ENGINE_TYPE(CurveBasedAutoPosition, engine::Behaviour)

 public:
  engine::WrapMode wrapModeAxisX = engine::WrapMode::PingPong;
  engine::AnimationCurve curveAxisX = engine::AnimationCurve::Linear(0, 0, 3, 0);
  engine::WrapMode wrapModeAxisY = engine::WrapMode::PingPong;
  engine::AnimationCurve curveAxisY = engine::AnimationCurve::Linear(0, 0, 3, 0);
  engine::WrapMode wrapModeAxisZ = engine::WrapMode::PingPong;
  engine::AnimationCurve curveAxisZ = engine::AnimationCurve::Linear(0, 0, 3, 0);
  engine::Vector3 onBeginLocalPosition;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("wrapModeAxisX", wrapModeAxisX);
    v("curveAxisX", curveAxisX);
    v("wrapModeAxisY", wrapModeAxisY);
    v("curveAxisY", curveAxisY);
    v("wrapModeAxisZ", wrapModeAxisZ);
    v("curveAxisZ", curveAxisZ);
  }
  /// Copies each axis's wrap mode onto both ends of its curve.
  void Apply();
  void Awake() override;
  void LateUpdate() override;
};

}  // namespace Utils
