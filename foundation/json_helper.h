// JSONHelper: converts the engine's record JSON of a save to text the game server accepts and
// back. The engine writes non-finite numbers as bare Infinity, -Infinity and NaN, which plain
// JSON lacks; the server keeps them as strings. Only tokens outside strings are quoted, and
// only string values that are exactly one of the three words are unquoted, so other text that
// mentions them (and object keys) is never altered.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Common {

class JSONHelper {
 public:
  /// The invariant texts of positive infinity, negative infinity and not-a-number.
  static constexpr std::array<std::string_view, 3> specials = {"Infinity", "-Infinity", "NaN"};

  /// Every bare Infinity, -Infinity or NaN outside strings wrapped in double quotes.
  static std::string EscapeSpecials(std::string_view json);
  /// Every string value that is exactly "Infinity", "-Infinity" or "NaN" made a bare token.
  static std::string UnescapeSpecials(std::string_view json);
};

}  // namespace Common
