/*
 * Turns stored or downloaded economy numbers into lookups by building name and scales them for the
 * owned buildings. Enabling resolves the data address and subscribes to the ready event; OnData
 * passes a table to the sheet parser, and OnReady runs Init, which rebuilds the name map and
 * reports initialisation. The map shares its blocks with the `buildings` list, so a multiplier set
 * through one shows in the other. UpdateMultipliers and the lookups by name work from that map, so
 * Init must run after the blocks change.
 */
#include "data/balance/balance.h"

#include <cmath>

#include "data/balance/balance_sheet.h"
#include "engine/application/invariant_number.h"
#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "foundation/init/init_framework.h"
#include "foundation/remote/data_url.h"

namespace Data {

namespace {

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

void Balance::OnEnable() {
  if (engine::Engine* engine = engine::Engine::Current())
    dataURL = Common::ResolveDataURL(dataURL, engine->contentRoot());
  // Added before the enable handler, which may report ready at once.
  readyToken_ =
      OnDataReady.AddListener(*this, [this](bool withFetching) { OnReady(withFetching); });
  RemoteData::OnEnable();
}

// Dropping the listener keeps a later OnEnable from leaving two of them, which would run Init
// twice per ready event.
void Balance::OnDisable() {
  OnDataReady.RemoveListener(readyToken_);
  readyToken_ = {};
  RemoteData::OnDisable();
}

void Balance::OnData(const Common::TabSeparatedTable& table) {
  BalanceSheet::Parse(*this, table);
}

void Balance::OnReady(bool withFetching) {
  engine::Log::Info(std::string(StaticType().shortName) +
                    " fetched: " + (withFetching ? "True" : "False"));
  Init();
}

void Balance::Init() {
  BuildingBalance::Mock()->Init(this);
  ElementBalance::Mock()->Init(BuildingBalance::Mock());
  // Stored content may hold null values; the lookups hand out only real ones.
  if (!bankTime) bankTime = std::make_shared<UpgradableValue>();
  // Blocks from an earlier load would otherwise still be found by name.
  namedBuildings_.clear();
  for (const auto& block : buildings) {
    if (!block || IsBlank(block->name)) continue;
    if (!block->moneySoftIncrement) block->moneySoftIncrement = std::make_shared<UpgradableValue>();
    // For a repeated building name the last block wins, while repeated elements inside a block
    // keep the first.
    namedBuildings_[block->name] = block;
    std::vector<std::string> repeated;
    block->Init(this, &repeated);
    for (const std::string& element : repeated)
      engine::Log::Warning("Balance of " + block->name + "/" + element +
                           " is repeated; the first row stands");
  }
  Common::InitFramework::SetInitialized(*this);
}

float Balance::GetBuildingProgressThreshold(int32_t index) const {
  if (index < 0) return 0;
  if (static_cast<size_t>(index) >= buildingProgressThresholds.size()) return 1;
  return buildingProgressThresholds[index];
}

// Stops at the first threshold above `progress`, so the list must ascend. With 0.25, 0.5 and 0.75,
// a progress of 0.5 gives 2.
int32_t Balance::GetCompleteThresholdsCount(float progress) const {
  for (size_t i = 0; i < buildingProgressThresholds.size(); ++i)
    if (buildingProgressThresholds[i] > progress) return static_cast<int32_t>(i);
  return static_cast<int32_t>(buildingProgressThresholds.size());
}

float Balance::GetBuildingIncomeRate(int32_t index) const {
  if (index < 0) return 1;
  // The sheet never leaves the list empty; an asset might.
  if (buildingIncomeRates.empty()) return 1;
  if (static_cast<size_t>(index) >= buildingIncomeRates.size()) return buildingIncomeRates.back();
  return buildingIncomeRates[index];
}

const std::shared_ptr<Balance::BuildingBalance>& Balance::operator[](
    const std::string& buildingName) const {
  // The returned reference may point into the map, so it lasts only until the next Init; copy the
  // pointer to keep the block longer.
  const auto found = namedBuildings_.find(buildingName);
  return found != namedBuildings_.end() ? found->second : BuildingBalance::Mock();
}

void Balance::UpdateMultipliers(const std::vector<std::string>& buildingNames) {
  BuildingBalance::Mock()->SetMultiplier(1, 1);
  ElementBalance::Mock()->SetMultiplier(1, 1);
  if (bankTime) bankTime->SetMultiplier(1);
  complexityRate.SetMultiplier(1);
  moneyHardNextBuilding.SetMultiplier(1);

  double m = 1;
  int32_t i = 0;
  for (const std::string& name : buildingNames) {
    const auto found = namedBuildings_.find(name);
    if (found == namedBuildings_.end()) continue;
    BuildingBalance& block = *found->second;
    // Scaled before its own ratio enters `m`: with ratios 4 and 5, the first three buildings get
    // 1, 4 and 20. Unknown names do not advance `i`.
    block.SetMultiplier(m, complexityRate.At(i));
    // Read without the multiplier, so that one bad building cannot spoil the ratios after it.
    Progression unit = block.moneySoftIncrement->value;
    unit.SetMultiplier(1);
    double ratio = unit.At(block.moneySoftIncrement->upgradesCount) / unit.Base;
    if (unit.Base == 0 || !std::isfinite(ratio)) {
      engine::Log::Warning("Balance of " + name + ": moneySoftIncrement ratio " +
                           engine::FormatInvariant(ratio) + " is not usable; counted as 1");
      ratio = 1;
    }
    m = balance::FiniteOrClamped(m * ratio);
    ++i;
  }
}

const std::shared_ptr<Balance::UpgradableValue>& Balance::GetMoneySoftIncrement(
    const std::vector<std::string>& buildingNames, int32_t& level) const {
  for (const std::string& name : buildingNames) {
    const std::shared_ptr<UpgradableValue>& value = (*this)[name]->moneySoftIncrement;
    // With counts 10 and 20, level 10 stays in the first value, while level 15 becomes level 5 of
    // the second.
    if (level <= value->upgradesCount) return value;
    level -= value->upgradesCount;
  }
  return UpgradableValue::Ones();
}

int32_t Balance::GetMoneySoftIncrementLevelsCount(
    const std::vector<std::string>& buildingNames) const {
  int32_t count = 0;
  for (const std::string& name : buildingNames)
    count += (*this)[name]->moneySoftIncrement->upgradesCount;
  return count;
}

}  // namespace Data

ENGINE_REGISTER_TYPE(Data::Balance, "Data.Balance")
