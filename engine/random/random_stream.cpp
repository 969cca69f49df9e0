#include "engine/random/random_stream.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

constexpr uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

// SplitMix64 spreads neighbouring seeds over unrelated states; its outputs for successive
// counters are distinct, so two of them are never both zero and the state is never all zero.
uint64_t SplitMix64(uint64_t& counter) {
  uint64_t z = (counter += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

void RandomStream::Seed(int32_t seed) {
  uint64_t counter = static_cast<uint32_t>(seed);
  const uint64_t a = SplitMix64(counter);
  const uint64_t b = SplitMix64(counter);
  state_[0] = static_cast<uint32_t>(a);
  state_[1] = static_cast<uint32_t>(a >> 32);
  state_[2] = static_cast<uint32_t>(b);
  state_[3] = static_cast<uint32_t>(b >> 32);
}

RandomStream::result_type RandomStream::operator()() {
  const uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
  const uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 11);
  return result;
}

uint64_t RandomStream::Below(uint64_t bound) {
  if (bound <= 1) return 0;
  if (bound <= UINT32_MAX) {
    // Rejecting the low values that would make some results one draw more likely.
    const uint32_t b = static_cast<uint32_t>(bound);
    const uint32_t threshold = (0u - b) % b;
    for (;;) {
      const uint32_t r = (*this)();
      if (r >= threshold) return r % b;
    }
  }
  const uint64_t threshold = (0ULL - bound) % bound;
  for (;;) {
    const uint64_t r = (static_cast<uint64_t>((*this)()) << 32) | (*this)();
    if (r >= threshold) return r % bound;
  }
}

float RandomStream::value() {
  // 23 bits over 2^23 - 1 steps: 0 and 1 are both drawn.
  return static_cast<float>((*this)() >> 9) / 8388607.0f;
}

float RandomStream::Range(float min, float max) {
  const float t = value();
  if (t >= 1.0f) return max;
  const float r = min + (max - min) * t;
  return min <= max ? Mathf::Clamp(r, min, max) : Mathf::Clamp(r, max, min);
}

int32_t RandomStream::Range(int32_t min, int32_t max) {
  if (max == min) return min;
  const int64_t span = static_cast<int64_t>(max) - static_cast<int64_t>(min);
  if (span > 0)
    return static_cast<int32_t>(min + static_cast<int64_t>(Below(static_cast<uint64_t>(span))));
  return static_cast<int32_t>(min - static_cast<int64_t>(Below(static_cast<uint64_t>(-span))));
}

Vector3 RandomStream::insideUnitSphere() {
  for (;;) {
    const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 RandomStream::onUnitSphere() {
  // Archimedes: a uniform height on the axis and a uniform angle round it cover the sphere
  // evenly.
  const double z = Range(-1.0f, 1.0f);
  const double angle = value() * kTwoPi;
  const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
  return {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle)),
          static_cast<float>(z)};
}

Vector2 RandomStream::insideUnitCircle() {
  for (;;) {
    const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Quaternion RandomStream::rotation() {
  // Shoemake's uniform unit quaternion from three uniform numbers.
  const double u1 = value();
  const double u2 = value() * kTwoPi;
  const double u3 = value() * kTwoPi;
  const double a = std::sqrt(1.0 - u1);
  const double b = std::sqrt(u1);
  return Quaternion(static_cast<float>(a * std::sin(u2)), static_cast<float>(a * std::cos(u2)),
                    static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3)))
      .normalized();
}

}  // namespace engine
