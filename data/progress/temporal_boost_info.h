// TemporalBoostInfo: one running timed boost. The list of them is kept sorted by CompareTo,
// which is a total order also when a time is NaN, so sorting never misbehaves.
#pragma once

#include <string>

#include "data/content/boosts/boost_type.h"

namespace Data::progress {

class TemporalBoostInfo {
 public:
  Data::Boosts::BoostType type = Data::Boosts::BoostType::IncomeRate;
  std::string name;
  double startTime = 0;
  double expireTime = 0;  ///< Positive infinity for a boost without end.

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("name", name);
    v("startTime", startTime);
    v("expireTime", expireTime);
  }

  bool IsInfinite() const;
  bool IsActive(double syncTime) const;
  /// Finite before infinite, then by start time with NaN before every number; -1, 0 or 1.
  int CompareTo(const TemporalBoostInfo& other) const;
  bool operator<(const TemporalBoostInfo& other) const { return CompareTo(other) < 0; }
};

}  // namespace Data::progress
