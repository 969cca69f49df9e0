// Tones made in code and measures of rendered stereo sound, for the audio tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace audio_test {

inline std::unique_ptr<engine::AudioClip> Tone(double hz, double seconds, int32_t rate = 48000) {
  const auto frames = static_cast<size_t>(seconds * rate);
  std::vector<int16_t> samples(frames);
  for (size_t i = 0; i < frames; ++i)
    samples[i] = static_cast<int16_t>(std::lround(
        12000.0 * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate)));
  return std::make_unique<engine::AudioClip>(std::move(samples), 1, rate);
}

/// Root mean square of the left channel.
inline double Rms(const std::vector<float>& stereo) {
  double sum = 0.0;
  size_t n = 0;
  for (size_t i = 0; i < stereo.size(); i += 2, ++n)
    sum += double(stereo[i]) * stereo[i];
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

/// Frequency of the left channel from its upward zero crossings, interpolated between samples.
inline double Frequency(const std::vector<float>& stereo, int32_t rate) {
  double first = -1.0, last = -1.0;
  int32_t crossings = 0;
  for (size_t i = 2; i < stereo.size(); i += 2) {
    const float a = stereo[i - 2], b = stereo[i];
    if (a < 0.0f && b >= 0.0f) {
      const double at = static_cast<double>(i / 2 - 1) + a / double(a - b);
      if (first < 0.0)
        first = at;
      else
        ++crossings;
      last = at;
    }
  }
  return crossings > 0 ? crossings * rate / (last - first) : 0.0;
}

}  // namespace audio_test
