/*
 * Turns each frame's unscaled duration into a whole rate and counts it in a histogram. The getters
 * walk the buckets between the lowest and highest rates seen, GetMin upwards and GetMax downwards,
 * each using up a skip allowance first. They write a value even when they return false.
 */
#include "foundation/frame_rate_statistics.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace Common {

void FrameRateStatistics::Update() {
  CountFrame(engine::Time::unscaledDeltaTime());
}

void FrameRateStatistics::CountFrame(float frameDuration) {
  // A zero or negative duration (no time passed) counts as the fastest rate.
  const float rate = frameDuration > 0.0f
                         ? std::min(static_cast<float>(FpsMax), 1.0f / frameDuration)
                         : static_cast<float>(FpsMax);
  // Keeps the rate a valid bucket index: a 0.04 s frame counts in bucket 25, a 3 s frame in bucket
  // 0.
  const int32_t fps = std::clamp(engine::Mathf::RoundToInt(rate), 0, FpsMax);
  fpsMin = std::min(fpsMin, fps);
  fpsMax = std::max(fpsMax, fps);
  ++fpsHistogram[static_cast<size_t>(fps)];
  ++fpsHistogramVolume;
}

int32_t FrameRateStatistics::SkippedFrames() const {
  return engine::Mathf::RoundToInt(ignoreSpikesRatio * static_cast<float>(fpsHistogramVolume));
}

bool FrameRateStatistics::GetMin(int32_t& value) const {
  int32_t skip = SkippedFrames();
  // Before the first frame the bounds are the largest and smallest int, so the loop body never
  // runs.
  for (int32_t fps = std::max(fpsMin, 0); fps <= std::min(fpsMax, FpsMax); ++fps) {
    skip -= fpsHistogram[static_cast<size_t>(fps)];
    // With a skip of 3 and buckets 10, 20 and 30 holding 2, 1 and 5 frames, skip goes 1, 0, -5 and
    // the result is 30.
    if (skip < 0) {
      value = fps;
      return IsRepresentative();
    }
  }
  value = fpsMax;
  return false;
}

bool FrameRateStatistics::GetMax(int32_t& value) const {
  int32_t skip = SkippedFrames();
  for (int32_t fps = std::min(fpsMax, FpsMax); fps >= std::max(fpsMin, 0); --fps) {
    skip -= fpsHistogram[static_cast<size_t>(fps)];
    if (skip < 0) {
      value = fps;
      return IsRepresentative();
    }
  }
  value = fpsMin;
  return false;
}

bool FrameRateStatistics::GetMode(int32_t& value) const {
  value = 0;
  int32_t best = 0;
  for (int32_t fps = std::max(fpsMin, 0); fps <= std::min(fpsMax, FpsMax); ++fps) {
    if (fpsHistogram[static_cast<size_t>(fps)] > best) {
      best = fpsHistogram[static_cast<size_t>(fps)];
      value = fps;
    }
  }
  return IsRepresentative();
}

}  // namespace Common

ENGINE_REGISTER_TYPE(Common::FrameRateStatistics, "Common.FrameRateStatistics")
