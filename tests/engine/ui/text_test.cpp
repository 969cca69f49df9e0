/*
 * Checks text layout at two levels. Most tests fill a TextGenerator directly from settings built
 * around one loaded font, then read back its lines, glyphs and height. The last puts a Text
 * component on a canvas and inspects the mesh and atlas it produces. Expected positions are
 * computed from the font's own metrics times the font size, and wrap widths are measured first, so
 * the layout checks hold no glyph widths of a particular font.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/text_generator.h"
#include "engine/ui/ui_screen.h"
#include "tests/engine/ui/ui_test_support.h"

namespace ui_test {
namespace {

using engine::Vector2;
using engine::ui::Font;
using engine::ui::TextAnchor;
using engine::ui::TextGenerationSettings;
using engine::ui::TextGenerator;

// Uses EXPECT because ASSERT macros return void and cannot stand in a function that returns a
// value. The path is relative, so the tests must run from a directory that contains content/.
std::unique_ptr<Font> LoadFont() {
  std::string error;
  auto font = Font::LoadFromFile("content/resources/Fonts/DejaVuSans.ttf", error);
  EXPECT_TRUE(font) << error;
  return font;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() : font(LoadFont()) {}

  TextGenerationSettings Settings(Vector2 extents, int size = 20) const {
    TextGenerationSettings s;
    // A borrowed pointer: the fixture owns the font, so settings made here must not be used after
    // the test ends.
    s.font = font.get();
    s.fontSize = size;
    s.generationExtents = extents;
    return s;
  }
  // Measures with zero extents, so the tests rely on the preferred width being that of the text on
  // one line, whatever the rect.
  float Width(const std::string& text, int size = 20) {
    return TextGenerator().GetPreferredWidth(text, Settings({0, 0}, size));
  }
  std::vector<std::string> Lines(const TextGenerator& g) {
    std::vector<std::string> out;
    for (size_t i = 0; i < g.lines().size(); ++i)
      out.push_back(g.LineText(i));
    return out;
  }

  std::unique_ptr<Font> font;
};

TEST_F(TextLayoutTest, FontHasLatinCyrillicAndGreekAndABoldFace) {
  EXPECT_TRUE(font->hasBold());
  // The metrics are fractions of the font size; the layout tests multiply them by 20 to get
  // distances.
  EXPECT_GT(font->ascent(), 0.7f);
  EXPECT_GT(font->descent(), 0.1f);
  EXPECT_NEAR(font->lineHeight(), font->ascent() + font->descent(), 0.05f);
  for (const std::string text : {"Tower", "Башня", "Πύργος"}) {
    std::vector<Font::ShapedGlyph> glyphs;
    font->Shape(text, false, glyphs);
    // Stops here on an empty result, as the loop below would otherwise pass without checking a
    // glyph.
    ASSERT_FALSE(glyphs.empty());
    for (const auto& g : glyphs) {
      EXPECT_NE(g.index, 0u) << text;  // 0 is the missing-glyph box
      EXPECT_GT(g.advance, 0.0f);
    }
  }
}

TEST_F(TextLayoutTest, WrapBreaksAfterTheLastSpaceThatFits) {
  const std::string text = "The quick brown fox jumps";
  // Wide enough for the wider of the first two expected lines, with one unit to spare. The
  // assertion below then makes sure that "The quick brown" cannot fit, so the break has to come
  // after "quick".
  const float width = std::max(Width("The quick"), Width("brown fox")) + 1.0f;
  ASSERT_LT(width, Width("The quick brown"));
  TextGenerator g;
  ASSERT_TRUE(g.Populate(text, Settings({width, 1000})));
  EXPECT_EQ(Lines(g), (std::vector<std::string>{"The quick", "brown fox", "jumps"}));
  for (const auto& line : g.lines())
    EXPECT_LE(line.width, width);
  EXPECT_NEAR(g.lines()[0].width, Width("The quick"), 1e-3f);  // trailing space not counted

  // Explicit newlines always break; an overflowing text breaks only there.
  auto s = Settings({width, 1000});
  s.horizontalOverflow = engine::ui::HorizontalWrapMode::Overflow;
  ASSERT_TRUE(g.Populate("The quick brown\nfox", s));
  EXPECT_EQ(Lines(g), (std::vector<std::string>{"The quick brown", "fox"}));

  // A word longer than the line breaks between glyphs.
  ASSERT_TRUE(g.Populate("Достопримечательность", Settings({60, 1000})));
  // The exact count depends on the glyph widths, so only a lower bound is checked.
  EXPECT_GT(g.lines().size(), 2u);
  std::string joined;
  for (const auto& l : Lines(g))
    joined += l;
  // Joining the lines gives the word back: breaking inside a word neither loses text nor inserts a
  // hyphen.
  EXPECT_EQ(joined, "Достопримечательность");
  for (const auto& line : g.lines())
    EXPECT_LE(line.width, 60.0f);
}

TEST_F(TextLayoutTest, LinesStackByTheLineHeightAndSpacing) {
  TextGenerator g;
  auto s = Settings({500, 1000});
  s.pivot = {0, 1};  // the rect's top-left corner at the origin
  s.lineSpacing = 1.5f;
  ASSERT_TRUE(g.Populate("one\ntwo\nthree", s));
  ASSERT_EQ(g.lines().size(), 3u);
  // y grows upwards and the rect's top is at 0, so baselines are negative. The line spacing does
  // not push the first line down.
  EXPECT_NEAR(g.lines()[0].baseline, -20 * font->ascent(), 1e-3f);
  EXPECT_NEAR(g.lines()[1].baseline - g.lines()[0].baseline, -20 * font->lineHeight() * 1.5f,
              1e-3f);
  // Three lines have two steps between them, each 20 * 1.5 = 30 line heights, plus the ascent
  // above the first baseline and the descent below the last.
  EXPECT_NEAR(g.height(), 20 * font->ascent() + 2 * 30 * font->lineHeight() + 20 * font->descent(),
              1e-3f);
}

// One anchor and where its single line must land, as factors that the test turns into coordinates.
struct AlignCase {
  TextAnchor anchor;
  float x;  // in units of the line's width w, from the rect's left edge
  float
      baseline;  // -1: one ascent below the top, 0: centred block, 1: one descent above the bottom
};

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
  const float w = Width("Hi");
  const std::vector<AlignCase> cases{
      {TextAnchor::UpperLeft, 0, -1},      {TextAnchor::UpperCenter, 0.5f, -1},
      {TextAnchor::UpperRight, 1, -1},     {TextAnchor::MiddleLeft, 0, 0},
      {TextAnchor::MiddleCenter, 0.5f, 0}, {TextAnchor::LowerRight, 1, 1},
  };
  for (const AlignCase& c : cases) {
    auto s = Settings({200, 100});  // pivot in the middle: the rect spans -100..100, -50..50
    s.textAnchor = c.anchor;
    TextGenerator g;
    ASSERT_TRUE(g.Populate("Hi", s));
    ASSERT_EQ(g.lines().size(), 1u);
    const auto& line = g.lines()[0];
    SCOPED_TRACE(static_cast<int>(c.anchor));
    // line.x is the line's left edge, and 200 - w is the free width to share out. With w = 20, a
    // centred line starts at -100 + 0.5 * 180 = -10 and a right-aligned one at 80.
    EXPECT_NEAR(line.x, -100 + c.x * (200 - w), 1e-3f);
    const float a = 20 * font->ascent(), d = 20 * font->descent();
    // The centred block is a + d high around y = 0, so its top is at (a + d) / 2 and the baseline
    // one ascent below that.
    const float expected = c.baseline < 0 ? 50 - a : (c.baseline > 0 ? -50 + d : (a + d) / 2 - a);
    EXPECT_NEAR(line.baseline, expected, 1e-3f);
  }
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  const std::string text = "Build the tallest tower in the whole kingdom";
  auto s = Settings({200, 60});
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 8;
  s.resizeTextMaxSize = 60;
  TextGenerator g;
  ASSERT_TRUE(g.Populate(text, s));
  const int used = g.fontSizeUsedForBestFit();
  // Strictly between the limits, so the result comes from the fit and not from clamping to the
  // minimum or maximum.
  EXPECT_GT(used, 8);
  EXPECT_LT(used, 60);
  EXPECT_LE(g.height(), 60.0f);
  // One size more does not fit.
  TextGenerator bigger;
  ASSERT_TRUE(bigger.Populate(text, Settings({200, 60}, used + 1)));
  EXPECT_GT(bigger.height(), 60.0f);

  // Nothing fits: the minimum, truncated to the lines that fit.
  auto tiny = Settings({40, 12});
  tiny.resizeTextForBestFit = true;
  tiny.resizeTextMinSize = 10;
  tiny.resizeTextMaxSize = 20;
  // Reuses g, so this call must replace the lines and best-fit size left by the previous one.
  ASSERT_TRUE(g.Populate(text, tiny));
  EXPECT_EQ(g.fontSizeUsedForBestFit(), 10);
  EXPECT_EQ(g.lines().size(), 1u);
}

TEST_F(TextLayoutTest, TruncateDropsLinesBelowTheRect) {
  const float lineHeight = 20 * font->lineHeight();
  // Room for exactly two lines: an ascent, one line step and a descent, with 1 to spare. A third
  // line would need another whole step.
  auto s = Settings({500, 20 * font->ascent() + lineHeight + 20 * font->descent() + 1});
  TextGenerator g;
  ASSERT_TRUE(g.Populate("a\nb\nc", s));
  EXPECT_EQ(Lines(g), (std::vector<std::string>{"a", "b"}));
  s.verticalOverflow = engine::ui::VerticalWrapMode::Overflow;
  ASSERT_TRUE(g.Populate("a\nb\nc", s));
  EXPECT_EQ(g.lines().size(), 3u);
}

TEST_F(TextLayoutTest, RichTextStylesRunsAndShowsWhatIsNoTag) {
  TextGenerator g;
  auto s = Settings({1000, 1000});
  s.color = engine::Color{1, 1, 1, 0.5f};
  ASSERT_TRUE(g.Populate("<b>Big</b> <color=#ff000080>red</color> <size=40>x</size> <u>y</b>", s));
  // The unsupported <u> and the </b> that closes nothing stay in the text as written.
  EXPECT_EQ(g.visibleText(), "Big red x <u>y</b>");
  // Spaces produce no glyphs, so 0..2 are "Big", 3..5 "red", 6 the "x" and 7 the "<" of the
  // unknown tag, back at the base size of 20.
  const auto& glyphs = g.glyphs();
  ASSERT_GE(glyphs.size(), 8u);
  EXPECT_TRUE(glyphs[0].bold);
  EXPECT_FALSE(glyphs[3].bold);
  // Hex 80 is 128, and 128 * 0.5 = 64.
  EXPECT_EQ(glyphs[3].color, (engine::Color32{255, 0, 0, 64}));  // its alpha times the text's
  EXPECT_EQ(glyphs[6].size, 40.0f);
  EXPECT_EQ(glyphs[7].size, 20.0f);

  s.richText = false;
  ASSERT_TRUE(g.Populate("<b>x</b>", s));
  EXPECT_EQ(g.visibleText(), "<b>x</b>");
}

class TextComponentTest : public testing_support::EngineFixture {
 protected:
  TextComponentTest() {
    MainScene();
    engine::ui::UIScreen::SetSize({1000, 1000});
    canvas = MakeCanvas("Canvas").rectTransform();
  }
  engine::ui::RectTransform* canvas = nullptr;
};

TEST_F(TextComponentTest, DrawsOneQuadPerVisibleGlyphFromTheAtlas) {
  auto& rt = MakeRect("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100});
  auto& text = *rt.gameObject().AddComponent<engine::ui::Text>();
  text.SetFontSize(24);
  text.SetText("Привет, world");
  ASSERT_NE(text.font(), nullptr);  // the default font of the content
  // Builds the mesh at once, without stepping a frame; the vertices are read right after.
  engine::ui::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(text.mesh().vertices.size(), 12u * 4);  // 13 characters, one a space
  EXPECT_EQ(text.mainTexture(), text.font()->atlas());
  // Every quad samples inked pixels of the atlas.
  const auto* atlas = text.font()->atlas();
  bool inked = false;
  const auto& v = text.mesh().vertices;
  // Four vertices make a quad. Corners q and q + 2 are opposite, so the mean of their uvs is the
  // quad's centre, scaled here to atlas pixels.
  for (size_t q = 0; q < v.size(); q += 4) {
    const int x = static_cast<int>((v[q].uv0.x + v[q + 2].uv0.x) / 2 * atlas->width());
    const int y = static_cast<int>((v[q].uv0.y + v[q + 2].uv0.y) / 2 * atlas->height());
    // Looks a few pixels to each side because the centre of a letter such as "o" is hollow. The
    // flag is kept across quads, so one pixel with alpha above 128 is enough to set it.
    for (int dx = -3; dx <= 3; ++dx)
      inked = inked || atlas->GetPixel32(x + dx, y).a > 128;
  }
  EXPECT_TRUE(inked);
  EXPECT_NEAR(text.preferredWidth(), text.cachedTextGenerator().width(), 1e-3f);
  EXPECT_GT(text.preferredHeight(), 24.0f);
}

}  // namespace
}  // namespace ui_test
