// The collection popup over the top building in the real game scene: the hint while it is
// being built, the next buildings once it is complete (owned with a tap), its height over the
// building and its fading near the top of the screen and behind the collection tab.
#include "ui/hud/collection_popup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/content/style.h"
#include "data/progress/progress.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_camera.h"
#include "tests/ui/hud/menu/menu_game_fixture.h"

namespace ui_hud_test {
namespace {

using UI::CollectionPopup;
using UI::Menu::TabType;

TEST(CollectionPopupPlace, RisesSteeplyOnlyNearCompletionAndFadesNearTheTop) {
  // (completion, half heights above the top of the bounds)
  const std::pair<float, float> heights[] = {{0.0f, 1.25f},
                                             {0.5f, 1.25f - std::pow(0.5f, 10.0f)},
                                             {0.9f, 1.25f - std::pow(0.9f, 10.0f)},
                                             {1.0f, 0.25f}};
  for (const auto& [progress, above] : heights)
    EXPECT_NEAR(CollectionPopup::HeightAboveTop(progress), above, 1e-6f) << progress;
  EXPECT_GT(CollectionPopup::HeightAboveTop(0.5f), 1.249f);
  // (screen height fraction, target alpha)
  const std::pair<float, float> alphas[] = {
      {0.1f, 1.0f}, {0.75f, 1.0f}, {0.8f, 0.6f}, {0.875f, 0.0f}, {0.9f, 0.0f}};
  for (const auto& [y, alpha] : alphas)
    EXPECT_NEAR(CollectionPopup::TargetAlpha(y * 960.0f, 960.0f), alpha, 1e-5f) << y;
}

class PopupInGame : public menu_test::MenuGame {
 protected:
  CollectionPopup* Popup() { return Engine().scenes().FindObjectOfType<CollectionPopup>(); }
  bool Boot() {
    return MenuGame::Boot([this] { return Popup() && Controller()->CurrentBuilding(); });
  }
  bool Shown(const char* part) {
    engine::GameObject* o = Popup()->gameObject().FindChild(part);
    return o && o->activeSelf();
  }
  float Alpha() { return Popup()->popupGroup->alpha(); }
  float ScreenY() {
    return Popup()->transform().position().y;  // its pivot, at the bottom
  }
  /// The camera zoomed out and raised, as a player who looks up the tower, until the popup is
  /// seen above the menu.
  void LookAbove() {
    Gameplay::GameplayCamera& rig = *Gameplay::GameplayCamera::Instance();
    rig.SetSize(rig.SizeRange().y);
    const engine::Vector2 range = rig.VerticalRange();
    for (float v = range.x; v <= range.y && !(ScreenY() > 560 && ScreenY() < 740);
         v += (range.y - range.x) / 50) {
      rig.SetVerticalPosition(v);
      StepFrames(2);
    }
    RunFor(1.0);
    ASSERT_GT(ScreenY(), 560.0f);
    ASSERT_LT(ScreenY(), 740.0f);
  }
};

TEST_F(PopupInGame, WhileTheCottageIsBuiltThePopupNamesItAboveItsTop) {
  ASSERT_TRUE(Boot());
  CollectionPopup& popup = *Popup();
  EXPECT_FALSE(popup.IsAvailable());
  EXPECT_TRUE(Shown("Hint"));
  EXPECT_FALSE(Shown("Offer"));
  EXPECT_FALSE(Shown("Finished"));
  const std::string& hint = popup.completeHint->Text()->text();
  EXPECT_NE(hint.find("<b><color=#"), std::string::npos) << hint;
  EXPECT_NE(hint.find(">Cottage</color></b>"), std::string::npos) << hint;
  // The camera frames the whole cottage: the popup, 1.25 half heights above its top, is out of
  // sight at the top of the screen.
  RunFor(1.0);
  EXPECT_LT(Alpha(), 0.01f);
  EXPECT_GT(ScreenY(), 0.875f * 960.0f);
  ASSERT_NO_FATAL_FAILURE(LookAbove());
  // Over the building's top, where the player looks up.
  Gameplay::Building* cottage = Controller()->CurrentBuilding();
  engine::Camera* camera = Gameplay::GameplayCamera::Instance()->Camera();
  engine::Vector3 above = Gameplay::GameplayCamera::Instance()->transform().position();
  above.y = cottage->Bounds().max().y + 1.25f * cottage->Bounds().extents.y;
  EXPECT_NEAR(ScreenY(), camera->WorldToScreenPoint(above).y, 2.0f);
  EXPECT_NEAR(Alpha(), CollectionPopup::TargetAlpha(ScreenY(), 960.0f), 0.05f);
  EXPECT_GT(Alpha(), 0.3f);

  // Behind the collection tab it fades out, and back in on another tab.
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Collection));
  RunFor(1.0);
  EXPECT_LT(Alpha(), 0.01f);
  ASSERT_NO_FATAL_FAILURE(OpenTab(TabType::Elements));
  RunFor(1.0);
  EXPECT_GT(Alpha(), 0.3f);
}

TEST_F(PopupInGame, ACompleteCottageOffersTheNextBuildingsAndATapOwnsOne) {
  ASSERT_NO_FATAL_FAILURE(WriteBuildings(1, 2, false, {}));
  WriteFinishedCottage();
  ASSERT_TRUE(Boot());
  ASSERT_NO_FATAL_FAILURE(LookAbove());
  CollectionPopup& popup = *Popup();
  EXPECT_TRUE(popup.IsAvailable());
  EXPECT_TRUE(Shown("Offer"));
  EXPECT_FALSE(Shown("Hint"));
  ASSERT_EQ(popup.ActiveButtonsCount(), 2);
  const auto& items = popup.BuildingButtons();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->Info()->Name(), "Mill");
  EXPECT_TRUE(items[0]->ownForFree->gameObject().activeSelf());
  EXPECT_FALSE(items[0]->ownForAds->gameObject().activeSelf());
  EXPECT_EQ(items[1]->Info()->Name(), "Lighthouse");
  EXPECT_FALSE(items[1]->ownForFree->gameObject().activeSelf()) << "the second is for an advert";
  EXPECT_TRUE(items[1]->ownForAds->gameObject().activeSelf());
  EXPECT_EQ(items[1]->stepsCount->text(), "295");
  // A vacant one is free.
  Data::Progress& progress = *Data::Progress::Instance();
  progress.AddVacantBuilding("Lighthouse");
  EXPECT_TRUE(items[1]->ownForFree->gameObject().activeSelf());

  Tap(*items[0]->ownForFree->gameObject().GetComponent<engine::ui::RectTransform>());
  EXPECT_TRUE(progress.IsBuildingOwned("Mill"));
  ASSERT_TRUE(Pump([this] { return Controller()->CurrentBuildingName() == "Mill"; }));
  RunFor(1.0);
  EXPECT_FALSE(popup.IsAvailable()) << "the new top is the unfinished mill";
  EXPECT_TRUE(Shown("Hint"));
  EXPECT_NE(popup.completeHint->Text()->text().find(">Mill</color></b>"), std::string::npos);
}

TEST_F(PopupInGame, WithEveryBuildingOwnedACompleteTopOffersNothing) {
  WriteSave(R"({"version": 6, "money": [1000, 10], "ownedBuildings": )"
            R"(["Cottage", "Mill", "Lighthouse", "Observatory"]})");
  ASSERT_TRUE(Boot());
  CollectionPopup& popup = *Popup();
  EXPECT_EQ(popup.ActiveButtonsCount(), 0);
  Controller()->CurrentBuilding()->AddSteps(100000, false, true);
  ASSERT_TRUE(Pump([&] { return popup.IsAvailable(); }));
  EXPECT_TRUE(Shown("Finished"));
  EXPECT_FALSE(Shown("Offer"));
  EXPECT_FALSE(Shown("Hint"));
}

}  // namespace
}  // namespace ui_hud_test
