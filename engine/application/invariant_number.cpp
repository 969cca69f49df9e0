/*
 * Converts doubles to text and back without consulting any locale, on top of std::to_chars and
 * std::from_chars. FormatInvariant takes the shortest scientific digits and lays them out again as
 * fixed or exponent notation. ParseDoubleInvariant trims, handles the sign and the special words
 * itself, and leaves only an unsigned number to from_chars; IsLarge then decides whether an
 * out-of-range result becomes infinity or zero.
 */
#include "engine/application/invariant_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Folds only text, and only A to Z, so lowerWord must already be in lower case.
bool EqualsIgnoreCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

// Only called for a well-formed number that from_chars found out of range: true when its
// magnitude is at least 1, so it overflowed rather than underflowed.
bool IsLarge(std::string_view number) {
  const size_t e = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = number.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
      digits.remove_prefix(1);
    for (char c : digits) {
      // Saturate: only the sign of the final magnitude matters.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;
  }
  // Value = 0.d... x 10^(position + exponent), d the first significant digit: "12.5" has
  // position 2, "0.001" has -2.
  const size_t point = mantissa.find('.');
  const size_t integerEnd = point == std::string_view::npos ? mantissa.size() : point;
  const size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return false;
  const long long position = first < integerEnd ? static_cast<long long>(integerEnd - first)
                                                : -static_cast<long long>(first - integerEnd - 1);
  // "1e400" has position 1, and 401 is positive, so it is large; "1e-400" gives -399 and is not.
  return position + exponent > 0;
}

// Pads to two digits: 5 gives "E+05", -5 gives "E-05", 300 gives "E+300".
void AppendExponent(std::string& out, int exponent) {
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
}

}  // namespace

// The result is a view into the caller's buffer, empty when the text is all white space.
std::string_view TrimAsciiWhiteSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string FormatInvariant(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

  // Shortest round-trip digits in scientific form, e.g. "-1.2345e+17"; then laid out again.
  char buffer[64];
  // The shortest scientific form of a double takes at most 24 characters, so the buffer cannot run
  // out and the error code needs no check.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = scientific.find('e');
  std::string_view mantissa = scientific.substr(0, e);
  int exponent = 0;
  // Starts after the 'e' and its sign, because from_chars rejects a leading '+'; the sign is
  // applied afterwards.
  std::from_chars(scientific.data() + e + 2, scientific.data() + scientific.size(), exponent);
  if (scientific[e + 1] == '-') exponent = -exponent;

  std::string out;
  // Tests the text rather than value < 0, which would lose the sign of negative zero.
  if (mantissa.front() == '-') {
    out += '-';
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;

  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      out += "0.";
      // 0.00012 has digits "12" and exponent -4, so three zeros follow the point.
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += digits;
    } else {
      const size_t integerDigits = static_cast<size_t>(exponent) + 1;
      // No fraction is left, so zeros fill up the integer: 1200 has digits "12" and four integer
      // digits. In the other branch 12.5, with digits "125" and two integer digits, is split after
      // "12".
      if (digits.size() <= integerDigits) {
        out += digits;
        out.append(integerDigits - digits.size(), '0');
      } else {
        out.append(digits, 0, integerDigits);
        out += '.';
        out.append(digits, integerDigits);
      }
    }
    return out;
  }
  out += digits.front();
  if (digits.size() > 1) {
    out += '.';
    out.append(digits, 1);
  }
  AppendExponent(out, exponent);
  return out;
}

std::optional<double> ParseDoubleInvariant(std::string_view text) {
  text = TrimAsciiWhiteSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Applied by multiplication at the end, so "-0" gives negative zero.
  const double sign = negative ? -1.0 : 1.0;
  if (EqualsIgnoreCase(text, "infinity")) return sign * std::numeric_limits<double>::infinity();
  if (EqualsIgnoreCase(text, "nan")) return std::numeric_limits<double>::quiet_NaN();
  // from_chars would also take "inf", "nan(...)" and a second sign; none of them is ours.
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return std::nullopt;

  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // The whole text must be consumed: "1,5" stops at the comma and "1e" at the 'e'. Testing this
  // before the range error also ensures that IsLarge sees nothing but a number.
  if (ptr != end) return std::nullopt;
  // from_chars leaves value unchanged here and does not tell overflow from underflow, hence the
  // separate check.
  if (error == std::errc::result_out_of_range)
    value = IsLarge(text) ? std::numeric_limits<double>::infinity() : 0.0;
  else if (error != std::errc())
    return std::nullopt;
  return sign * value;
}

}  // namespace engine
