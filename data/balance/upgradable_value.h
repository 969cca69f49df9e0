// UpgradableValue: a value that grows with upgrade levels (tap income, bank time) and the price
// of each level. Held through shared pointers: `Ones` is one shared instance, so setting its
// multiplier changes every holder at once.
#pragma once

#include <cstdint>
#include <memory>

#include "data/balance/progression.h"

namespace Data::balance {

class UpgradableValue {
 public:
  Progression value;
  Progression upgradePrice;
  int32_t upgradesCount = 1;

  /// Both progressions Identity, one upgrade level.
  static const std::shared_ptr<UpgradableValue>& Ones();

  int32_t UpgradesCount() const { return upgradesCount; }
  double GetValue(int32_t level) const { return value.At(level); }
  /// Base x Multiplier of the value.
  double GetValueFirst() const;
  double GetValueLast() const { return value.At(upgradesCount); }
  double GetUpgradePrice(int32_t level) const { return upgradePrice.At(level); }
  void SetMultiplier(double multiplier);

  template <class V>
  void Fields(V& v) {
    v("value", value);
    v("upgradePrice", upgradePrice);
    v("upgradesCount", upgradesCount);
  }
};

}  // namespace Data::balance
