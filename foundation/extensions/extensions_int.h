// ExtensionsInt: integer helpers. Mod is the remainder that wraps negative values into the
// period (Mod(-1, 5) is 4); it is computed wide, so no input overflows, and a period of 0 gives 0.
#pragma once

#include <cstdint>

namespace Tolvenex::Helpers::Extensions {

class ExtensionsInt {
 public:
  /// ((self mod period) + period) mod period: 0 .. period - 1 for a positive period.
  static constexpr int32_t Mod(int32_t self, int32_t period) {
    if (period == 0) return 0;
    const int64_t p = period;
    return static_cast<int32_t>(((static_cast<int64_t>(self) % p) + p) % p);
  }
};

}  // namespace Tolvenex::Helpers::Extensions
