// The game's own content against the local services, whose clock the test moves: online income
// while the game runs, offline income after an hour away, and an unverified computation while
// the time server fails that is made again once the clock synchronises.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/web/web_service.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tools/local-services/local_services.h"

namespace gameplay_test {
namespace {

using Gameplay::IncomeController;

class IncomeEndToEnd : public GameOnServices {
 protected:
  IncomeEndToEnd() : GameOnServices(2, Clock::Test) {
    // A cottage with ten stone steps, so that it earns.
    std::ofstream(data_.Path() / "global.slot")
        << "\xEF\xBB\xBF"
        << R"({"version": 6, "money": [1000, 10], "ownedBuildings": ["Cottage"]})";
    std::ofstream(data_.Path() / "Cottage.slot")
        << "\xEF\xBB\xBF"
        << R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": 10}}]})";
  }
  bool Boot() {
    return GameOnServices::Boot([this] {
      IncomeController* income = Income();
      return income && Common::InitFramework::IsInitialized(*income);
    });
  }
  IncomeController* Income() { return Engine().scenes().FindObjectOfType<IncomeController>(); }
  double Soft() { return Data::Progress::Instance()->GetMoney(Common::Currency::Soft); }
};

TEST_F(IncomeEndToEnd, OnlineIncomeWhileRunningAndOfflineIncomeForAnHourAway) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(Pump([] { return Common::SyncTime::IsSynced(); }));
  const double perSecond = Income()->GetIncomeForDuration(1.0, false);
  ASSERT_GT(perSecond, 0.0);
  const double before = Soft();
  RunFor(30.0);
  EXPECT_NEAR(Soft() - before, 30 * perSecond, 1.01 * perSecond);
  const double offlinePerSecond = Income()->GetIncomeForDuration(1.0, true);
  const double bank = Income()->FullOfflineTime();
  const double leftAt = Common::SyncTime::SyncedTime();
  Engine().Quit();

  // An hour later by the server's clock.
  serverTime_ = static_cast<int64_t>(leftAt) + 3600;
  std::vector<IncomeController::OfflineIncomeInfo> offered;
  log_.Clear();
  // Listening from the controller's first frame: the clock may synchronise during the start-up.
  ASSERT_TRUE(GameOnServices::Boot([this] { return Income() != nullptr; }));
  Income()->OnOfflineIncomeChanged.AddListener(
      [&](IncomeController::OfflineIncomeInfo info) { offered.push_back(info); });
  // Computed at start on the clock as it was, then again once synchronised; the verified one is
  // raised for the bonus window.
  ASSERT_TRUE(Pump([&] {
    const IncomeController::OfflineIncomeInfo now = Income()->OfflineIncome();
    return now.IsVerified && now.IsAny();
  }));
  const IncomeController::OfflineIncomeInfo info = Income()->OfflineIncome();
  ASSERT_FALSE(offered.empty());
  EXPECT_DOUBLE_EQ(offered.back().Amount, info.Amount);
  EXPECT_TRUE(info.IsVerified);
  EXPECT_NEAR(info.Duration, std::min(3600.0, bank), 2.0);
  EXPECT_NEAR(info.Amount, std::min(3600.0, bank) * offlinePerSecond, 2.0 * offlinePerSecond);
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "Offline income is ("));
}

TEST_F(IncomeEndToEnd, WhileTheTimeServerFailsTheIncomeIsUnverifiedAndComputedAgainAtTheSync) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(Pump([] { return Common::SyncTime::IsSynced(); }));
  RunFor(3.0);
  const double leftAt = Common::SyncTime::SyncedTime();
  Engine().Quit();

  services_->SetFault(local_services::Service::kWebApi, "/timestamp.php", {0, 503, false});
  serverTime_ = static_cast<int64_t>(leftAt) + 600;
  log_.Clear();
  ASSERT_TRUE(Boot());
  RunFor(1.0);
  EXPECT_FALSE(Common::SyncTime::IsSynced());
  EXPECT_FALSE(Income()->OfflineIncome().IsVerified && Income()->OfflineIncome().IsAny());
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "Offline income is ("));

  services_->ClearFaults();
  ASSERT_TRUE(Pump([] { return Common::SyncTime::IsSynced(); }));
  StepFrames(2);
  const IncomeController::OfflineIncomeInfo info = Income()->OfflineIncome();
  EXPECT_TRUE(info.IsVerified);
  EXPECT_NEAR(info.Duration, 600.0, 5.0);
  EXPECT_GT(info.Amount, 1.0);
}

}  // namespace
}  // namespace gameplay_test
