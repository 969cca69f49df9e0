// A second engine in one process starts clean: the state behind the gameplay's static faces
// belongs to the engine that set it.
#include <gtest/gtest.h>

#include <memory>

#include "data/content/boosts/passive_income.h"
#include "foundation/localisation/localizator.h"
#include "foundation/sync_time.h"
#include "gameplay/controller_steps.h"
#include "gameplay/world/building.h"
#include "tests/support/engine_fixture.h"

namespace gameplay_test {
namespace {

using Gameplay::Building;
using Gameplay::ControllerSteps;

class SecondEngine : public testing_support::EngineFixture {};

double PassiveIncomeAmount() {
  return std::make_unique<Data::Boosts::PassiveIncome>()->MoneySoftAmount();
}

TEST_F(SecondEngine, StartsWithNoneOfTheStaticStateTheFirstLeft) {
  const size_t steps = ControllerSteps::All().size();
  ASSERT_TRUE(Building::CreateDecorations);

  ControllerSteps::Add({99, "Extra", {}});
  Building::OnInstanced.AddListener([](Building*) {});
  Building::OnComplete.AddListener([](Building*) {});
  Building::CreateDecorations = nullptr;
  Data::Boosts::PassiveIncome::SetIncomeForDuration([](double, bool) { return 42.0; });
  Tolvenex::Localizator::OnLanguageChanged.AddListener([] {});
  Common::SyncTime::syncTimeDelta = 5.0;
  Common::SyncTime::OnSync.AddListener([](double) {});
  EXPECT_EQ(ControllerSteps::All().size(), steps + 1);
  EXPECT_DOUBLE_EQ(PassiveIncomeAmount(), 42.0);

  ResetEngine("content");
  EXPECT_EQ(ControllerSteps::All().size(), steps);
  EXPECT_EQ(Building::OnInstanced.listenerCount(), 0u);
  EXPECT_EQ(Building::OnComplete.listenerCount(), 0u);
  EXPECT_TRUE(Building::CreateDecorations);  // the installed one again
  EXPECT_DOUBLE_EQ(PassiveIncomeAmount(), 0.0);
  EXPECT_EQ(Tolvenex::Localizator::OnLanguageChanged.listenerCount(), 0u);
  EXPECT_DOUBLE_EQ(Common::SyncTime::syncTimeDelta, 0.0);
  EXPECT_EQ(Common::SyncTime::OnSync.listenerCount(), 0u);
  EXPECT_FALSE(Common::SyncTime::IsSynced());
}

}  // namespace
}  // namespace gameplay_test
