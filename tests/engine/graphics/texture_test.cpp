/*
 * Exercises textures, sprites and the screen through the engine's public calls. The fixture-based
 * texture and sprite tests write PNG and JSON assets to a temporary directory and then reset the
 * engine onto it, so a load covers the path from file to finished object. The texture built in
 * code needs no engine. Screen is used through static calls whose settings last until they are
 * reset or a new engine starts, so the order of the setters within a screen test is part of what
 * is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "engine/core/resources.h"
#include "engine/graphics/screen.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/texture2d.h"
#include "engine/image/png_file.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color32;
using engine::Texture2D;

// An ofstream does not create directories, so the parents come first; otherwise the open would
// fail and the text would be lost without an error.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A 2 x 3 PNG written top row first, as image files are: the top row red, the bottom row blue.
void WritePng(const std::filesystem::path& file) {
  // Indexed as [y][x] with y = 0 at the top. In the top and bottom rows the two columns differ in
  // alpha, so a mirrored column shows up as well as a flipped row.
  const uint8_t rgba[3][2][4] = {
      {{255, 0, 0, 255}, {255, 0, 0, 128}},
      {{0, 255, 0, 255}, {0, 255, 0, 255}},
      {{0, 0, 255, 255}, {0, 0, 255, 0}},
  };
  std::filesystem::create_directories(file.parent_path());
  engine::Image image(2, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x)
      image.At(x, y) = {rgba[y][x][0], rgba[y][x][1], rgba[y][x][2], rgba[y][x][3]};
  std::string error;
  ASSERT_TRUE(engine::PngFile::Write(file, image, &error)) << error;
}

bool Same(const Color32& a, const Color32& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class TextureContent : public testing_support::EngineFixture {
 protected:
  // The assets are on disk before ResetEngine hands over the directory. Load names such as
  // "Textures/Flag" are relative to resources/ and leave out the extension.
  TextureContent() {
    WritePng(dir_ / "resources/Textures/Flag.png");
    Write(dir_ / "resources/Textures/Broken.png", "not an image");
    // A zero pivot and one pixel per unit make the bounds equal the pixel size, which keeps the
    // expected values plain.
    Write(dir_ / "resources/Sprites/Flag.json", R"({"type": "Engine.Sprite",
      "texture": {"asset": "Textures/Flag"}, "pivot": {"x": 0, "y": 0}, "pixelsPerUnit": 1})");
    // Leaves out pivot and pixelsPerUnit, so this sprite shows their defaults.
    Write(dir_ / "resources/Sprites/Corner.json", R"({"type": "Engine.Sprite",
      "texture": {"asset": "Textures/Flag"}, "rect": {"x": 1, "y": 1, "width": 1, "height": 2},
      "border": {"x": 0, "y": 1, "z": 0, "w": 0}})");
    ResetEngine(dir_.Path());
  }
  testing_support::TempDir dir_;
};

TEST_F(TextureContent, PngFilesLoadWithTheBottomRowFirst) {
  auto* texture = Engine().resources().Load<Texture2D>("Textures/Flag");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 2);
  EXPECT_EQ(texture->height(), 3);
  // The file's last row is blue and comes back as y = 0: texture rows count up from the bottom.
  EXPECT_TRUE(Same(texture->GetPixel32(0, 0), {0, 0, 255, 255}));
  EXPECT_TRUE(Same(texture->GetPixel32(1, 0), {0, 0, 255, 0}));
  // File row 0 is y = 2 here. The read at (5, 9) below clamps to this same pixel, (1, 2).
  EXPECT_TRUE(Same(texture->GetPixel32(1, 2), {255, 0, 0, 128}));
  // Reads outside clamp to the edge.
  EXPECT_TRUE(Same(texture->GetPixel32(5, 9), {255, 0, 0, 128}));
  // The file exists but holds plain text, so the load must end in null plus a logged error.
  EXPECT_EQ(Engine().resources().Load<Texture2D>("Textures/Broken"), nullptr);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "not a readable image"));
}

TEST_F(TextureContent, SpritesTakeTheirTextureAndRect) {
  auto* flag = Engine().resources().Load<engine::Sprite>("Sprites/Flag");
  ASSERT_NE(flag, nullptr);
  // Compares pointers: the sprite and a direct load must share one texture object, not hold two
  // copies.
  EXPECT_EQ(flag->texture(), Engine().resources().Load<Texture2D>("Textures/Flag"));
  // No rect: the whole texture; pivot at the bottom-left, one pixel per unit.
  EXPECT_EQ(flag->rect(), engine::Rect(0, 0, 2, 3));
  // With the pivot at the corner, the middle of a 2 x 3 sprite lies at half its size, (1, 1.5).
  EXPECT_EQ(flag->bounds().center, engine::Vector3(1, 1.5f, 0));
  EXPECT_EQ(flag->bounds().size(), engine::Vector3(2, 3, 0));
  auto* corner = Engine().resources().Load<engine::Sprite>("Sprites/Corner");
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->rect(), engine::Rect(1, 1, 1, 2));
  // The rect divided by the texture size: x 1/2, y 1/3, width 1/2, height 2/3.
  EXPECT_EQ(corner->uvRect(), engine::Rect(0.5f, 1.0f / 3, 0.5f, 2.0f / 3));
  // Measured inside the sprite's own 1 x 2 rect, not from the texture's origin.
  EXPECT_EQ(corner->pivotPixels(), engine::Vector2(0.5f, 1));
  EXPECT_EQ(corner->border(), engine::Vector4(0, 1, 0, 0));
  // 100 pixels per unit by default, centred pivot.
  EXPECT_EQ(corner->bounds().size(), engine::Vector3(0.01f, 0.02f, 0));
  EXPECT_EQ(corner->bounds().center, engine::Vector3(0, 0, 0));
}

TEST(TextureData, PixelsSetInCodeArePublishedByApply) {
  Texture2D texture(2, 2);
  EXPECT_TRUE(Same(texture.GetPixel32(1, 1), {255, 255, 255, 255}));
  // The version is the sign of published pixels: writes leave it alone and Apply raises it.
  const uint64_t before = texture.version();
  texture.SetPixel(1, 0, {1, 0, 0, 1});
  // Outside the 2 x 2 texture; it must do no harm, and (1, 0) still reads red below.
  texture.SetPixel(7, 7, {0, 0, 0, 0});
  EXPECT_EQ(texture.version(), before);
  texture.Apply();
  EXPECT_GT(texture.version(), before);
  EXPECT_TRUE(Same(texture.GetPixel32(1, 0), {255, 0, 0, 255}));
  std::string error;
  const uint8_t junk[] = {1, 2, 3};
  // A failed decode must leave the texture at its old size.
  EXPECT_FALSE(texture.LoadImage(junk, error));
  EXPECT_EQ(texture.width(), 2);
}

class ScreenTest : public testing_support::EngineFixture {};

TEST_F(ScreenTest, StartsAsAPortraitPhoneAndFollowsTheBackEnd) {
  using engine::Screen;
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_FLOAT_EQ(Screen::dpi(), 440.0f);
  EXPECT_EQ(Screen::safeArea(), engine::Rect(0, 0, 1080, 1920));
  Screen::SetResolution(1280, 720);
  EXPECT_EQ(Screen::safeArea(), engine::Rect(0, 0, 1280, 720));
  // An explicit area outlasts the next resize, whereas the default one above followed the size.
  Screen::SetSafeArea({0, 40, 1280, 640});
  Screen::SetResolution(1920, 1080);
  EXPECT_EQ(Screen::safeArea(), engine::Rect(0, 40, 1280, 640));
  Screen::ResetSafeArea();
  EXPECT_EQ(Screen::safeArea(), engine::Rect(0, 0, 1920, 1080));
  Screen::SetCutouts({{500, 1000, 80, 80}});
  EXPECT_EQ(Screen::cutouts().size(), 1u);
  // Zero and negative sizes are raised to 1, so the width is never zero.
  Screen::SetResolution(0, -5);
  EXPECT_EQ(Screen::width(), 1);
  // A new engine starts from the defaults again.
  ResetEngine("content");
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_TRUE(Screen::cutouts().empty());
}

TEST_F(ScreenTest, InsetsSimulateANotchAndFollowTheSize) {
  using engine::Rect;
  using engine::Screen;
  // Insets are pixels from each edge, while the expected rects start at the bottom left.
  struct Case {
    int width, height;
    float left, top, right, bottom;
    Rect safe;
    std::vector<Rect> cutouts;
  };
  // Second case: y is the bottom inset 60, and the height is 960 - 90 - 60 = 810. The top inset
  // also yields a cutout over the middle third of the width, 180 wide at x = 180, starting at 960
  // - 90 = 870. Fourth case: 100 - 80 - 80 is below zero, so the width stops at 0. In the last
  // case the negative and NaN insets count as zero.
  const Case cases[] = {
      {540, 960, 0, 0, 0, 0, {0, 0, 540, 960}, {}},
      // Bottom-left origin: the top inset trims the height, the bottom one moves y up too.
      {540, 960, 0, 90, 0, 60, {0, 60, 540, 810}, {{180, 870, 180, 90}}},
      {960, 540, 40, 0, 30, 20, {40, 20, 890, 520}, {}},
      // Insets larger than the screen leave an empty area, never a negative one.
      {100, 100, 80, 10, 80, 0, {80, 0, 0, 90}, {{100.0f / 3, 90, 100.0f / 3, 10}}},
      {100, 100, -5, std::nanf(""), 0, 0, {0, 0, 100, 100}, {}},
  };
  for (const Case& c : cases) {
    Screen::SetResolution(c.width, c.height);
    Screen::SetSafeAreaInsets(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(Screen::safeArea(), c.safe) << c.width << "x" << c.height << " " << c.left;
    EXPECT_EQ(Screen::cutouts(), c.cutouts) << c.width << "x" << c.height << " " << c.top;
  }
  // An area or cutouts set by the back-end win until reset; the insets stay.
  Screen::SetSafeAreaInsets(0, 90, 0, 60);
  Screen::SetResolution(540, 960);
  Screen::SetSafeArea({0, 0, 10, 10});
  // An empty list is a setting of its own: it hides the cutout made from the insets until
  // ResetCutouts.
  Screen::SetCutouts({});
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 10, 10));
  EXPECT_TRUE(Screen::cutouts().empty());
  Screen::ResetSafeArea();
  Screen::ResetCutouts();
  Screen::SetResolution(1080, 1920);
  // The insets are kept in pixels and do not scale with the screen: 1920 - 90 - 60 = 1770.
  EXPECT_EQ(Screen::safeArea(), Rect(0, 60, 1080, 1770));
  EXPECT_EQ(Screen::cutouts().size(), 1u);
}

}  // namespace
