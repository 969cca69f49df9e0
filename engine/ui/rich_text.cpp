/*
 * Splits marked-up text into runs of uniform style in one pass. Parse keeps the open tags in a
 * State, lets Apply change it at each tag it recognises, and closes the current run there.
 * Anything Apply rejects stays in the text as written, and tags still open at the end need no
 * closing.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine::ui {

namespace {

bool Hex(std::string_view s, Color32& out) {
  if (s.size() != 6 && s.size() != 8) return false;
  // Alpha stays opaque when only six digits are given: "ff8000" becomes 255, 128, 0, 255.
  std::array<uint8_t, 4> c{0, 0, 0, 255};
  for (size_t i = 0; i < s.size() / 2; ++i) {
    unsigned v = 0;
    const char* b = s.data() + i * 2;
    // Both characters must be hex digits; for "1g" parsing stops after the first and the colour is
    // refused.
    if (std::from_chars(b, b + 2, v, 16).ptr != b + 2) return false;
    c[i] = static_cast<uint8_t>(v);
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool ColorValue(std::string_view s, Color32& out) {
  if (!s.empty() && s[0] == '#') return Hex(s.substr(1), out);
  static const std::array<std::pair<std::string_view, Color32>, 10> kNames{{
      {"black", {0, 0, 0, 255}},
      {"blue", {0, 0, 255, 255}},
      {"cyan", {0, 255, 255, 255}},
      {"gray", {128, 128, 128, 255}},
      {"grey", {128, 128, 128, 255}},
      {"green", {0, 128, 0, 255}},
      {"magenta", {255, 0, 255, 255}},
      {"red", {255, 0, 0, 255}},
      {"white", {255, 255, 255, 255}},
      {"yellow", {255, 255, 0, 255}},
  }};
  for (const auto& [name, color] : kNames)
    if (s == name) {
      out = color;
      return true;
    }
  return false;
}

// Bold and italic need only a nesting count, while sizes and colours are stacked so that a closing
// tag brings back the enclosing value. Each kind is tracked separately, so tags of different kinds
// may overlap without nesting properly.
struct State {
  int bold = 0;
  int italic = 0;
  std::vector<float> sizes;
  std::vector<Color32> colors;
};

/// Applies the tag `tag` (without its brackets); false when it is not a tag of ours.
bool Apply(std::string_view tag, State& s) {
  if (tag == "b") return ++s.bold, true;
  if (tag == "i") return ++s.italic, true;
  // A closing tag with nothing open is refused, and so shows as text.
  if (tag == "/b") return s.bold > 0 ? (--s.bold, true) : false;
  if (tag == "/i") return s.italic > 0 ? (--s.italic, true) : false;
  if (tag == "/size") return s.sizes.empty() ? false : (s.sizes.pop_back(), true);
  if (tag == "/color") return s.colors.empty() ? false : (s.colors.pop_back(), true);
  if (tag.starts_with("size=")) {
    const std::string_view v = tag.substr(5);
    int size = 0;
    const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // The whole value must be a positive integer: "12px" leaves characters over and is refused.
    if (ec != std::errc() || ptr != v.data() + v.size() || size <= 0) return false;
    s.sizes.push_back(static_cast<float>(size));
    return true;
  }
  if (tag.starts_with("color=")) {
    Color32 c;
    if (!ColorValue(tag.substr(6), c)) return false;
    s.colors.push_back(c);
    return true;
  }
  return false;
}

}  // namespace

void RichText::Parse(std::string_view text, bool rich, bool bold, bool italic,
                     std::vector<TextRun>& runs) {
  runs.clear();
  State s;
  TextRun current;
  const auto style = [&] {
    TextRun r;
    r.bold = bold || s.bold > 0;
    r.italic = italic || s.italic > 0;
    // Zero means no size tag is open.
    r.size = s.sizes.empty() ? 0.0f : s.sizes.back();
    r.hasColor = !s.colors.empty();
    if (r.hasColor) r.color = s.colors.back();
    return r;
  };
  current = style();
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        State before = s;
        // On refusal only the '<' is taken as text and scanning goes on right after it, so in
        // "<x<b>" the inner tag still works.
        if (Apply(text.substr(i + 1, close - i - 1), s)) {
          // Text gathered so far belongs to the old style and must be stored before the new one is
          // taken. Empty runs are dropped, so adjacent tags add none.
          if (!current.text.empty()) runs.push_back(std::move(current));
          current = style();
          i = close + 1;
          continue;
        }
        s = std::move(before);
      }
    }
    current.text += text[i];
    ++i;
  }
  if (!current.text.empty()) runs.push_back(std::move(current));
}

}  // namespace engine::ui
