/*
 * Converts case, trims and counts UTF-8 text one code point at a time, using built-in tables and
 * no locale. The string methods share one loop: Decode reads a character and moves the position
 * on, a per-character function maps or tests it, and Append encodes the result. Bytes that are not
 * valid UTF-8 survive this round trip unchanged, because Decode marks them and Append recognises
 * the marks. Each character maps to exactly one character, though its length in bytes may change.
 */
#include "foundation/localisation/unicode_text.h"

namespace Common {
namespace {

// A byte that is not valid UTF-8 decodes to a lone low surrogate (never a real character) so
// that Append can write the byte back unchanged.
constexpr char32_t kEscapedByte = 0xDC00;

// Both ends are inclusive. A capital sits directly before its small letter, so conversion is a
// step of one.
struct PairRange {
  char32_t first;
  char32_t last;
  bool upperIsEven;  ///< Which member of each pair is the capital.
};

// Blocks where capital and small letters alternate.
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F, true}, {0x0132, 0x0137, true},  {0x0139, 0x0148, false},
    {0x014A, 0x0177, true}, {0x0179, 0x017E, false}, {0x01CD, 0x01DC, false},
    {0x01DE, 0x01EF, true}, {0x01F4, 0x01F5, true},  {0x01F8, 0x021F, true},
    {0x0222, 0x0233, true}, {0x0246, 0x024F, true},  {0x03D8, 0x03EF, true},
    {0x0460, 0x0481, true}, {0x048A, 0x04BF, true},  {0x04C1, 0x04CE, false},
    {0x04D0, 0x052F, true}, {0x1E00, 0x1E95, true},  {0x1EA0, 0x1EFF, true},
};

const PairRange* FindPair(char32_t c) {
  for (const PairRange& range : kPairs)
    if (c >= range.first && c <= range.last) return &range;
  return nullptr;
}

bool IsPairUpper(const PairRange& range, char32_t c) {
  // In an even block 0x0100 is the capital of 0x0101; in an odd one 0x0139 is the capital of
  // 0x013A.
  return ((c % 2) == 0) == range.upperIsEven;
}

// Letters without case that still make words (title case needs them).
bool IsUncasedLetter(char32_t c) {
  return c == 0xAA || c == 0xBA || c == 0xDF || c == 0x138 || c == 0x149 ||
         (c >= 0x05D0 && c <= 0x05EA) || (c >= 0x0620 && c <= 0x064A) ||
         (c >= 0x0E01 && c <= 0x0E30) || (c >= 0x3041 && c <= 0x30FF) ||
         (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
}

// Spaces, punctuation and symbols end a word; digits, marks and unknown characters do not.
bool IsWordSeparator(char32_t c) {
  if (c < 0x80)
    return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
  if (c >= 0x80 && c <= 0xBF)
    return !(c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA ||
             (c >= 0xBC && c <= 0xBE));
  if (c == 0xD7 || c == 0xF7) return true;
  return (c >= 0x2000 && c <= 0x206F) || (c >= 0x20A0 && c <= 0x20CF) ||
         (c >= 0x2100 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
         (c >= 0xFF01 && c <= 0xFF0F);
}

}  // namespace

char32_t UnicodeText::ToUpper(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
  if (c == 0xB5) return 0x039C;
  // 0xF7 is the division sign in the middle of the letters; its counterpart 0xD7 is left out of
  // ToLower in the same way.
  if (c >= 0xE0 && c <= 0xFE) return c == 0xF7 ? c : c - 32;
  if (c == 0xFF) return 0x0178;
  if (c == 0x0131) return 'I';
  if (c == 0x017F) return 'S';
  // These characters come in threes, capital, title and small form. The remainder is the place
  // within the three: 0x01C9 has offset 5 and remainder 2, so its capital is 0x01C7.
  if (c >= 0x01C4 && c <= 0x01CC) return c - (c - 0x01C4) % 3;
  if (c >= 0x01F1 && c <= 0x01F3) return 0x01F1;
  // Final sigma has no capital of its own at 32 below, so it shares the capital of the ordinary
  // sigma.
  if (c >= 0x03B1 && c <= 0x03CB) return c == 0x03C2 ? 0x03A3 : c - 32;
  if (c == 0x03AC) return 0x0386;
  if (c >= 0x03AD && c <= 0x03AF) return c - 37;
  if (c == 0x03CC) return 0x038C;
  if (c == 0x03CD || c == 0x03CE) return c - 63;
  if (c >= 0x0430 && c <= 0x044F) return c - 32;
  if (c >= 0x0450 && c <= 0x045F) return c - 80;
  if (c == 0x04CF) return 0x04C0;
  if (c >= 0x0561 && c <= 0x0586) return c - 48;
  if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
  // The table comes last and covers only regular pairs; characters with irregular partners are
  // answered above.
  if (const PairRange* range = FindPair(c)) return IsPairUpper(*range, c) ? c : c - 1;
  return c;
}

char32_t UnicodeText::ToLower(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  if (c >= 0xC0 && c <= 0xDE) return c == 0xD7 ? c : c + 32;
  // Not reversible: 'i' goes back to a plain 'I'.
  if (c == 0x0130) return 'i';
  if (c == 0x0178) return 0xFF;
  if (c >= 0x01C4 && c <= 0x01CC) return c + 2 - (c - 0x01C4) % 3;
  if (c >= 0x01F1 && c <= 0x01F3) return 0x01F3;
  if (c >= 0x0391 && c <= 0x03AB) return c == 0x03A2 ? c : c + 32;
  if (c == 0x0386) return 0x03AC;
  if (c >= 0x0388 && c <= 0x038A) return c + 37;
  if (c == 0x038C) return 0x03CC;
  if (c == 0x038E || c == 0x038F) return c + 63;
  if (c >= 0x0410 && c <= 0x042F) return c + 32;
  if (c >= 0x0400 && c <= 0x040F) return c + 80;
  if (c == 0x04C0) return 0x04CF;
  if (c >= 0x0531 && c <= 0x0556) return c + 48;
  // One-way as well, since ToUpper leaves 0xDF unchanged.
  if (c == 0x1E9E) return 0xDF;
  if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
  if (const PairRange* range = FindPair(c)) return IsPairUpper(*range, c) ? c + 1 : c;
  return c;
}

char32_t UnicodeText::ToTitle(char32_t c) {
  // Picks the middle form of the three, so 0x01C9 gives 0x01C8. Outside these digraphs the title
  // form is the capital.
  if (c >= 0x01C4 && c <= 0x01CC) return c + 1 - (c - 0x01C4) % 3;
  if (c >= 0x01F1 && c <= 0x01F3) return 0x01F2;
  return ToUpper(c);
}

bool UnicodeText::IsUpper(char32_t c) {
  return ToLower(c) != c && ToTitle(c) == c && ToUpper(c) == c;
}

bool UnicodeText::IsLetter(char32_t c) {
  // A character counts as a letter when either case map changes it, so extending the maps also
  // changes what title case sees as a word.
  return ToUpper(c) != c || ToLower(c) != c || IsUncasedLetter(c);
}

bool UnicodeText::IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Needs pos below text.size(). It moves pos on by at least one byte, which is what ends the
// callers' loops. A bad sequence uses up only its lead byte, so a valid character right after it
// is still read: C3 41 gives a marked byte and then 'A'.
char32_t UnicodeText::Decode(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  size_t extra = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kEscapedByte + lead;
  }
  // The sequence is cut off by the end of the text.
  if (pos + extra >= text.size()) {
    ++pos;
    return kEscapedByte + lead;
  }
  for (size_t i = 1; i <= extra; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kEscapedByte + lead;
    }
    // Each following byte adds six bits: C3 A9 starts with 3 and becomes 0xE9.
    c = (c << 6) | (next & 0x3F);
  }
  // Overlong forms are refused because Append would write them back shorter. Encoded surrogates
  // are refused because they could be mistaken for the marks of invalid bytes.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kEscapedByte + lead;
  }
  pos += extra + 1;
  return c;
}

void UnicodeText::Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c >= kEscapedByte + 0x80 && c <= kEscapedByte + 0xFF) {
    out.push_back(static_cast<char>(c - kEscapedByte));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string UnicodeText::ToUpper(std::string_view text) {
  std::string out;
  // Only a starting size; a converted character can take more or fewer bytes.
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();)
    Append(out, ToUpper(Decode(text, pos)));
  return out;
}

std::string UnicodeText::ToLower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();)
    Append(out, ToLower(Decode(text, pos)));
  return out;
}

std::string UnicodeText::ToTitleCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t first = Decode(text, pos);
    if (!IsLetter(first)) {
      Append(out, first);
      continue;
    }
    Append(out, ToTitle(first));
    // The rest of the word is lower-cased only when it holds a small letter, so acronyms stay;
    // an apostrophe ends such a run, as in "o'NEIL".
    std::string run;
    // A small first letter already counts, so "hELLO" becomes "Hello" while "NASA" stays as it is.
    bool hasLower = ToUpper(first) != first;
    auto flush = [&] {
      out += hasLower ? ToLower(run) : run;
      run.clear();
    };
    while (pos < text.size()) {
      // Reads ahead without moving pos, so a separator that ends the word is left for the outer
      // loop to copy.
      size_t next = pos;
      const char32_t c = Decode(text, next);
      if (IsLetter(c)) {
        if (ToUpper(c) != c) hasLower = true;
        Append(run, c);
      } else if (c == '\'') {
        Append(run, c);
        flush();
        // What follows an apostrophe is always lower-cased: both "o'NEIL" and "O'NEIL" become
        // "O'neil".
        hasLower = true;
      } else if (!IsWordSeparator(c)) {
        // Digits and marks stay inside the word, so the letter after the digit in "d3x" is not
        // capitalised: "D3x".
        Append(run, c);
      } else {
        break;
      }
      pos = next;
    }
    flush();
  }
  return out;
}

std::string UnicodeText::FirstToUpper(std::string_view text) {
  std::string out;
  if (text.empty()) return out;
  out.reserve(text.size());
  size_t pos = 0;
  Append(out, ToUpper(Decode(text, pos)));
  // The remaining bytes are copied without decoding.
  out.append(text.substr(pos));
  return out;
}

// Returns a view into the input, which must outlive it. Text of white space alone gives an empty
// view.
std::string_view UnicodeText::Trim(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!IsWhiteSpace(Decode(text, next))) break;
    begin = next;
  }
  size_t end = begin;
  // UTF-8 is decoded forwards, so the end is found by remembering the position after the last
  // character that is not white space: " a b " gives begin 1 and end 4.
  for (size_t pos = begin; pos < text.size();) {
    if (!IsWhiteSpace(Decode(text, pos))) end = pos;
  }
  return text.substr(begin, end - begin);
}

bool UnicodeText::IsBlank(std::string_view text) {
  return Trim(text).empty();
}

// Counts code points, not bytes or visible characters: a combining mark counts separately, and so
// does each invalid byte.
size_t UnicodeText::Length(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count)
    Decode(text, pos);
  return count;
}

}  // namespace Common
