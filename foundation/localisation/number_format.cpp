/*
 * Turns a number into a Digits value, a sign with decimal digits and a point position, and does
 * all scaling and rounding on those digits instead of on the binary value. Format first tries to
 * read the format as a standard one, a letter with an optional precision, and otherwise treats it
 * as a custom pattern. Both routes end in helpers that append to a string and take separators,
 * signs and symbols from the culture. Rounding comes before the sign is written, because only the
 * rounded digits tell whether the value became zero.
 */
#include "foundation/localisation/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "engine/application/invariant_number.h"

namespace Common {
namespace {

// A number as decimal digits: 0.d1d2...dn x 10^point, without leading or trailing zeros.
struct Digits {
  // Stays set for a negative value that rounds to zero, so writers test IsZero as well before
  // showing a sign.
  bool negative = false;
  int count = 0;  ///< 0 for zero.
  // Places the decimal point relative to the first digit: 123.45 is "12345" with point 3, 1200 is
  // "12" with point 4 and 0.05 is "5" with point -1.
  int point = 0;
  char buf[32];

  // Positions outside the stored digits read as '0', which lets the writers pad on either side
  // without bounds checks of their own.
  char At(int i) const { return i >= 0 && i < count ? buf[i] : '0'; }
  bool IsZero() const { return count == 0; }

  // Restores the form without trailing zeros, and gives zero the single form count 0, point 0.
  void Trim() {
    while (count > 0 && buf[count - 1] == '0')
      --count;
    if (count == 0) point = 0;
  }

  /// Keeps `keep` digits, a half going away from zero.
  void Round(int keep) {
    // Callers pass point + decimals, so the count is negative when the last wanted place lies left
    // of the first digit by more than one: 0.05 with no decimals gives -1 and becomes zero.
    if (keep >= count) return;
    if (keep < 0) {
      count = 0;
      point = 0;
      return;
    }
    // Only the first dropped digit decides. With keep 0 that is the leading digit, so 0.5 with no
    // decimals becomes 1.
    const bool up = buf[keep] >= '5';
    count = keep;
    if (up) {
      // Nines that would carry are dropped, not set to '0', since trailing zeros are not stored.
      int i = keep - 1;
      while (i >= 0 && buf[i] == '9')
        --i;
      // The carry ran past the first digit: 9.96 to one decimal has "996" and keep 2, both kept
      // digits are nines, and the result is "1" with point 2, which is 10.
      if (i < 0) {
        buf[0] = '1';
        count = 1;
        ++point;
      } else {
        ++buf[i];
        count = i + 1;
      }
    }
    Trim();
  }

  void Scale(int powerOfTen) {
    // Zero keeps point 0, so scaling cannot give it extra integer places.
    if (count > 0) point += powerOfTen;
  }
};

// Reads "d.ddde+XX" as written by to_chars in scientific form.
template <class F>
Digits FromFloating(F value) {
  Digits d;
  // signbit also reports negative zero, which AppendSign later leaves unsigned.
  d.negative = std::signbit(value);
  if (value == 0) return d;
  char text[64];
  // Without a precision argument to_chars writes the fewest digits that read back to the same F,
  // so a float must arrive here as a float and not widened to double.
  const auto result =
      std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific);
  const char* p = text;
  for (; p < result.ptr && *p != 'e'; ++p)
    if (*p != '.') d.buf[d.count++] = *p;
  int exponent = 0;
  // from_chars accepts '-' but not '+', so a plus sign is stepped over.
  if (p < result.ptr) std::from_chars(p + (p[1] == '+' ? 2 : 1), result.ptr, exponent);
  // Scientific form has one digit before the point and Digits has none, hence the one extra:
  // 1.2345e+02 gets point 3.
  d.point = exponent + 1;
  d.Trim();
  return d;
}

Digits FromInteger(int64_t value) {
  Digits d;
  d.negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude does not
  // fit in int64_t.
  const uint64_t magnitude =
      d.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const auto result = std::to_chars(d.buf, d.buf + sizeof d.buf, magnitude);
  d.count = static_cast<int>(result.ptr - d.buf);
  // Set before Trim, so that dropped zeros still count as places: 1200 keeps point 4 with digits
  // "12".
  d.point = d.count;
  d.Trim();
  return d;
}

void AppendSign(std::string& out, const Digits& d, const engine::Culture& culture) {
  if (d.negative && !d.IsZero()) out += culture.NegativeSign();
}

/// The integer digits, at least `minDigits` of them, optionally grouped.
void AppendIntegerPart(std::string& out, const Digits& d, int minDigits, bool grouped,
                       const engine::Culture& culture) {
  // When the value has fewer integer places than minDigits, the first indexes go negative and read
  // as '0': 5 with three digits reads At(-2), At(-1), At(0) and gives "005".
  const int length = std::max(d.point, minDigits);
  const int size = culture.GroupSize();
  for (int i = 0; i < length; ++i) {
    out.push_back(d.At(i - (length - d.point)));
    // Counting the digits still to come groups from the right: with size 3, 1234567 gets a
    // separator where 6 and 3 are left, giving "1,234,567".
    const int left = length - i - 1;
    if (grouped && size > 0 && left > 0 && left % size == 0) out += culture.GroupSeparator();
  }
}

void AppendFraction(std::string& out, const Digits& d, int decimals,
                    const engine::Culture& culture) {
  if (decimals <= 0) return;
  out += culture.DecimalSeparator();
  // For 0.05 the point is -1, so two decimals read At(-1) and At(0) and give "05".
  for (int j = 0; j < decimals; ++j)
    out.push_back(d.At(d.point + j));
}

// Takes its own copy of the digits because rounding changes them. For 1234.567 with two decimals
// the point is 4, six digits are kept and "123457" is written as 1234.57.
void AppendFixedDigits(std::string& out, Digits d, int decimals, bool grouped,
                       const engine::Culture& culture) {
  d.Round(d.point + decimals);
  AppendSign(out, d, culture);
  AppendIntegerPart(out, d, 1, grouped, culture);
  AppendFraction(out, d, decimals, culture);
}

void AppendExponent(std::string& out, char letter, int exponent, int minDigits) {
  out.push_back(letter);
  // The exponent's sign is plain ASCII whatever the culture. An exponent of 5 with three digits at
  // least gives "+005".
  out.push_back(exponent < 0 ? '-' : '+');
  char text[16];
  const auto result = std::to_chars(text, text + sizeof text, std::abs(exponent));
  for (int i = static_cast<int>(result.ptr - text); i < minDigits; ++i)
    out.push_back('0');
  out.append(text, result.ptr);
}

/// `significant` 0 keeps every digit; `sciFrom` is the exponent from which notation turns
/// scientific.
void AppendGeneralDigits(std::string& out, Digits d, int significant, int sciFrom, char letter,
                         const engine::Culture& culture) {
  // Rounding must come before the exponent is taken, since a carry can raise it: 999.6 to three
  // digits becomes 1 with exponent 3 and is written "1E+03".
  if (significant > 0) d.Round(significant);
  if (d.IsZero()) {
    out.push_back('0');
    return;
  }
  AppendSign(out, d, culture);
  const int exponent = d.point - 1;
  // Small values stay in plain notation down to exponent -4: 0.0001 is written out, while 0.00001
  // becomes "1E-05".
  if (exponent > -5 && exponent < sciFrom) {
    AppendIntegerPart(out, d, 1, false, culture);
    // The digits right of the point number count - point, so nothing is padded; a value such as
    // 1200 gives a negative number and no separator.
    AppendFraction(out, d, d.count - d.point, culture);
    return;
  }
  out.push_back(d.buf[0]);
  if (d.count > 1) {
    out += culture.DecimalSeparator();
    out.append(d.buf + 1, d.buf + d.count);
  }
  AppendExponent(out, letter, exponent, 2);
}

void AppendPercent(std::string& out, Digits d, int decimals, const engine::Culture& culture) {
  // Moving the point two places multiplies by 100 exactly: 0.1234 becomes 12.34, and one decimal
  // then gives 12.3.
  d.Scale(2);
  d.Round(d.point + decimals);
  // The pattern is chosen after rounding, so a tiny negative share that rounds to zero uses the
  // positive pattern.
  const bool negative = d.negative && !d.IsZero();
  const std::string& pattern =
      negative ? culture.PercentNegativePattern() : culture.PercentPositivePattern();
  for (char c : pattern) {
    if (c == 'n') {
      AppendIntegerPart(out, d, 1, true, culture);
      AppendFraction(out, d, decimals, culture);
    } else if (c == '%') {
      out += culture.PercentSymbol();
    } else if (c == '-') {
      out += culture.NegativeSign();
    } else {
      out.push_back(c);
    }
  }
}

// Custom patterns: '0' a digit always shown, '#' a digit shown when significant, '.' the
// decimal separator, ',' grouping (between digits) or division by 1000 (before the point),
// '%' times 100 with the percent symbol, quotes and '\' for literal text.
class CustomPattern {
 public:
  explicit CustomPattern(std::string_view pattern) : pattern_(pattern) { Scan(); }

  void Append(std::string& out, Digits d, bool withSign, const engine::Culture& culture) const {
    // Scaling precedes rounding, so the places in the pattern apply to the number shown: "#,0,"
    // turns 1234567 into 1234.567 and then "1,235".
    d.Scale(2 * percents_ - 3 * scaleCommas_);
    d.Round(d.point + fractionPlaces_);
    std::string integer;
    // Digits are forced from the first '0' onward: "#00" has three places with the first zero at
    // 1, so at least two digits appear. With only '#' the integer part may be empty.
    const int minInteger = firstIntegerZero_ < 0 ? 0 : integerPlaces_ - firstIntegerZero_;
    for (int i = 0, length = std::max(d.point, minInteger); i < length; ++i)
      integer.push_back(d.At(i - (length - std::max(d.point, 0))));
    std::string fraction;
    for (int j = 0; j < fractionPlaces_; ++j)
      fraction.push_back(d.At(d.point + j));
    // Trailing zeros go only as far as the last '0' placeholder: "0.0##" turns the fraction "500"
    // of 1.5 into "5".
    while (static_cast<int>(fraction.size()) > lastFractionZero_ + 1 && fraction.back() == '0')
      fraction.pop_back();
    // The sign goes ahead of the whole section, literal text included.
    if (withSign) AppendSign(out, d, culture);

    const int total = static_cast<int>(integer.size());
    int integerSeen = 0;
    int fractionSeen = 0;
    bool inFraction = false;
    auto emitInteger = [&](int index) {
      out.push_back(integer[index]);
      const int left = total - index - 1;
      const int size = culture.GroupSize();
      if (grouped_ && size > 0 && left > 0 && left % size == 0) out += culture.GroupSeparator();
    };
    for (size_t i = 0; i < pattern_.size(); ++i) {
      const char c = pattern_[i];
      if ((c == '0' || c == '#') && !inFraction) {
        // The first placeholder also takes the digits the pattern has no room for: "00" with 12345
        // writes "123" here, then "4" and "5" in its two places.
        if (integerSeen == 0)
          for (int k = 0; k < total - integerPlaces_; ++k)
            emitInteger(k);
        // Aligns digits to the right-hand placeholders. With "###0" and 42 the indexes run -2, -1,
        // 0, 1, so the first two placeholders write nothing. Literals between placeholders keep
        // their place: "000-0000" gives "555-1234" for 5551234.
        const int index = integerSeen - (integerPlaces_ - total);
        if (index >= 0) emitInteger(index);
        ++integerSeen;
      } else if (c == '0' || c == '#') {
        if (fractionSeen < static_cast<int>(fraction.size())) out.push_back(fraction[fractionSeen]);
        ++fractionSeen;
      } else if (c == '.' && !inFraction) {
        inFraction = true;
        // The separator is left out when no fraction digits remain, so "0.##" shows 3 as "3".
        if (!fraction.empty()) out += culture.DecimalSeparator();
      } else if (c == ',') {
      } else if (c == '%') {
        out += culture.PercentSymbol();
      } else if (c == '\\' && i + 1 < pattern_.size()) {
        out.push_back(pattern_[++i]);
      } else if (c == '\'' || c == '"') {
        const size_t end = pattern_.find(c, i + 1);
        const size_t stop = end == std::string_view::npos ? pattern_.size() : end;
        out.append(pattern_.substr(i + 1, stop - i - 1));
        // Stops on the closing quote, which the loop then steps over; an unclosed quote runs to
        // the end of the pattern.
        i = stop;
      } else {
        out.push_back(c);
      }
    }
  }

 private:
  // Counts the places before anything is written, because Append needs the totals to round and
  // align. It must skip escaped and quoted text just as Append does, or the counts would not match
  // the placeholders written.
  void Scan() {
    bool inFraction = false;
    int pendingCommas = 0;
    for (size_t i = 0; i < pattern_.size(); ++i) {
      const char c = pattern_[i];
      if (c == '0' || c == '#') {
        if (inFraction) {
          if (c == '0') lastFractionZero_ = fractionPlaces_;
          ++fractionPlaces_;
        } else {
          // A comma counts as grouping only once another integer placeholder follows it, so commas
          // wait in pendingCommas until their role is known.
          if (pendingCommas > 0 && integerPlaces_ > 0) grouped_ = true;
          pendingCommas = 0;
          if (c == '0' && firstIntegerZero_ < 0) firstIntegerZero_ = integerPlaces_;
          ++integerPlaces_;
        }
      } else if (c == '.' && !inFraction) {
        inFraction = true;
        // Commas still pending at the point had no placeholder after them, and each divides by
        // 1000.
        if (integerPlaces_ > 0) scaleCommas_ += pendingCommas;
        pendingCommas = 0;
      } else if (c == ',' && !inFraction) {
        ++pendingCommas;
      } else if (c == '%') {
        ++percents_;
      } else if (c == '\\') {
        ++i;
      } else if (c == '\'' || c == '"') {
        const size_t end = pattern_.find(c, i + 1);
        i = end == std::string_view::npos ? pattern_.size() : end;
      }
    }
    // Without a point, the end of the pattern settles the pending commas the same way.
    if (!inFraction && integerPlaces_ > 0) scaleCommas_ += pendingCommas;
  }

  // A view only, so the pattern's characters must outlive this object.
  std::string_view pattern_;
  int integerPlaces_ = 0;
  // Index among the integer placeholders of the first '0', or -1 for none.
  int firstIntegerZero_ = -1;
  int fractionPlaces_ = 0;
  // Index among the fraction placeholders of the last '0'; -1 lets the whole fraction be trimmed
  // away.
  int lastFractionZero_ = -1;
  int scaleCommas_ = 0;
  int percents_ = 0;
  bool grouped_ = false;
};

/// The pattern's sections split at ';' outside quotes: positive, negative, zero.
std::string_view Section(std::string_view pattern, int wanted) {
  int section = 0;
  size_t start = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      const size_t end = pattern.find(c, i + 1);
      i = end == std::string_view::npos ? pattern.size() : end;
    } else if (c == ';') {
      if (section == wanted) return pattern.substr(start, i - start);
      ++section;
      start = i + 1;
    }
  }
  // A section the pattern does not have comes back empty, the same as one left blank; AppendCustom
  // treats both as absent.
  return section == wanted ? pattern.substr(start) : std::string_view{};
}

void AppendCustom(std::string& out, const Digits& d, std::string_view pattern,
                  const engine::Culture& culture) {
  std::string_view section = Section(pattern, 0);
  bool withSign = true;
  if (d.IsZero() && !Section(pattern, 2).empty()) {
    section = Section(pattern, 2);
  } else if (d.negative && !d.IsZero() && pattern.find(';') != std::string_view::npos) {
    const std::string_view negative = Section(pattern, 1);
    if (!negative.empty()) {
      section = negative;
      // A negative section of its own carries the marking, so no sign is added: "0;(0)" shows -5
      // as "(5)".
      withSign = false;
    }
  }
  CustomPattern(section).Append(out, d, withSign, culture);
}

struct Standard {
  char letter = 0;
  int precision = -1;  ///< -1 when the format gives none.
};

/// A standard format is one letter and up to nine digits; anything else is a custom pattern.
std::optional<Standard> ParseStandard(std::string_view format) {
  // No format at all means general notation with every digit.
  if (format.empty()) return Standard{'G', -1};
  const char letter = format[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return {};
  // Nine digits at most also keep the precision within an int.
  if (format.size() > 10) return {};
  Standard standard{letter, -1};
  if (format.size() > 1) {
    int precision = 0;
    for (char c : format.substr(1)) {
      // A letter followed by anything but digits is no error here; the text is then used as a
      // custom pattern.
      if (c < '0' || c > '9') return {};
      precision = precision * 10 + (c - '0');
    }
    standard.precision = precision;
  }
  return standard;
}

// A precision of 0 is a real request, so only a negative one takes the fallback.
int Or(int precision, int fallback) {
  return precision < 0 ? fallback : precision;
}

/// Writes `d` by a standard format; false for a letter that does not apply.
bool AppendStandard(std::string& out, const Digits& d, Standard standard, bool integral,
                    int shortestSciFrom, const engine::Culture& culture) {
  const int p = standard.precision;
  switch (standard.letter) {
    case 'F':
    case 'f':
      AppendFixedDigits(out, d, Or(p, 2), false, culture);
      return true;
    case 'N':
    case 'n':
      AppendFixedDigits(out, d, Or(p, 2), true, culture);
      return true;
    case 'P':
    case 'p':
      AppendPercent(out, d, Or(p, 2), culture);
      return true;
    case 'G':
    case 'g': {
      const char letter = standard.letter == 'G' ? 'E' : 'e';
      if (p <= 0)
        AppendGeneralDigits(out, d, 0, integral ? 1 << 20 : shortestSciFrom, letter, culture);
      else
        AppendGeneralDigits(out, d, p, p, letter, culture);
      return true;
    }
    case 'R':
    case 'r':
      AppendGeneralDigits(out, d, 0, integral ? 1 << 20 : shortestSciFrom, 'E', culture);
      return true;
    case 'E':
    case 'e': {
      Digits rounded = d;
      const int decimals = Or(p, 6);
      // One digit stands before the point, so E2 keeps three: 1234 becomes "1.23E+003".
      rounded.Round(decimals + 1);
      AppendSign(out, rounded, culture);
      out.push_back(rounded.At(0));
      if (decimals > 0) {
        out += culture.DecimalSeparator();
        for (int i = 1; i <= decimals; ++i)
          out.push_back(rounded.At(i));
      }
      // Zero has point 0, which would otherwise give the exponent -1.
      AppendExponent(out, standard.letter, rounded.IsZero() ? 0 : rounded.point - 1, 3);
      return true;
    }
    case 'D':
    case 'd':
      if (!integral) return false;
      AppendSign(out, d, culture);
      // At least one digit is asked for even with D0, so zero still shows as "0".
      AppendIntegerPart(out, d, std::max(Or(p, 1), 1), false, culture);
      return true;
    default:
      return false;
  }
}

template <class F>
std::optional<std::string> FormatFloating(F value, std::string_view format, int shortestSciFrom,
                                          const engine::Culture& culture) {
  if (!std::isfinite(value)) return engine::FormatInvariant(static_cast<double>(value));
  const Digits d = FromFloating(value);
  std::string out;
  if (const std::optional<Standard> standard = ParseStandard(format)) {
    // A standard letter that does not apply ends in null and is not retried as a custom pattern.
    if (!AppendStandard(out, d, *standard, false, shortestSciFrom, culture)) return {};
    return out;
  }
  AppendCustom(out, d, format, culture);
  return out;
}

}  // namespace

std::optional<std::string> NumberFormat::Format(double value, std::string_view format,
                                                const engine::Culture& culture) {
  // Without a precision, general notation turns scientific at 1e15 for a double.
  return FormatFloating(value, format, 15, culture);
}

std::optional<std::string> NumberFormat::Format(float value, std::string_view format,
                                                const engine::Culture& culture) {
  // A float turns scientific at 1e7 already: ten million is written "1E+07".
  return FormatFloating(value, format, 7, culture);
}

std::optional<std::string> NumberFormat::Format(int64_t value, std::string_view format,
                                                const engine::Culture& culture) {
  std::string out;
  const std::optional<Standard> standard = ParseStandard(format);
  // Hexadecimal works on the 64-bit pattern and not on sign and digits, so it is handled before
  // Digits: -1 gives sixteen F digits, and "X4" turns 255 into "00FF".
  if (standard && (standard->letter == 'X' || standard->letter == 'x')) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, static_cast<uint64_t>(value), 16);
    for (int i = static_cast<int>(result.ptr - text); i < standard->precision; ++i)
      out.push_back('0');
    for (const char* p = text; p < result.ptr; ++p)
      out.push_back(standard->letter == 'X' && *p >= 'a' ? static_cast<char>(*p - 32) : *p);
    return out;
  }
  const Digits d = FromInteger(value);
  if (standard) {
    if (!AppendStandard(out, d, *standard, true, 15, culture)) return {};
    return out;
  }
  AppendCustom(out, d, format, culture);
  return out;
}

void NumberFormat::AppendFixed(std::string& out, double value, int decimals,
                               const engine::Culture& culture) {
  if (!std::isfinite(value)) {
    out += engine::FormatInvariant(value);
    return;
  }
  // A negative number of decimals counts as 0.
  AppendFixedDigits(out, FromFloating(value), std::max(decimals, 0), false, culture);
}

void NumberFormat::AppendGeneral(std::string& out, double value, int significant,
                                 const engine::Culture& culture) {
  if (!std::isfinite(value)) {
    out += engine::FormatInvariant(value);
    return;
  }
  const Digits d = FromFloating(value);
  // Asking for no significant digits keeps the shortest exact ones; otherwise the same number is
  // also the exponent at which notation turns scientific.
  if (significant <= 0)
    AppendGeneralDigits(out, d, 0, 15, 'E', culture);
  else
    AppendGeneralDigits(out, d, significant, significant, 'E', culture);
}

void NumberFormat::AppendInteger(std::string& out, int64_t value, const engine::Culture& culture) {
  if (value < 0) out += culture.NegativeSign();
  // Goes straight from the magnitude to text, ungrouped; the unsigned subtraction covers the
  // smallest int64_t too.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : value;
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, magnitude);
  out.append(text, result.ptr);
}

}  // namespace Common
