// ExtensionsVector: small vector and colour helpers that replace one component or divide by an
// integer vector. Div accepts any integer 3D vector with x, y and z members.
#pragma once

#include <concepts>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace Tolvenex::Helpers::Extensions {

template <class V>
concept IntegerVector3 =
    std::integral<decltype(V::x)> && std::integral<decltype(V::y)> && std::integral<decltype(V::z)>;

class ExtensionsVector {
 public:
  /// Component by component, in floats (a zero component gives an infinity or NaN).
  template <IntegerVector3 V>
  static engine::Vector3 Div(const engine::Vector3& self, const V& other) {
    return {self.x / static_cast<float>(other.x), self.y / static_cast<float>(other.y),
            self.z / static_cast<float>(other.z)};
  }
  static engine::Vector2 SubX(const engine::Vector2& self, float x) { return {x, self.y}; }
  static engine::Vector3 SubY(const engine::Vector3& self, float y) { return {self.x, y, self.z}; }
  /// (x, y, z) from a 2D vector and z.
  static engine::Vector3 SubZ(const engine::Vector2& self, float z) { return {self.x, self.y, z}; }
  static engine::Color SubA(const engine::Color& self, float alpha) {
    return {self.r, self.g, self.b, alpha};
  }
};

}  // namespace Tolvenex::Helpers::Extensions
