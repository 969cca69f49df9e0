// A new player's first session, played through the interface alone by the same script as
// `make play`, from a fresh install against the local services, on the test's clock: the first
// building to its end and the next one, then an hour away and the return. Each milestone is
// looked at on screen (kept in TOWER_SCREENSHOT_DIR when set), in the log and in the saved game.
#include "app/first_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/progress/progress.h"
#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/image/png_file.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/platform/desktop/desktop_ad_mediation_client.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "foundation/sync_time.h"
#include "gameplay/income/income_controller.h"
#include "gameplay/world/building.h"
#include "gameplay/world/building_finalization.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/file_text.h"
#include "tests/support/pixel_share.h"
#include "ui/hud/collection_popup.h"
#include "ui/hud/loading.h"
#include "ui/hud/menu/menu_body_elements.h"
#include "ui/hud/widgets/holdable_button.h"
#include "ui/overlays/modals/bonus_new_building_modal.h"
#include "ui/overlays/modals/bonus_offline_income_modal.h"
#include "ui/overlays/modals/decor_modal.h"
#include "ui/overlays/modals/rate_us_modal.h"
#include "ui/overlays/tutorial/pointer_hint.h"
#include "ui/overlays/tutorial/progress_bubble.h"
#include "ui/overlays/tutorial/tutorial_modal.h"

namespace app_test {
namespace {

using testing_support::Share;

using app::FirstSession;
using engine::Image;
using engine::Rgba8;
using Milestone = FirstSession::Milestone;

class FirstSessionTest : public gameplay_test::GameOnServices {
 protected:
  FirstSessionTest() : GameOnServices(10, Clock::Test) {
    finishedScenarios_.clear();
    UseDesktopSdkClients("device-first-session");
  }

  bool Started() {
    auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
    return controller && Common::InitFramework::IsInitialized(*controller);
  }
  FirstSession* Play() {
    auto& object = engine::GameObject::Create("FirstSession");
    return object.AddComponent<FirstSession>();
  }
  static Data::Progress& Progress() { return *Data::Progress::Instance(); }
  static bool Owns(const std::string& building) {
    const auto& owned = Progress().OwnedBuildings();
    return std::find(owned.begin(), owned.end(), building) != owned.end();
  }

  bool Open() {
    if (offscreen_) return true;
    std::string error;
    offscreen_ = engine::OffscreenRenderer::Create(540, 960, &error);
    EXPECT_TRUE(offscreen_) << error;
    return offscreen_ != nullptr;
  }
  Image Draw(const std::string& name) {
    offscreen_->Render();
    Image image = offscreen_->Capture();
    if (const char* dir = std::getenv("TOWER_SCREENSHOT_DIR"))
      engine::PngFile::Write(std::filesystem::path(dir) / ("FirstSession-" + name + ".png"), image,
                             nullptr);
    return image;
  }
  static bool Finished(const std::string& scenario) {
    return engine::Storage::Prefs().GetInt("tutor_" + scenario) == 1;
  }
  static float Scale(std::string_view path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    return object ? object->transform().localScale.get().x : -1.0f;
  }
  template <class T>
  std::vector<T*> Shown() {
    return Engine().scenes().FindObjectsOfType<T>(false);
  }
  /// Pointer hints shown, under the object at `path` when given.
  int Pointers(std::string_view path = {}) {
    int count = 0;
    for (auto* pointer : Shown<UI::Tutorials::PointerHint>())
      count += path.empty() || pointer->transform().parent()->gameObject().Path() == path;
    return count;
  }
  nlohmann::json Slot(const std::string& name) {
    std::string text = testing_support::ReadFileText(data_.Path() / (name + ".slot"));
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return nlohmann::json::parse(text, nullptr, false);
  }

  std::unique_ptr<engine::OffscreenRenderer> offscreen_;
};

TEST_F(FirstSessionTest, ANewPlayerBuildsTheFirstBuildingTakesTheNextAndComesBackAnHourLater) {
  bool loadingDrawn = false;
  int frames = 0;
  ASSERT_TRUE(Boot([&] {
    if (!Open()) return true;
    UI::Loading* loading = UI::Loading::Kept();
    if (++frames == 5 && loading && loading->gameObject().activeInHierarchy()) {
      const Image image = Draw("0-Loading");
      const auto blue = [](const Rgba8& p) { return p.b > 200 && p.r < 140 && p.g > 120; };
      EXPECT_GT(Share(image, 0, 0, 1, 0.3, blue), 0.8) << "the loading screen";
      loadingDrawn = true;
    }
    return Started();
  }));
  ASSERT_TRUE(offscreen_);
  EXPECT_TRUE(loadingDrawn);
  engine::ui::UIScreen::SetSize({540, 960});

  FirstSession* session = Play();
  std::vector<Milestone> reached;
  double softBeforeBonus = 0;
  const auto cream = [](const Rgba8& p) { return p.r > 235 && p.g > 225 && p.b > 200; };
  const auto onMilestone = [&](Milestone milestone, const std::string& name) {
    reached.push_back(milestone);
    const Image shot = Draw(std::to_string(static_cast<int>(milestone)) + "-" + name);
    switch (milestone) {
      case Milestone::GameGoal:
        EXPECT_GT(Share(shot, 0.2, 0.3, 0.8, 0.6, cream), 0.5) << "the window's panel";
        EXPECT_EQ(Scale("/UI/Menu/Tabs/Upgrades"), 0.0f) << "the interface waits";
        EXPECT_EQ(Scale("/UI/Menu/ResizerHandle"), 0.0f);
        break;
      case Milestone::HowToBuild: {
        ASSERT_EQ(Shown<UI::Tutorials::ProgressBubble>().size(), 1u);
        EXPECT_GE(Shown<UI::Tutorials::ProgressBubble>().front()->Progress(), 0.5f);
        EXPECT_TRUE(Finished("GameGoal"));
        EXPECT_FALSE(Finished("HowToBuild"));
        break;
      }
      case Milestone::HowToBuildMore:
        EXPECT_TRUE(Finished("HowToBuildMore"));
        EXPECT_GE(Progress().GetBuildingStep("Cottage"), 45);
        EXPECT_TRUE(Finished("HowToEarn")) << "three taps on the tower while building";
        break;
      case Milestone::HowToUpgrade:
        EXPECT_EQ(Scale("/UI/Menu/Tabs/Upgrades"), 1.0f);
        EXPECT_EQ(Scale("/UI/Menu/ResizerHandle"), 0.0f) << "the rest comes at the end";
        // (The decoration lesson may point at its button meanwhile.)
        EXPECT_EQ(Pointers("/UI/Menu/Tabs/Upgrades"), 1);
        break;
      case Milestone::HowToDecorate:
        EXPECT_EQ(Progress().GetDecorCount("Cottage"), 1) << "the free decoration";
        EXPECT_GT(Progress().GetBuildingCompleteProgress("Cottage"), 0.25f)
            << "past the first quarter";
        EXPECT_TRUE(Shown<UI::Modals::DecorModal>().empty()) << "its window closed";
        EXPECT_EQ(Shown<UI::Modals::RateUsModal>().size(), 1u);
        EXPECT_EQ(Pointers(), 0) << "nothing pointed at";
        EXPECT_TRUE(Finished("HowToDecorate"));
        EXPECT_GT(Share(shot, 0.2, 0.35, 0.8, 0.6, cream), 0.4) << "the rating window's panel";
        break;
      case Milestone::HowToUseBoosters:
        EXPECT_TRUE(Finished("HowToUpgrade"));
        EXPECT_NE(engine::GameObject::Find("/UI/GameplayBoosts/IncomeRate"), nullptr);
        EXPECT_NE(engine::GameObject::Find("/UI/GameplayBoosts/TimeMachine"), nullptr);
        EXPECT_EQ(Scale("/UI/Menu/Tabs/Collection"), 0.0f) << "the collection waits for 0.75";
        break;
      case Milestone::BoostsRevealed:
        // The boosts controller's record of a first free use: name, type, count and time.
        EXPECT_TRUE(
            log_.HasPart(engine::LogLevel::Info, "TimeMachine Data.Boosts.PassiveIncome 1 "))
            << "the free use of the time machine";
        EXPECT_GT(Progress().GetBuildingStep("Cottage"), 67);
        EXPECT_NE(engine::GameObject::Find("/UI/GameplayBoosts/Roulette"), nullptr);
        break;
      case Milestone::BuildingCompleted: {
        auto* controller = Engine().scenes().FindObjectOfType<Gameplay::GameplayController>();
        ASSERT_TRUE(controller && controller->CurrentBuilding());
        EXPECT_EQ(controller->CurrentBuilding()->name(), "Cottage");
        EXPECT_TRUE(controller->CurrentBuilding()->IsComplete());
        for (auto* body : Shown<UI::Menu::MenuBodyElements>())
          for (const auto& row : body->Rows())
            EXPECT_TRUE(row->IsRewardClaimed) << "each element's reward claimed";
        ASSERT_TRUE(Gameplay::BuildingFinalization::IsInstanced()) << "the finale";
        const auto* finale = Gameplay::BuildingFinalization::Instance()
                                 ->gameObject()
                                 .GetComponent<engine::Animation>();
        ASSERT_NE(finale, nullptr);
        EXPECT_FALSE(finale->isPlaying()) << "played to its end";
        // The popup over the cottage offers the mill first.
        const auto popups = Shown<UI::CollectionPopup>();
        ASSERT_EQ(popups.size(), 1u);
        ASSERT_FALSE(popups.front()->BuildingButtons().empty());
        EXPECT_EQ(popups.front()->BuildingButtons().front()->Info()->Name(), "Mill");
        EXPECT_GT(popups.front()->popupGroup->alpha(), 0.99f);
        EXPECT_TRUE(Finished("HowToUseBoosters"));
        EXPECT_FALSE(Owns("Mill"));
        break;
      }
      case Milestone::MillOwned: {
        EXPECT_TRUE(Owns("Mill"));
        EXPECT_FALSE(Gameplay::BuildingFinalization::IsInstanced()) << "over with the next one";
        const auto windows = Shown<UI::Modals::BonusNewBuildingModal>();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows.front()->BuildingName(), "Mill");
        EXPECT_GT(Share(shot, 0.2, 0.35, 0.8, 0.6, cream), 0.4) << "the window's panel";
        softBeforeBonus = Progress().GetMoney(Common::Currency::Soft);
        break;
      }
      case Milestone::OfflineIncome: {
        const UI::Modals::BonusOfflineIncomeModal* window =
            UI::Modals::BonusOfflineIncomeModal::Instance();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->OfflineIncome().IsVerified);
        EXPECT_GT(window->OfflineIncome().Duration, 600.0) << "the bank holds at least this";
        EXPECT_LE(window->OfflineIncome().Duration, 3600.0 + 60.0);
        EXPECT_GT(window->OfflineIncome().Amount, 0.0);
        EXPECT_GT(Share(shot, 0.2, 0.35, 0.8, 0.6, cream), 0.4) << "the window's panel";
        softBeforeBonus = Progress().GetMoney(Common::Currency::Soft);
        break;
      }
    }
  };
  session->onMilestone = onMilestone;
  ASSERT_TRUE(PlayUntil([&] { return session->Done(); }, 1800.0, 100.0));
  EXPECT_FALSE(session->Stuck());
  const std::vector<Milestone> firstPart = {
      Milestone::GameGoal,       Milestone::HowToBuild,        Milestone::HowToBuildMore,
      Milestone::HowToUpgrade,   Milestone::HowToDecorate,     Milestone::HowToUseBoosters,
      Milestone::BoostsRevealed, Milestone::BuildingCompleted, Milestone::MillOwned};
  EXPECT_EQ(reached, firstPart);
  for (Milestone milestone : firstPart)
    EXPECT_TRUE(log_.Has(engine::LogLevel::Info,
                         "First session: " + FirstSession::MilestoneName(milestone)));
  EXPECT_TRUE(log_.Has(engine::LogLevel::Info, "First session: done"));
  for (const std::string& scenario : TutorialScenarios())
    EXPECT_TRUE(Finished(scenario)) << scenario;
  EXPECT_EQ(Scale("/UI/Menu/ResizerHandle"), 1.0f) << "the interface is back";
  // The start bonus was paid when claimed.
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "BonusNewBuildingModal: "));
  // With two buildings and no scenario running, a tab selection showed the stand-in's
  // interstitial, which the player closed.
  const std::vector<std::string> lines = log_.Texts(engine::LogLevel::Info);
  const auto owned = std::find(lines.begin(), lines.end(), "First session: MillOwned");
  EXPECT_EQ(std::find(lines.begin(), owned, "MopubNetwork interstitial show..."), owned);
  EXPECT_NE(std::find(owned, lines.end(), "MopubNetwork interstitial show..."), lines.end());
  EXPECT_EQ(static_cast<engine::DesktopAdMediationClient*>(engine::AdMediationClient::Current())
                ->Window(),
            nullptr);
  EXPECT_GT(Progress().GetMoney(Common::Currency::Soft), softBeforeBonus);
  Draw("9-MillOwned-After");

  // What the session built and bought is in the saved game.
  const double leftAt = Common::SyncTime::SyncedTime();
  Engine().Quit();
  const nlohmann::json global = Slot("global");
  ASSERT_TRUE(global.is_object());
  EXPECT_EQ(global.value("moneySoftIncrementLevel", 0), 1);
  const nlohmann::json cottage = Slot("Cottage");
  ASSERT_TRUE(cottage.is_object());
  ASSERT_FALSE(cottage["_elements"].empty());
  EXPECT_EQ(std::popcount(cottage.value("decorBits", 0u)), 1) << "the free decoration";
  for (const auto& element : cottage["_elements"])
    EXPECT_GT(element["d"].value("step", 0), 0) << element.dump();
  EXPECT_EQ(global["ownedBuildings"], nlohmann::json::array({"Cottage", "Mill"}));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);

  // An hour later the player is back: the income earned meanwhile waits to be claimed.
  serverTime_ = static_cast<int64_t>(leftAt) + 3600;
  finishedScenarios_.clear();
  ASSERT_TRUE(Boot([&] { return Started(); }));
  engine::ui::UIScreen::SetSize({540, 960});
  reached.clear();
  session = Play();
  session->onMilestone = onMilestone;
  ASSERT_TRUE(PlayUntil([&] { return session->Done(); }, 120.0, 30.0));
  EXPECT_FALSE(session->Stuck());
  EXPECT_EQ(reached, std::vector<Milestone>{Milestone::OfflineIncome});
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "BonusOfflineIncomeModal: "));
  EXPECT_GT(Progress().GetMoney(Common::Currency::Soft), softBeforeBonus) << "claimed and paid";
  EXPECT_FALSE(Gameplay::IncomeController::Instance()->OfflineIncome().IsAny())
      << "nothing left to claim";
  Draw("10-OfflineIncome-After");
  Engine().Quit();
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace app_test
