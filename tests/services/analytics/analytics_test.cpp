// Game analytics on a recording SDK facade and the small economy: the first session's
// properties, money maxima, the upgrade counters an element event resets, element events at
// the first and last steps only, conflict and resolution of saved states, the property rotation
// and the held buy button.
#include "services/analytics/analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "data/progress/state.h"
#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "foundation/sync_time.h"
#include "tests/gameplay/economy_content.h"
#include "tests/services/recording_sdk.h"

namespace services_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Utils::Analytics;

class AnalyticsTest : public gameplay_test::EconomyContent {
 protected:
  AnalyticsTest() {
    Start();
    analytics_ = engine::GameObject::Create("Analytics").AddComponent<Analytics>();
  }
  int32_t DeviceSeconds() {
    return static_cast<int32_t>(std::floor(Common::SyncTime::DeviceTime()));
  }

  RecordingSdk sdk_;
  Analytics* analytics_ = nullptr;
};

TEST_F(AnalyticsTest, TheFirstSessionSetsTheInitialProperties) {
  analytics_->CheckSession();
  EXPECT_THAT(sdk_.lines,
              ElementsAre("property sessions_count=1", "event app_start session=1", "new 1",
                          "property iaps_count=0", "property first_building_duration=2147483647"));
  EXPECT_EQ(Analytics::InstallTime(), DeviceSeconds());
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "Session #1"));
  sdk_.lines.clear();
  analytics_->CheckSession();
  EXPECT_THAT(sdk_.lines,
              ElementsAre("property sessions_count=2", "event app_start session=2", "new 0"));

  // The second building owned replaces the duration with the seconds since the install.
  Analytics::SetInstallTime(DeviceSeconds() - 3600);
  sdk_.lines.clear();
  analytics_->OnOwnedBuildingsChanged({"Alpha", "Beta"});
  EXPECT_THAT(sdk_.lines, ElementsAre("event building_started building=Beta order=2",
                                      "property first_building_duration=3600"));
}

TEST_F(AnalyticsTest, OnlyANewHighestBalanceIsSent) {
  Progress().SetMoney(Common::Currency::Soft, 123456.0);
  analytics_->RefreshGroup(1);
  EXPECT_THAT(sdk_.lines, ElementsAre("property money_soft=123000"));
  double stored = Analytics::GetMoneyMax(Common::Currency::Soft);
  EXPECT_NEAR(stored, 123456.0, 123456.0 * 1e-6);
  sdk_.lines.clear();
  Progress().SetMoney(Common::Currency::Soft, 1000.0);
  analytics_->RefreshGroup(1);
  Progress().SetMoney(Common::Currency::Hard, 0.0);
  analytics_->RefreshGroup(2);
  EXPECT_THAT(sdk_.lines, IsEmpty());
}

TEST_F(AnalyticsTest, ElementEventsComeAtTheFirstAndLastStepAndResetTheUpgradeCounters) {
  analytics_->OnUpgraded("tap", 1);
  analytics_->OnUpgraded("bank", 2);
  EXPECT_EQ(
      sdk_.lines.back(),
      "properties upgrade_bank_level=2 upgrades_bought_overall=2 upgrades_bought_increment=2");
  Analytics::OnEventLogged.AddListener(*analytics_,
                                       [this] { analytics_->ResetEventBasedProperties(); });
  sdk_.lines.clear();
  for (int32_t step = 1; step <= 10; ++step) {
    Progress().SetElementStep("Alpha", Stone(), step);
    analytics_->OnElementStepChanged("Alpha", Stone(), step);
  }
  EXPECT_EQ(sdk_.CountPrefix("event element_started"), 1u);
  EXPECT_EQ(sdk_.CountPrefix("event element_finished"), 1u);
  EXPECT_TRUE(sdk_.Has("event element_started element=Stone building=Alpha"));
  EXPECT_TRUE(sdk_.Has("event element_finished element=Stone building=Alpha"));
  EXPECT_TRUE(sdk_.Has("event el_complete to 1"));
  EXPECT_FALSE(sdk_.Has("event building_complete building=Alpha")) << "Wood is not built yet";
  EXPECT_EQ(sdk_.CountPrefix("properties blocks_built_overall="), 10u);
  EXPECT_TRUE(sdk_.Has("properties blocks_built_overall=10 blocks_built_increment=10"));
  EXPECT_EQ(sdk_.CountPrefix("properties upgrades_bought_overall=0 upgrades_bought_increment=0"),
            2u);
  sdk_.lines.clear();
  analytics_->OnUpgraded("tap", 2);
  EXPECT_THAT(sdk_.lines, ElementsAre("properties upgrade_tap_level=2 upgrades_bought_overall=1 "
                                      "upgrades_bought_increment=1"));
  // The last element of the building completes it.
  Progress().SetElementStep("Alpha", Wood(), 10);
  analytics_->OnElementStepChanged("Alpha", Wood(), 10);
  EXPECT_TRUE(sdk_.Has("event building_complete building=Alpha"));
  EXPECT_TRUE(sdk_.Has("event floor_complete to 1"));
}

TEST_F(AnalyticsTest, ConflictsAndTheirResolutionAreReportedOnce) {
  using Data::progress::State;
  using Data::progress::StateSource;
  auto local = std::make_shared<State>(StateSource::Local, State::TimePoint{});
  auto remote = std::make_shared<State>(StateSource::Remote, State::TimePoint{});
  analytics_->OnProgressStatesChanged({local});
  analytics_->OnProgressStatesChanged({local, remote});
  analytics_->OnProgressStatesChanged({local, remote});
  analytics_->OnProgressStatesChanged({remote});
  analytics_->OnProgressStatesChanged({remote});
  EXPECT_THAT(sdk_.lines,
              ElementsAre("event progress_conflict", "event progress_resolved source=Remote"));
}

TEST_F(AnalyticsTest, TheRotationSendsOneGroupASecondFromTheMoney) {
  analytics_->CheckSession();
  sdk_.lines.clear();
  // No building scene is loaded here, so the rotation starts over after the building group.
  EXPECT_TRUE(analytics_->RefreshGroup(1));
  EXPECT_TRUE(analytics_->RefreshGroup(2));
  EXPECT_FALSE(analytics_->RefreshGroup(3));
  EXPECT_TRUE(analytics_->RefreshGroup(5));
  EXPECT_THAT(sdk_.lines, Contains("properties audio_sound=False audio_music=False device_volume=0 "
                                   "notifications=True vibration=False"));
  EXPECT_FALSE(analytics_->RefreshGroup(6));
  EXPECT_TRUE(sdk_.Has("property chindex=0"));
}

TEST_F(AnalyticsTest, AHeldBuyButtonKeepsTheLongestHoldAndAReleaseWithoutAPressMeasuresNothing) {
  analytics_->OnAnyHoldableButtonHolded(true);
  RunFor(1.5);
  analytics_->OnAnyHoldableButtonHolded(false);
  const float first = engine::Storage::Prefs().GetFloat("button_hold_duration", 0.0f);
  EXPECT_GT(first, 0.0f);
  // The menu raises the release again without a new press: nothing is measured.
  RunFor(10.0);
  analytics_->OnAnyHoldableButtonHolded(false);
  EXPECT_FLOAT_EQ(engine::Storage::Prefs().GetFloat("button_hold_duration", 0.0f), first);
}

}  // namespace
}  // namespace services_test
