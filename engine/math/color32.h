// Color32: an RGBA colour in bytes, 0..255 per channel. Conversion from Color clamps each
// channel to 0..1 and rounds channel * 255 to the nearest byte, halves to even; == is exact.
#pragma once

#include <cstdint>

#include "engine/math/color.h"

namespace engine {

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  /// Conversions change the precision, so they are spelled out.
  explicit Color32(const Color& c);
  constexpr explicit operator Color() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  /// 0 is r, 1 is g, 2 is b, 3 is a; any other index reads a.
  constexpr uint8_t& operator[](int index) {
    return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a));
  }
  constexpr uint8_t operator[](int index) const {
    return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a));
  }

  /// From a to b by t clamped to 0..1; each blended channel is truncated, not rounded.
  static Color32 Lerp(const Color32& a, const Color32& b, float t);
  static Color32 LerpUnclamped(const Color32& a, const Color32& b, float t);

  template <class V>
  void Fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }

  constexpr bool operator==(const Color32&) const = default;
};

}  // namespace engine
