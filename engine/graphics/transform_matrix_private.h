// World matrices and world boxes for the renderers: one place to read them from, so that the
// transform's cached matrix and the box transform are used the same way everywhere.
#pragma once

#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/math/matrix4x4.h"

namespace engine::graphics_detail {

/// The transform's cached matrix itself (valid until the transform or an ancestor changes).
const Matrix4x4& LocalToWorldMatrix(const Transform& transform);

/// The axis-aligned box holding `box` after the affine `matrix`.
Bounds TransformBounds(const Matrix4x4& matrix, const Bounds& box);

}  // namespace engine::graphics_detail
