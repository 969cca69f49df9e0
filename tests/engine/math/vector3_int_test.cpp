/*
 * Checks integer vector arithmetic for exact results, and the conversions from and to float
 * vectors for their rounding direction.
 */
#include "engine/math/vector3_int.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;
using engine::Vector3Int;

TEST(Vector3Int, ArithmeticIsExact) {
  const Vector3Int a(1, -2, 3);
  EXPECT_EQ(a + Vector3Int(4, 5, 6), Vector3Int(5, 3, 9));
  EXPECT_EQ(a - Vector3Int::one, Vector3Int(0, -3, 2));
  EXPECT_EQ(a * 3, Vector3Int(3, -6, 9));
  EXPECT_EQ(Vector3Int::Scale(a, Vector3Int(2, 3, 4)), Vector3Int(2, -6, 12));
  EXPECT_EQ(Vector3Int(7, -7, 8) / 2, Vector3Int(3, -3, 4)) << "toward zero";
  EXPECT_EQ(a.sqrMagnitude(), 14);
  // The square root of 4 + 9 + 36 = 49.
  EXPECT_FLOAT_EQ(Vector3Int(2, 3, 6).magnitude(), 7.0f);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[2], 3);
  EXPECT_EQ(Vector3Int::Min(a, Vector3Int::zero), Vector3Int(0, -2, 0));
  EXPECT_EQ(Vector3Int::forward + Vector3Int::up + Vector3Int::left, Vector3Int(-1, 1, 1));
  Vector3Int c(5, -5, 1);
  // Clamps in place, each axis against its own bounds: 5 drops to 2, -5 rises to 0 and 1 stays.
  c.Clamp(Vector3Int(0, 0, 0), Vector3Int(2, 2, 2));
  EXPECT_EQ(c, Vector3Int(2, 0, 1));
}

TEST(Vector3Int, RoundingFromFloats) {
  const Vector3 v(2.5f, -1.5f, 0.5f);
  EXPECT_EQ(Vector3Int::RoundToInt(v), Vector3Int(2, -2, 0)) << "halves to even";
  // Floor goes down and ceiling goes up for negative values too: -1.5 becomes -2 here and -1
  // below, not the reverse.
  EXPECT_EQ(Vector3Int::FloorToInt(v), Vector3Int(2, -2, 0));
  EXPECT_EQ(Vector3Int::CeilToInt(v), Vector3Int(3, -1, 1));
  EXPECT_EQ(static_cast<Vector3>(Vector3Int(1, 2, 3)), Vector3(1, 2, 3));
}

}  // namespace
