// The upgrades tab in the real game scene, tapped through pointer events: the first levels are
// sold for soft currency at once, later ones start an hour's cooldown on the synchronised clock.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "data/balance/balance.h"
#include "data/balance/building_balance.h"
#include "data/balance/upgradable_value.h"
#include "data/progress/progress.h"
#include "engine/input/input.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/ui/ui_screen.h"
#include "foundation/extensions.h"
#include "foundation/init/init_framework.h"
#include "foundation/localisation/localizator.h"
#include "foundation/sync_time.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/support/rect_centre.h"
#include "tests/ui/hud/menu/menu_game_fixture.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_upgrades.h"

namespace menu_test {
namespace {

using Common::Currency;
using UI::Menu::MenuBodyRowUpgrade;
using Entity = MenuBodyRowUpgrade::UpgradeEntity;

class UpgradesInGame : public MenuGame {
 protected:
  UI::Menu::MenuBodyUpgrades* Upgrades() {
    return Body<UI::Menu::MenuBodyUpgrades>(UI::Menu::TabType::Upgrades);
  }
  MenuBodyRowUpgrade* Row(Entity entity) {
    for (const auto& row : Upgrades()->Rows())
      if (row->Entity() == entity) return row.Get();
    return nullptr;
  }
  bool Boot() {
    return MenuGame::Boot([this] {
      return Upgrades() && Upgrades()->Rows().size() == 2 && Common::SyncTime::IsSynced();
    });
  }
  void OpenTab() { MenuGame::OpenTab(UI::Menu::TabType::Upgrades); }
};

TEST_F(UpgradesInGame, SoftPurchasesAboveTheFirstLevelsStartAnHoursCooldown) {
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(OpenTab());
  Data::Progress& progress = *Data::Progress::Instance();
  progress.AddMoney(Currency::Soft, 1e9);
  MenuBodyRowUpgrade* increment = Row(Entity::MoneySoftIncrement);
  ASSERT_NE(increment, nullptr);

  // Level 4 to 5: the time is stored, yet no cooldown runs at level 5.
  progress.SetMoneySoftIncrementLevel(4);
  StepFrames(1);
  Tap(*increment->buySoft->rectTransform());
  EXPECT_EQ(progress.MoneySoftIncrementLevel(), 5);
  EXPECT_NEAR(increment->SoftUsageTime(), Common::SyncTime::SyncedTime(), 2.0);
  EXPECT_FALSE(increment->IsSoftPriceBusy());
  EXPECT_TRUE(increment->buySoft->interactable());
  EXPECT_FALSE(increment->buyAds->gameObject().activeSelf());

  // Level 5 to 6: now the hour's countdown, a disabled soft button and the advert button.
  const double before = progress.GetMoney(Currency::Soft);
  const double price = increment->CalcPrice();
  Tap(*increment->buySoft->rectTransform());
  EXPECT_EQ(progress.MoneySoftIncrementLevel(), 6);
  EXPECT_DOUBLE_EQ(progress.GetMoney(Currency::Soft), before - price);
  EXPECT_TRUE(increment->IsSoftPriceBusy());
  EXPECT_NEAR(increment->softTimer->FinishTime() - Common::SyncTime::SyncedTime(), 3600.0, 2.0);
  EXPECT_FALSE(increment->buySoft->interactable());
  EXPECT_TRUE(increment->buyAds->gameObject().activeSelf());
  Tap(*increment->buySoft->rectTransform());
  EXPECT_EQ(progress.MoneySoftIncrementLevel(), 6) << "the cooldown holds the next purchase";
  EXPECT_EQ(increment->level->text(), "6 / " + std::to_string(increment->LevelsCount()));
}

TEST_F(UpgradesInGame, BankTimeBoughtFiftyMinutesAgoWaitsTenMoreMinutes) {
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(OpenTab());
  Data::Progress& progress = *Data::Progress::Instance();
  progress.AddMoney(Currency::Soft, 1e9);
  engine::Storage::Prefs().SetInt(
      "UpgradeTime::BankTime",
      static_cast<int32_t>(std::floor(Common::SyncTime::SyncedTime())) - 3000);
  progress.SetBankTimeLevel(4);
  StepFrames(1);
  MenuBodyRowUpgrade* bank = Row(Entity::BankTime);
  ASSERT_NE(bank, nullptr);
  EXPECT_TRUE(bank->IsSoftPriceBusy());
  EXPECT_NEAR(bank->softTimer->FinishTime() - Common::SyncTime::SyncedTime(), 600.0, 2.0);
  EXPECT_FALSE(bank->buySoft->interactable());
  Tap(*bank->buySoft->rectTransform());
  EXPECT_EQ(progress.BankTimeLevel(), 4);
}

/// Every owned building's tap-income series gets `levels` levels.
void SetIncrementLevels(int32_t levels) {
  const Data::Balance& balance = *Data::Balance::Instance();
  for (const std::string& name : Data::Progress::Instance()->OwnedBuildings())
    balance[name]->moneySoftIncrement->upgradesCount = levels;
}

TEST_F(UpgradesInGame, WithoutIncrementLevelsTheLevelIsFollowedByTheWordLevel) {
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(OpenTab());
  SetIncrementLevels(0);
  Data::Progress::Instance()->SetMoneySoftIncrementLevel(3);
  StepFrames(1);
  MenuBodyRowUpgrade* increment = Row(Entity::MoneySoftIncrement);
  ASSERT_NE(increment, nullptr);
  EXPECT_EQ(increment->level->text(), "3 " + Tolvenex::Localizator::ToLocalized("Level"));
  EXPECT_EQ(increment->level->text(), "3 Level");
}

TEST_F(UpgradesInGame, FourBuildingsOfTenLevelsSellLevelFifteenFromTheSecondSeries) {
  WriteSave(R"({"version": 6, "money": [1000, 10], "ownedBuildings": )"
            R"(["Cottage", "Mill", "Lighthouse", "Observatory"]})");
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(OpenTab());
  SetIncrementLevels(10);
  Data::Progress::Instance()->SetMoneySoftIncrementLevel(15);
  StepFrames(1);
  MenuBodyRowUpgrade* increment = Row(Entity::MoneySoftIncrement);
  ASSERT_NE(increment, nullptr);
  EXPECT_EQ(increment->level->text(), "15 / 40");
  const auto& mill = *(*Data::Balance::Instance())["Mill"]->moneySoftIncrement;
  EXPECT_DOUBLE_EQ(increment->CalcPrice(), mill.GetUpgradePrice(5));
  int32_t relative = -1;
  EXPECT_EQ(increment->GetUpgradableValue(relative, -1).get(), &mill);
  EXPECT_EQ(relative, 5);
  EXPECT_EQ(increment->upgradeProfit->text(),
            Common::Extensions::ToPostfixNotation(mill.GetValue(5), false));
}

}  // namespace
}  // namespace menu_test
