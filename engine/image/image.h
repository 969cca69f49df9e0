// Image: 8-bit RGBA pixels in memory, rows from the top, as screenshots and PNG files hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height) : width_(width), height_(height), pixels_(Size(width, height)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  /// x from the left, y from the top.
  Rgba8& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Rgba8& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  Rgba8* data() { return pixels_.data(); }
  const Rgba8* data() const { return pixels_.data(); }
  /// Turns the rows upside down (GL reads rows from the bottom).
  void FlipRows();

 private:
  static size_t Size(int w, int h) {
    return w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0;
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba8> pixels_;
};

}  // namespace engine
