/*
 * Converts between world and local values and edits the hierarchy. World setters bring their value
 * into the parent's space and assign the local fields; that assignment marks the node's matrix
 * stale and starts a new epoch, so the next read composes it again. Position is read from the
 * node's matrix, while rotation and scale come from a cache keyed by the node's stamp. Sibling
 * moves take the object out of its owning list and put it back, and parent changes go through
 * ObjectLifecycle::Reparent.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle_private.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Transform, "Engine.Transform")

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent())
    t = p;
  return *t;
}

size_t Transform::childCount() const {
  return gameObject().children_.size();
}

Transform& Transform::GetChild(size_t index) const {
  return gameObject().children_.at(index)->transform();
}

// The parent is checked first, so a scene's root list is used only for an object without a parent.
// Null means that the object is in neither.
ChildList* Transform::OwningList(GameObject& go) {
  if (go.parent_) return &go.parent_->children_;
  if (go.scene_) return &go.scene_->roots_;
  return nullptr;
}

// Also 0 when no list holds the object, so 0 alone does not prove that it is the first sibling.
size_t Transform::GetSiblingIndex() const {
  auto* list = OwningList(gameObject());
  return list && list->Holds(gameObject()) ? list->IndexOf(gameObject()) : 0;
}

// The index counts the siblings left after the object is taken out: in A, B, C, moving A to 1
// gives B, A, C.
void Transform::SetSiblingIndex(size_t index) {
  GameObject& go = gameObject();
  auto* list = OwningList(go);
  if (!list) return;
  std::unique_ptr<GameObject> owned = list->Take(go);
  if (owned) list->Insert(index, std::move(owned));
}

// Relies on ChildList::Insert taking an index past the end as the end.
void Transform::SetAsLastSibling() {
  SetSiblingIndex(SIZE_MAX);
}
void Transform::SetAsFirstSibling() {
  SetSiblingIndex(0);
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = gameObject().FindChild(path);
  return found ? &found->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // The world values are copied before the move; read afterwards, they would already be composed
  // with the new parent.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  GameObject& go = gameObject();
  Scene* scene = go.scene();
  if (!newParent) {
    Engine* engine = Engine::Current();
    // With no active scene, the object stays in the scene it was in.
    if (engine && engine->scenes().activeScene()) scene = engine->scenes().activeScene();
  }
  ObjectLifecycle::Reparent(go, newParent ? &newParent->gameObject() : nullptr, scene);
  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // The division is per axis: world scale 2 under a parent scale of 4 gives local 0.5. An axis
    // where the parent's scale is 0 gets 0 instead of an infinity.
    const Vector3 parentScale = parent() ? parent()->lossyScale() : Vector3::one;
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                  safeDiv(worldScale.z, parentScale.z)};
  }
}

void Transform::RefreshDerived() const {
  // Asking for the stamp validates the chain up to the root, so a moved ancestor shows up here as
  // a new stamp. Real stamps start at 1, so the initial 0 makes the first read compose.
  const uint64_t stamp = transformNode().stamp();
  if (derivedStamp_ == stamp) return;
  if (const Transform* p = parent()) {
    // The parent's cached values are read directly below, so they must be brought up to date
    // first.
    p->RefreshDerived();
    worldRotation_ = p->worldRotation_ * localRotation.get();
    worldScale_ = Vector3::Scale(p->worldScale_, localScale);
  } else {
    worldRotation_ = localRotation;
    worldScale_ = localScale;
  }
  derivedStamp_ = stamp;
}

Vector3 Transform::position() const {
  return localToWorldMatrix().GetPosition();
}

void Transform::SetPosition(const Vector3& world) {
  Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  RefreshDerived();
  return worldRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
  Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation = p ? Quaternion::Inverse(p->rotation()) * world : world;
}

Vector3 Transform::lossyScale() const {
  RefreshDerived();
  return worldScale_;
}

Vector3 Transform::eulerAngles() const {
  return rotation().eulerAngles();
}
void Transform::SetEulerAngles(const Vector3& d) {
  SetRotation(Quaternion::Euler(d));
}
Vector3 Transform::localEulerAngles() const {
  return localRotation->eulerAngles();
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
  localRotation = Quaternion::Euler(d);
}

Vector3 Transform::forward() const {
  return rotation() * Vector3::forward;
}
Vector3 Transform::right() const {
  return rotation() * Vector3::right;
}
Vector3 Transform::up() const {
  return rotation() * Vector3::up;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return localToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  const Matrix4x4& m = localToWorldMatrix();
  if (m.determinant() != 0.0f) return m.inverse().MultiplyPoint3x4(world);
  // A zero scale flattens an axis: that coordinate reads 0, the others stay exact.
  const Vector3 s = lossyScale();
  // With no inverse matrix to use, the steps are undone one by one: translation, rotation, then
  // scale. An unrotated offset of (4, 5, 6) under scale (2, 0, 1) gives (2, 0, 6).
  const Vector3 v = Quaternion::Inverse(rotation()) * (world - position());
  auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
  return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
  return rotation() * local;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return Quaternion::Inverse(rotation()) * world;
}

// In Self space the delta is turned but not scaled, so a length of 1 moves one world unit whatever
// the object's scale.
void Transform::Translate(const Vector3& delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion q = Quaternion::Euler(eulerDegrees);
  // Order decides the frame: q on the right turns about the object's own axes, q on the left about
  // the world's.
  if (relativeTo == Space::Self)
    localRotation = localRotation.get() * q;
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  // Checked here rather than left to AngleAxis: multiplying by the identity would still round.
  if (axis.normalized() == Vector3::zero) return;
  const Quaternion q = Quaternion::AngleAxis(angle, axis);
  if (relativeTo == Space::Self)
    localRotation = localRotation.get() * q;
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  if (axis.normalized() == Vector3::zero) return;
  const Quaternion q = Quaternion::AngleAxis(angle, axis);
  // The offset from the point is turned and added back: about (1, 0, 0), half a turn round the y
  // axis takes (3, 0, 0) to (-1, 0, 0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 dir = worldTarget - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (dir.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
