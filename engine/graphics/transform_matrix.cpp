#include "engine/graphics/transform_matrix_private.h"
#include "engine/math/mathf.h"

namespace engine::graphics_detail {

const Matrix4x4& LocalToWorldMatrix(const Transform& transform) {
  return transform.localToWorldMatrix();
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& box) {
  // Each world extent is the reach of the box along that axis: the sum over the local axes of
  // |m(row, column)| times that local extent; no corner needs to be visited.
  Bounds result;
  result.center = m.MultiplyPoint3x4(box.center);
  const Vector3& e = box.extents;
  result.extents = {Mathf::Abs(m.m00) * e.x + Mathf::Abs(m.m01) * e.y + Mathf::Abs(m.m02) * e.z,
                    Mathf::Abs(m.m10) * e.x + Mathf::Abs(m.m11) * e.y + Mathf::Abs(m.m12) * e.z,
                    Mathf::Abs(m.m20) * e.x + Mathf::Abs(m.m21) * e.y + Mathf::Abs(m.m22) * e.z};
  return result;
}

}  // namespace engine::graphics_detail
