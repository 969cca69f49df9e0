#include "engine/image/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <vector>

namespace engine {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

bool PngFile::Write(const std::filesystem::path& path, const Image& image, std::string* error) {
  if (image.empty()) {
    SetError(error, "the image is empty");
    return false;
  }
  std::filesystem::path temp = path;
  temp += ".tmp";
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGBA;
  const bool written =
      png_image_write_to_file(&png, temp.c_str(), 0, image.data(), 0, nullptr) != 0;
  if (!written) {
    SetError(error, std::string("cannot write ") + temp.string() + ": " + png.message);
    png_image_free(&png);
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    SetError(error,
             "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<Image> PngFile::Read(const std::filesystem::path& path, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    SetError(error, "cannot read " + path.string() + ": " + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  // Bounded so that a broken or hostile header cannot ask for gigabytes.
  constexpr png_uint_32 kMaxSide = 16384;
  if (png.width > kMaxSide || png.height > kMaxSide) {
    SetError(error,
             path.string() + " is larger than " + std::to_string(kMaxSide) + " pixels a side");
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  if (image.empty() || !png_image_finish_read(&png, nullptr, image.data(), 0, nullptr)) {
    SetError(error, "cannot decode " + path.string() + ": " + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace engine
