// Printers and tolerant comparisons for the math types, so failures show values, not bytes.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector2_int.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

// GoogleTest finds these printers by argument-dependent lookup, so they must live in the namespace
// of the types they print. They are inline because several test sources include this header.
inline void PrintTo(const Vector2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector2Int& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
  *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
  *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
// The channels are bytes, which a stream would write as characters; widening them to int prints
// numbers.
inline void PrintTo(const Color32& c, std::ostream* os) {
  *os << "RGBA32(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ")";
}
// Reuses the Vector3 printer, which has to be declared above this point.
inline void PrintTo(const Bounds& b, std::ostream* os) {
  *os << "Center: ";
  PrintTo(b.center, os);
  *os << ", Extents: ";
  PrintTo(b.extents, os);
}
// Prints row by row on one line, whatever the storage order. The identity reads [1 0 0 0; 0 1 0 0;
// 0 0 1 0; 0 0 0 1].
inline void PrintTo(const Matrix4x4& m, std::ostream* os) {
  for (int row = 0; row < 4; ++row) {
    *os << (row == 0 ? "[" : " ");
    for (int column = 0; column < 4; ++column)
      *os << m(row, column) << (column < 3 ? " " : "");
    *os << (row == 3 ? "]" : ";");
  }
}

}  // namespace engine

namespace math_testing {

// Measures the length of the difference, not each component: errors of 3e-6 in x and 4e-6 in y
// count as 5e-6. The limit itself passes, so a tolerance of 0 accepts equal vectors. Returning an
// AssertionResult lets EXPECT_TRUE print both values when it fails.
inline testing::AssertionResult Near(const engine::Vector3& actual, const engine::Vector3& expected,
                                     float tolerance) {
  // Written so that a NaN distance fails: comparing NaN with the tolerance is false and falls
  // through to the failure.
  if ((actual - expected).magnitude() <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within "
                                     << tolerance << " of " << testing::PrintToString(expected);
}

inline testing::AssertionResult Near(const engine::Vector2& actual, const engine::Vector2& expected,
                                     float tolerance) {
  if ((actual - expected).magnitude() <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within "
                                     << tolerance << " of " << testing::PrintToString(expected);
}

// Compares the colours as four-dimensional vectors, so alpha weighs as much as red, green or blue:
// two colours that differ only by 0.1 in alpha are 0.1 apart.
inline testing::AssertionResult Near(const engine::Color& actual, const engine::Color& expected,
                                     float tolerance) {
  if ((static_cast<engine::Vector4>(actual) - static_cast<engine::Vector4>(expected)).magnitude() <=
      tolerance)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << testing::PrintToString(actual) << " is not within "
                                     << tolerance << " of " << testing::PrintToString(expected);
}

/// Same rotation: both turn each axis to within tolerance of the same direction (q and -q
/// count as the same).
inline testing::AssertionResult RotatesAlike(const engine::Quaternion& actual,
                                             const engine::Quaternion& expected,
                                             float tolerance = 1e-4f) {
  using engine::Vector3;
  // A rotation is linear, so its effect on three perpendicular axes settles its effect on every
  // vector. Comparing turned axes instead of components is what makes q and -q equal, as the sign
  // cancels when a vector is rotated.
  for (const Vector3& axis : {Vector3::right, Vector3::up, Vector3::forward}) {
    // The first axis that differs ends the check and is named in the message with both results.
    if ((actual * axis - expected * axis).magnitude() > tolerance)
      return testing::AssertionFailure()
             << testing::PrintToString(actual) << " turns " << testing::PrintToString(axis)
             << " to " << testing::PrintToString(actual * axis) << ", expected "
             << testing::PrintToString(expected * axis);
  }
  return testing::AssertionSuccess();
}

/// Angles equal modulo 360.
inline testing::AssertionResult SameAngle(float actual, float expected, float tolerance) {
  // The shortest signed turn from actual to expected: 359 against 1 gives 2, not -358.
  const float difference = engine::Mathf::DeltaAngle(actual, expected);
  // The sign only matters for the message, so the limit applies to the size of the turn.
  if (engine::Mathf::Abs(difference) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << actual << " is " << difference << " degrees from " << expected;
}

}  // namespace math_testing
