// JsonText: parsing record JSON text, which may hold the bare tokens Infinity, -Infinity and NaN
// that plain JSON lacks. Bare tokens outside strings are quoted before parsing, so a float member
// reads them as its quoted form; text inside strings is never touched. Text without bare tokens
// is parsed in place, without a copy.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonText {
 public:
  /// Parses `text` into `document`. On failure returns false, leaves `document` unchanged and
  /// sets `error` (when given) to nlohmann's message, whose columns count the two quotes added
  /// to each bare token before them on the line. Never throws.
  /// Text nested deeper than kMaxNesting arrays and objects fails before it is parsed: copying
  /// or walking such a value would recurse past the stack.
  static bool Parse(std::string_view text, nlohmann::json& document, std::string* error);

  static constexpr int kMaxNesting = 512;

  /// The text with every bare Infinity, -Infinity and NaN outside strings quoted, or nothing
  /// when it holds none.
  static std::optional<std::string> QuoteNonFinite(std::string_view text);

  /// Reads the quoted form of a non-finite number ("Infinity", "-Infinity", "NaN").
  static std::optional<double> NonFiniteFromString(std::string_view text);

  /// The token a non-finite number is written as.
  static std::string_view NonFiniteToken(double value);
};

}  // namespace engine
