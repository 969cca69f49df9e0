// ElementBalance: the economy of one element kind within one building: the price of each step
// and the income each built step earns per second.
#pragma once

#include <cstdint>
#include <memory>

#include "data/balance/progression.h"
#include "data/content/element.h"
#include "engine/core/ref.h"

namespace Data::balance {

class BuildingBalance;

class ElementBalance {
 public:
  engine::Ref<Data::Element> element;
  Progression price;
  /// Soft income per built step per second, before the multiplier.
  double profit = 0;
  double profitMultiplier = 0;

  /// No element, price Identity, profit 1; reads 0 until the first UpdateMultipliers.
  static const std::shared_ptr<ElementBalance>& Mock();

  Data::Element* Element() const { return element.Get(); }
  double Profit() const;
  /// The price of the step with index `step`.
  double GetPrice(int32_t step) const { return price.At(step); }
  /// The price of `stepsCount` steps starting at `step`.
  double GetPrice(int32_t step, int32_t stepsCount) const { return price.Sum(step, stepsCount); }
  /// Income scales with `common`; prices with `common` x `complexity`.
  void SetMultiplier(double common, double complexity);
  void Init(const std::shared_ptr<BuildingBalance>& owner) { owner_ = owner; }
  /// The building this entry belongs to; null before Init or once that building is gone.
  std::shared_ptr<BuildingBalance> Owner() const { return owner_.lock(); }

  template <class V>
  void Fields(V& v) {
    v("element", element);
    v("price", price);
    v("profit", profit);
  }

 private:
  std::weak_ptr<BuildingBalance> owner_;
};

}  // namespace Data::balance
