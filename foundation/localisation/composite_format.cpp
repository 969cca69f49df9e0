/*
 * Fills a format text in one pass from left to right: plain characters are copied, doubled braces
 * become single ones, and each placeholder is parsed into an index, an alignment and a format. The
 * chosen argument then writes itself and the result is padded to the alignment. Every syntax error
 * leaves through Fail, so a caller gets either the complete text or null, never a half-filled one.
 */
#include "foundation/localisation/composite_format.h"

#include "foundation/localisation/unicode_text.h"

namespace Common {
namespace {

// Returns nullopt so that a caller can store the reason and leave in one statement. A null `error`
// drops the reason, and a successful format leaves `error` untouched.
std::nullopt_t Fail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return std::nullopt;
}

// Reads unsigned digits and leaves `pos` on the first character after them; no digit at all is a
// failure. The limit is tested before each multiplication, so the largest result is 100000 * 10 +
// 9 = 1000009 and an int cannot overflow.
bool ReadNumber(std::string_view text, size_t& pos, int& value) {
  const size_t start = pos;
  value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (value > 100000) return false;
    value = value * 10 + (text[pos++] - '0');
  }
  return pos > start;
}

void SkipSpaces(std::string_view text, size_t& pos) {
  while (pos < text.size() && text[pos] == ' ')
    ++pos;
}

}  // namespace

std::optional<std::string> CompositeFormat::Format(std::string_view format,
                                                   std::span<const FormatArgument> arguments,
                                                   const engine::Culture& culture,
                                                   std::string* error) {
  std::string out;
  out.reserve(format.size() + 16);
  size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos];
    // The brace that closes a placeholder is consumed further down, so one met here must be half
    // of a "}}" pair.
    if (c == '}') {
      if (pos + 1 < format.size() && format[pos + 1] == '}') {
        out.push_back('}');
        pos += 2;
        continue;
      }
      return Fail(error, "Input string was not in a correct format: unmatched '}' at " +
                             std::to_string(pos) + ".");
    }
    if (c != '{') {
      out.push_back(c);
      ++pos;
      continue;
    }
    if (pos + 1 < format.size() && format[pos + 1] == '{') {
      out.push_back('{');
      pos += 2;
      continue;
    }
    const size_t open = pos++;
    int index = 0;
    // No spaces are skipped before the index, so "{ 0}" fails while "{0 }" is accepted.
    if (!ReadNumber(format, pos, index))
      return Fail(error, "Input string was not in a correct format: bad placeholder at " +
                             std::to_string(open) + ".");
    SkipSpaces(format, pos);
    int alignment = 0;
    if (pos < format.size() && format[pos] == ',') {
      ++pos;
      SkipSpaces(format, pos);
      const bool left = pos < format.size() && format[pos] == '-';
      if (left) ++pos;
      if (!ReadNumber(format, pos, alignment))
        return Fail(error, "Input string was not in a correct format: bad alignment at " +
                               std::to_string(open) + ".");
      if (left) alignment = -alignment;
      SkipSpaces(format, pos);
    }
    std::string spec;
    if (pos < format.size() && format[pos] == ':') {
      ++pos;
      // The format ends at the first '}', even if another follows; only "{{" is an escape here.
      // "{0:F0}" gives "F0", and without a colon the format stays empty.
      while (pos < format.size() && format[pos] != '}') {
        if (format[pos] == '{') {
          if (pos + 1 < format.size() && format[pos + 1] == '{') {
            spec.push_back('{');
            pos += 2;
            continue;
          }
          return Fail(error, "Input string was not in a correct format: '{' inside a format.");
        }
        spec.push_back(format[pos++]);
      }
    }
    if (pos >= format.size() || format[pos] != '}')
      return Fail(error, "Input string was not in a correct format: unclosed placeholder at " +
                             std::to_string(open) + ".");
    ++pos;
    // ReadNumber accepts no sign, so the index cannot be negative and the upper bound is enough.
    if (index >= static_cast<int>(arguments.size()))
      return Fail(error,
                  "Index (zero based) must be greater than or equal to zero and less "
                  "than the size of the argument list: {" +
                      std::to_string(index) + "} with " + std::to_string(arguments.size()) +
                      " argument(s).");
    const std::optional<std::string> text = arguments[index].Format(spec, culture);
    if (!text)
      return Fail(error, "Format specifier was invalid: \"" + spec + "\" for {" +
                             std::to_string(index) + "}.");
    // A positive alignment pads in front, a negative one behind, and longer text is never cut.
    // With alignment -6 and a length of 4, pad is 2 and two spaces follow the text.
    const int width = static_cast<int>(UnicodeText::Length(*text));
    const int pad = std::abs(alignment) - width;
    if (alignment > 0 && pad > 0) out.append(pad, ' ');
    out += *text;
    if (alignment < 0 && pad > 0) out.append(pad, ' ');
  }
  return out;
}

std::optional<std::string> CompositeFormat::Format(std::string_view format,
                                                   std::span<const FormatArgument> arguments,
                                                   std::string* error) {
  return Format(format, arguments, engine::Culture::Current(), error);
}

}  // namespace Common
