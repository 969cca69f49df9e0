// Conversions between the engine's math types and glm's, for code that hands the heavy lifting
// (inverses, matrix-to-rotation) to glm. Only layouts change: glm's matrices are indexed
// [column][row] and its quaternion constructor takes w first, so never copy by position.
#pragma once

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

inline glm::mat4 ToGlm(const Matrix4x4& m) {
  glm::mat4 result;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      result[column][row] = m(row, column);
  return result;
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
  Matrix4x4 result;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      result(row, column) = m[column][row];
  return result;
}

}  // namespace engine
