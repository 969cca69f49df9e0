// TransformNode: the world matrix of one transform and what keeps it valid, kept apart from the
// transform in dense slabs. A pass that reads the world matrices of many objects made in a row
// (the pieces of a building) streams through three cache lines each and never touches the
// transforms themselves.
//
// Validation pulls: every world matrix carries a stamp unique across nodes and remembers the
// stamp of the parent matrix it was composed from. A read checks the chain up to the root and
// recomposes only where the local values changed or the parent's stamp is not the one it was
// composed from. Any change to any hierarchy starts a new epoch, and a node checked in the
// current epoch answers at once: a write costs the same however many descendants it has, and a
// read of something that did not move costs the same at any depth.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/matrix4x4.h"

namespace engine {

class GameObject;
class Transform;

class TransformNode {
 public:
  explicit TransformNode(Transform& owner) : owner_(&owner) {}
  TransformNode(const TransformNode&) = delete;
  TransformNode& operator=(const TransformNode&) = delete;

  Transform& owner() const { return *owner_; }
  /// The parent's node, or null for a root.
  TransformNode* parent() const { return parent_; }

  /// Local space to world space: the parent's matrix times TRS of the local values.
  const Matrix4x4& localToWorld() const {
    Refresh();
    return localToWorld_;
  }
  /// Names the current world matrix: it changes whenever the matrix is composed again.
  uint64_t stamp() const {
    Refresh();
    return worldStamp_;
  }

  /// Something in some hierarchy changed: every node checks its chain at its next read.
  static void HierarchyChanged() { ++epoch_; }
  /// The owner's local values changed.
  void LocalChanged() const {
    localStale_ = true;
    HierarchyChanged();
  }

  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size) noexcept;

 private:
  friend class GameObject;  // links the parent

  void Refresh() const {
    if (checkedAt_ != epoch_) Revalidate();
  }
  void Revalidate() const;

  static inline uint64_t epoch_ = 1;
  static inline uint64_t lastStamp_ = 0;

  Transform* owner_;
  TransformNode* parent_ = nullptr;
  mutable uint64_t checkedAt_ = 0;  ///< The epoch in which the chain was last checked.
  mutable uint64_t worldStamp_ = 0;
  mutable uint64_t composedFrom_ = 0;  ///< The parent's stamp (0: composed as a root).
  mutable bool localStale_ = true;
  // The matrices on cache lines of their own; the local one (TRS of the local values) is kept
  // while they stay: most pieces never move, their building does.
  alignas(64) mutable Matrix4x4 localToWorld_;
  mutable Matrix4x4 local_;
};

}  // namespace engine
