// Transform: the first component of every game object: its place in the hierarchy and its
// local position, rotation and scale. World values are derived from the parent chain on read.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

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

  Vector3 localPosition;
  Quaternion localRotation = Quaternion::identity;
  Vector3 localScale = Vector3::one;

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
  void Translate(const Vector3& delta, bool relativeToSelf = true);
  void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up);

  template <class V>
  void Fields(V& v) {
    v("localPosition", localPosition);
    v("localRotation", localRotation);
    v("localScale", localScale);
  }

 private:
  /// The list that owns `go`: its parent's children or its scene's roots.
  static std::vector<std::unique_ptr<GameObject>>* OwningList(GameObject& go);
};

}  // namespace engine
