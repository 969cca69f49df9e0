// Transform: the first component of every game object: its place in the hierarchy and its
// local position, rotation and scale. World values are cached and stamped: a read checks its
// parent's stamp against the one it was composed from and recomposes only when that or its own
// local values changed. A change anywhere is a new hierarchy epoch; a transform checked in the
// current epoch answers at once, so a read of something that did not move costs the same at
// any depth, and a write costs the same however many descendants it has.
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

 private:
  // What every world read touches comes first, in as few cache lines as it fits: the link to
  // the parent, the stamps, then the world matrix and the local one on lines of their own.
  friend class GameObject;
  Transform* parent_ = nullptr;        ///< Its object's parent's transform, kept in step by it.
  mutable uint64_t checkedAt_ = 0;     ///< The epoch in which the chain was last checked.
  mutable uint64_t worldStamp_ = 0;    ///< Names the current localToWorld_.
  mutable uint64_t composedFrom_ = 0;  ///< The parent's stamp it was composed from (0: none).
  mutable uint64_t derivedStamp_ = 0;  ///< The world stamp worldRotation_ and worldScale_ match.
  mutable bool localStale_ = true;
  alignas(64) mutable Matrix4x4 localToWorld_;
  // TRS of the local values, kept while they stay: most pieces never move, their building does.
  mutable Matrix4x4 local_;

 public:
  Transform* parent() const { return parent_; }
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
  const Matrix4x4& localToWorldMatrix() const {
    Refresh();
    return localToWorld_;
  }
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  template <class V>
  void Fields(V& v) {
    v("localPosition", localPosition.raw());
    v("localRotation", localRotation.raw());
    v("localScale", localScale.raw());
    OwnValuesChanged();  // a reader may have written them
  }

  /// Something in some hierarchy changed (a local value or a parent): every transform checks
  /// its chain again at its next read. Reparenting calls it.
  static void HierarchyChanged() { ++epoch_; }
  /// Its own local values changed: their matrix and its world values must be composed again.
  void OwnValuesChanged() const {
    localStale_ = true;
    HierarchyChanged();
  }

 private:
  /// Brings the world matrix up to date, parents first.
  void Refresh() const {
    if (checkedAt_ != epoch_) Revalidate();
  }
  void Revalidate() const;
  /// Brings the world rotation and scale up to date too; they are composed only when read,
  /// since most reads want the matrix alone.
  void RefreshDerived() const;

  /// The list that owns `go`: its parent's children or its scene's roots.
  static ChildList* OwningList(GameObject& go);

  static inline uint64_t epoch_ = 1;      ///< Moves on with every change to any hierarchy.
  static inline uint64_t lastStamp_ = 0;  ///< Stamps are unique across all transforms.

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
