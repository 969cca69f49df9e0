// The upgrades tab in the real game scene, tapped through pointer events: the first levels are
// sold for soft currency at once, later ones start an hour's cooldown on the synchronised clock.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "data/progress/progress.h"
#include "engine/input/input.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/rect_centre.h"
#include "ui/hud/menu/menu.h"
#include "ui/hud/menu/menu_body_upgrades.h"

namespace menu_test {
namespace {

using Common::Currency;
using UI::Menu::MenuBodyRowUpgrade;
using Entity = MenuBodyRowUpgrade::UpgradeEntity;

class UpgradesInGame : public gameplay_test::GameOnServices {
 protected:
  UpgradesInGame() : GameOnServices(10, Clock::System) {}
  UI::Menu::Menu* GetMenu() { return Engine().scenes().FindObjectOfType<UI::Menu::Menu>(); }
  UI::Menu::MenuBodyUpgrades* Upgrades() {
    UI::Menu::Menu* menu = GetMenu();
    return menu ? dynamic_cast<UI::Menu::MenuBodyUpgrades*>(menu->Body(UI::Menu::TabType::Upgrades))
                : nullptr;
  }
  MenuBodyRowUpgrade* Row(Entity entity) {
    for (const auto& row : Upgrades()->Rows())
      if (row->Entity() == entity) return row.Get();
    return nullptr;
  }
  bool Boot() {
    if (!GameOnServices::Boot([this] {
          auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
          return controller && Common::InitFramework::IsInitialized(*controller) && Upgrades() &&
                 Upgrades()->Rows().size() == 2 && Common::SyncTime::IsSynced();
        }))
      return false;
    engine::ui::UIScreen::SetSize({540, 960});
    RunFor(0.5);  // the panel settles on its preset
    return true;
  }
  void Tap(engine::ui::RectTransform& rect) {
    const engine::Vector2 at = testing_support::RectCentre(rect);
    engine::Input::State()->PointerDown(0, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
  void OpenTab() {
    auto* tab = Engine().scenes().FindByPath("/UI/Menu/Tabs/Upgrades");
    ASSERT_NE(tab, nullptr);
    Tap(*tab->GetComponent<engine::ui::RectTransform>());
    StepFrames(30);
    ASSERT_TRUE(Upgrades()->gameObject().activeInHierarchy());
  }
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

}  // namespace
}  // namespace menu_test
