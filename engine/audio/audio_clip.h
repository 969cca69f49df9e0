// AudioClip: decoded sound in memory (16-bit samples, one or two channels, interleaved), loaded
// from Ogg Vorbis files of the resources (".ogg") or made in code. A file that cannot be read
// or decoded is logged once and gives an empty clip, which plays nothing; the content check
// (strict) refuses it instead.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"

namespace engine {

class AudioClip : public DataAsset {
  ENGINE_TYPE(AudioClip, DataAsset)

 public:
  /// Longest clip accepted from a file, so a hostile header cannot ask for unbounded memory.
  static constexpr double kMaxSeconds = 600.0;

  AudioClip() = default;
  /// Samples interleaved by channel; `channels` is 1 or 2.
  AudioClip(std::vector<int16_t> samples, int32_t channels, int32_t frequency);

  /// Decodes an Ogg Vorbis stream; false with `error` set when it is not one this engine plays
  /// (the clip is then empty).
  bool LoadOggVorbis(std::span<const uint8_t> bytes, std::string& error);

  int32_t channels() const { return channels_; }
  int32_t frequency() const { return frequency_; }
  /// Sample frames (one sample per channel).
  int64_t frames() const {
    return channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0;
  }
  float length() const { return frequency_ > 0 ? static_cast<float>(frames()) / frequency_ : 0.0f; }
  bool empty() const { return samples_.empty(); }
  const std::vector<int16_t>& samples() const { return samples_; }

 private:
  std::vector<int16_t> samples_;
  int32_t channels_ = 0;
  int32_t frequency_ = 0;
};

}  // namespace engine
