/*
 * Works out an element's income and passes the building's multipliers on to its price series.
 * Profit and prices read 0 while their multipliers are 0.
 */
#include "data/balance/element_balance.h"

namespace Data::balance {

const std::shared_ptr<ElementBalance>& ElementBalance::Mock() {
  static const std::shared_ptr<ElementBalance> mock = [] {
    auto made = std::make_shared<ElementBalance>();
    made->price = Progression::Identity;
    made->profit = 1;
    made->profitMultiplier = 0;
    return made;
  }();
  return mock;
}

double ElementBalance::Profit() const {
  return FiniteOrClamped(profit * profitMultiplier);
}

void ElementBalance::SetMultiplier(double common, double complexity) {
  profitMultiplier = common;
  // With common 2 and complexity 3, prices scale by 6 but income only by 2.
  price.SetMultiplier(FiniteOrClamped(common * complexity));
}

}  // namespace Data::balance
