// Texture2D: an image of 8-bit RGBA pixels held in memory, row 0 at the bottom (texture
// coordinate v = 0), as materials sample it. Loaded from PNG files of the resources
// ("Textures/Sky" is Textures/Sky.png) or made in code. SetPixel changes the data at once; the
// version moves on at Apply, which is when the back-end uploads it again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/color32.h"

namespace engine {

class Texture2D : public Texture {
  ENGINE_TYPE(Texture2D, Texture)

 public:
  Texture2D() = default;
  /// Opaque white pixels.
  Texture2D(int32_t width, int32_t height);

  /// Decodes a PNG from memory; false with `error` set when the bytes are not a readable PNG
  /// (or one larger than PngFile::kMaxSide a side). The texture is unchanged then.
  bool LoadImage(std::span<const uint8_t> bytes, std::string& error);
  /// Resizes to opaque white pixels.
  void Reinitialize(int32_t width, int32_t height);

  /// The pixel at (x, y) from the bottom-left, clamped to the edges; clear for an empty image.
  Color GetPixel(int32_t x, int32_t y) const;
  Color32 GetPixel32(int32_t x, int32_t y) const;
  /// Ignored outside the image.
  void SetPixel(int32_t x, int32_t y, const Color& color);
  /// Sets a block of `blockWidth` x `blockHeight` pixels at (x, y), rows bottom first; pixels
  /// outside the image are ignored, and so is a block whose colours do not match its size.
  void SetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                   std::span<const Color32> colors);
  /// Publishes the pixel changes (moves the version on).
  void Apply() { ++version_; }

  /// Rows bottom first, 4 bytes per pixel (r, g, b, a).
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
