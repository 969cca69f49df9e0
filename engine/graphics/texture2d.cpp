#include "engine/graphics/texture2d.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/core/regular_file.h"
#include "engine/core/resource_file_loaders.h"
#include "engine/image/png_file.h"

ENGINE_REGISTER_TYPE(engine::Texture2D, "Engine.Texture2D")

namespace engine {
namespace {

std::unique_ptr<DataAsset> LoadPngFile(const std::filesystem::path& file, bool /*strict*/,
                                       std::string& error) {
  const RegularFileRead read = ReadRegularFile(file, kMaxContentFileBytes);
  if (!read.Ok()) {
    error = "cannot read the file: " + read.Describe(kMaxContentFileBytes);
    return nullptr;
  }
  const std::vector<uint8_t> bytes(read.bytes.begin(), read.bytes.end());
  auto texture = std::make_unique<Texture2D>();
  if (!texture->LoadImage(bytes, error)) return nullptr;
  return texture;
}

// The constant exists for its initialiser, which registers the loader during static
// initialisation.
const bool kPngRegistered = [] {
  RegisterResourceFileLoader(".png", &LoadPngFile);
  return true;
}();

}  // namespace

Texture2D::Texture2D(int32_t width, int32_t height) {
  Reinitialize(width, height);
}

void Texture2D::Reinitialize(int32_t width, int32_t height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Filling every byte with 255 gives white with full alpha; a side of 0 leaves the buffer empty.
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
  ++version_;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, std::string& error) {
  std::optional<Image> decoded = PngFile::Decode(bytes, &error);
  if (!decoded) return false;
  // Images keep the top row first; textures keep the bottom row first (v = 0).
  const int w = decoded->width(), h = decoded->height();
  const size_t stride = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(h));
  // With a height of 4, decoded row 0 lands in row 3 and row 3 in row 0. The decoder refuses empty
  // images, so At(0, row) always has a pixel to point at.
  for (int row = 0; row < h; ++row)
    std::memcpy(pixels.data() + stride * static_cast<size_t>(h - 1 - row), &decoded->At(0, row),
                stride);
  // Members change only after decoding and copying are done, which keeps the old image intact on
  // failure.
  width_ = w;
  height_ = h;
  pixels_ = std::move(pixels);
  ++version_;
  return true;
}

Color32 Texture2D::GetPixel32(int32_t x, int32_t y) const {
  // Clamping needs at least one pixel: with a width of 0 the upper bound would be -1, below the
  // lower one.
  if (width_ <= 0 || height_ <= 0) return {0, 0, 0, 0};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
  return static_cast<Color>(GetPixel32(x, y));
}

void Texture2D::SetPixel(int32_t x, int32_t y, const Color& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const Color32 c(color);
  uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Texture2D::SetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                            std::span<const Color32> colors) {
  // The sizes are multiplied as size_t, so a large block cannot overflow int before the
  // comparison.
  if (blockWidth <= 0 || blockHeight <= 0 ||
      colors.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight))
    return;
  for (int32_t row = 0; row < blockHeight; ++row) {
    const int32_t ty = y + row;
    // Clipping is done per row and per pixel, so a block at x = -1 loses its first column while
    // the others keep their matching source colours.
    if (ty < 0 || ty >= height_) continue;
    for (int32_t col = 0; col < blockWidth; ++col) {
      const int32_t tx = x + col;
      if (tx < 0 || tx >= width_) continue;
      const Color32 c = colors[static_cast<size_t>(row) * blockWidth + col];
      uint8_t* p = pixels_.data() + (static_cast<size_t>(ty) * width_ + tx) * 4;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
}

}  // namespace engine
