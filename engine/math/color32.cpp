#include "engine/math/color32.h"

namespace engine {

namespace {

uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

// Unclamped blends can leave 0..255 (or be NaN); keep the byte defined instead of wrapping.
uint8_t BlendByte(uint8_t from, uint8_t to, float t) {
  const float value = from + (to - from) * t;
  if (!(value > 0.0f)) return 0;
  if (value >= 255.0f) return 255;
  return static_cast<uint8_t>(value);
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::Lerp(const Color32& a, const Color32& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(const Color32& a, const Color32& b, float t) {
  return {BlendByte(a.r, b.r, t), BlendByte(a.g, b.g, t), BlendByte(a.b, b.b, t),
          BlendByte(a.a, b.a, t)};
}

}  // namespace engine
