/*
 * Fills a new slot from the balance and building data, converts it to and from JSON through
 * Fields, and judges whether it is still untouched. The initial balances are looked up again at
 * each comparison, so the answer follows the balance loaded at that moment. IsInitial demands that
 * the lists be present, while HoldsProgress looks only at their contents.
 */
#include "data/progress/global_slot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/balance/balance.h"
#include "data/content/buildings.h"
#include "engine/core/json_utility.h"

namespace Data::progress {

// hasLists_ stays false, so a newly built slot is not yet initial by IsInitial: that takes
// CreateLists or a successful FromDocument.
GlobalSlot::GlobalSlot() {
  money = {InitialMoneySoft(), InitialMoneyHard()};
  if (const Data::Buildings* buildings = Data::Buildings::Instance()) {
    if (const auto* initial = buildings->Initial()) ownedBuildings.push_back(initial->Name());
  }
}

double GlobalSlot::InitialMoneySoft() {
  return Data::Balance::IsInstanced() ? Data::Balance::Instance()->MoneySoftInitial() : 0.0;
}

double GlobalSlot::InitialMoneyHard() {
  return Data::Balance::IsInstanced() ? Data::Balance::Instance()->MoneyHardInitial() : 0.0;
}

std::string GlobalSlot::ToJson(bool prettyPrint) {
  // Fields serves both directions and takes no mode argument, so this flag tells it that a write
  // is under way. It must be cleared afterwards, or a later read into an empty ledger would skip
  // the key.
  omitEmptyLedger_ = true;
  std::string text = engine::JsonUtility::ToJson(*this, prettyPrint);
  omitEmptyLedger_ = false;
  return text;
}

bool GlobalSlot::FromDocument(const nlohmann::json& document, std::string& error) {
  engine::JsonReader reader;
  if (!reader.Read(document, *this)) {
    error = reader.Error();
    return false;
  }
  hasLists_ = true;
  return true;
}

bool GlobalSlot::IsInitial() const {
  return hasLists_ && money.size() >= 2 && money[0] == InitialMoneySoft() &&
         money[1] == InitialMoneyHard() && bankLevel == 0 && vacantBuildings.empty() &&
         ownedBuildings.size() == 1 && temporalBoosts.empty() && boostTokens.empty() &&
         grantedPurchases.empty();
}

bool GlobalSlot::HoldsProgress() const {
  const Data::Buildings* buildings = Data::Buildings::Instance();
  // Without building data initial is null, onlyInitialOwned becomes false, and the slot counts as
  // holding progress.
  const auto* initial = buildings ? buildings->Initial() : nullptr;
  const bool onlyInitialOwned =
      ownedBuildings.size() == 1 && initial != nullptr && ownedBuildings.front() == initial->Name();
  // A token list such as {0, 0} counts as no tokens here, while IsInitial accepts only an empty
  // list.
  const bool noTokens =
      std::all_of(boostTokens.begin(), boostTokens.end(), [](int32_t count) { return count == 0; });
  return !(money.size() >= 2 && money[0] == InitialMoneySoft() && money[1] == InitialMoneyHard() &&
           bankLevel == 0 && moneySoftIncrementLevel == 0 && vacantBuildings.empty() &&
           onlyInitialOwned && temporalBoosts.empty() && noTokens);
}

int32_t GlobalSlot::MoneyHard() const {
  if (money.size() < 2 || std::isnan(money[1])) return 0;
  const double hard = std::trunc(money[1]);
  // Casting a double outside the integer range is undefined, so both bounds are tested first. For
  // example, 3e9 gives 2147483647 and -3.7 gives -3.
  if (hard <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  if (hard >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(hard);
}

}  // namespace Data::progress
