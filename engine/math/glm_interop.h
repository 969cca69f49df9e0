// Conversions between the engine's math types and glm's, for code that hands the heavy lifting
// (products, inverses, matrix-to-rotation) to glm. Matrices share glm's layout and convert as a
// whole; glm's quaternion constructor takes w first, so quaternions go field by field.
#pragma once

#include <bit>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

inline glm::vec2 ToGlm(const Vector2& v) {
  return {v.x, v.y};
}
inline glm::vec3 ToGlm(const Vector3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec4 ToGlm(const Vector4& v) {
  return {v.x, v.y, v.z, v.w};
}

inline glm::quat ToGlm(const Quaternion& q) {
  glm::quat result;
  result.x = q.x;
  result.y = q.y;
  result.z = q.z;
  result.w = q.w;
  return result;
}

// Both matrices are sixteen floats, column by column, so a matrix converts as a whole; element
// by element it cost more than the product it fed.
static_assert(sizeof(Matrix4x4) == sizeof(glm::mat4));

inline glm::mat4 ToGlm(const Matrix4x4& m) {
  return std::bit_cast<glm::mat4>(m);
}

inline Vector2 FromGlm(const glm::vec2& v) {
  return {v.x, v.y};
}
inline Vector3 FromGlm(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline Vector4 FromGlm(const glm::vec4& v) {
  return {v.x, v.y, v.z, v.w};
}
inline Quaternion FromGlm(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

inline Matrix4x4 FromGlm(const glm::mat4& m) {
  return std::bit_cast<Matrix4x4>(m);
}

}  // namespace engine
