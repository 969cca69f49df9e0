// Component: a part of one game object, owned by it. Components are numbered in creation order;
// the frame visits behaviours in that order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  using Super = Object;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  /// Position in creation order across the run.
  uint64_t creationOrder() const { return creationOrder_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;

 protected:
  Component();

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  uint64_t creationOrder_;
};

}  // namespace engine
