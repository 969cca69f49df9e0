// UnicodeText: the case mapping, white space and UTF-8 walking that player texts need, the same
// on every system (never the C locale). Case maps are the simple one-to-one mappings of the
// Unicode data for Latin, Greek, Cyrillic and Armenian letters; other code points map to
// themselves. Bytes that are not valid UTF-8 are kept as they are.
#pragma once

#include <string>
#include <string_view>

namespace Common {

class UnicodeText {
 public:
  static char32_t ToUpper(char32_t c);
  static char32_t ToLower(char32_t c);
  /// As ToUpper, except the digraph letters (DŽ, Lj, Nj, Dz) take their title forms.
  static char32_t ToTitle(char32_t c);
  static bool IsUpper(char32_t c);
  static bool IsLetter(char32_t c);
  /// The characters the invariant culture trims: ASCII and Unicode spaces, line breaks, tabs.
  static bool IsWhiteSpace(char32_t c);

  static std::string ToUpper(std::string_view text);
  static std::string ToLower(std::string_view text);
  /// Title case by the invariant culture's rules: each word's first letter in title case and the
  /// rest lower-cased, except words written wholly in capitals (acronyms), which stay as they are.
  static std::string ToTitleCase(std::string_view text);
  /// The first code point upper-cased, the rest unchanged.
  static std::string FirstToUpper(std::string_view text);
  /// Without leading and trailing white space.
  static std::string_view Trim(std::string_view text);
  /// Empty or only white space.
  static bool IsBlank(std::string_view text);
  /// Number of code points (a bad byte counts as one).
  static size_t Length(std::string_view text);

  /// Reads the code point at `pos` and moves `pos` past it; a bad byte reads as itself (0x80+).
  static char32_t Decode(std::string_view text, size_t& pos);
  static void Append(std::string& out, char32_t c);
};

}  // namespace Common
