// FrameRateStatistics: a histogram of whole frame rates 0..60 for analytics, with the lowest,
// highest and most common rate. The extremes skip a small share of spike frames; a statistic
// counts as representative only after more than `representativeFramesCount` frames. Rates come
// from unscaled frame time, so pausing the game's time does not read as a fast frame.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "engine/core/type_registration.h"
#include "foundation/singletons/singleton_behaviour.h"

namespace Common {

/// A persistent singleton: counting goes on across scene loads.
class FrameRateStatistics
    : public Tolvenex::Helpers::Singletons::SingletonBehaviour<FrameRateStatistics> {
  ENGINE_TYPE(FrameRateStatistics,
              Tolvenex::Helpers::Singletons::SingletonBehaviour<FrameRateStatistics>)
 public:
  /// The highest rate counted; faster frames count as this.
  static constexpr int32_t FpsMax = 60;

  /// Counts one frame of `frameDuration` seconds.
  void CountFrame(float frameDuration);

  /// The lowest rate after skipping the slowest spike frames; true when representative.
  /// Without enough frames to pass the skip, `value` is the highest rate seen and false.
  bool GetMin(int32_t& value) const;
  /// The highest rate after skipping the fastest spike frames; true when representative.
  bool GetMax(int32_t& value) const;
  /// The most common rate (the lowest on a tie, 0 when none); true when representative.
  bool GetMode(int32_t& value) const;

  const std::array<int32_t, FpsMax + 1>& FpsHistogram() const { return fpsHistogram; }
  int32_t FpsHistogramVolume() const { return fpsHistogramVolume; }

  void Update() override;

  template <class V>
  void Fields(V& v) {
    Super::Fields(v);
    v("ignoreSpikesRatio", ignoreSpikesRatio);
    v("representativeFramesCount", representativeFramesCount);
  }

  /// Share of frames skipped at the extreme by GetMin and GetMax.
  float ignoreSpikesRatio = 0.01f;
  /// Frames a statistic needs, exceeded, to be representative.
  int32_t representativeFramesCount = 60;

 private:
  bool IsRepresentative() const { return fpsHistogramVolume > representativeFramesCount; }
  int32_t SkippedFrames() const;

  int32_t fpsMin = std::numeric_limits<int32_t>::max();
  int32_t fpsMax = std::numeric_limits<int32_t>::min();
  std::array<int32_t, FpsMax + 1> fpsHistogram{};
  int32_t fpsHistogramVolume = 0;
};

}  // namespace Common
