// The bank reminder on the desktop's notification stand-in ("notifications.json" in the data
// directory): scheduled once per absence for when the bank fills, at the highest level's bank
// time when that is longer, and cancelled when the player is back or has switched it off.
#include "services/notifications/notifications_controller.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "data/balance/balance.h"
#include "engine/core/game_object.h"
#include "engine/platform/desktop/file_notifications.h"
#include "foundation/localisation/localizator.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/income/income_controller.h"
#include "tests/gameplay/economy_content.h"

namespace services_test {
namespace {

using Utils::NotificationsController;

class NotificationsTest : public gameplay_test::EconomyContent {
 protected:
  NotificationsTest() {
    std::ofstream(content_.Path() / "resources/translations.txt")
        << "Key\tEnglish\nMessage_Bank_Title\tyour bank is full\n"
           "Message_Bank_Body\t{0} coins are waiting\n";
    Start();
    SyncClock(true);
    auto stand = std::make_unique<engine::FileNotifications>(data_.Path());
    stand_ = stand.get();
    engine::LocalNotifications::Install(std::move(stand));
    engine::GameObject::Create("BoostsController")
        .AddComponent<Gameplay::BoostsController>()
        ->Init(&Progress());
    income_ =
        engine::GameObject::Create("IncomeController").AddComponent<Gameplay::IncomeController>();
    income_->Init();
    controller_ =
        engine::GameObject::Create("Notifications").AddComponent<NotificationsController>();
    controller_->Init();
  }
  ~NotificationsTest() override { engine::LocalNotifications::Install(nullptr); }

  nlohmann::json File() {
    std::ifstream in(data_.Path() / "notifications.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  void Leave() {
    Engine().SetPaused(true);
    StepFrames(1);
  }
  void Return() {
    Engine().SetPaused(false);
    StepFrames(1);
  }
  void BuildSomething() { Progress().SetElementStep("Alpha", Stone(), 10); }

  engine::FileNotifications* stand_ = nullptr;
  Gameplay::IncomeController* income_ = nullptr;
  NotificationsController* controller_ = nullptr;
};

TEST_F(NotificationsTest, TheChannelIsRegisteredAndKeptInTheDataDirectory) {
  const nlohmann::json file = File();
  ASSERT_TRUE(file.is_object());
  ASSERT_EQ(file["channels"].size(), 1u);
  EXPECT_EQ(file["channels"][0]["id"], "main");
  EXPECT_EQ(file["channels"][0]["importance"], 3);
  EXPECT_TRUE(file["scheduled"].empty());
}

TEST_F(NotificationsTest, SwitchedOffOrWithAnEmptyTowerNothingIsScheduled) {
  Leave();  // nothing built: the bank would stay below one coin
  EXPECT_TRUE(stand_->scheduled().empty());
  EXPECT_FALSE(controller_->BankScheduled());
  Return();

  BuildSomething();
  NotificationsController::SetIsEnabled(false);
  Leave();
  EXPECT_TRUE(stand_->scheduled().empty());
  EXPECT_TRUE(File()["scheduled"].empty());
}

TEST_F(NotificationsTest, OneReminderPerAbsenceAtTheLongestBankTimeCancelledOnReturn) {
  // 2 hours at the current level, 12 at the highest.
  Data::Balance::Instance()->bankTime->value = {7200, 1, 12000, 1};
  BuildSomething();
  const double left = Common::SyncTime::DeviceTime();
  Leave();
  Leave();  // a second pause without a resume
  ASSERT_EQ(stand_->scheduled().size(), 1u);
  const engine::LocalNotification& reminder = stand_->scheduled()[0];
  EXPECT_NEAR(reminder.fireTime - left, 12 * 3600.0, 2.0);
  EXPECT_EQ(reminder.repeatInterval, 24 * 3600.0);
  EXPECT_EQ(reminder.title, "Your bank is full");
  EXPECT_NE(reminder.body.find("coins are waiting"), std::string::npos);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(reminder.body[0]))) << reminder.body;
  EXPECT_EQ(File()["scheduled"].size(), 1u);
  EXPECT_TRUE(controller_->BankScheduled());

  Return();
  EXPECT_TRUE(stand_->scheduled().empty());
  EXPECT_TRUE(File()["scheduled"].empty());
  EXPECT_FALSE(controller_->BankScheduled());
  Leave();
  EXPECT_EQ(stand_->scheduled().size(), 1u);
}

}  // namespace
}  // namespace services_test
