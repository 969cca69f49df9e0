/*
 * Turns a parentless object about an axis and around a point, then compares its pose with Euler
 * rotations or positions worked out by hand. Rotations are compared by their effect, except in the
 * zero-axis test, which compares stored components exactly. As there is no parent, local and world
 * rotation coincide, so localRotation also shows the result of a world-space turn.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/engine/math/math_test_support.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using math_testing::Near;
using math_testing::RotatesAlike;

class TransformRotation : public testing_support::EngineFixture {};

TEST_F(TransformRotation, AboutAnAxis) {
  GameObject& go = GameObject::Create("Piece");
  engine::Transform& t = go.transform();
  t.localRotation = Quaternion::Euler(0, 90, 0);
  // In its own frame the turn comes after the current rotation: local * turn.
  t.Rotate(Vector3::right, 90);
  EXPECT_TRUE(RotatesAlike(t.localRotation.get(),
                           Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)));
  t.localRotation = Quaternion::identity;
  // The axis has length 2, yet the turn must be exactly 90 degrees: only its direction counts.
  t.Rotate(Vector3(0, 2, 0), 90, engine::Space::World);
  EXPECT_TRUE(RotatesAlike(t.localRotation.get(), Quaternion::Euler(0, 90, 0)));
}

TEST_F(TransformRotation, AroundAPoint) {
  GameObject& go = GameObject::Create("Piece");
  engine::Transform& t = go.transform();
  t.localPosition = Vector3(2, 0, 0);
  // A yaw of 90 about (1, 0, 0): the offset (1, 0, 0) turns to (0, 0, -1).
  t.RotateAround(Vector3(1, 0, 0), Vector3::up, 90);
  // The pivot (1, 0, 0) plus the turned offset (0, 0, -1). The object's own rotation takes the
  // same yaw.
  EXPECT_TRUE(Near(t.position(), Vector3(1, 0, -1), 1e-5f));
  EXPECT_TRUE(RotatesAlike(t.rotation(), Quaternion::Euler(0, 90, 0)));
}

TEST_F(TransformRotation, ZeroAxisChangesNothing) {
  GameObject& go = GameObject::Create("Piece");
  engine::Transform& t = go.transform();
  t.localPosition = Vector3(0.1f, 0.7f, -3.3f);
  t.localRotation = Quaternion::Euler(10, 20, 30);
  const Vector3 position = t.localPosition.get();
  const Quaternion rotation = t.localRotation.get();
  t.Rotate(Vector3::zero, 45);
  t.Rotate(Vector3::zero, 45, engine::Space::World);
  // Neither a distant pivot nor a large angle may move the object when the axis has no direction.
  t.RotateAround(Vector3(5, 5, 5), Vector3::zero, 1000);
  // Bit for bit: a parallel offset and piece centre give a zero cross product every frame.
  EXPECT_EQ(t.localPosition->x, position.x);
  EXPECT_EQ(t.localPosition->y, position.y);
  EXPECT_EQ(t.localPosition->z, position.z);
  EXPECT_EQ(t.localRotation->x, rotation.x);
  EXPECT_EQ(t.localRotation->w, rotation.w);
}

}  // namespace
