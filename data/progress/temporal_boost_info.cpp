/*
 * Tells whether a boost runs at a given time and gives boosts their sorting order.
 */
#include "data/progress/temporal_boost_info.h"

#include <cmath>

namespace Data::progress {

bool TemporalBoostInfo::IsInfinite() const {
  return std::isinf(expireTime);
}

bool TemporalBoostInfo::IsActive(double syncTime) const {
  // The end is exclusive: a boost expiring at 10 is over at 10, when one starting at 10 takes
  // effect.
  return startTime <= syncTime && syncTime < expireTime;
}

int TemporalBoostInfo::CompareTo(const TemporalBoostInfo& other) const {
  const bool infinite = IsInfinite();
  if (infinite != other.IsInfinite()) return infinite ? 1 : -1;
  const bool nan = std::isnan(startTime);
  const bool otherNan = std::isnan(other.startTime);
  // Without this step NaN would tie with every number.
  if (nan || otherNan) return nan == otherNan ? 0 : (nan ? -1 : 1);
  if (startTime < other.startTime) return -1;
  if (startTime > other.startTime) return 1;
  return 0;
}

}  // namespace Data::progress
