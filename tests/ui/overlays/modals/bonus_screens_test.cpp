// The bonus windows drawn offscreen over the game: the start bonus of the mill over the finale
// of a completed cottage, and the offline income verified and unverified. Set
// TOWER_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "data/progress/progress.h"
#include "engine/core/scene_manager.h"
#include "gameplay/world/building_finalization.h"
#include "tests/ui/overlays/offscreen_game.h"
#include "ui/overlays/modals/bonus_new_building_modal.h"
#include "ui/overlays/modals/bonus_offline_income_modal.h"

namespace ui_overlays_test {
namespace {

using engine::Image;
using engine::Rgba8;

class BonusScreens : public OffscreenGame {
 protected:
  BonusScreens() {
    std::ofstream(data_.Path() / "global.slot")
        << "\xEF\xBB\xBF"
        << R"({"version": 6, "money": [1000, 100], "ownedBuildings": ["Cottage"]})";
    std::ofstream(data_.Path() / "Cottage.slot")
        << "\xEF\xBB\xBF"
        << R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": 40}},)"
           R"( {"e": "Wood", "d": {"step": 30}}, {"e": "Roof", "d": {"step": 20}}]})";
  }
};

TEST_F(BonusScreens, TheMillsStartBonusOverTheCottagesFinaleAndTheOfflineIncome) {
  ASSERT_TRUE(BootAndOpen());
  ASSERT_TRUE(offscreen_);
  ASSERT_TRUE(Gameplay::BuildingFinalization::IsInstanced()) << "the cottage is complete";
  RunFor(3.0);
  Draw("CottageFinale");

  // Owning the mill opens its start bonus.
  Data::Progress::Instance()->OwnBuilding("Mill");
  RunFor(1.0);
  ASSERT_NE(Engine().scenes().FindObjectOfType<UI::Modals::BonusNewBuildingModal>(), nullptr);
  const Image bonus = Draw("BonusNewBuilding");
  // The cream panel across the middle and the dimmed game around it.
  const auto cream = [](const Rgba8& p) { return p.r > 230 && p.g > 220 && p.b > 190; };
  EXPECT_GT(Share(bonus, 0.2, 0.45, 0.8, 0.5, cream), 0.3) << "the panel";
  const auto dim = [](const Rgba8& p) { return p.r < 120 && p.g < 120 && p.b < 140; };
  EXPECT_GT(Share(bonus, 0, 0.01, 1, 0.04, dim), 0.8) << "the dimmed game above the panel";
  const auto green = [](const Rgba8& p) { return p.g > 150 && p.r < 120 && p.b < 120; };
  EXPECT_GT(Share(bonus, 0.3, 0.7, 0.7, 0.78, green), 0.2) << "the claim button";
  Engine().scenes().FindObjectOfType<UI::Modals::BonusNewBuildingModal>()->Hide();
  RunFor(1.0);

  Gameplay::IncomeController::OfflineIncomeInfo income;
  income.Amount = 12500;
  income.Duration = 2 * 3600 + 15 * 60;
  income.IsVerified = true;
  ASSERT_NE(UI::Modals::BonusOfflineIncomeModal::Show(income), nullptr);
  RunFor(1.0);
  const Image offline = Draw("BonusOfflineIncome");
  EXPECT_GT(Share(offline, 0.1, 0.27, 0.9, 0.33, cream), 0.3);
  UI::Modals::BonusOfflineIncomeModal::Instance()->Hide();
  RunFor(1.0);

  income.IsVerified = false;
  ASSERT_NE(UI::Modals::BonusOfflineIncomeModal::Show(income), nullptr);
  RunFor(1.0);
  Draw("BonusOfflineIncomeUnverified");
}

}  // namespace
}  // namespace ui_overlays_test
