// Camera: a view of the world as data for the back-end: projection (perspective with a
// vertical field of view, or orthographic with a half height `orthographicSize`), clip planes,
// the part of the screen it covers (`rect`, normalised, origin bottom-left), drawing order
// among cameras (`depth`, lower first), how the frame starts (clear flags, background colour).
//
// Conventions: the world is left-handed with y up, and a camera looks along its transform's
// forward (+z). Viewport points are (0, 0) at the bottom-left of the camera's rect and (1, 1)
// at its top-right, with z the distance in world units in front of the camera along its
// forward axis; screen points are the same in pixels of the whole screen (Screen). Camera
// space (worldToCameraMatrix) is right-handed, looking along -z, and the projection matrix maps
// it to clip space with depth -1 (near) to 1 (far), as OpenGL expects.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector3.h"

namespace engine {

/// Stored as its integer in content.
enum class CameraClearFlags : int32_t {
  Skybox = 1,      ///< the render settings' skybox material, or the background colour without
  SolidColor = 2,  ///< the background colour
  Depth = 3,       ///< depth only: draws over what earlier cameras drew
  Nothing = 4,
};

class Camera : public Behaviour {
  ENGINE_TYPE(Camera, Behaviour)

 public:
  Camera() = default;

  /// The first enabled camera on an active object, in the order they were enabled; null
  /// when there is none.
  static Camera* main();
  /// Every enabled camera on an active object, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float value) { orthographicSize_ = value; }
  /// Vertical, in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return nearClipPlane_; }
  void SetNearClipPlane(float value) { nearClipPlane_ = value; }
  float farClipPlane() const { return farClipPlane_; }
  void SetFarClipPlane(float value) { farClipPlane_ = value; }
  /// Width over height: of the pixel rect unless set; ResetAspect goes back to that.
  float aspect() const;
  void SetAspect(float value);
  void ResetAspect() { aspectSet_ = false; }
  /// Normalised screen rectangle, clamped to 0..1 when used.
  Rect rect() const { return rect_; }
  void SetRect(const Rect& value) { rect_ = value; }
  /// The rect in screen pixels.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float depth() const { return depth_; }
  void SetDepth(float value) { depth_ = value; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags value) { clearFlags_ = value; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& value) { backgroundColor_ = value; }
  /// Bit mask of the layers drawn (all by default).
  int32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(int32_t value) { cullingMask_ = value; }

  /// World to camera space (right-handed, looking along -z); the transform's scale is ignored.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& position) const;
  Vector3 ViewportToWorldPoint(const Vector3& position) const;
  Vector3 WorldToScreenPoint(const Vector3& position) const;
  Vector3 ScreenToWorldPoint(const Vector3& position) const;
  Vector3 ViewportToScreenPoint(const Vector3& position) const;
  Vector3 ScreenToViewportPoint(const Vector3& position) const;
  /// From the near plane through the point (z is ignored): away from the camera's position
  /// for a perspective camera, along its forward for an orthographic one.
  Ray ViewportPointToRay(const Vector3& position) const;
  Ray ScreenPointToRay(const Vector3& position) const;

  template <class V>
  void Fields(V& v) {
    v("orthographic", orthographic_);
    v("orthographicSize", orthographicSize_);
    v("fieldOfView", fieldOfView_);
    v("nearClipPlane", nearClipPlane_);
    v("farClipPlane", farClipPlane_);
    v("rect", rect_);
    v("depth", depth_);
    v("clearFlags", clearFlags_);
    v("backgroundColor", backgroundColor_);
    v("cullingMask", cullingMask_);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float fieldOfView_ = 60.0f;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
  float depth_ = 0.0f;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
  int32_t cullingMask_ = -1;
  float aspect_ = 1.0f;
  bool aspectSet_ = false;
};

/// An OpenGL perspective projection: vertical field of view in degrees, depth -1 at near to 1
/// at far, camera looking along -z.
Matrix4x4 PerspectiveProjection(float fieldOfView, float aspect, float near, float far);
/// An OpenGL orthographic projection of the box left..right, bottom..top, -near..-far.
Matrix4x4 OrthographicProjection(float left, float right, float bottom, float top, float near,
                                 float far);

}  // namespace engine
