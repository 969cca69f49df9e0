/*
 * Tracks the enabled cameras and converts points between world, viewport and screen space.
 * Enabling and disabling a camera edits a list held as an engine service, and main and allCameras
 * read it in that order. The conversions meet in viewport space, where 0 to 1 spans the camera's
 * rectangle and z carries the view depth; the screen variants and rays are built from the viewport
 * ones. Aspect and pixel rectangle come from the current Screen size unless an aspect was set.
 */
#include "engine/graphics/camera.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/graphics/screen.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(engine::Camera, "Engine.Camera")

namespace engine {
namespace {

// The enabled cameras of the running engine, in the order they were enabled.
struct CameraList {
  // Ids rather than pointers, so a camera that no longer exists fails its lookup and is skipped.
  std::vector<ObjectId> ids;
};

// Null when no engine is current. Queries pass false so that merely asking for cameras does not
// create the service.
CameraList* Cameras(bool create) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  if (!create) return engine->FindService<CameraList>();
  return &engine->Service<CameraList>([] { return std::make_shared<CameraList>(); });
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

// The camera enabled longest ago that can still be found. The cast relies on OnEnable being what
// fills the list, with cameras' ids only.
Camera* Camera::main() {
  CameraList* list = Cameras(false);
  if (!list) return nullptr;
  for (ObjectId id : list->ids)
    if (auto* camera = static_cast<Camera*>(ObjectTable::Find(id))) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (CameraList* list = Cameras(false))
    for (ObjectId id : list->ids)
      if (auto* camera = static_cast<Camera*>(ObjectTable::Find(id))) out.push_back(camera);
  return out;
}

void Camera::OnEnable() {
  // Appending means a camera that is disabled and enabled again goes to the back, which can hand
  // the role of main to another.
  if (CameraList* list = Cameras(true)) list->ids.push_back(id());
}

void Camera::OnDisable() {
  if (CameraList* list = Cameras(false)) std::erase(list->ids, id());
}

// A set aspect wins from then on, even after a resize. Otherwise a full 540 by 960 view gives
// 0.5625, and a view without height gives 1 instead of dividing by zero.
float Camera::aspect() const {
  if (aspectSet_) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float value) {
  aspect_ = value;
  aspectSet_ = true;
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float x0 = Clamp01(rect_.xMin()), x1 = Clamp01(rect_.xMax());
  const float y0 = Clamp01(rect_.yMin()), y1 = Clamp01(rect_.yMax());
  // Edges are clamped before the size is taken, so a rectangle from -0.25 to 0.5 on an 800-pixel
  // screen starts at 0 and is 400 wide, not 600. An inverted rectangle gets size 0.
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

int Camera::pixelWidth() const {
  return static_cast<int>(std::lround(pixelRect().width));
}

int Camera::pixelHeight() const {
  return static_cast<int>(std::lround(pixelRect().height));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The camera looks along +z but OpenGL's view space looks along -z, so z is negated last: a
  // point 5 ahead ends at -5. Passing a scale of one keeps the transform's own scale out of the
  // view.
  return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
         Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one) *
         Matrix4x4::Scale({1.0f, 1.0f, -1.0f});
}

Matrix4x4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic_) {
    const float halfHeight = orthographicSize_;
    const float halfWidth = halfHeight * a;
    return OrthographicProjection(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane_,
                                  farClipPlane_);
  }
  return PerspectiveProjection(fieldOfView_, a, nearClipPlane_, farClipPlane_);
}

// Both directions work in the camera's own frame (x right, y up, z forward, unscaled): a point
// at view depth z maps to the viewport by the half extents of the view at that depth, which are
// (z tan(fov/2) aspect, z tan(fov/2)) in perspective and (size aspect, size) orthographic.
Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
  // With a 90 degree perspective view, a point 10 ahead and 5 up has halfH 10 and lands at y =
  // 0.75. Check the returned z before using x and y: behind the camera it is negative, and so are
  // the perspective half extents, which mirrors the point.
  const Vector3 local =
      Quaternion::Inverse(transform().rotation()) * (position - transform().position());
  const float a = aspect();
  float halfW, halfH;
  if (orthographic_) {
    halfH = orthographicSize_;
  } else {
    halfH = local.z * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  }
  halfW = halfH * a;
  return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

// `position.z` is the distance ahead of the camera, not a depth-buffer value. In perspective a z
// of 0 shrinks the view to a point, so each x and y gives the camera's own position.
Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
  const float z = position.z;
  const float a = aspect();
  const float halfH =
      orthographic_ ? orthographicSize_ : z * std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
  const float halfW = halfH * a;
  const Vector3 local((position.x * 2.0f - 1.0f) * halfW, (position.y * 2.0f - 1.0f) * halfH, z);
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
  const Rect r = pixelRect();
  return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
  const Rect r = pixelRect();
  return {(position.x - r.x) / r.width, (position.y - r.y) / r.height, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
  // Rays start on the near plane. Orthographic ones all run along the camera's forward axis;
  // perspective ones fan out from its position, which needs a nonzero near distance to give a
  // direction.
  const Vector3 onNear = ViewportToWorldPoint({position.x, position.y, nearClipPlane_});
  if (orthographic_) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
  return ViewportPointToRay(ScreenToViewportPoint(position));
}

// `fieldOfView` is the vertical angle in degrees. Depth maps to OpenGL's -1 to 1: with near 1 and
// far 3, m22 is -2 and m23 is -3, so z = -1 gives -1/1 and z = -3 gives 3/3.
Matrix4x4 PerspectiveProjection(float fieldOfView, float aspect, float near, float far) {
  const float f = 1.0f / std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  Matrix4x4 m;
  m.m00 = f / aspect;
  m.m11 = f;
  m.m22 = -(far + near) / (far - near);
  m.m23 = -2.0f * far * near / (far - near);
  // Puts the distance ahead (-z) into w, so the divide by w shrinks far things.
  m.m32 = -1.0f;
  return m;
}

Matrix4x4 OrthographicProjection(float left, float right, float bottom, float top, float near,
                                 float far) {
  Matrix4x4 m;
  m.m00 = 2.0f / (right - left);
  m.m11 = 2.0f / (top - bottom);
  m.m22 = -2.0f / (far - near);
  m.m03 = -(right + left) / (right - left);
  m.m13 = -(top + bottom) / (top - bottom);
  // With near 1 and far 3, m22 is -1 and this is -2, so z = -1 maps to -1 and z = -3 to 1. Here w
  // stays 1 and size does not change with depth.
  m.m23 = -(far + near) / (far - near);
  m.m33 = 1.0f;
  return m;
}

}  // namespace engine
