/*
 * Checks colour conversion between floats, bytes and hue-saturation-value, then blending. Each
 * conversion is tested against known values and also by going there and back, over all 256 byte
 * values or a grid of float colours. Float comparisons go through a tolerant helper that counts
 * alpha as a fourth coordinate.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/color32.h"
#include "tests/engine/math/math_test_support.h"

namespace {

using engine::Color;
using engine::Color32;
using math_testing::Near;

struct ToBytesCase {
  float channel;
  uint8_t byte;
};

TEST(Color, ToColor32ClampsAndRoundsHalvesToEven) {
  const std::vector<ToBytesCase> cases = {
      {0.0f, 0},  {1.0f, 255}, {0.2f, 51},    {0.5f, 128},  // 127.5 goes to the even 128.
      {-0.2f, 0}, {1.7f, 255}, {0.998f, 254}, {0.002f, 1},
  };
  for (const ToBytesCase& c : cases) {
    const Color32 converted(Color(c.channel, c.channel, c.channel, c.channel));
    EXPECT_EQ(converted, Color32(c.byte, c.byte, c.byte, c.byte)) << c.channel;
  }
  // Four different channels show that none are swapped, which the uniform colours above cannot.
  EXPECT_EQ(Color32(Color(1.0f, 0.0f, 0.5f, 0.2f)), Color32(255, 0, 128, 51));
}

TEST(Color, EveryByteSurvivesTheRoundTrip) {
  for (int value = 0; value < 256; ++value) {
    const uint8_t byte = static_cast<uint8_t>(value);
    // Green runs against red and blue. Since 255 is odd, value and 255 - value are never equal, so
    // a mixed-up green would always show.
    const Color32 original(byte, static_cast<uint8_t>(255 - value), byte, 255);
    EXPECT_EQ(Color32(static_cast<Color>(original)), original) << value;
  }
  EXPECT_TRUE(
      Near(static_cast<Color>(Color32(255, 0, 51, 128)), Color(1, 0, 0.2f, 128 / 255.0f), 1e-7f));
}

// Hue is a fraction of a full turn, so neighbouring pure colours such as red and yellow lie 1/6
// apart.
struct HsvCase {
  Color rgb;
  float h;
  float s;
  float v;
};

TEST(Color, RgbToHsvKnownColours) {
  // For (0.2, 0.4, 0.8) the spread is 0.6: saturation is 0.6 / 0.8 = 0.75 and hue (4 - 0.2 / 0.6)
  // / 6 = 11/18. Greys have no hue and report 0.
  const std::vector<HsvCase> cases = {
      {Color::red, 0, 1, 1},
      {Color(1, 1, 0), 1.0f / 6, 1, 1},
      {Color::green, 1.0f / 3, 1, 1},
      {Color::cyan, 0.5f, 1, 1},
      {Color::blue, 2.0f / 3, 1, 1},
      {Color::magenta, 5.0f / 6, 1, 1},
      {Color(1, 0, 0.5f), 11.0f / 12, 1, 1},
      {Color(0.2f, 0.4f, 0.8f), 11.0f / 18, 0.75f, 0.8f},
      {Color::gray, 0, 0, 0.5f},
      {Color::black, 0, 0, 0},
      {Color(2, 1, 1), 0, 0.5f, 2},  // HDR values keep their value.
  };
  for (const HsvCase& c : cases) {
    // No expected value is -1, so an output left unwritten fails.
    float h = -1, s = -1, v = -1;
    Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f) << testing::PrintToString(c.rgb);
    EXPECT_NEAR(s, c.s, 1e-6f) << testing::PrintToString(c.rgb);
    EXPECT_NEAR(v, c.v, 1e-6f) << testing::PrintToString(c.rgb);
  }
}

TEST(Color, HsvRoundTripOverAGridOfColours) {
  for (int r = 0; r <= 10; ++r)
    for (int g = 0; g <= 10; ++g)
      for (int b = 0; b <= 10; ++b) {
        const Color rgb(r / 10.0f, g / 10.0f, b / 10.0f);
        float h = 0, s = 0, v = 0;
        Color::RGBToHSV(rgb, h, s, v);
        // ASSERT stops at the first bad colour instead of reporting up to 1331 of them.
        ASSERT_TRUE(Near(Color::HSVToRGB(h, s, v), rgb, 1e-5f)) << h << " " << s << " " << v;
      }
}

TEST(Color, HsvToRgbWrapsHueAndClampsWithoutHdr) {
  EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1, 1), Color::red, 1e-6f));
  // Only the fractional part of the hue counts: 1.5 and -0.5 both land on 0.5, cyan.
  EXPECT_TRUE(Near(Color::HSVToRGB(1.5f, 1, 1), Color::cyan, 1e-6f));
  EXPECT_TRUE(Near(Color::HSVToRGB(-0.5f, 1, 1), Color::cyan, 1e-6f));
  EXPECT_TRUE(Near(Color::HSVToRGB(0.3f, 0, 0.4f), Color(0.4f, 0.4f, 0.4f), 1e-6f));
  EXPECT_TRUE(Near(Color::HSVToRGB(0, 0.5f, 2), Color(2, 1, 1), 1e-6f));
  // The last argument turns HDR off, which cuts the (2, 1, 1) of the line before to (1, 1, 1).
  EXPECT_TRUE(Near(Color::HSVToRGB(0, 0.5f, 2, false), Color(1, 1, 1), 1e-6f));
}

TEST(Color, BlendingAndBrightness) {
  EXPECT_FLOAT_EQ(Color::white.grayscale(), 1.0f);
  EXPECT_FLOAT_EQ(Color::red.grayscale(), 0.299f);
  EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.25f), Color(0.25f, 0.25f, 0.25f, 1));
  EXPECT_EQ(Color::Lerp(Color::clear, Color::white, 4.0f), Color::white);
  // Gray has alpha 1, so going twice the way from clear gives alpha 2: nothing is clamped here.
  EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::gray, 2.0f), Color(1, 1, 1, 2));
  EXPECT_EQ(Color::white * Color(0.5f, 0.25f, 1, 0), Color(0.5f, 0.25f, 1, 0));
  EXPECT_EQ(Color(), Color::clear);
  // Three arguments imply an opaque colour, whereas the default constructor gives alpha 0.
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
  // Byte blends truncate and unclamped blends saturate instead of wrapping.
  EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(255, 255, 255, 255), 0.5f),
            Color32(127, 127, 127, 127));
  // Red would be 100 + 2 * 100 = 300 and stops at 255; green is 200 - 2 * 100 = 0.
  EXPECT_EQ(Color32::LerpUnclamped(Color32(100, 200, 0, 0), Color32(200, 100, 0, 0), 2.0f),
            Color32(255, 0, 0, 0));
}

}  // namespace
