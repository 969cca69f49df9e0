// The header's badge of decorations earned and not bought, in the real game scene: it counts
// the thresholds the cottage has passed less its bought decorations, hides while the
// decoration window is open, and shows again once the count changes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "data/progress/progress.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/rect_centre.h"
#include "ui/hud/indicators/building_progress_indicator.h"

namespace ui_hud_test {
namespace {

using UI::Indicators::BuildingProgressIndicator;

class BadgeInGame : public gameplay_test::GameOnServices {
 protected:
  BadgeInGame() : GameOnServices(10, Clock::System) {}
  ~BadgeInGame() override { BuildingProgressIndicator::ShowDecorModal = savedShow_; }

  // 72 of the cottage's 90 steps (three thresholds passed) and its first decoration bought.
  void WriteCottageAtEightyPercent() {
    std::ofstream(data_.Path() / "global.slot")
        << R"({"version": 6, "money": [1000, 10], "ownedBuildings": ["Cottage"]})";
    std::ofstream(data_.Path() / "Cottage.slot")
        << R"({"version": 6, "decorBits": 1, "_elements": [{"e": "Stone", "d": {"step": 40}}, )"
        << R"({"e": "Wood", "d": {"step": 30}}, {"e": "Roof", "d": {"step": 2}}]})";
  }
  std::string Count(engine::GameObject& badge) {
    return badge.transform().Find("Count")->gameObject().GetComponent<engine::ui::Text>()->text();
  }

  std::function<void(Gameplay::Building&)> savedShow_ = BuildingProgressIndicator::ShowDecorModal;
};

TEST_F(BadgeInGame, CountsEarnedDecorationsHidesWhileTheWindowIsOpenAndReturnsOnANewCount) {
  WriteCottageAtEightyPercent();
  // Found while shown: a path lookup skips inactive objects.
  engine::GameObject* badge = nullptr;
  ASSERT_TRUE(Boot([&] {
    auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
    badge = Engine().scenes().FindByPath("/UI/Header/Bar/Progress/Badge");
    return controller && Common::InitFramework::IsInitialized(*controller) && badge;
  }));
  engine::ui::UIScreen::SetSize({540, 960});
  RunFor(0.5);
  ASSERT_TRUE(badge->activeSelf());
  EXPECT_EQ(Count(*badge), "2");

  // The window's opening is what hides the badge; stand in for the window here.
  Gameplay::Building* shown = nullptr;
  BuildingProgressIndicator::ShowDecorModal = [&](Gameplay::Building& building) {
    shown = &building;
    BuildingProgressIndicator::OnDecorModalShown.Invoke();
  };
  const engine::Vector2 at =
      testing_support::RectCentre(*badge->GetComponent<engine::ui::RectTransform>());
  engine::Input::State()->PointerDown(0, at);
  StepFrames(1);
  engine::Input::State()->PointerUp(0, at);
  StepFrames(1);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name(), "Cottage");
  EXPECT_FALSE(badge->activeSelf());

  Data::Progress::Instance()->OwnDecor("Cottage", 1);
  StepFrames(1);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(Count(*badge), "1");
}

}  // namespace
}  // namespace ui_hud_test
