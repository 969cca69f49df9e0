#include "ui/hud/widgets/curve_based_auto_position.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

ENGINE_REGISTER_TYPE(Utils::CurveBasedAutoPosition, "Utils.CurveBasedAutoPosition")

namespace Utils {

void CurveBasedAutoPosition::Apply() {
  const auto wrap = [](engine::AnimationCurve& curve, engine::WrapMode mode) {
    curve.preWrapMode = mode;
    curve.postWrapMode = mode;
  };
  wrap(curveAxisX, wrapModeAxisX);
  wrap(curveAxisY, wrapModeAxisY);
  wrap(curveAxisZ, wrapModeAxisZ);
}

void CurveBasedAutoPosition::Awake() {
  Apply();
  onBeginLocalPosition = transform().localPosition.get();
}

void CurveBasedAutoPosition::LateUpdate() {
  const float t = static_cast<float>(engine::Time::time());
  transform().localPosition =
      onBeginLocalPosition +
      engine::Vector3(curveAxisX.Evaluate(t), curveAxisY.Evaluate(t), curveAxisZ.Evaluate(t));
}

}  // namespace Utils
