// LocalValue: a transform's local position, rotation or scale. It reads like the plain value
// (it converts to it, and `->` reaches its members), and every write goes through the transform,
// so that its world values and those of its descendants are composed again at their next read.
// Members cannot be written one by one (`localPosition.x = 1` does not compile): assign a whole
// value instead.
#pragma once

#include <utility>

namespace engine {

class Transform;

template <class T>
class LocalValue {
 public:
  LocalValue(Transform& owner, const T& value) : owner_(&owner), value_(value) {}
  LocalValue(const LocalValue&) = delete;

  const T& get() const { return value_; }
  operator const T&() const { return value_; }
  const T* operator->() const { return &value_; }

  LocalValue& operator=(const T& value);
  LocalValue& operator=(const LocalValue& other) { return *this = other.value_; }
  template <class U>
  LocalValue& operator+=(const U& d) {
    return *this = value_ + d;
  }
  template <class U>
  LocalValue& operator-=(const U& d) {
    return *this = value_ - d;
  }
  template <class U>
  LocalValue& operator*=(const U& d) {
    return *this = value_ * d;
  }

  /// For field visitors: the plain value, which the transform counts as changed after the visit.
  T& raw() { return value_; }

 private:
  Transform* owner_;
  T value_;
};

}  // namespace engine
