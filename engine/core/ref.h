// Ref<T>: a weak handle to an engine object owned by someone else. It holds only the id and
// reads null once the object has been freed; it never finds a newer object at the same address.
#pragma once

#include <cstddef>

#include "engine/core/object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->id() : ObjectId{}) {}
  Ref(T& object) : id_(object.id()) {}
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.id()) {}

  /// The object, or null when it was freed or never set.
  T* Get() const {
    Object* object = ObjectTable::Find(id_);
    return object ? static_cast<T*>(object) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return Get() == other.Get();
  }
  bool operator==(const T* other) const { return Get() == other; }

  ObjectId id() const { return id_; }
  void Reset() { id_ = {}; }

 private:
  ObjectId id_;
};

/// A checked cast of a reference to a derived type; null when the object is not a T.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& ref) {
  U* object = ref.Get();
  return object ? Ref<T>(object->template As<T>()) : Ref<T>();
}

}  // namespace engine
