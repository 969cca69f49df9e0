/*
 * Checks float vector operations in two and three dimensions, with the integer rounding of the 2D
 * type at the end. Single results are compared with worked values, and vector equality itself
 * allows a small error, which the first test bounds from both sides. The signed angle is checked
 * against quaternion rotation. The spring is checked step by step, since its path matters as much
 * as where it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector2_int.h"
#include "engine/math/vector3.h"
#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using math_testing::Near;

TEST(Vector3, EqualityToleratesRoundingOnly) {
  // A difference of 0.000005 counts as equal and one of 0.00002 does not, so the tolerance lies
  // between them. The EXPECT_EQ checks on vectors below rely on it.
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000005f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.00002f));
  EXPECT_EQ(Vector2(1, 2), Vector2(1.000005f, 2));
  EXPECT_NE(Vector2(1, 2), Vector2(1.00002f, 2));
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
  // Taking two axes in the order x, y, z, x gives the third one, and swapping the arguments
  // negates the result.
  EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
  EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
}

struct AngleCase {
  Vector3 from;
  Vector3 to;
  float expected;
};

TEST(Vector3, AngleIsUnsignedAndZeroForDegenerateVectors) {
  const std::vector<AngleCase> cases = {
      {Vector3::right, Vector3::up, 90},
      {Vector3::right, Vector3::left, 180},
      {Vector3::right, Vector3(5, 0, 0), 0},
      {Vector3(1, 1, 0), Vector3::right, 45},
      {Vector3(1, 2, 3), Vector3(-2, -4, -6), 180},
      {Vector3::zero, Vector3::up, 0},
      {Vector3(1e-8f, 0, 0), Vector3(0, 1e-8f, 0), 0},  // Too short to have a direction.
  };
  for (const AngleCase& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-3f);
    // The same rows serve the 2D version. Dropping z keeps every expected angle: (1, 2) and (-2,
    // -4) are still opposite.
    EXPECT_NEAR(Vector2::Angle(static_cast<Vector2>(c.from), static_cast<Vector2>(c.to)),
                c.expected, 1e-3f);
  }
}

// SignedAngle must agree with the rotation that turns one vector into the other.
TEST(Vector3, SignedAngleMatchesAngleAxisRotation) {
  const std::vector<Vector3> axes = {Vector3::up, Vector3::forward, Vector3(1, -2, 0.5f)};
  for (const Vector3& axis : axes) {
    // The cross product makes from perpendicular to the axis. Only then does a turn about the axis
    // by some angle separate the two vectors by that same angle; a vector leaning along the axis
    // would move by less.
    const Vector3 from = Vector3::Cross(axis, Vector3(0.3f, 0.2f, 0.9f)).normalized();
    for (float angle : {-170.0f, -90.0f, -10.0f, 10.0f, 45.0f, 170.0f}) {
      const Vector3 to = Quaternion::AngleAxis(angle, axis) * from;
      EXPECT_NEAR(Vector3::SignedAngle(from, to, axis), angle, 1e-2f) << angle;
    }
  }
  // In 2D a counterclockwise turn is positive, so swapping the arguments flips the sign.
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
  EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up, Vector2::right), -90.0f);
}

TEST(Vector3, LengthHelpers) {
  EXPECT_EQ(Vector3(3, 4, 0).normalized(), Vector3(0.6f, 0.8f, 0));
  // A vector this short counts as having no direction, and normalizing it gives zero instead of
  // magnifying rounding noise.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero);
  Vector3 v(0, 0, -2);
  v.Normalize();
  EXPECT_EQ(v, Vector3::back);

  // The length 5 is cut to 1 by dividing both parts by 5. A limit of 10 is longer than the vector
  // and leaves it alone.
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 1), Vector3(0.6f, 0.8f, 0));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(3, 4, 0), 10), Vector3(3, 4, 0));
  EXPECT_EQ(Vector2::ClampMagnitude(Vector2(0, -8), 2), Vector2(0, -2));
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(2, 3, 3)), 3.0f);
  EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
}

struct MoveCase {
  Vector3 current;
  Vector3 target;
  float maxDelta;
  Vector3 expected;
};

TEST(Vector3, MoveTowardsStopsOnTheTarget) {
  // The second and third rows have a distance of 5: a step of 20 must not go past the target, and
  // a step of exactly 5 must land on it. In the fourth row the distance is zero, so there is no
  // direction to move in.
  const std::vector<MoveCase> cases = {
      {Vector3::zero, Vector3(10, 0, 0), 3, Vector3(3, 0, 0)},
      {Vector3::zero, Vector3(0, 3, 4), 20, Vector3(0, 3, 4)},
      {Vector3::zero, Vector3(0, 3, 4), 5, Vector3(0, 3, 4)},
      {Vector3(1, 1, 1), Vector3(1, 1, 1), 1, Vector3(1, 1, 1)},
      {Vector3::zero, Vector3(10, 0, 0), -2, Vector3(-2, 0, 0)},  // A negative step backs off.
  };
  for (const MoveCase& c : cases)
    EXPECT_EQ(Vector3::MoveTowards(c.current, c.target, c.maxDelta), c.expected);
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 4), 1), Vector2(0, 1));
}

TEST(Vector3, ProjectionsAndReflection) {
  EXPECT_EQ(Vector3::Project(Vector3(2, 3, 4), Vector3(0, 5, 0)), Vector3(0, 3, 0));
  // Projecting onto a zero vector has no direction to use and gives zero.
  EXPECT_EQ(Vector3::Project(Vector3(2, 3, 4), Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(2, 3, 4), Vector3::up), Vector3(2, 0, 4));
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up), Vector2(1, 1));
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right), Vector2::up);
}

TEST(Vector3, LerpClampsAndLerpUnclampedExtrapolates) {
  const Vector3 a(0, 10, -2);
  const Vector3 b(4, 20, 2);
  EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(1, 12.5f, -1));
  EXPECT_EQ(Vector3::Lerp(a, b, 3), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1), a);
  // The whole difference (4, 10, 4) is applied twice: (0 + 8, 10 + 20, -2 + 8).
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2), Vector3(8, 30, 6));
  EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 4), 1.5f), Vector2(2, 4));
}

// The vector spring must reach the target along the straight line without passing it, and
// its speed limit applies to the length of the motion, not to each axis.
TEST(Vector3, SmoothDampConvergesAlongTheLineWithoutOvershoot) {
  struct Case {
    Vector3 from;
    Vector3 to;
    Vector3 velocity;
    float maxSpeed;
  };
  // The second row starts at 300 units a second towards a target 10 units away, fast enough to
  // shoot past if nothing stops it. The third has 50 units to cover at no more than 5 a second,
  // about 10 seconds of the 50 that are simulated.
  const std::vector<Case> cases = {
      {Vector3::zero, Vector3(3, 4, 0), Vector3::zero, Mathf::Infinity},
      {Vector3(1, 1, 1), Vector3(-9, 1, 1), Vector3(-300, 0, 0), Mathf::Infinity},
      {Vector3::zero, Vector3(30, 40, 0), Vector3::zero, 5.0f},
  };
  constexpr float kDeltaTime = 1.0f / 60;
  for (const Case& c : cases) {
    const Vector3 line = (c.to - c.from).normalized();
    const float length = Vector3::Distance(c.from, c.to);
    Vector3 value = c.from;
    Vector3 velocity = c.velocity;
    float travelled = 0.0f;
    for (int step = 0; step < 3000; ++step) {
      // The velocity is updated through the reference and must be carried into the next step,
      // because it holds the state of the spring.
      const Vector3 next =
          Vector3::SmoothDamp(value, c.to, velocity, 0.25f, c.maxSpeed, kDeltaTime);
      // The distance covered along the line. Whatever remains of the position after taking this
      // part away is sideways drift, which the next check limits.
      const float along = Vector3::Dot(next - c.from, line);
      ASSERT_TRUE(Near(next, c.from + line * along, 1e-4f)) << "left the line at " << step;
      ASSERT_GE(along, travelled - 1e-4f) << "moved back at step " << step;
      ASSERT_LE(along, length + 1e-4f) << "passed the target at step " << step;
      // At 5 units a second a step may cover 5 / 60 = 0.0833 in a straight line. Limiting x and y
      // separately would allow a longer diagonal step. The factor leaves room for rounding.
      if (c.maxSpeed < Mathf::Infinity) {
        ASSERT_LE(Vector3::Distance(next, value), c.maxSpeed * kDeltaTime * 1.0001f);
      }
      travelled = along;
      value = next;
    }
    EXPECT_TRUE(Near(value, c.to, 1e-4f));
    // Arriving is not enough: the spring must also have come to rest, or it would leave the target
    // again.
    EXPECT_TRUE(Near(velocity, Vector3::zero, 1e-3f));
  }

  Vector2 velocity2;
  Vector2 value2(0, 0);
  for (int step = 0; step < 600; ++step)
    value2 = Vector2::SmoothDamp(value2, Vector2(-6, 8), velocity2, 0.2f, kDeltaTime);
  EXPECT_TRUE(Near(value2, Vector2(-6, 8), 1e-4f));
}

TEST(Vector2Int, RoundingConversionsBringHalvesToEven) {
  // 2.5 and -1.5 both lie midway between two integers and go to the even one, 2 and -2.
  EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, -1.5f)), Vector2Int(2, -2));
  EXPECT_EQ(Vector2Int::FloorToInt(Vector2(2.5f, -1.5f)), Vector2Int(2, -2));
  EXPECT_EQ(Vector2Int::CeilToInt(Vector2(2.5f, -1.5f)), Vector2Int(3, -1));
  Vector2Int v(7, -3);
  v.Clamp(Vector2Int(0, 0), Vector2Int(5, 5));
  EXPECT_EQ(v, Vector2Int(5, 0));
  EXPECT_FLOAT_EQ(Vector2Int::Distance(Vector2Int(1, 1), Vector2Int(4, 5)), 5.0f);
}

}  // namespace
