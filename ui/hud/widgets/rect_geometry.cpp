#include "ui/hud/widgets/rect_geometry.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace Common::UI {

namespace {

float ClampOffset(float value, float low, float high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

}  // namespace

RectGeometry::RectGeometry(const engine::ui::RectTransform& rect)
    : anchorMin(rect.anchorMin()),
      anchorMax(rect.anchorMax()),
      offsetMin(rect.offsetMin()),
      offsetMax(rect.offsetMax()) {}

void RectGeometry::Apply(engine::ui::RectTransform& target) const {
  target.SetAnchorMin(anchorMin);
  target.SetAnchorMax(anchorMax);
  target.SetOffsetMin(offsetMin);
  target.SetOffsetMax(offsetMax);
}

void RectGeometry::SetInvariantAnchorMin(engine::Vector2 value, engine::Vector2 parentSize) {
  offsetMin += engine::Vector2::Scale(anchorMin - value, parentSize);
  anchorMin = value;
}

void RectGeometry::SetInvariantAnchorMax(engine::Vector2 value, engine::Vector2 parentSize) {
  offsetMax += engine::Vector2::Scale(anchorMax - value, parentSize);
  anchorMax = value;
}

float RectGeometry::SqrDistance(const RectGeometry& other, engine::Vector2 parentSize) const {
  const engine::Vector2 lower =
      engine::Vector2::Scale(anchorMin - other.anchorMin, parentSize) + offsetMin - other.offsetMin;
  const engine::Vector2 upper =
      engine::Vector2::Scale(anchorMax - other.anchorMax, parentSize) + offsetMax - other.offsetMax;
  return lower.sqrMagnitude() + upper.sqrMagnitude();
}

void RectGeometry::Clamp(const RectGeometry& min, const RectGeometry& max,
                         engine::Vector2 parentSize) {
  RectGeometry low = min;
  RectGeometry high = max;
  for (RectGeometry* bound : {&low, &high}) {
    bound->SetInvariantAnchorMin(anchorMin, parentSize);
    bound->SetInvariantAnchorMax(anchorMax, parentSize);
  }
  offsetMin.x = ClampOffset(offsetMin.x, low.offsetMin.x, high.offsetMin.x);
  offsetMin.y = ClampOffset(offsetMin.y, low.offsetMin.y, high.offsetMin.y);
  offsetMax.x = ClampOffset(offsetMax.x, low.offsetMax.x, high.offsetMax.x);
  offsetMax.y = ClampOffset(offsetMax.y, low.offsetMax.y, high.offsetMax.y);
}

RectGeometry RectGeometry::Lerp(const RectGeometry& source, const RectGeometry& target, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const auto mix = [t](engine::Vector2 a, engine::Vector2 b) { return a + (b - a) * t; };
  return RectGeometry(
      mix(source.anchorMin, target.anchorMin), mix(source.anchorMax, target.anchorMax),
      mix(source.offsetMin, target.offsetMin), mix(source.offsetMax, target.offsetMax));
}

}  // namespace Common::UI
