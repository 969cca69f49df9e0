/*
 * Blends colours and converts between RGB and hue, saturation and value. Both conversions measure
 * hue in sixths of the circle: RGBToHSV finds the position from the largest channel, and HSVToRGB
 * uses its whole part to choose the channel order. Nothing is kept between calls, and alpha does
 * not survive a trip through HSV.
 */
#include "engine/math/color.h"

#include <cmath>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  const float max = rgb.maxColorComponent();
  const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  const float delta = max - min;
  v = max;
  s = max > 0.0f ? delta / max : 0.0f;
  // Greys have no hue, and the divisions below need a delta above 0, so they report hue 0.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  // Sixths of the hue circle: red at 0, green at 2, blue at 4.
  float sixths = 0.0f;
  if (max == rgb.r)
    sixths = (rgb.g - rgb.b) / delta;
  else if (max == rgb.g)
    sixths = 2.0f + (rgb.b - rgb.r) / delta;
  else
    sixths = 4.0f + (rgb.r - rgb.g) / delta;
  h = sixths / 6.0f;
  // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 sixths, about -0.083, which
  // wraps to 0.917.
  if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  Color result(v, v, v, 1.0f);
  if (s > 0.0f) {
    // Subtracting the floor wraps -0.25 to 0.75; a non-finite hue reads as 0, which keeps the int
    // cast defined. With h 0.25, s 1 and v 1, sixths is 1.5, so sector 1 with q 0.5 gives (0.5, 1,
    // 0).
    const float wrapped = std::isfinite(h) ? h - std::floor(h) : 0.0f;
    const float sixths = wrapped * 6.0f;
    const int sector = static_cast<int>(sixths);
    const float f = sixths - static_cast<float>(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    // sector is 6 only when rounding lifts a hue just below 1 to 1: red again.
    switch (sector % 6) {
      case 0:
        result = {v, t, p};
        break;
      case 1:
        result = {q, v, p};
        break;
      case 2:
        result = {p, v, t};
        break;
      case 3:
        result = {p, q, v};
        break;
      case 4:
        result = {t, p, v};
        break;
      default:
        result = {v, p, q};
        break;
    }
  }
  if (!hdr) {
    result.r = Mathf::Clamp01(result.r);
    result.g = Mathf::Clamp01(result.g);
    result.b = Mathf::Clamp01(result.b);
  }
  return result;
}

}  // namespace engine
