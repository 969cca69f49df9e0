// Texture: the base of images a material samples: size, filtering and wrapping, and a change
// counter that the render back-end compares to re-upload only what changed.
#pragma once

#include <cstdint>

#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"

namespace engine {

/// Stored as its integer in content.
enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
/// Stored as its integer in content.
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture : public DataAsset {
  ENGINE_TYPE(Texture, DataAsset)

 public:
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode mode) {
    filterMode_ = mode;
    ++version_;
  }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode) {
    wrapMode_ = mode;
    ++version_;
  }
  /// Moves on at every change of the pixels or the sampling settings.
  uint64_t version() const { return version_; }

  template <class V>
  void Fields(V& v) {
    v("filterMode", filterMode_);
    v("wrapMode", wrapMode_);
  }

 protected:
  Texture() = default;
  int32_t width_ = 0;
  int32_t height_ = 0;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  uint64_t version_ = 1;
};

}  // namespace engine
