#include "engine/math/bounds.h"

namespace engine {

void Bounds::Encapsulate(const Vector3& point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  Encapsulate(other.min());
  Encapsulate(other.max());
}

void Bounds::Expand(float amount) {
  Expand(Vector3(amount, amount, amount));
}

void Bounds::Expand(const Vector3& amount) {
  extents += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& point) const {
  const Vector3 low = min();
  const Vector3 high = max();
  return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
         point.z >= low.z && point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 low = min();
  const Vector3 high = max();
  const Vector3 otherLow = other.min();
  const Vector3 otherHigh = other.max();
  return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y &&
         high.y >= otherLow.y && low.z <= otherHigh.z && high.z >= otherLow.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  return Vector3::Min(Vector3::Max(point, min()), max());
}

float Bounds::SqrDistance(const Vector3& point) const {
  return (ClosestPoint(point) - point).sqrMagnitude();
}

}  // namespace engine
