#include "engine/core/json_text.h"

#include <cmath>
#include <cstring>
#include <string>

namespace engine {
namespace {

constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kNegativeInfinity = "-Infinity";
constexpr std::string_view kNaN = "NaN";

// Signs and dots count as word characters, so a token glued to one, as in "+Infinity" or "NaN.5",
// isn't quoted and is left to the parser.
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '.' || c == '+' || c == '-';
}

// Index just past the string whose opening quote is at `open`, or npos when it is unterminated.
// A quote closes the string unless an odd run of backslashes precedes it.
size_t StringEnd(std::string_view text, size_t open) {
  size_t from = open + 1;
  while (from < text.size()) {
    const void* hit = std::memchr(text.data() + from, '"', text.size() - from);
    if (hit == nullptr) return std::string_view::npos;
    const size_t quote = static_cast<const char*>(hit) - text.data();
    size_t backslashes = 0;
    // The bound keeps the count inside the string. Two backslashes before the quote are one
    // escaped backslash, so the quote closes; with one or three it is escaped and the search goes
    // on.
    while (quote - backslashes > open + 1 && text[quote - backslashes - 1] == '\\')
      ++backslashes;
    if (backslashes % 2 == 0) return quote + 1;
    from = quote + 1;
  }
  return std::string_view::npos;
}

// Length of the bare token starting at `at` (a sign included), or 0 when there is none.
size_t TokenAt(std::string_view text, size_t at) {
  const std::string_view rest = text.substr(at);
  size_t length = 0;
  // Matches the unsigned words only; QuoteNonFinite steps back over a minus itself.
  if (rest.starts_with(kInfinity)) {
    length = kInfinity.size();
  } else if (rest.starts_with(kNaN)) {
    length = kNaN.size();
  } else {
    return 0;
  }
  if (at + length < text.size() && IsWordChar(text[at + length])) return 0;
  return length;
}

// True when arrays and objects outside strings open deeper than `limit`.
bool NestedDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      const size_t end = StringEnd(text, i);
      if (end == std::string_view::npos) return false;
      i = end - 1;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> JsonText::QuoteNonFinite(std::string_view text) {
  // Stays empty until a token is found, so ordinary text is parsed without a copy.
  std::optional<std::string> quoted;
  size_t copied = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('"', pos);
    const size_t outsideEnd = open == std::string_view::npos ? text.size() : open;
    for (size_t i = pos; i < outsideEnd; ++i) {
      if (text[i] != 'I' && text[i] != 'N') continue;
      const size_t length = TokenAt(text, i);
      if (length == 0) continue;
      size_t start = i;
      if (text[i] == 'I' && start > 0 && text[start - 1] == '-') --start;
      if (start > 0 && IsWordChar(text[start - 1])) continue;
      if (!quoted) {
        quoted.emplace();
        quoted->reserve(text.size() + 16);
      }
      // `copied` marks the end of the input already written out, so each token first brings along
      // the untouched text before it.
      quoted->append(text.substr(copied, start - copied));
      quoted->push_back('"');
      quoted->append(text.substr(start, i + length - start));
      quoted->push_back('"');
      copied = i + length;
      i += length - 1;
    }
    if (open == std::string_view::npos) break;
    // Jumps over the whole string, so an "Infinity" within it is kept as is. If the string never
    // closes, the rest is passed on unchanged for the parser to report.
    pos = StringEnd(text, open);
    if (pos == std::string_view::npos) break;
  }
  if (quoted) quoted->append(text.substr(copied));
  return quoted;
}

bool JsonText::Parse(std::string_view text, nlohmann::json& document, std::string* error) {
  if (NestedDeeperThan(text, kMaxNesting)) {
    if (error != nullptr)
      *error =
          "arrays and objects are nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
  }
  const std::optional<std::string> quoted = QuoteNonFinite(text);
  const std::string_view source = quoted ? std::string_view(*quoted) : text;
  try {
    document = nlohmann::json::parse(source.data(), source.data() + source.size());
    return true;
  } catch (const nlohmann::json::exception& e) {
    if (error != nullptr) {
      // Drop nlohmann's "[json.exception.parse_error.101] " tag: the rest says where and why.
      std::string_view message = e.what();
      const size_t tagEnd = message.find("] ");
      if (message.starts_with('[') && tagEnd != std::string_view::npos) {
        message.remove_prefix(tagEnd + 2);
      }
      *error = message;
    }
    return false;
  }
}

// The match is exact and case-sensitive: "infinity" or " NaN" gives nullopt.
std::optional<double> JsonText::NonFiniteFromString(std::string_view text) {
  if (text == kInfinity) return HUGE_VAL;
  if (text == kNegativeInfinity) return -HUGE_VAL;
  if (text == kNaN) return std::nan("");
  return std::nullopt;
}

std::string_view JsonText::NonFiniteToken(double value) {
  // NaN must be tested first: it compares false with 0 and would come out as "-Infinity". Callers
  // must pass non-finite values only, since 1.0 would give "Infinity".
  if (std::isnan(value)) return kNaN;
  return value > 0 ? kInfinity : kNegativeInfinity;
}

}  // namespace engine
