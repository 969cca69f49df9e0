/*
 * Builds the shared Ones instance and keeps value and upgrade price on the same multiplier.
 */
#include "data/balance/upgradable_value.h"

namespace Data::balance {

const std::shared_ptr<UpgradableValue>& UpgradableValue::Ones() {
  static const std::shared_ptr<UpgradableValue> ones = [] {
    auto made = std::make_shared<UpgradableValue>();
    made->value = Progression::Identity;
    made->upgradePrice = Progression::Identity;
    made->upgradesCount = 1;
    return made;
  }();
  return ones;
}

// Matches GetValue(0) without the power, because Rate^0 is 1 and Delta drops out: Base 5 with
// Multiplier 3 gives 15.
double UpgradableValue::GetValueFirst() const {
  return FiniteOrClamped(value.Base * value.Multiplier);
}

void UpgradableValue::SetMultiplier(double multiplier) {
  value.SetMultiplier(multiplier);
  upgradePrice.SetMultiplier(multiplier);
}

}  // namespace Data::balance
