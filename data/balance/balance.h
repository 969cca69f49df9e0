// Balance: every tuning number of the economy, stored in the asset and overwritten by the
// balance sheet downloaded at start. It reports initialisation once per readiness, whether or
// not the download succeeded, and keeps the price and income multipliers of the owned
// buildings (UpdateMultipliers). No value it hands out is NaN or infinite.
//
// The sheet's address may be relative to the content root: "file:balance.tsv" (a file address
// whose path does not start with "/") becomes "file:///<absolute content root>/balance.tsv"
// when the asset is enabled, so the stored address works from any working directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/balance/building_balance.h"
#include "data/balance/element_balance.h"
#include "data/balance/progression.h"
#include "data/balance/shared_record_codec.h"
#include "data/balance/upgradable_value.h"
#include "engine/core/event.h"
#include "engine/core/type_registration.h"
#include "foundation/init/i_init_indicator.h"
#include "foundation/remote/remote_data.h"

namespace Data {

class Balance : public Common::RemoteData<Balance>, public Common::IInitIndicator {
  ENGINE_TYPE(Balance, Common::RemoteData<Balance>)
 public:
  using Progression = balance::Progression;
  using UpgradableValue = balance::UpgradableValue;
  using ElementBalance = balance::ElementBalance;
  using BuildingBalance = balance::BuildingBalance;

  double moneyHardInitial = 10;
  double moneySoftInitial = 1000;
  double moneyHardMultiplyIncomeBonus = 10;
  Progression moneyHardNextBuilding;
  std::shared_ptr<UpgradableValue> bankTime = std::make_shared<UpgradableValue>();
  Progression complexityRate;
  double bankRate = 0;
  std::vector<float> buildingProgressThresholds;
  std::vector<float> buildingIncomeRates{1.0f};
  std::vector<std::shared_ptr<BuildingBalance>> buildings;

  template <class V>
  void Fields(V& v) {
    RemoteData::Fields(v);
    v("moneyHardInitial", moneyHardInitial);
    v("moneySoftInitial", moneySoftInitial);
    v("moneyHardMultiplyIncomeBonus", moneyHardMultiplyIncomeBonus);
    v("moneyHardNextBuilding", moneyHardNextBuilding);
    v("bankTime", bankTime);
    v("complexityRate", complexityRate);
    v("bankRate", bankRate);
    v("buildingProgressThresholds", buildingProgressThresholds);
    v("buildingIncomeRates", buildingIncomeRates);
    v("buildings", buildings);
  }

  double MoneyHardInitial() const { return moneyHardInitial; }
  double MoneySoftInitial() const { return moneySoftInitial; }
  double MoneyHardMultiplyIncomeBonus() const { return moneyHardMultiplyIncomeBonus; }
  double BankRate() const { return bankRate; }
  Progression MoneyHardNextBuilding() const { return moneyHardNextBuilding; }
  Progression ComplexityRate() const { return complexityRate; }
  const std::shared_ptr<UpgradableValue>& BankTime() const { return bankTime; }
  const std::vector<float>& BuildingProgressThresholds() const {
    return buildingProgressThresholds;
  }
  const std::vector<float>& BuildingIncomeRates() const { return buildingIncomeRates; }
  engine::Event& OnInitialized() override { return onInitialized_; }

  /// 0 for a negative index, 1 at or past the end of the thresholds.
  float GetBuildingProgressThreshold(int32_t index) const;
  /// The index of the first threshold above `progress` (an equal one counts as reached), or
  /// the number of thresholds.
  int32_t GetCompleteThresholdsCount(float progress) const;
  /// 1 for a negative index, the last rate past the end.
  float GetBuildingIncomeRate(int32_t index) const;
  /// The block of that building, `BuildingBalance::Mock()` for any other name (also before Init).
  const std::shared_ptr<BuildingBalance>& operator[](const std::string& buildingName) const;

  /// Scales each owned building (oldest first) by the full-upgrade tap-income ratios of the
  /// buildings owned before it, and its prices by the complexity term of its place.
  void UpdateMultipliers(const std::vector<std::string>& buildingNames);
  /// The tap-income value that the saved level `level` falls in; `level` becomes the level
  /// within it. `UpgradableValue::Ones()` past the last building.
  const std::shared_ptr<UpgradableValue>& GetMoneySoftIncrement(
      const std::vector<std::string>& buildingNames, int32_t& level) const;
  int32_t GetMoneySoftIncrementLevelsCount(const std::vector<std::string>& buildingNames) const;

  /// Rebuilds the lookups, then reports initialisation.
  void Init();

  void OnData(const Common::TabSeparatedTable& table) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnReady(bool withFetching);

  engine::Event onInitialized_;
  engine::ListenerToken readyToken_{};
  std::unordered_map<std::string, std::shared_ptr<BuildingBalance>> namedBuildings_;
};

}  // namespace Data
