/*
 * Checks that an image comes back from a PNG file pixel for pixel with its top row first, and that
 * failed reads and writes return a false value, with a message where one is checked.
 */
#include "engine/image/png_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace image_test {
namespace {

using engine::Image;
using engine::PngFile;
using engine::Rgba8;

TEST(PngFile, WritesAndReadsBackEveryPixelWithRowsFromTheTop) {
  testing_support::TempDir dir;
  Image image(3, 2);
  image.At(0, 0) = {255, 0, 0, 255};
  image.At(2, 0) = {0, 255, 0, 128};
  image.At(1, 1) = {1, 2, 3, 4};
  std::string error;
  ASSERT_TRUE(PngFile::Write(dir / "a.png", image, &error)) << error;
  // A finished write must leave no .tmp neighbour behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.png.tmp"));
  const auto read = PngFile::Read(dir / "a.png", &error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->width(), 3);
  ASSERT_EQ(read->height(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(read->At(x, y), image.At(x, y)) << x << "," << y;
}

TEST(PngFile, FlipRowsTurnsTheImageUpsideDown) {
  Image image(1, 3);
  image.At(0, 0) = {1, 0, 0, 0};
  image.At(0, 2) = {3, 0, 0, 0};
  // With three rows the outer two swap and the middle one stays.
  image.FlipRows();
  EXPECT_EQ(image.At(0, 0).r, 3);
  EXPECT_EQ(image.At(0, 2).r, 1);
}

TEST(PngFile, FailuresAreReportedNotThrown) {
  testing_support::TempDir dir;
  std::string error;
  // Write does not create the missing parent directory.
  EXPECT_FALSE(PngFile::Write(dir / "missing" / "a.png", Image(1, 1), &error));
  EXPECT_FALSE(error.empty());
  // An image without pixels is refused.
  EXPECT_FALSE(PngFile::Write(dir / "empty.png", Image(), &error));
  EXPECT_FALSE(PngFile::Read(dir / "none.png", &error));
  std::ofstream(dir / "bad.png") << "not a picture";
  // Cleared so that the message checked below must come from this read, not from an earlier
  // failure.
  error.clear();
  EXPECT_FALSE(PngFile::Read(dir / "bad.png", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace image_test
