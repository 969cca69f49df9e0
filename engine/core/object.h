// Object: identity, name and the destroyed mark shared by every engine object, component and
// data asset. Objects are pinned in memory (never copied or moved) because the object table
// points at them; code that does not own one holds a Ref.
#pragma once

#include <string>

#include "engine/core/object_id.h"
#include "engine/core/type_info.h"

namespace engine {

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  static const TypeInfo& StaticType();
  virtual const TypeInfo& GetType() const { return StaticType(); }

  ObjectId id() const { return id_; }
  /// Unique for the run, never reused.
  uint64_t GetInstanceID() const { return id_.Value(); }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// True once Destroy was called; the object stays usable until the end of the frame.
  bool IsDestroyed() const { return destroyed_; }

  /// True when this object is of type `type` or derives from it.
  bool IsA(const TypeInfo& type) const { return GetType().IsA(type); }
  template <class T>
  bool IsA() const {
    return IsA(T::StaticType());
  }
  template <class T>
  T* As() {
    return IsA<T>() ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* As() const {
    return IsA<T>() ? static_cast<const T*>(this) : nullptr;
  }

  /// Destroys a game object (with its children), a component or a data asset at the end of the
  /// current frame (at once when no frame is running). Null is ignored.
  static void Destroy(Object* object);
  /// Destroys at once, running the same callbacks. For the engine's own teardown and tests.
  static void DestroyImmediate(Object* object);

  template <class V>
  void Fields(V&) {}

 protected:
  Object();

 private:
  friend class Engine;
  friend class ObjectLifecycle;
  ObjectId id_;
  std::string name_;
  bool destroyed_ = false;
};

}  // namespace engine
