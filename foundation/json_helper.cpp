#include "foundation/json_helper.h"

#include <algorithm>
#include <optional>

#include "engine/core/json_text.h"

namespace Common {
namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Index just past the string opening at `open`, or npos when it is unterminated.
size_t StringEnd(std::string_view text, size_t open) {
  for (size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// Whether the string ending just before `end` is an object key (a colon follows it).
bool IsKey(std::string_view text, size_t end) {
  while (end < text.size() && IsWhiteSpace(text[end]))
    ++end;
  return end < text.size() && text[end] == ':';
}

}  // namespace

std::string JSONHelper::EscapeSpecials(std::string_view json) {
  std::optional<std::string> quoted = engine::JsonText::QuoteNonFinite(json);
  return quoted ? std::move(*quoted) : std::string(json);
}

std::string JSONHelper::UnescapeSpecials(std::string_view json) {
  std::string result;
  result.reserve(json.size());
  size_t copied = 0;
  size_t pos = 0;
  while (pos < json.size()) {
    const size_t open = json.find('"', pos);
    if (open == std::string_view::npos) break;
    const size_t end = StringEnd(json, open);
    if (end == std::string_view::npos) break;
    const std::string_view inner = json.substr(open + 1, end - open - 2);
    if (std::find(specials.begin(), specials.end(), inner) != specials.end() && !IsKey(json, end)) {
      result.append(json.substr(copied, open - copied));
      result.append(inner);
      copied = end;
    }
    pos = end;
  }
  result.append(json.substr(copied));
  return result;
}

}  // namespace Common
