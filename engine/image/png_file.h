// PngFile: reads and writes RGBA PNG files through libpng, the program's one PNG decoder. Writing
// goes through a temporary file beside the target that is renamed into place, so a reader never
// sees half a picture.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/image/image.h"

namespace engine {

class PngFile {
 public:
  /// Writes `image` as an 8-bit RGBA PNG; false with `error` set when it could not.
  static bool Write(const std::filesystem::path& path, const Image& image, std::string* error);
  /// Any PNG, converted to 8-bit RGBA; nothing (with `error` set) when it cannot be read.
  static std::optional<Image> Read(const std::filesystem::path& path, std::string* error);
  /// The same from the bytes of a file in memory.
  static std::optional<Image> Decode(std::span<const uint8_t> bytes, std::string* error);
  /// Sides above this are refused, so that a broken or hostile header cannot ask for gigabytes.
  static constexpr uint32_t kMaxSide = 16384;
};

}  // namespace engine
