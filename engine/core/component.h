// Component: a part of one game object, owned by it. Components are numbered in creation order;
// the frame visits behaviours in that order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform_node.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  using Super = Object;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return node_->owner(); }
  /// Its object's world matrix and what keeps it valid, for passes over many objects: reading
  /// it visits neither this object nor its transform.
  const TransformNode& transformNode() const { return *node_; }
  /// Position in creation order across the run.
  uint64_t creationOrder() const { return creationOrder_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;

  // Components come from slabs by size, so the components of one kind made one after another
  // (the pieces of a building) sit one after another in memory.
  static void* operator new(std::size_t size);
  static void operator delete(void* component, std::size_t size) noexcept;

 protected:
  Component();

 private:
  friend class GameObject;
  // Its object's transform's node, kept here, first, so that it shares the cache line of the
  // object's header: world reads are the hot path.
  TransformNode* node_ = nullptr;
  GameObject* gameObject_ = nullptr;
  uint64_t creationOrder_;
};

}  // namespace engine
