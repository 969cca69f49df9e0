/*
 * Converts between Image and PNG data with libpng's simplified API. Write encodes to a temporary
 * file and then renames it over the target, removing the temporary file if either step fails. Read
 * and Decode differ only in how they open the source; both pass the parsed header to FinishRead,
 * which checks the size, allocates and decodes. Failures are returned with a message rather than
 * thrown by these steps, and callers may pass a null `error`.
 */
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
  // libpng expects a zeroed struct with the version set before any other call.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGBA;
  const bool written =
      png_image_write_to_file(&png, temp.c_str(), 0, image.data(), 0, nullptr) != 0;
  if (!written) {
    // The message lives inside the struct, so it is copied out before anything is released.
    SetError(error, std::string("cannot write ") + temp.string() + ": " + png.message);
    png_image_free(&png);
    // A separate code keeps a failed removal from throwing; the write error is already recorded.
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    SetError(error,
             "cannot rename " + temp.string() + " to " + path.string() + ": " + ec.message());
    // Reusing `ec` is fine only because its message has already been put into the error text.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

namespace {

// Reads the pixels of a png_image whose header was read; `what` names the source in errors.
std::optional<Image> FinishRead(png_image& png, const std::string& what, std::string* error) {
  // Checked before the allocation and before the casts to int. At the limit on both sides the
  // pixels take 16384 x 16384 x 4 bytes, or 1 GiB.
  if (png.width > PngFile::kMaxSide || png.height > PngFile::kMaxSide) {
    SetError(error,
             what + " is larger than " + std::to_string(PngFile::kMaxSide) + " pixels a side");
    png_image_free(&png);
    return std::nullopt;
  }
  // Set between reading the header and reading the pixels, this makes libpng convert other colour
  // types and depths to the 4 bytes per pixel that Image holds.
  png.format = PNG_FORMAT_RGBA;
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  if (image.empty() || !png_image_finish_read(&png, nullptr, image.data(), 0, nullptr)) {
    SetError(error, "cannot decode " + what + ": " + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace

std::optional<Image> PngFile::Read(const std::filesystem::path& path, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    SetError(error, "cannot read " + path.string() + ": " + png.message);
    png_image_free(&png);
    return std::nullopt;
  }
  return FinishRead(png, path.string(), error);
}

std::optional<Image> PngFile::Decode(std::span<const uint8_t> bytes, std::string* error) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  // Empty input never reaches libpng, so its message would be blank; the error text below says "no
  // bytes" instead.
  if (bytes.empty() || !png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    SetError(error, std::string("not a readable image: ") +
                        (bytes.empty() ? "no bytes" : static_cast<const char*>(png.message)));
    png_image_free(&png);
    return std::nullopt;
  }
  return FinishRead(png, "the image", error);
}

}  // namespace engine
