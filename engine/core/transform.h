// Transform: the first component of every game object: its place in the hierarchy and its
// local position, rotation and scale. World values are cached: a change of a local value (or of
// the parent) marks the transform and its subtree stale, and a read recomputes only what is
// stale, so reading a world value of something that did not move costs the same at any depth.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/local_value.h"
#include "engine/core/space.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

class ChildList;
class Scene;

class Transform final : public Component {
 public:
  using Super = Component;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  Transform() = default;

  Transform* parent() const;
  /// The topmost ancestor (itself for a root).
  Transform& root();
  size_t childCount() const;
  Transform& GetChild(size_t index) const;
  /// Position among its siblings.
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  /// A descendant by relative path ("Menu/Tabs"), or null.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;

  /// Moves under `parent` (null: a root of the active scene). With `worldPositionStays` the
  /// world position, rotation and scale are kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);

  LocalValue<Vector3> localPosition{*this, Vector3::zero};
  LocalValue<Quaternion> localRotation{*this, Quaternion::identity};
  LocalValue<Vector3> localScale{*this, Vector3::one};

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;
  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  /// Turns by angle degrees about axis, given in its own frame or in the world's. A zero axis
  /// leaves the rotation exactly as it was.
  void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
  /// Turns about a world point around a world axis by angle degrees: the position swings round
  /// the point and the rotation turns with it. A zero axis changes nothing.
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up);

  /// Local space to world space: the parent's matrix times TRS of the local values.
  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  template <class V>
  void Fields(V& v) {
    v("localPosition", localPosition.raw());
    v("localRotation", localRotation.raw());
    v("localScale", localScale.raw());
    OwnValuesChanged();  // a reader may have written them
  }

  /// Marks the world values of this transform and its subtree stale. Local writes and
  /// reparenting call it; it stops at a subtree that is stale already.
  void LocalChanged() const {
    if (!stale_) MarkStale();
  }
  /// Its own local values changed: their matrix too, beside the world values.
  void OwnValuesChanged() const {
    localStale_ = true;
    LocalChanged();
  }

 private:
  void MarkStale() const;
  /// Brings the world values up to date, parents first.
  void Refresh() const {
    if (stale_) Recompute();
  }
  void Recompute() const;
  /// Brings the world rotation and scale up to date too; they are composed only when read,
  /// since most reads want the matrix alone.
  void RefreshDerived() const;

  /// The list that owns `go`: its parent's children or its scene's roots.
  static ChildList* OwningList(GameObject& go);

  // TRS of the local values, kept while they stay: most pieces never move, their building does.
  mutable Matrix4x4 local_;
  mutable bool localStale_ = true;
  // The world values, valid while not stale. A stale transform's descendants are stale too.
  mutable Matrix4x4 localToWorld_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_;
  mutable bool stale_ = true;
  mutable bool derivedStale_ = true;  ///< worldRotation_ and worldScale_ wait for a read
};

template <class T>
LocalValue<T>& LocalValue<T>::operator=(const T& value) {
  value_ = value;
  owner_->OwnValuesChanged();
  return *this;
}

}  // namespace engine
