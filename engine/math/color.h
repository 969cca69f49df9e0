// Color: an RGBA colour in floats, 0..1 for displayable colours (HDR values may exceed 1).
// == is approximate, as for Vector4: equal when the distance between them is below 1e-5.
#pragma once

#include "engine/math/vector4.h"

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color white;
  static const Color black;
  /// A warm yellow (1, 235/255, 4/255), not pure (1, 1, 0).
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;
  static const Color clear;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  constexpr explicit operator Vector4() const { return {r, g, b, a}; }

  /// 0 is r, 1 is g, 2 is b, 3 is a; any other index reads a.
  constexpr float& operator[](int index) {
    return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a));
  }
  constexpr float operator[](int index) const {
    return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a));
  }

  /// Perceived brightness: 0.299 r + 0.587 g + 0.114 b.
  constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  constexpr float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }

  /// From a to b by t clamped to 0..1, alpha included.
  static Color Lerp(const Color& a, const Color& b, float t);
  static Color LerpUnclamped(const Color& a, const Color& b, float t);
  /// Hue, saturation and value, each 0..1 (hue 0 and 1 are both red); alpha is dropped.
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
  /// The opaque colour of hue h (wrapped into 0..1), saturation s and value v. Without hdr
  /// the channels are clamped to 0..1.
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);

  template <class V>
  void Fields(V& v) {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};

inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Channel by channel (tinting).
constexpr Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator-(const Color& x) {
  return {-x.r, -x.g, -x.b, -x.a};
}
constexpr Color operator*(const Color& x, float d) {
  return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator*(float d, const Color& x) {
  return x * d;
}
constexpr Color operator/(const Color& x, float d) {
  return {x.r / d, x.g / d, x.b / d, x.a / d};
}
constexpr Color& operator+=(Color& x, const Color& y) {
  return x = x + y;
}
constexpr Color& operator-=(Color& x, const Color& y) {
  return x = x - y;
}
constexpr Color& operator*=(Color& x, const Color& y) {
  return x = x * y;
}
constexpr Color& operator*=(Color& x, float d) {
  return x = x * d;
}
constexpr Color& operator/=(Color& x, float d) {
  return x = x / d;
}
constexpr bool operator==(const Color& x, const Color& y) {
  return static_cast<Vector4>(x) == static_cast<Vector4>(y);
}

}  // namespace engine
