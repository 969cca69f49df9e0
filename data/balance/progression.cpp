/*
 * Evaluates the series without looping over its terms. At and the one-argument Sum both go through
 * Scaled, and a range is the difference of two such sums, clamped once more.
 */
#include "data/balance/progression.h"

#include <cmath>
#include <limits>

#include "engine/application/invariant_number.h"

namespace Data::balance {

double FiniteOrClamped(double value) {
  if (std::isnan(value)) return 0;
  if (std::isinf(value))
    return value > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
  return value;
}

namespace {

// A zero multiplier must read 0 even where the unscaled series overflowed (0 x inf is NaN).
double Scaled(double multiplier, double unscaled) {
  if (multiplier == 0) return 0;
  // The inner clamp makes an overflowed series finite before scaling; the outer one catches a
  // product that overflows by itself.
  return FiniteOrClamped(multiplier * FiniteOrClamped(unscaled));
}

}  // namespace

double Progression::At(int32_t i) const {
  return Scaled(Multiplier, Delta * i + Base * std::pow(Rate, i));
}

bool Progression::HasRate() const {
  return Rate > 1.000001 || Rate < 0.999999;
}

double Progression::Sum(int32_t count) const {
  if (count <= 0) return 0;
  const double n = count;
  // The geometric formula divides by 1 - Rate, so rates near 1 must take the arithmetic branch.
  // Base 2, Rate 3, Delta 1, count 3: 52 / 2 + 3 = 29, the terms being 2, 7 and 20.
  if (HasRate())
    return Scaled(Multiplier,
                  (Base - Base * std::pow(Rate, count)) / (1 - Rate) + Delta * (n - 1) * n * 0.5);
  return Scaled(Multiplier, (2 * Base + Delta * (n - 1)) * n * 0.5);
}

double Progression::Sum(int32_t from, int32_t count) const {
  // Added in 64 bits, since from + count can exceed int32_t.
  const int64_t end = static_cast<int64_t>(from) + count;
  const int32_t clamped = end > INT32_MAX ? INT32_MAX : static_cast<int32_t>(end);
  return FiniteOrClamped(Sum(clamped) - Sum(from));
}

std::string Progression::ToString() const {
  return engine::FormatInvariant(Base) + "x" + engine::FormatInvariant(Rate) + "+" +
         engine::FormatInvariant(Delta);
}

}  // namespace Data::balance
