// Progression: a number series of the balance table, a geometric part plus an arithmetic part,
// scaled by a multiplier that the table sets for the owned buildings (never the sheet). Terms and
// sums are always finite: an overflow reads as the largest double of its sign, and a zero
// multiplier reads 0 whatever the series does.
#pragma once

#include <cstdint>
#include <string>

namespace Data::balance {

struct Progression {
  double Base = 1;
  double Rate = 1;
  double Delta = 0;
  double Multiplier = 0;

  /// Base 1, Rate 1, Delta 0, Multiplier 0: every term is 0 until a multiplier is set.
  static const Progression Identity;

  /// Multiplier x (Delta x i + Base x Rate^i).
  double At(int32_t i) const;
  /// Rate outside 0.999999..1.000001; inside it the series counts as arithmetic.
  bool HasRate() const;
  /// At(0) + ... + At(count - 1) in closed form; 0 for a count of 0 or less.
  double Sum(int32_t count) const;
  /// Sum(from + count) - Sum(from): the terms from index `from` on.
  double Sum(int32_t from, int32_t count) const;
  void SetMultiplier(double multiplier) { Multiplier = multiplier; }
  /// "{Base}x{Rate}+{Delta}" in invariant numbers.
  std::string ToString() const;

  bool operator==(const Progression&) const = default;

  template <class V>
  void Fields(V& v) {
    v("Base", Base);
    v("Rate", Rate);
    v("Delta", Delta);
    v("Multiplier", Multiplier);
  }
};

inline constexpr Progression Progression::Identity{1, 1, 0, 0};

/// `value` when finite; 0 for NaN; the largest double of the sign for an infinity.
double FiniteOrClamped(double value);

}  // namespace Data::balance
