// Extensions: the game's one way of writing amounts (a letter per power of a thousand), durations
// in localised units, star prices and grouped integers, and of squeezing doubles into floats.
// Numbers follow the current culture and round halves away from zero on their decimal digits;
// zero, NaN and infinities never reach undefined behaviour (non-finite values are written as
// their invariant text). CurrencyExtansions maps a currency to the pledge that pays with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/application/culture.h"
#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "foundation/currency.h"
#include "foundation/pledge.h"

namespace Common {

class Extensions {
 public:
  struct TimeUnit {
    std::string_view key;  ///< Localisation key of the unit.
    int32_t divisor;       ///< How many of this unit make the next one.
  };

  /// log10 of 9.5: decides how many decimals a small number gets.
  static constexpr double orderRoundShift = 0.9777236052888477;
  /// Lets a value from about 999.5 on move to the next power of a thousand.
  static constexpr double kiloOrderRoundShift = 0.00021720158931540925;
  /// Smallest first; a month is 30 days and the last divisor is the largest int.
  static constexpr std::array<TimeUnit, 5> times = {
      {{"Second", 60}, {"Minute", 60}, {"Hour", 24}, {"Day", 30}, {"Month", 2147483647}}};
  static constexpr double ratioDoubleToFloat = 0.125;
  static constexpr double ratioFloatToDouble = 8;
  /// Any duration above this many seconds is "Forever".
  static constexpr double kForeverSeconds = 2592001;
  static constexpr std::string_view kForeverKey = "Forever";

  /// The invariant number format with a plain space between groups of three digits.
  static const engine::Culture& GroupedCulture();

  /// 1500 gives "1.5a" (with trailing zeros "1.50a"), 10^6 "1b", 10^81 "1ba"; below 999.5 the
  /// number itself with up to two decimals by magnitude, tiny values "0".
  static std::string ToPostfixNotation(double self, bool trailingZeros = false);
  /// ToPostfixNotation, "/" and the translation of "Second".
  static std::string ToPostfixNotationPerSecond(double self, bool trailingZeros = false);
  /// Three significant figures whatever `significantFigures` says, halves to even.
  static double Rounded(double self, int32_t significantFigures = 3);
  /// "1h 2m 5s" style: every non-zero unit (every unit below the largest with trailing zeros),
  /// largest first; whole seconds, truncated.
  static std::string ToTime(double self, bool trailingZeros = false);
  /// Only the largest non-zero unit, truncated.
  static std::string ToTimeShort(double self);
  /// The minutes with no decimals, with the translation of "Minute" when `timePostfix`.
  static std::string ToTimeMinutes(double self, bool timePostfix);
  /// 1234567 gives "1 234 567".
  static std::string ToStringGrouped(int32_t self);
  /// The number with a bold golden star for stars; other pledges log an error and give the
  /// plain number.
  static std::string ToPrice(int32_t self, Pledge pledge);
  /// The eighth root in single precision, so that amounts beyond the float range fit a float.
  static float FitToFloat(double value);
  /// The inverse of FitToFloat.
  static double FitToDouble(float value);
  /// A local rectangle of an element carried to world space: its corner as a point and its size
  /// as a vector of `transform`.
  static engine::Rect GetScreenSpaceRect(const engine::Transform& transform,
                                         const engine::Rect& localRect);
  /// The first character upper-cased unless the text is blank or already begins with a capital.
  static std::string FirstCapitalized(std::string_view self);
};

class CurrencyExtansions {
 public:
  /// Soft for Currency::Soft, Hard for every other value.
  static Pledge ToPledge(Currency self);
};

}  // namespace Common
