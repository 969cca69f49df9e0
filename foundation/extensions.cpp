/*
 * Turns numbers, durations and prices into display text, with helpers for rounding, range fitting,
 * screen rectangles and capitals. Lasting state is limited to caches: the powers of 1000 and the
 * grouped culture are built once, while the unit words are kept per thread and refreshed by
 * Words(). The formatters deal with non-finite input before any cast to an integer. ToTime and
 * ToTimeShort both split whole seconds by the divisors in Extensions::times, starting with the
 * smallest unit.
 */
#include "foundation/extensions.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/application/invariant_number.h"
#include "engine/log/log.h"
#include "foundation/localisation/localizator.h"
#include "foundation/localisation/number_format.h"
#include "foundation/localisation/unicode_text.h"

namespace Common {
namespace {

using Tolvenex::Localizator;

constexpr int kMaxThousands = 103;  // 1000^103 is beyond every double

/// 1000^g exactly rounded, so that 1234 / 1000^1 is the double nearest 1.234.
double PowerOfThousand(int g) {
  // Each entry is parsed from its decimal form, "1e0", "1e3" and so on, because multiplying by
  // 1000 again and again would pile up rounding errors.
  static const std::vector<double> powers = [] {
    std::vector<double> table;
    for (int i = 0; i < kMaxThousands; ++i)
      table.push_back(std::stod("1e" + std::to_string(3 * i)));
    return table;
  }();
  return powers[g];
}

/// The unit words of one language, read again when the language or the table changes.
struct UnitWords {
  // Needed because Unknown and 0 could match the real language and generation before the first
  // fill.
  bool valid = false;
  engine::SystemLanguage language = engine::SystemLanguage::Unknown;
  uint64_t generation = 0;
  std::array<std::string, Extensions::times.size()> units;
  std::string forever;
};

const UnitWords& Words() {
  // One copy per thread, so no lock is needed. A later call on the same thread may rewrite the
  // words behind the returned reference.
  thread_local UnitWords words;
  const engine::SystemLanguage language = Localizator::Language();
  const uint64_t generation = Localizator::Generation();
  if (!words.valid || words.language != language || words.generation != generation) {
    for (size_t i = 0; i < Extensions::times.size(); ++i)
      words.units[i] = Localizator::s(Extensions::times[i].key, language);
    words.forever = Localizator::s(Extensions::kForeverKey, language);
    words.language = language;
    // Read again after the lookups: if they moved the generation themselves, the earlier number
    // would make the next call fill the words again.
    words.generation = Localizator::Generation();
    words.valid = true;
  }
  return words;
}

}  // namespace

const engine::Culture& Extensions::GroupedCulture() {
  static const engine::Culture grouped = [] {
    engine::Culture culture = engine::Culture::Invariant();
    culture.SetGroupSeparator(" ");
    return culture;
  }();
  return grouped;
}

std::string Extensions::ToPostfixNotation(double self, bool trailingZeros) {
  if (!std::isfinite(self)) return engine::FormatInvariant(self);
  // The logarithm of 0 is minus infinity, which cannot be cast to int.
  if (self == 0) return "0";
  const engine::Culture& culture = engine::Culture::Current();
  const double a = std::log10(std::fabs(self));
  // b is the decimal order of the number; the shift lets values just below a power of ten count as
  // the next order, since rounding would show them so.
  const int b = static_cast<int>(a + kiloOrderRoundShift);
  std::string out;
  if (b < 3) {
    // Compared before the cast: the smallest doubles would overflow an int.
    const double decimals = orderRoundShift - a;
    // A value that would need three or more decimals shows as 0, so at most two are printed.
    if (decimals >= 3) return "0";
    NumberFormat::AppendFixed(out, self, decimals < 0 ? 0 : static_cast<int>(decimals), culture);
    return out;
  }
  // Aims at three significant digits: for 12345678, b = 7 and g = 2, so v is about 12.35 with 2 -
  // 7 % 3 = 1 decimal. At b = 308, g = 102 is the last index of the table.
  const int g = b / 3;
  const double v = self / PowerOfThousand(g);
  if (trailingZeros)
    NumberFormat::AppendFixed(out, v, 2 - b % 3, culture);
  else
    NumberFormat::AppendGeneral(out, v, 3, culture);
  // Thousands are 'a', millions 'b', up to 'z' at k = 25. From b = 81 on, k is at least 26 and a
  // second letter goes in front: k = 26 gives "ba".
  const int k = g - 1;
  if (b > 80) out.push_back(static_cast<char>('a' + k / 26));
  out.push_back(static_cast<char>('a' + k % 26));
  return out;
}

std::string Extensions::ToPostfixNotationPerSecond(double self, bool trailingZeros) {
  return ToPostfixNotation(self, trailingZeros) + "/" + Localizator::ToLocalized("Second");
}

double Extensions::Rounded(double self, int32_t /*significantFigures*/) {
  if (self == 0 || !std::isfinite(self)) return self;
  // Keeps three digits from 1 up: 12345 has e = 2, and 123.45 rounds to 123, giving 12300. The
  // cast truncates toward zero, so 0.01234 has e = -3 and gives 0.012. In the default rounding
  // mode ties go to even.
  const int e = static_cast<int>(std::log10(std::fabs(self))) - 2;
  // Dividing by an exact power of ten keeps small results the doubles nearest their decimals.
  if (e >= 0) {
    const double s = std::pow(10.0, e);
    return std::nearbyint(self / s) * s;
  }
  const double inverse = std::pow(10.0, -e);
  // For the tiniest values the power of ten overflows to infinity, so they are returned unrounded.
  if (!std::isfinite(inverse)) return self;
  return std::nearbyint(self * inverse) / inverse;
}

std::string Extensions::ToTime(double self, bool trailingZeros) {
  const UnitWords& words = Words();
  // Also keeps the cast to int32_t below in range, so kForeverSeconds must not exceed the largest
  // int32_t. NaN and minus infinity fail this comparison and are caught next.
  if (self > kForeverSeconds) return words.forever;
  if (std::isnan(self) || std::isinf(self)) return engine::FormatInvariant(self);
  const engine::Culture& culture = engine::Culture::Current();
  int32_t a = self > 0 ? static_cast<int32_t>(self) : 0;
  std::array<std::string, times.size()> parts;
  size_t count = 0;
  // Peels off the smallest unit first: with divisors 60 and 60, 3725 leaves 5, then 2, then
  // carries 1 on. The loop stops once a is 0, so trailingZeros adds no zero units above the
  // largest one in use.
  for (size_t i = 0; i < times.size() && a > 0; ++i) {
    const int32_t q = a / times[i].divisor;
    const int32_t r = a - q * times[i].divisor;
    if (trailingZeros || r > 0) {
      std::string& part = parts[count++];
      NumberFormat::AppendInteger(part, r, culture);
      part += words.units[i];
    }
    a = q;
  }
  if (count == 0) return "0" + words.units[0];
  std::string out = std::move(parts[count - 1]);
  // The parts were collected from small to large, so they are joined backwards. The decrement
  // inside the test keeps the unsigned index from wrapping, and a single part skips the loop.
  for (size_t i = count - 1; i-- > 0;) {
    out.push_back(' ');
    out += parts[i];
  }
  return out;
}

std::string Extensions::ToTimeShort(double self) {
  const UnitWords& words = Words();
  if (self > kForeverSeconds) return words.forever;
  if (std::isnan(self) || std::isinf(self)) return engine::FormatInvariant(self);
  // A negative duration shows as none left, as in ToTime.
  int32_t a = self > 0 ? static_cast<int32_t>(self) : 0;
  std::string out;
  for (size_t i = 0; i < times.size(); ++i) {
    // Stops at the first unit that leaves nothing to carry and drops the smaller ones: with
    // divisors 60 and 60, 125 shows as 2 of the second unit.
    if (a / times[i].divisor == 0) {
      NumberFormat::AppendInteger(out, a % times[i].divisor, engine::Culture::Current());
      return out + words.units[i];
    }
    a /= times[i].divisor;
  }
  return out;
}

std::string Extensions::ToTimeMinutes(double self, bool timePostfix) {
  if (!std::isfinite(self)) return engine::FormatInvariant(self);
  std::string out;
  // Larger units are never split off: 7200 seconds show as 120.
  NumberFormat::AppendFixed(out, self / 60, 0, engine::Culture::Current());
  if (timePostfix) out += Localizator::ToLocalized("Minute");
  return out;
}

std::string Extensions::ToStringGrouped(int32_t self) {
  return *NumberFormat::Format(int64_t{self}, "#,0", GroupedCulture());
}

std::string Extensions::ToPrice(int32_t self, Pledge pledge) {
  std::string out;
  NumberFormat::AppendInteger(out, self, engine::Culture::Current());
  if (pledge == Pledge::Star) return out + "\u2009<b><color=#FFC42C>★</color></b>";
  engine::Log::Error("Price of " + std::string(PledgeName(pledge)) + " is not implemented");
  return out;
}

float Extensions::FitToFloat(double value) {
  // Raises value to the power ratioDoubleToFloat through its logarithm. Only the scaled logarithm
  // is narrowed, since a value such as 1e100 would not fit a float. Negative input gives NaN.
  return std::exp(static_cast<float>(ratioDoubleToFloat * std::log(value)));
}

double Extensions::FitToDouble(float value) {
  // Widened before the exponential, so the result may lie beyond float's range.
  return std::exp(ratioFloatToDouble * static_cast<double>(std::log(value)));
}

engine::Rect Extensions::GetScreenSpaceRect(const engine::Transform& transform,
                                            const engine::Rect& localRect) {
  const engine::Vector3 corner = transform.TransformPoint({localRect.x, localRect.y, 0});
  // Subtracting the transformed origin cancels the translation: with scale 2 and a move by 5, a
  // width of 10 gives 25 - 5 = 20.
  const engine::Vector3 size = transform.TransformPoint({localRect.width, localRect.height, 0}) -
                               transform.TransformPoint({0, 0, 0});
  return engine::Rect(corner.x, corner.y, size.x, size.y);
}

std::string Extensions::FirstCapitalized(std::string_view self) {
  // Blank text returns early, so Decode below has a character to read.
  if (UnicodeText::IsBlank(self)) return std::string(self);
  size_t pos = 0;
  if (UnicodeText::IsUpper(UnicodeText::Decode(self, pos))) return std::string(self);
  return UnicodeText::FirstToUpper(self);
}

Pledge CurrencyExtansions::ToPledge(Currency self) {
  return self == Currency::Soft ? Pledge::Soft : Pledge::Hard;
}

}  // namespace Common
