// Camera conversions against values worked out by hand. Each case gives the camera's pose and
// projection, a world point, and the viewport point derived on paper from the camera's own
// frame: local = inverse(rotation) x (point - position); at view depth z the view spans
// half-height h = z tan(fov / 2) (perspective) or h = size (orthographic) and half-width h x
// aspect, so the viewport point is (0.5 + 0.5 local.x / (h aspect), 0.5 + 0.5 local.y / h, z).
#include "engine/graphics/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/screen.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Camera;
using engine::Quaternion;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public testing_support::EngineFixture {
 protected:
  Camera& MakeCamera(const Vector3& position, const Vector3& euler) {
    MainScene();
    auto& go = engine::GameObject::Create("Camera");
    go.transform().localPosition = position;
    go.transform().SetEulerAngles(euler);
    return *go.AddComponent<Camera>();
  }
};

struct ProjectionCase {
  const char* what;
  Vector3 position;
  Vector3 euler;
  bool orthographic;
  float fovOrSize;
  float aspect;
  Vector3 world;
  Vector3 viewport;
};

// Derivations:
// 1. At the origin, looking along +z, fov 90 (tan 45 = 1), aspect 2: the point (1, 0.5, 2) has
//    z = 2, h = 2, w = 4: (0.5 + 0.5 x 1/4, 0.5 + 0.5 x 0.5/2, 2) = (0.625, 0.625, 2).
// 2. At (0, 0, -10) turned 90 about y: forward is +x, right is -z, up is +y. The point
//    (4, 0, -11) is 4 forward and 1 right: local (1, 0, 4); h = 4, w = 8: (0.5625, 0.5, 4).
// 3. Orthographic size 5, aspect 2, at (0, 10, 0) turned 90 about x (looking down; up is +z):
//    the point (2, 0, 1) is local (2, 1, 10): (0.5 + 0.5 x 2/10, 0.5 + 0.5 x 1/5, 10)
//    = (0.6, 0.6, 10).
// 4. fov 60 (tan 30 = 1/sqrt 3), aspect 1, the point (0, 1, sqrt 3) lies on the top edge of the
//    view: h = sqrt 3 / sqrt 3 = 1: (0.5, 1, sqrt 3).
// 5. A point behind a perspective camera has a negative depth.
const ProjectionCase kCases[] = {
    {"perspective at origin",
     {0, 0, 0},
     {0, 0, 0},
     false,
     90,
     2,
     {1, 0.5f, 2},
     {0.625f, 0.625f, 2}},
    {"perspective turned", {0, 0, -10}, {0, 90, 0}, false, 90, 2, {4, 0, -11}, {0.5625f, 0.5f, 4}},
    {"orthographic looking down", {0, 10, 0}, {90, 0, 0}, true, 5, 2, {2, 0, 1}, {0.6f, 0.6f, 10}},
    {"top edge at fov 60",
     {0, 0, 0},
     {0, 0, 0},
     false,
     60,
     1,
     {0, 1, 1.7320508f},
     {0.5f, 1, 1.7320508f}},
    {"behind the camera", {0, 0, 0}, {0, 0, 0}, false, 90, 1, {0, 0, -3}, {0.5f, 0.5f, -3}},
};

TEST_F(CameraTest, WorldToViewportPointMatchesHandDerivedValues) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Camera& camera = MakeCamera(c.position, c.euler);
    camera.SetOrthographic(c.orthographic);
    if (c.orthographic)
      camera.SetOrthographicSize(c.fovOrSize);
    else
      camera.SetFieldOfView(c.fovOrSize);
    camera.SetAspect(c.aspect);
    ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world, 1e-4f);
  }
}

TEST_F(CameraTest, ViewportRoundTripsStayWithinOnePartInAHundredThousand) {
  Camera& camera = MakeCamera({3, 17, -42}, {31, -127, 5});
  camera.SetFieldOfView(47);
  Camera& ortho = MakeCamera({-8, 40, 12}, {60, 200, 0});
  ortho.SetOrthographic(true);
  ortho.SetOrthographicSize(13);
  const Vector3 viewports[] = {{0.5f, 0.5f, 1},      {0, 0, 0.3f},     {1, 1, 1000},
                               {0.1f, 0.9f, 55},     {0.73f, 0.2f, 7}, {-0.5f, 1.5f, 20},
                               {0.999f, 0.001f, 300}};
  for (Camera* cam : {&camera, &ortho}) {
    for (const Vector3& v : viewports) {
      const Vector3 world = cam->ViewportToWorldPoint(v);
      const Vector3 back = cam->WorldToViewportPoint(world);
      const float scale = std::max(1.0f, v.magnitude());
      EXPECT_NEAR(back.x, v.x, 1e-5f * scale) << v.x << "," << v.y << "," << v.z;
      EXPECT_NEAR(back.y, v.y, 1e-5f * scale);
      EXPECT_NEAR(back.z, v.z, 1e-5f * scale);
      const Vector3 screen = cam->WorldToScreenPoint(world);
      const Vector3 again = cam->ScreenToWorldPoint(screen);
      const float worldScale = std::max(1.0f, world.magnitude());
      EXPECT_NEAR(again.x, world.x, 1e-5f * worldScale);
      EXPECT_NEAR(again.y, world.y, 1e-5f * worldScale);
      EXPECT_NEAR(again.z, world.z, 1e-5f * worldScale);
    }
  }
}

TEST_F(CameraTest, ProjectionMatricesMapTheClipPlanesToMinusOneAndOne) {
  // fov 90, aspect 2, near 1, far 3: f = 1 / tan 45 = 1, so m00 = f / aspect = 0.5, m11 = 1,
  // m22 = -(far + near) / (far - near) = -2, m23 = -2 far near / (far - near) = -3, m32 = -1.
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  camera.SetFieldOfView(90);
  camera.SetAspect(2);
  camera.SetNearClipPlane(1);
  camera.SetFarClipPlane(3);
  const engine::Matrix4x4 p = camera.projectionMatrix();
  EXPECT_FLOAT_EQ(p.m00, 0.5f);
  EXPECT_FLOAT_EQ(p.m11, 1.0f);
  EXPECT_FLOAT_EQ(p.m22, -2.0f);
  EXPECT_FLOAT_EQ(p.m23, -3.0f);
  EXPECT_FLOAT_EQ(p.m32, -1.0f);
  EXPECT_FLOAT_EQ(p.m33, 0.0f);
  // Orthographic size 2, aspect 2, near 1, far 5: x spans -4..4, y -2..2, camera z -1..-5.
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(2);
  camera.SetFarClipPlane(5);
  const engine::Matrix4x4 o = camera.projectionMatrix();
  ExpectNear(o.MultiplyPoint({4, -2, -1}), {1, -1, -1});
  ExpectNear(o.MultiplyPoint({-4, 2, -5}), {-1, 1, 1});
}

TEST_F(CameraTest, ViewAndProjectionMatricesAgreeWithTheViewportConversion) {
  Camera& camera = MakeCamera({1, 2, 3}, {20, 35, 0});
  camera.SetFieldOfView(70);
  camera.SetAspect(1.5f);
  // A camera at (1, 2, 3) sees a point straight ahead at depth 1 at camera-space (0, 0, -1).
  const Vector3 ahead = camera.transform().position() + camera.transform().forward();
  ExpectNear(camera.worldToCameraMatrix().MultiplyPoint3x4(ahead), {0, 0, -1});
  for (const Vector3& world : {Vector3(4, 5, 20), Vector3(-3, 0, 9), Vector3(1, 8, 12)}) {
    const Vector3 ndc =
        (camera.projectionMatrix() * camera.worldToCameraMatrix()).MultiplyPoint(world);
    const Vector3 viewport = camera.WorldToViewportPoint(world);
    EXPECT_NEAR(viewport.x, (ndc.x + 1) / 2, 1e-5f);
    EXPECT_NEAR(viewport.y, (ndc.y + 1) / 2, 1e-5f);
  }
  ExpectNear(camera.cameraToWorldMatrix().MultiplyPoint3x4({0, 0, -1}), ahead);
}

TEST_F(CameraTest, ScreenPointsArePixelsOfTheCameraRect) {
  // The headless screen is 1080 x 1920; the right half starts at x = 540 and is 540 wide.
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  camera.SetRect({0.5f, 0, 0.5f, 1});
  EXPECT_EQ(camera.pixelWidth(), 540);
  EXPECT_EQ(camera.pixelHeight(), 1920);
  EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 1920.0f);
  ExpectNear(camera.ViewportToScreenPoint({0.5f, 0.5f, 3}), {810, 960, 3});
  ExpectNear(camera.ScreenToViewportPoint({540, 0, 1}), {0, 0, 1});
  engine::Screen::SetResolution(800, 600);
  EXPECT_FLOAT_EQ(camera.aspect(), 400.0f / 600.0f);
  camera.SetAspect(2);
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  camera.ResetAspect();
  EXPECT_FLOAT_EQ(camera.aspect(), 400.0f / 600.0f);
}

TEST_F(CameraTest, RaysStartOnTheNearPlane) {
  // Perspective, fov 90, aspect 1, near 0.3: the right edge at mid height is at 45 degrees.
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  camera.SetFieldOfView(90);
  camera.SetAspect(1);
  const engine::Ray ray = camera.ViewportPointToRay({1, 0.5f, 99});
  ExpectNear(ray.origin, {0.3f, 0, 0.3f});
  ExpectNear(ray.direction, {0.70710678f, 0, 0.70710678f});
  // Orthographic: every ray runs along forward, from the point of the near plane.
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(2);
  const engine::Ray flat = camera.ViewportPointToRay({0, 1, 0});
  ExpectNear(flat.origin, {-2, 2, 0.3f});
  ExpectNear(flat.direction, {0, 0, 1});
  const engine::Ray fromScreen = camera.ScreenPointToRay({1080, 0, 0});
  ExpectNear(fromScreen.origin, {2, -2, 0.3f});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({}, {});
  Camera& second = MakeCamera({}, {});
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), &first);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  engine::Object::Destroy(&first.gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
