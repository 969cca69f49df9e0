// Transform: the first component of every game object: its place in the hierarchy and its
// local position, rotation and scale. Its world matrix lives in its TransformNode (owned by the
// object, like the transform itself), which keeps it valid; world rotation and scale are
// composed here, only when read.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/local_value.h"
#include "engine/core/space.h"
#include "engine/core/transform_node.h"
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

  Transform* parent() const {
    TransformNode* p = transformNode().parent();
    return p ? &p->owner() : nullptr;
  }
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
  const Matrix4x4& localToWorldMatrix() const { return transformNode().localToWorld(); }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  template <class V>
  void Fields(V& v) {
    v("localPosition", localPosition.raw());
    v("localRotation", localRotation.raw());
    v("localScale", localScale.raw());
    OwnValuesChanged();  // a reader may have written them
  }

  /// Its own local values changed: their matrix and its world values must be composed again.
  void OwnValuesChanged() const { transformNode().LocalChanged(); }

 private:
  /// Brings the world rotation and scale up to date too; they are composed only when read,
  /// since most reads want the matrix alone.
  void RefreshDerived() const;

  /// The list that owns `go`: its parent's children or its scene's roots.
  static ChildList* OwningList(GameObject& go);

  mutable uint64_t derivedStamp_ = 0;  ///< The world stamp worldRotation_ and worldScale_ match.
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_;
};

template <class T>
LocalValue<T>& LocalValue<T>::operator=(const T& value) {
  value_ = value;
  owner_->OwnValuesChanged();
  return *this;
}

}  // namespace engine
