// The UI controller in the game booted against the local services (their clock moved by the
// test): the interstitial policy, a save error's toast, the finale of a complete building and
// the objects that wait for the start-up.
#include "ui/overlays/ui_controller.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>

#include "data/progress/progress.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/io/file_write_seam.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "gameplay/world/building.h"
#include "gameplay/world/building_finalization.h"
#include "gameplay/world/gameplay_controller.h"
#include "gameplay/world/obscure_controller.h"
#include "services/ads/ads_wrapper.h"
#include "services/analytics/analytics.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/rect_centre.h"
#include "ui/overlays/modals/message_modal.h"

namespace ui_overlays_test {
namespace {

using Gameplay::GameplayController;

/// A cottage with `stoneSteps` of its 40 stone steps (complete with every step of its elements).
void WriteCottage(const std::filesystem::path& dir, const std::string& owned, bool complete) {
  std::ofstream(dir / "global.slot")
      << "\xEF\xBB\xBF"
      << R"({"version": 6, "money": [1000, 10], "ownedBuildings": [)" << owned << "]}";
  std::ofstream(dir / "Cottage.slot")
      << "\xEF\xBB\xBF"
      << (complete ? R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": 40}},)"
                     R"( {"e": "Wood", "d": {"step": 30}}, {"e": "Roof", "d": {"step": 20}}]})"
                   : R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": 10}}]})");
}

class UIControllerGame : public gameplay_test::GameOnServices {
 protected:
  UIControllerGame() : GameOnServices(2, Clock::Test) {}
  ~UIControllerGame() override { engine::FileWriteSeam::Reset(); }
  bool Boot() {
    return GameOnServices::Boot([this] {
      auto* controller = Engine().scenes().FindObjectOfType<GameplayController>();
      return controller && Common::InitFramework::IsInitialized(*controller);
    });
  }
  static Data::Progress& Progress() { return *Data::Progress::Instance(); }
  static UI::UIController& Controller() { return *UI::UIController::Instance(); }
  static Utils::AdsWrapper& Ads() { return *Utils::AdsWrapper::Instance(); }
};

TEST_F(UIControllerGame, InterstitialPolicyByBuildingsPurchasesRewardedAdvertsAndAdRemoval) {
  WriteCottage(data_.Path(), R"("Cottage")", false);
  ASSERT_TRUE(Boot());
  // One building: no interstitials, whatever else holds.
  EXPECT_FALSE(Ads().IsInterstitialPolicyAllowed());
  Progress().OwnBuilding("Mill");
  EXPECT_TRUE(Ads().IsInterstitialPolicyAllowed()) << "a new building recomputes it";

  Gameplay::BoostsController* boosts = Gameplay::BoostsController::Instance();
  ASSERT_NE(boosts, nullptr);
  Data::Boosts::Boost* removeAds = nullptr;
  ASSERT_TRUE(boosts->TryGet("RemoveAds", removeAds));
  const int32_t now = static_cast<int32_t>(std::floor(Common::SyncTime::DeviceTime()));
  struct Row {
    const char* name;
    int32_t purchases;
    int32_t rewardedImpression;  ///< 0: never.
    bool adRemoval;
    bool allowed;
  };
  const Row rows[] = {
      {"two buildings and nothing else", 0, 0, false, true},
      {"a store purchase", 1, 0, false, false},
      {"a rewarded advert a day ago", 0, now - 86400, false, false},
      {"a rewarded advert a day and a second ago", 0, now - 86401, false, true},
      {"an advert-removal boost", 0, 0, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Utils::Analytics::SetIAPsCount(row.purchases);
    Utils::AdsWrapper::SetRewardedVideoImpressionTime(row.rewardedImpression);
    Progress().RemoveBoosts();
    if (row.adRemoval) Progress().AddBoost(*static_cast<Data::Boosts::TemporalBoost*>(removeAds));
    EXPECT_EQ(Controller().isAdsFullyDisabled, row.adRemoval) << "recorded at once";
    Controller().UpdateAdsPolitics();
    EXPECT_EQ(Ads().IsInterstitialPolicyAllowed(), row.allowed);
  }

  // The boost only takes effect at the next trigger: a completed rewarded advert.
  Progress().RemoveBoosts();
  Utils::AdsWrapper::SetRewardedVideoImpressionTime(0);
  Controller().UpdateAdsPolitics();
  ASSERT_TRUE(Ads().IsInterstitialPolicyAllowed());
  Progress().AddBoost(*static_cast<Data::Boosts::TemporalBoost*>(removeAds));
  EXPECT_TRUE(Ads().IsInterstitialPolicyAllowed());
  Ads().OnRewardedVideoSuccess.Invoke();
  EXPECT_FALSE(Ads().IsInterstitialPolicyAllowed());
}

TEST_F(UIControllerGame, AFullDiskShowsTheDiskFullToast) {
  WriteCottage(data_.Path(), R"("Cottage")", false);
  ASSERT_TRUE(Boot());
  // Every write meets the full disk (the stored preferences' too), until the toast shows.
  Progress().AddMoney(Common::Currency::Soft, 5);
  ASSERT_TRUE(Pump([] {
    engine::FileWriteSeam::FailNext(engine::FileWriteStep::Write, ENOSPC);
    return !UI::Modals::MessageModal::Messages().empty();
  }));
  engine::FileWriteSeam::Reset();
  UI::Modals::MessageModal* toast = UI::Modals::MessageModal::Messages().back().Get();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->messageTitle->ID(), "Message_DiskFull_Title");
  EXPECT_EQ(toast->messageBody->ID(), "Message_DiskFull_Body");

  Controller().ShowWarningModal(Data::Progress::ErrorType::Unknown);
  EXPECT_EQ(UI::Modals::MessageModal::Messages().back()->messageTitle->ID(),
            "Message_Unknown_Title");
}

TEST_F(UIControllerGame, TheFinaleStartsAtStartUpForACompleteBuildingAndOnCompletionOtherwise) {
  WriteCottage(data_.Path(), R"("Cottage")", false);
  ASSERT_TRUE(Boot());
  EXPECT_FALSE(Gameplay::BuildingFinalization::IsInstanced());
  auto* gameplay = Engine().scenes().FindObjectOfType<GameplayController>();
  Gameplay::Building* cottage = gameplay->CurrentBuilding();
  ASSERT_NE(cottage, nullptr);
  cottage->AddSteps(cottage->StepsCount(), false, true);
  ASSERT_TRUE(cottage->IsComplete());
  EXPECT_TRUE(Gameplay::BuildingFinalization::IsInstanced()) << "on the completion";
  Engine().Quit();

  WriteCottage(data_.Path(), R"("Cottage")", true);
  ASSERT_TRUE(Boot());
  EXPECT_TRUE(Gameplay::BuildingFinalization::IsInstanced()) << "at start-up";
}

TEST_F(UIControllerGame, TheObscureToggleSwitchesLookThroughAndFollowsItAlsoAfterARestart) {
  WriteCottage(data_.Path(), R"("Cottage")", false);
  ASSERT_TRUE(Boot());
  engine::GameObject* object = engine::GameObject::Find("/UI/GameplayView/ObscureToggle");
  ASSERT_NE(object, nullptr);
  auto* toggle = object->GetComponent<engine::ui::Toggle>();
  ASSERT_EQ(Controller().obscureToggle.Get(), toggle);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(Gameplay::ObscureController::LookThrough());

  const engine::Vector2 at =
      testing_support::RectCentre(*object->GetComponent<engine::ui::RectTransform>());
  engine::Input::State()->PointerDown(0, at);
  StepFrames(2);
  engine::Input::State()->PointerUp(0, at);
  StepFrames(1);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(Gameplay::ObscureController::LookThrough()) << "the tap switches look-through on";

  Gameplay::ObscureController::Instance()->SetLookThrough(false);
  EXPECT_FALSE(toggle->isOn()) << "the toggle follows the mode";
  Gameplay::ObscureController::Instance()->SetLookThrough(true);
  Engine().Quit();

  ASSERT_TRUE(Boot());
  auto* again = engine::GameObject::Find("/UI/GameplayView/ObscureToggle");
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->GetComponent<engine::ui::Toggle>()->isOn()) << "the stored mode";
}

}  // namespace
}  // namespace ui_overlays_test
