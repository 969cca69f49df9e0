// PngFile: reads and writes RGBA PNG files through libpng. Writing goes through a temporary file
// beside the target that is renamed into place, so a reader never sees half a picture.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/image/image.h"

namespace engine {

class PngFile {
 public:
  /// Writes `image` as an 8-bit RGBA PNG; false with `error` set when it could not.
  static bool Write(const std::filesystem::path& path, const Image& image, std::string* error);
  /// Any PNG, converted to 8-bit RGBA; nothing (with `error` set) when it cannot be read.
  static std::optional<Image> Read(const std::filesystem::path& path, std::string* error);
};

}  // namespace engine
