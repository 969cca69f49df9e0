// TextGenerator: lays a text out in a rect: markup into runs (RichText), runs shaped once per
// text (Font::Shape, in units of the font size), then lines broken and placed at a size. Lines
// break at explicit newlines and, with Wrap, after the last space that keeps the line within
// the width (a word wider than the whole line breaks between glyphs). Trailing spaces count
// for no width. The first line's top is the rect's top less nothing: its baseline lies one
// ascent below; each next baseline lies the line's size x the font's line height x
// lineSpacing lower; the block's height runs from the first ascent to the last descent. Best
// fit picks the largest whole size between the minimum and maximum at which the block fits the
// rect (the minimum when none does); Truncate then drops lines whose bottom lies below it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color32.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_settings.h"

namespace engine::ui {

class TextGenerator {
 public:
  /// One glyph placed in the rect's local space (the rect's pivot at the origin).
  struct Glyph {
    uint32_t index = 0;
    bool bold = false;
    bool italic = false;
    float x = 0.0f;         ///< Pen position.
    float baseline = 0.0f;  ///< Baseline height.
    float size = 0.0f;      ///< Font size of its run.
    Color32 color;
    size_t byte = 0;  ///< Offset of its characters in visibleText().
    int line = 0;
  };
  /// Every character's place, spaces included, in layout order (for carets and selections).
  struct Character {
    size_t byte = 0;  ///< Offset in visibleText().
    float x = 0.0f;
    float advance = 0.0f;
    int line = 0;
  };
  struct Line {
    size_t startByte = 0, endByte = 0;  ///< In visibleText(), trailing spaces included.
    float x = 0.0f;                     ///< Left end after alignment.
    float width = 0.0f;                 ///< Without trailing spaces.
    float baseline = 0.0f;
    float ascent = 0.0f, descent = 0.0f;
  };

  /// Lays `text` out; false (and nothing laid out) without a font.
  bool Populate(std::string_view text, const TextGenerationSettings& settings);

  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  const std::vector<Line>& lines() const { return lines_; }
  const std::vector<Character>& characters() const { return characters_; }
  /// The text without its markup.
  const std::string& visibleText() const { return visible_; }
  /// The text of line `i`, without trailing spaces and the newline.
  std::string LineText(size_t i) const;
  /// The size used (the best fit's, or the settings' own).
  int32_t fontSizeUsedForBestFit() const { return usedSize_; }
  /// Width of the widest line and height of the whole block, before truncation.
  float width() const { return width_; }
  float height() const { return height_; }

  /// The text's natural size: unwrapped width, or the height wrapped at the extents' width.
  float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

 private:
  struct Shaped {
    uint32_t index;
    float advance, xOffset, yOffset;
    int run;
    size_t byte;
    bool space;
    bool newline;
  };
  struct Measured {
    std::vector<Line> lines;
    std::vector<std::pair<size_t, size_t>> glyphRanges;  // per line, into shaped_
    float width = 0.0f, height = 0.0f;
  };
  void Shape(std::string_view text, const TextGenerationSettings& settings);
  float RunSize(int run, float size) const;
  void Measure(float size, float maxWidth, bool wrap, float lineSpacing, Measured& out) const;

  Font* font_ = nullptr;
  std::string shapedText_;
  bool shapedRich_ = false;
  FontStyle shapedStyle_ = FontStyle::Normal;
  std::vector<TextRun> runs_;
  std::vector<Shaped> shaped_;
  std::string visible_;
  std::vector<Glyph> glyphs_;
  std::vector<Line> lines_;
  std::vector<Character> characters_;
  int32_t usedSize_ = 0;
  float width_ = 0.0f, height_ = 0.0f;
};

}  // namespace engine::ui
