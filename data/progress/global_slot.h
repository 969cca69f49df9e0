// GlobalSlot: the slot "global", the balances, upgrade levels, buildings, timed boosts and
// tokens. The vacant, boost and token lists are absent until first used or read, and a slot
// counts as initial only with all its lists present and holding their initial values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/progress/slot.h"
#include "data/progress/temporal_boost_info.h"

namespace Data::progress {

class GlobalSlot : public Slot {
 public:
  double offlineIncomeStartTime = 2147483647.0;
  std::vector<double> money;  ///< Indexed by Currency: soft, hard.
  int32_t bankLevel = 0;
  int32_t moneySoftIncrementLevel = 0;
  std::vector<std::string> vacantBuildings;
  std::vector<std::string> ownedBuildings;
  std::vector<TemporalBoostInfo> temporalBoosts;
  std::vector<int32_t> boostTokens;
  /// Store transactions granted and still delivered by the store: written with the grant, so
  /// that a purchase delivered again (after a crash, or twice in one run) is recognised and
  /// never granted twice; an id leaves once a start's deliveries no longer hold it.
  /// Written only when it holds one.
  std::vector<std::string> grantedPurchases;

  /// Initial money from the balance when it is loaded (else 0) and the initial building.
  GlobalSlot();

  template <class V>
  void Fields(V& v) {
    Slot::Fields(v);
    v("offlineIncomeStartTime", offlineIncomeStartTime);
    v("money", money);
    v("bankLevel", bankLevel);
    v("moneySoftIncrementLevel", moneySoftIncrementLevel);
    v("vacantBuildings", vacantBuildings);
    v("ownedBuildings", ownedBuildings);
    v("temporalBoosts", temporalBoosts);
    v("boostTokens", boostTokens);
    if (!omitEmptyLedger_ || !grantedPurchases.empty()) v("grantedPurchases", grantedPurchases);
  }

  /// Marks the optional lists as present (they are empty until filled).
  void CreateLists() { hasLists_ = true; }
  bool HasLists() const { return hasLists_; }

  std::string ToJson(bool prettyPrint) override;
  bool FromDocument(const nlohmann::json& document, std::string& error) override;
  bool IsInitial() const override;
  /// Whether the player got anywhere: anything differs from a fresh slot. Unlike IsInitial,
  /// absent lists count as empty ones.
  bool HoldsProgress() const;

  /// The hard balance as a 32-bit integer: truncated, clamped to the range, NaN as 0.
  int32_t MoneyHard() const;

  static double InitialMoneySoft();
  static double InitialMoneyHard();

 private:
  bool hasLists_ = false;
  /// Set while ToJson writes: an empty ledger is left out, so that a save without purchases
  /// reads exactly as it did before the ledger existed.
  bool omitEmptyLedger_ = false;
};

}  // namespace Data::progress
