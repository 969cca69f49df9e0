// BuildingBalance: the economy of one building: its tap-income upgrades, the hard price of its
// special decoration, its start bonus and one ElementBalance per element kind it uses. The
// element lookup holds one entry per element: a repeated element keeps its first entry.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/balance/element_balance.h"
#include "data/balance/upgradable_value.h"
#include "engine/core/object_id.h"
#include "engine/core/ref.h"

namespace Data {
class Balance;
}

namespace Data::balance {

class BuildingBalance : public std::enable_shared_from_this<BuildingBalance> {
 public:
  /// The building's scene name.
  std::string name;
  std::shared_ptr<UpgradableValue> moneySoftIncrement = std::make_shared<UpgradableValue>();
  int32_t specialDecorHardPrice = 0;
  /// In sheet order; the lookup is built from it by Init.
  std::vector<std::shared_ptr<ElementBalance>> elements;
  int32_t startBonusElementsCount = 200;
  /// The sheet row of the tap-income cells, -1 for stored values; only for log lines.
  int32_t moneySoftIncrementRow = -1;

  /// Name "Mock", tap income `UpgradableValue::Ones()`, no elements.
  static const std::shared_ptr<BuildingBalance>& Mock();

  const std::string& Name() const { return name; }
  const std::shared_ptr<UpgradableValue>& MoneySoftIncrement() const { return moneySoftIncrement; }
  int32_t SpecialDecorHardPrice() const { return specialDecorHardPrice; }
  /// The entry for `element`; `ElementBalance::Mock()` when the building has none for it.
  const std::shared_ptr<ElementBalance>& operator[](const Data::Element* element) const;
  /// The price of the first startBonusElementsCount - 1 steps of the element whose first step
  /// is cheapest (the first in sheet order on a tie); 0 without elements.
  double StartBonusSoft() const;
  /// Tap income and element income scale with `common`, element prices also with `complexity`.
  void SetMultiplier(double common, double complexity);
  /// Sets the owner and rebuilds the element lookup. A repeated element keeps its first entry;
  /// its name goes to `repeated` for the caller to report.
  void Init(Data::Balance* owner, std::vector<std::string>* repeated = nullptr);
  Data::Balance* Owner() const;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("moneySoftIncrement", moneySoftIncrement);
    v("specialDecorHardPrice", specialDecorHardPrice);
    v("elements", elements);
    v("startBonusElementsCount", startBonusElementsCount);
  }

 private:
  std::unordered_map<engine::ObjectId, std::shared_ptr<ElementBalance>> namedElements_;
  engine::ObjectId owner_;
};

}  // namespace Data::balance
