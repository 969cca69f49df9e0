/*
 * Lays out styled text as positioned glyphs, lines and character cells, with the pivot at the
 * origin and y pointing up. Shape parses the markup into runs and shapes them once, with advances
 * that do not depend on size; Measure breaks that result into lines at a given size and can run
 * repeatedly. Populate picks the size, drops lines that do not fit and places the rest. The
 * preferred-size queries stop after measuring, but they share the shaping cache with Populate.
 */
#include "engine/ui/text_generator.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
constexpr float kFit = 1e-3f;  // layout units of slack before a line or block counts as too big

bool Bold(FontStyle s) {
  return s == FontStyle::Bold || s == FontStyle::BoldAndItalic;
}
bool Italic(FontStyle s) {
  return s == FontStyle::Italic || s == FontStyle::BoldAndItalic;
}
}  // namespace

// The cache key leaves out font size, wrapping and colour, because those are applied later.
// Callers check the font for null first, as it is dereferenced here.
void TextGenerator::Shape(std::string_view text, const TextGenerationSettings& settings) {
  if (font_ == settings.font && shapedText_ == text && shapedRich_ == settings.richText &&
      shapedStyle_ == settings.fontStyle)
    return;
  font_ = settings.font;
  shapedText_ = std::string(text);
  shapedRich_ = settings.richText;
  shapedStyle_ = settings.fontStyle;
  RichText::Parse(text, settings.richText, Bold(settings.fontStyle), Italic(settings.fontStyle),
                  runs_);
  shaped_.clear();
  visible_.clear();
  std::vector<Font::ShapedGlyph> out;
  for (int r = 0; r < static_cast<int>(runs_.size()); ++r) {
    const std::string& t = runs_[static_cast<size_t>(r)].text;
    size_t pieceStart = 0;
    // The <= lets an empty run, or the empty piece after a final newline, pass through once before
    // the loop ends.
    while (pieceStart <= t.size()) {
      size_t nl = t.find('\n', pieceStart);
      const size_t pieceEnd = nl == std::string::npos ? t.size() : nl;
      // Bytes count across all runs with the markup removed. In a first run "ab\ncd" the pieces
      // start at bytes 0 and 3, and the newline entry has byte 2.
      const size_t base = visible_.size() + pieceStart;
      out.clear();
      font_->Shape(std::string_view(t).substr(pieceStart, pieceEnd - pieceStart),
                   runs_[static_cast<size_t>(r)].bold, out);
      for (const Font::ShapedGlyph& g : out) {
        const char c = t[pieceStart + g.cluster];
        shaped_.push_back({g.index, g.advance, g.xOffset, g.yOffset, r, base + g.cluster,
                           c == ' ' || c == '\t', false});
      }
      if (nl == std::string::npos) break;
      shaped_.push_back({0, 0.0f, 0.0f, 0.0f, r, visible_.size() + nl, false, true});
      pieceStart = nl + 1;
    }
    // Appended only after the run is done, because the offsets above use the old length as the
    // run's start.
    visible_ += t;
  }
}

// A run with its own size keeps it, so best fit does not scale that run.
float TextGenerator::RunSize(int run, float size) const {
  const float s = runs_[static_cast<size_t>(run)].size;
  return s > 0.0f ? s : size;
}

void TextGenerator::Measure(float size, float maxWidth, bool wrap, float lineSpacing,
                            Measured& out) const {
  out.lines.clear();
  out.glyphRanges.clear();
  out.width = out.height = 0.0f;
  const size_t n = shaped_.size();
  size_t start = 0;
  // Closes the line made of glyphs [begin, end); next is the glyph whose byte ends its text range.
  const auto finish = [&](size_t begin, size_t end, size_t next) {
    Line line;
    float maxSize = 0.0f;
    float x = 0.0f, width = 0.0f;
    for (size_t i = begin; i < end; ++i) {
      const Shaped& g = shaped_[i];
      if (g.newline) continue;
      const float s = RunSize(g.run, size);
      maxSize = std::max(maxSize, s);
      x += g.advance * s;
      // Trailing spaces advance x but not the width, so they affect neither fitting nor alignment.
      if (!g.space) width = x;
    }
    // A line without glyphs still needs a height: it takes the size of its newline's run, or the
    // default size at the end of the text.
    if (maxSize == 0.0f) maxSize = begin < n ? RunSize(shaped_[begin].run, size) : size;
    line.width = width;
    line.ascent = maxSize * font_->ascent();
    line.descent = maxSize * font_->descent();
    if (out.lines.empty()) {
      line.baseline = -line.ascent;
    } else {
      // Baselines go down from 0 at the block's top. With size 10, ascent 0.8, descent 0.2, line
      // height 1.2 and spacing 1, they are -8 and -20, and the height is 20 + 2 = 22.
      line.baseline = out.lines.back().baseline - maxSize * font_->lineHeight() * lineSpacing;
    }
    line.startByte = begin < n ? shaped_[begin].byte : visible_.size();
    line.endByte = next < n ? shaped_[next].byte : visible_.size();
    out.width = std::max(out.width, width);
    out.height = -line.baseline + line.descent;
    out.lines.push_back(line);
    out.glyphRanges.emplace_back(begin, end);
  };
  float x = 0.0f;
  std::ptrdiff_t lastSpace = -1;
  for (size_t i = 0; i < n; ++i) {
    const Shaped& g = shaped_[i];
    if (g.newline) {
      finish(start, i, i);
      start = i + 1;
      x = 0.0f;
      lastSpace = -1;
      continue;
    }
    const float w = g.advance * RunSize(g.run, size);
    // Spaces may hang over the edge, and i > start leaves at least one glyph on a line, however
    // narrow the rect.
    if (wrap && !g.space && i > start && x + w > maxWidth + kFit) {
      if (lastSpace >= static_cast<std::ptrdiff_t>(start)) {
        const size_t next = static_cast<size_t>(lastSpace) + 1;
        // Breaks after the last space. With unit advances and a width of 4, "aa bb" overflows at
        // the second b; the line keeps "aa " and x restarts at 1 for the b carried over.
        finish(start, next, next);
        start = next;
        x = 0.0f;
        for (size_t k = start; k < i; ++k)
          x += shaped_[k].advance * RunSize(shaped_[k].run, size);
      } else {
        // No space to break at, so the word is split before this glyph.
        finish(start, i, i);
        start = i;
        x = 0.0f;
      }
      lastSpace = -1;
    }
    x += w;
    if (g.space) lastSpace = static_cast<std::ptrdiff_t>(i);
  }
  // Runs even for empty text or after a final newline, so there is always at least one line.
  finish(start, n, n);
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  glyphs_.clear();
  lines_.clear();
  characters_.clear();
  width_ = height_ = 0.0f;
  usedSize_ = settings.fontSize;
  if (!settings.font) {
    // Forgetting the font makes the next Shape start afresh instead of taking the emptied glyph
    // list as cached.
    font_ = nullptr;
    shaped_.clear();
    return false;
  }
  Shape(text, settings);
  const Vector2 extents = settings.generationExtents;
  const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float spacing = settings.lineSpacing;
  Measured m;
  if (settings.resizeTextForBestFit) {
    // If the minimum exceeds the maximum, both limits become the maximum, and neither goes below
    // 1.
    int lo = std::max(1, std::min(settings.resizeTextMinSize, settings.resizeTextMaxSize));
    int hi = std::max(lo, settings.resizeTextMaxSize);
    int best = lo;
    const auto fits = [&](int size) {
      Measure(static_cast<float>(size), extents.x, wrap, spacing, m);
      return m.height <= extents.y + kFit && m.width <= extents.x + kFit;
    };
    // Binary search for the largest size that fits, assuming that smaller sizes fit too. For
    // 10..40 with 20 as the answer it tries 25, 17, 21, 19, 20. If nothing fits, the lower limit
    // stays.
    while (lo <= hi) {
      const int mid = lo + (hi - lo) / 2;
      if (fits(mid)) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    usedSize_ = best;
  }
  // Measured again because m holds the last size tried, which may not be the best one.
  Measure(static_cast<float>(usedSize_), extents.x, wrap, spacing, m);
  width_ = m.width;
  height_ = m.height;

  size_t kept = m.lines.size();
  // Only whole lines are kept, up to the first that passes the bottom. The reported width and
  // height still cover all lines.
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    kept = 0;
    while (kept < m.lines.size() &&
           -m.lines[kept].baseline + m.lines[kept].descent <= extents.y + kFit)
      ++kept;
  }
  if (kept == 0) return true;
  const float blockHeight = -m.lines[kept - 1].baseline + m.lines[kept - 1].descent;

  // The rect in local space, the pivot at the origin.
  const float left = -settings.pivot.x * extents.x;
  const float bottom = -settings.pivot.y * extents.y;
  const int anchor = static_cast<int>(settings.textAnchor);
  // Relies on the anchors being numbered row by row, three to a row: 4 gives column 1, row 1, the
  // centre.
  const int column = anchor % 3, row = anchor / 3;
  float top = bottom + extents.y;
  // Centres the kept lines: with bottom -50, extent 100 and block height 40, top is 20 and the
  // block ends at -20.
  if (row == 1) top = bottom + (extents.y + blockHeight) * 0.5f;
  if (row == 2) top = bottom + blockHeight;

  const Color32 base(settings.color);
  for (size_t li = 0; li < kept; ++li) {
    Line line = m.lines[li];
    float x = left;
    if (column == 1) x = left + (extents.x - line.width) * 0.5f;
    if (column == 2) x = left + extents.x - line.width;
    line.x = x;
    line.baseline += top;
    const auto [begin, end] = m.glyphRanges[li];
    float pen = x;
    for (size_t i = begin; i < end; ++i) {
      const Shaped& g = shaped_[i];
      if (g.newline) continue;
      const TextRun& run = runs_[static_cast<size_t>(g.run)];
      const float s = RunSize(g.run, static_cast<float>(usedSize_));
      Glyph out;
      out.index = g.index;
      out.bold = run.bold;
      out.italic = run.italic;
      out.x = pen + g.xOffset * s;
      out.baseline = line.baseline + g.yOffset * s;
      out.size = s;
      out.color = base;
      if (run.hasColor) {
        out.color = run.color;
        // A run's colour replaces the base colour, but its alpha is scaled by the base alpha, so
        // fading the whole text fades coloured runs too.
        out.color.a = static_cast<uint8_t>(run.color.a * base.a / 255);
      }
      out.byte = g.byte;
      out.line = static_cast<int>(li);
      // Spaces produce no drawn glyph, yet they get a character cell and move the pen.
      if (!g.space) glyphs_.push_back(out);
      characters_.push_back({g.byte, pen, g.advance * s, static_cast<int>(li)});
      pen += g.advance * s;
    }
    lines_.push_back(line);
  }
  return true;
}

// Gives the line's text without markup or trailing blanks, and an empty string for an index out of
// range. It relies on visible_ still holding the text of the last Populate.
std::string TextGenerator::LineText(size_t i) const {
  if (i >= lines_.size()) return {};
  std::string t = visible_.substr(lines_[i].startByte, lines_[i].endByte - lines_[i].startByte);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n'))
    t.pop_back();
  return t;
}

float TextGenerator::GetPreferredWidth(std::string_view text,
                                       const TextGenerationSettings& settings) {
  if (!settings.font) return 0.0f;
  Shape(text, settings);
  Measured m;
  // Without wrapping the zero width limit is ignored, so the result is the widest line between
  // explicit newlines. Best fit is not applied; fontSize is used as given.
  Measure(static_cast<float>(settings.fontSize), 0.0f, false, settings.lineSpacing, m);
  return m.width;
}

float TextGenerator::GetPreferredHeight(std::string_view text,
                                        const TextGenerationSettings& settings) {
  if (!settings.font) return 0.0f;
  Shape(text, settings);
  Measured m;
  Measure(static_cast<float>(settings.fontSize), settings.generationExtents.x,
          settings.horizontalOverflow == HorizontalWrapMode::Wrap, settings.lineSpacing, m);
  return m.height;
}

}  // namespace engine::ui
