// NumberFormat: numbers written with format strings in a culture, the game's one way of showing
// numbers to the player. Standard formats "F2", "N0", "G3", "P1", "E3", "D4", "X", "R" and custom
// patterns such as "0.0", "00", "#,0", "0.##", "0%". Rounding works on the number's shortest
// decimal digits (the ones that read back to the same double) and takes halves away from zero:
// 2.5 with no decimals is 3 and 1.235 with two decimals is 1.24, whatever the binary value's
// tail. Infinities and NaN are written as "Infinity", "-Infinity" and "NaN" in every format; a
// value that rounds to zero is written without a sign.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/application/culture.h"

namespace Common {

class NumberFormat {
 public:
  /// Null when the format does not apply to the value ("D2" or "X" of a fractional type, an
  /// unknown standard letter such as "Q").
  static std::optional<std::string> Format(double value, std::string_view format,
                                           const engine::Culture& culture);
  /// As above; the shortest digits are those of the float.
  static std::optional<std::string> Format(float value, std::string_view format,
                                           const engine::Culture& culture);
  static std::optional<std::string> Format(int64_t value, std::string_view format,
                                           const engine::Culture& culture);

  /// "F<decimals>" of `value`, appended to `out`.
  static void AppendFixed(std::string& out, double value, int decimals,
                          const engine::Culture& culture);
  /// "G<significant>" of `value`, appended to `out`.
  static void AppendGeneral(std::string& out, double value, int significant,
                            const engine::Culture& culture);
  /// The integer's digits with the culture's negative sign, appended.
  static void AppendInteger(std::string& out, int64_t value, const engine::Culture& culture);
};

}  // namespace Common
