/*
 * Checks 4x4 transforms by what they do to sample points, rather than by their elements. One
 * shared table of positions, rotations and scales feeds both the composition test and the inverse
 * test, and the expected points are worked out from the separate parts without a matrix. Further
 * tests fix the order of multiplication, the perspective divide and the layout of the elements.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using math_testing::Near;
using math_testing::RotatesAlike;

// The rotation is kept as Euler angles in degrees and turned into a quaternion by each test.
struct TrsCase {
  Vector3 position;
  Vector3 euler;
  Vector3 scale;
};

// Built once, on the first call, and then shared by the tests through a reference.
const std::vector<TrsCase>& TrsCases() {
  static const std::vector<TrsCase> cases = {
      {Vector3::zero, Vector3::zero, Vector3::one},
      {Vector3(1, 2, 3), Vector3(0, 90, 0), Vector3(2, 2, 2)},
      {Vector3(-5, 0.5f, 10), Vector3(30, 45, 60), Vector3(1, 3, 0.5f)},
      {Vector3(100, -200, 7), Vector3(270, 10, 350), Vector3(0.1f, 4, 2)},
  };
  return cases;
}

const std::vector<Vector3> kPoints = {Vector3::zero, Vector3(1, 0, 0), Vector3(-2, 3, 0.5f),
                                      Vector3(10, -10, 4)};

// TRS scales first, then rotates, then moves; vectors skip the move.
TEST(Matrix4x4, TrsTransformsPointsAndVectors) {
  for (const TrsCase& c : TrsCases()) {
    const Quaternion rotation = Quaternion::Euler(c.euler);
    const Matrix4x4 m = Matrix4x4::TRS(c.position, rotation, c.scale);
    for (const Vector3& p : kPoints) {
      const Vector3 expected = c.position + rotation * Vector3::Scale(c.scale, p);
      EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
      // The bottom row of such a matrix is (0, 0, 0, 1), so the divide is by 1 and both point
      // functions must agree.
      EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
      EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(c.scale, p), 1e-4f));
    }
    EXPECT_TRUE(Near(m.GetPosition(), c.position, 0));
    // Compared by effect, because q and -q are the same rotation and either may come back.
    EXPECT_TRUE(RotatesAlike(m.rotation(), rotation));
    EXPECT_TRUE(Near(m.lossyScale(), c.scale, 1e-5f));
  }
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
  for (const TrsCase& c : TrsCases()) {
    const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
    const Matrix4x4 inverse = m.inverse();
    for (const Vector3& p : kPoints)
      EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f));
    const Matrix4x4 product = m * inverse;
    // Both matrices are indexed in the same storage order, so the loop compares matching elements.
    for (int i = 0; i < 16; ++i)
      EXPECT_NEAR(product[i], Matrix4x4::identity[i], 1e-4f) << i;
  }
  // A zero scale flattens y and cannot be undone; the inverse is then the zero matrix instead of
  // infinities.
  Matrix4x4 singular = Matrix4x4::Scale(Vector3(1, 0, 1));
  EXPECT_EQ(singular.inverse(), Matrix4x4::zero);
  EXPECT_EQ(singular.determinant(), 0.0f);
}

TEST(Matrix4x4, ProductAppliesTheRightHandSideFirst) {
  const Matrix4x4 move = Matrix4x4::Translate(Vector3(0, 0, 5));
  const Matrix4x4 turn = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
  // Forward turns to (1, 0, 0) and is then moved to (1, 0, 5). In the other order it moves to (0,
  // 0, 6) first and turns to (6, 0, 0).
  EXPECT_TRUE(Near((move * turn).MultiplyPoint3x4(Vector3::forward), Vector3(1, 0, 5), 1e-5f));
  EXPECT_TRUE(Near((turn * move).MultiplyPoint3x4(Vector3::forward), Vector3(6, 0, 0), 1e-5f));

  const Matrix4x4 a =
      Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 3));
  const Matrix4x4 b =
      Matrix4x4::TRS(Vector3(-3, 0, 1), Quaternion::Euler(50, 0, 200), Vector3(2, 1, 1));
  for (const Vector3& p : kPoints)
    EXPECT_TRUE(
        Near((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p)), 1e-4f));
  const Vector4 v(1, -2, 3, 1);
  // Combining the matrices first or applying them one by one must give the same vector.
  EXPECT_EQ((a * b) * v, a * (b * v));
}

TEST(Matrix4x4, MultiplyPointDividesByW) {
  Matrix4x4 projective = Matrix4x4::identity;
  projective(3, 2) = 1;  // w = z
  projective(3, 3) = 0;
  // Here w is 2, the point's z, so (2, 4, 2) is halved. The 3x4 version ignores the bottom row and
  // leaves the point alone.
  EXPECT_TRUE(Near(projective.MultiplyPoint(Vector3(2, 4, 2)), Vector3(1, 2, 1), 1e-6f));
  EXPECT_TRUE(Near(projective.MultiplyPoint3x4(Vector3(2, 4, 2)), Vector3(2, 4, 2), 1e-6f));
}

TEST(Matrix4x4, ElementsRowsAndColumns) {
  Matrix4x4 m;
  EXPECT_EQ(m, Matrix4x4::zero);
  m.SetRow(1, Vector4(1, 2, 3, 4));
  // Row 1 and column 3 share one element, so the 4 written with the row is replaced by 8.
  m.SetColumn(3, Vector4(7, 8, 9, 10));
  EXPECT_EQ(m.m10, 1.0f);
  EXPECT_EQ(m.m12, 3.0f);
  EXPECT_EQ(m(1, 3), 8.0f);  // The column was written last.
  EXPECT_EQ(m[13], 8.0f);    // Column-major index: row + column * 4.
  EXPECT_EQ(m.GetRow(1), Vector4(1, 2, 3, 8));
  EXPECT_EQ(m.transpose().GetColumn(1), Vector4(1, 2, 3, 8));
  EXPECT_TRUE(Matrix4x4::identity.isIdentity());
  EXPECT_FALSE(m.isIdentity());
}

}  // namespace
