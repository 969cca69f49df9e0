/*
 * Pins down the rotation convention and the behaviour of quaternions at their awkward inputs. Most
 * checks rotate a vector or compare two rotations instead of comparing components, because q and
 * -q describe the same rotation and several Euler triples can too. The Euler tests come first and
 * fix the axes and signs; later tests use Euler as the yardstick for axis-angle, look,
 * interpolation and stepping results. A change to the convention therefore shows up across the
 * whole set.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using math_testing::Near;
using math_testing::RotatesAlike;
using math_testing::SameAngle;

struct RotateCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

// Pins the convention: positive yaw turns forward to the right, positive pitch tips it down,
// and the axes apply z first, then x, then y.
TEST(Quaternion, EulerRotatesVectorsInTheEngineConvention) {
  // The 90 degree rows can be followed by hand, one axis at a time. In the last row a yaw of 45
  // gives x = (1 + 1) x 0.7071 = 1.4142 and z = (1 - 1) x 0.7071 = 0, while y stays 2.
  const std::vector<RotateCase> cases = {
      {{0, 90, 0}, Vector3::forward, Vector3::right},
      {{0, -90, 0}, Vector3::forward, Vector3::left},
      {{0, 180, 0}, Vector3::forward, Vector3::back},
      {{90, 0, 0}, Vector3::forward, Vector3::down},
      {{0, 0, 90}, Vector3::right, Vector3::up},
      {{0, 0, 90}, Vector3::up, Vector3::left},
      {{0, 90, 90}, Vector3::up, Vector3::forward},  // Roll to left, then yaw to forward.
      {{90, 90, 0}, Vector3::right, Vector3::back},  // Pitch keeps right, yaw turns it back.
      {{0, 45, 0}, Vector3(1, 2, 1), Vector3(1.41421356f, 2, 0)},
  };
  for (const RotateCase& c : cases) {
    const Quaternion q = Quaternion::Euler(c.euler);
    EXPECT_TRUE(Near(q * c.input, c.expected, 1e-5f)) << testing::PrintToString(c.euler);
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // Pitches outside 90..270, so each rotation has exactly these angles in [0, 360).
  const std::vector<Vector3> angles = {
      {0, 0, 0},   {10, 20, 30},   {45, 300, 170}, {80, 10, 350}, {300, 200, 100},
      {0, 270, 0}, {359, 1, 0.5f}, {30, 0, 90},    {89, 45, 45},  {271, 359, 181},
  };
  for (const Vector3& a : angles) {
    const Vector3 back = Quaternion::Euler(a).eulerAngles();
    EXPECT_TRUE(SameAngle(back.x, a.x, 1e-3f)) << testing::PrintToString(a);
    EXPECT_TRUE(SameAngle(back.y, a.y, 1e-3f)) << testing::PrintToString(a);
    EXPECT_TRUE(SameAngle(back.z, a.z, 1e-3f)) << testing::PrintToString(a);
    // The range is checked apart from the angle itself: a component of 360 or -1 is an equivalent
    // angle but breaks the promised [0, 360) range.
    for (float component : {back.x, back.y, back.z}) {
      EXPECT_GE(component, 0.0f);
      EXPECT_LT(component, 360.0f);
    }
  }
}

TEST(Quaternion, EulerAnglesNearAndAtGimbalLock) {
  const std::vector<Vector3> angles = {
      {90, 30, 0},          {90, 30, 40}, {270, 10, 80}, {89.999f, 20, 70},
      {270.001f, 200, 300}, {100, 0, 0},  {180, 90, 45},
  };
  for (const Vector3& a : angles) {
    const Quaternion q = Quaternion::Euler(a);
    // Compares rotations, not angles: at or beyond a pitch of 90 the angles read back may differ
    // from those put in and still describe the same turn.
    EXPECT_TRUE(RotatesAlike(Quaternion::Euler(q.eulerAngles()), q, 1e-5f))
        << testing::PrintToString(a);
    // Flipping the sign of all four components leaves the rotation unchanged, so the angles read
    // from the negated quaternion must rebuild q as well.
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_TRUE(RotatesAlike(Quaternion::Euler(negated.eulerAngles()), q, 1e-5f))
        << testing::PrintToString(a);
  }
  // At the lock, yaw takes the whole turn about the vertical and roll is 0.
  EXPECT_TRUE(Near(Quaternion::Euler(90, 30, 40).eulerAngles(), Vector3(90, 350, 0), 1e-3f));
  // Looking straight down, yaw and roll work against each other: 30 - 40 = -10, reported as 350.
  // Looking straight up they add: 10 + 80 = 90.
  EXPECT_TRUE(Near(Quaternion::Euler(270, 10, 80).eulerAngles(), Vector3(270, 90, 0), 1e-3f));
  // Pitch beyond 90 comes back as the equivalent pitch below it.
  EXPECT_TRUE(Near(Quaternion::Euler(100, 0, 0).eulerAngles(), Vector3(80, 180, 180), 1e-3f));
}

TEST(Quaternion, AngleAxisAndInverse) {
  EXPECT_TRUE(RotatesAlike(Quaternion::AngleAxis(90, Vector3::up), Quaternion::Euler(0, 90, 0)));
  // The axis has length 5, so it must be normalized before use; otherwise the result would not be
  // a turn of 30 degrees.
  EXPECT_TRUE(
      RotatesAlike(Quaternion::AngleAxis(30, Vector3(0, 0, 5)), Quaternion::Euler(0, 0, 30)));
  // A zero axis gives no direction to turn about, and the defined result is no rotation.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero), Quaternion::identity);

  const Quaternion q = Quaternion::Euler(20, 130, -40);
  EXPECT_TRUE(RotatesAlike(q * Quaternion::Inverse(q), Quaternion::identity));
  const Vector3 v(1, -2, 3);
  // The inverse must undo the rotation on a vector as well as in the product above.
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));

  float angle = 0;
  Vector3 axis;
  // Both results come back through reference arguments. The axis returned has unit length although
  // the one passed in does not.
  Quaternion::AngleAxis(70, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized(), 1e-5f));
}

// a * b applies b first.
TEST(Quaternion, ProductAppliesTheRightHandSideFirst) {
  const Quaternion yaw = Quaternion::Euler(0, 90, 0);
  const Quaternion pitch = Quaternion::Euler(90, 0, 0);
  // Yaw after pitch: forward tips down, and a turn about the vertical leaves down alone. Pitch
  // after yaw: forward turns right, and a turn about the x axis leaves right alone. The two orders
  // thus end in different places.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, yaw * (pitch * Vector3::forward), 1e-5f));
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down, 1e-5f));
  EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right, 1e-5f));
}

TEST(Quaternion, LookRotationTurnsForwardOntoTheDirectionKeepingUpUp) {
  // The direction just off straight down still has a small horizontal part, which is enough to
  // decide the yaw; the exactly vertical cases are tested separately.
  const std::vector<Vector3> directions = {
      Vector3::forward, Vector3::right,         Vector3::back,
      Vector3(1, 2, 3), Vector3(0, -1, 0.001f), Vector3(-4, 0.5f, -1),
  };
  for (const Vector3& direction : directions) {
    const Quaternion q = Quaternion::LookRotation(direction);
    EXPECT_TRUE(Near(q * Vector3::forward, direction.normalized(), 1e-5f));
    // No roll: the rotated right stays horizontal and the rotated up leans up.
    EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-5f);
    EXPECT_GE((q * Vector3::up).y, 0.0f);
  }
  EXPECT_TRUE(RotatesAlike(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0)));
  EXPECT_TRUE(
      RotatesAlike(Quaternion::LookRotation(Vector3(0, -1, 1)), Quaternion::Euler(45, 0, 0)));

  // An explicit up replaces the default. Here it lies along right, so the result still faces
  // forward but is rolled onto its side.
  const Quaternion rolled = Quaternion::LookRotation(Vector3::forward, Vector3::right);
  EXPECT_TRUE(Near(rolled * Vector3::up, Vector3::right, 1e-5f));
}

TEST(Quaternion, LookRotationDegenerateInputs) {
  // With no direction to face, the result is identity rather than a division by a zero length.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);
  // Looking straight along up: still faces the direction.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up, 1e-5f));
  EXPECT_TRUE(
      Near(Quaternion::LookRotation(Vector3(0, -3, 0)) * Vector3::forward, Vector3::down, 1e-5f));
}

TEST(Quaternion, FromToRotationIncludingOppositeDirections) {
  // Opposite directions have a zero cross product, so the axis has to be chosen some other way,
  // and parallel ones need no turn. The lengths differ on purpose, which is why both sides are
  // normalized in the check. Only where the vector lands is tested, not the axis picked.
  const std::vector<std::pair<Vector3, Vector3>> cases = {
      {Vector3::forward, Vector3::right}, {Vector3(1, 2, 3), Vector3(-3, 0, 1)},
      {Vector3::forward, Vector3::back},  {Vector3::right, Vector3::left},
      {Vector3::up, Vector3(0, -2, 0)},   {Vector3(1, 1, 1), Vector3(2, 2, 2)},
  };
  for (const auto& [from, to] : cases)
    EXPECT_TRUE(
        Near(Quaternion::FromToRotation(from, to) * from.normalized(), to.normalized(), 1e-5f))
        << testing::PrintToString(from) << " -> " << testing::PrintToString(to);
}

TEST(Quaternion, AngleAndEquality) {
  const Quaternion q = Quaternion::Euler(10, 20, 30);
  const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
  // Yaws of 10 and 350 are 20 degrees apart across zero, not 340.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20,
              1e-3f);
  EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);  // The same rotation...
  // The dot product of q and its negation is -1, whereas equal quaternions give 1.
  EXPECT_NE(q, negated);                           // ...yet == compares the dot product.
  EXPECT_EQ(Quaternion(), Quaternion::identity);
}

TEST(Quaternion, InterpolationTakesTheShortArc) {
  const Quaternion a = Quaternion::identity;
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  const Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
  EXPECT_TRUE(RotatesAlike(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // The dot product of a and negatedB is negative, about -0.707, so one end has to be flipped
  // before blending. Without that the path would go the long way round and miss 45 degrees.
  EXPECT_TRUE(RotatesAlike(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Slerp clamps a factor of 2 to 1 and stops at b; the unclamped version carries on to 2 x 90 =
  // 180 degrees.
  EXPECT_TRUE(RotatesAlike(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(RotatesAlike(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  // A quarter of the 20 degrees from 350 through 0 to 10 is 5, which gives 355.
  EXPECT_TRUE(RotatesAlike(
      Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.25f),
      Quaternion::Euler(0, 355, 0)));
  // Lerp ends and middle agree with Slerp; between them it only stays on the same arc.
  EXPECT_TRUE(RotatesAlike(Quaternion::Lerp(a, negatedB, 0.5f), Quaternion::Euler(0, 45, 0)));
  EXPECT_TRUE(RotatesAlike(Quaternion::Lerp(a, b, -1.0f), a));
  const Quaternion quarter = Quaternion::Lerp(a, b, 0.25f);
  // Staying on the arc means forward remains horizontal, and the blended quaternion must have been
  // brought back to unit length.
  EXPECT_NEAR((quarter * Vector3::forward).y, 0.0f, 1e-6f);
  EXPECT_NEAR(Quaternion::Dot(quarter, quarter), 1.0f, 1e-6f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheGivenAngle) {
  const Quaternion from = Quaternion::Euler(0, 10, 0);
  const Quaternion to = Quaternion::Euler(0, 100, 0);
  // The ends are 90 degrees apart, so a step of 30 goes from 10 to 40, and a step of 500 stops on
  // the target.
  EXPECT_TRUE(RotatesAlike(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 40, 0)));
  EXPECT_TRUE(RotatesAlike(Quaternion::RotateTowards(from, to, 500), to));
  // Equal ends have an angle of zero, where the fraction step / angle has no value, so the input
  // must come back unchanged.
  EXPECT_TRUE(RotatesAlike(Quaternion::RotateTowards(from, from, 5), from));
}

}  // namespace
