// The game scene's interface as a player meets it: booted against the local services, touched
// through pointer events.
#include <gtest/gtest.h>

#include <string>

#include "data/progress/progress.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "foundation/extensions.h"
#include "foundation/init/init_framework.h"
#include "gameplay/income/income_controller.h"
#include "gameplay/world/building.h"
#include "gameplay/world/gameplay_controller.h"
#include "services/ads/ads_wrapper.h"
#include "tests/gameplay/game_on_services.h"
#include "ui/hud/gameplay_view.h"
#include "ui/hud/header.h"
#include "ui/hud/loading.h"
#include "ui/hud/swarm.h"
#include "ui/hud/widgets/separated_progress_bar.h"
#include "ui/overlays/modals/message_modal.h"
#include "ui/overlays/ui_controller.h"

namespace ui_overlays_test {
namespace {

using Gameplay::GameplayController;

class GameUI : public gameplay_test::GameOnServices {
 protected:
  GameUI() : GameOnServices(10, Clock::System) {}
  bool Boot() {
    return GameOnServices::Boot([this] {
      auto* controller = Engine().scenes().FindObjectOfType<GameplayController>();
      return controller && Common::InitFramework::IsInitialized(*controller) && !loadingShown();
    });
  }
  bool loadingShown() {
    UI::Loading* loading = UI::Loading::Kept();
    return loading && loading->gameObject().activeInHierarchy();
  }
  double Soft() { return Data::Progress::Instance()->GetMoney(Common::Currency::Soft); }
  void Tap(engine::Vector2 at) {
    engine::Input::State()->PointerDown(0, at);
    StepFrames(2);
    engine::Input::State()->PointerUp(0, at);
    StepFrames(1);
  }
};

TEST_F(GameUI, TheLoadingScreenCoversTheStartUpAndTheHeaderShowsTheMoney) {
  bool seenLoading = false;
  ASSERT_TRUE(GameOnServices::Boot([&] {
    seenLoading = seenLoading || loadingShown();
    auto* controller = Engine().scenes().FindObjectOfType<GameplayController>();
    return controller && Common::InitFramework::IsInitialized(*controller) && !loadingShown();
  }));
  EXPECT_TRUE(seenLoading);
  auto* controller = Engine().scenes().FindObjectOfType<GameplayController>();
  controller->OnLoading.Invoke(0.99f);
  EXPECT_TRUE(loadingShown());
  controller->OnLoading.Invoke(1.0f);
  EXPECT_FALSE(loadingShown());

  ASSERT_NE(engine::GameObject::Find("/UI/GameplayView"), nullptr);
  UI::Header* header = UI::UIController::CurrentHeader();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->GetPlace(Common::Pledge::Free),
            header->gameObject().GetComponent<engine::ui::RectTransform>());
  auto* soft = engine::GameObject::Find("/UI/Header/Bar/Soft/Amount");
  ASSERT_NE(soft, nullptr);
  ASSERT_TRUE(Pump([&] {
    return soft->GetComponent<engine::ui::Text>()->text() ==
           Common::Extensions::ToPostfixNotation(Soft(), true);
  }));
  // The building's progress: one segment per decoration threshold, its name and percentage.
  auto* bar = engine::GameObject::Find("/UI/Header/Bar/Progress");
  ASSERT_NE(bar, nullptr);
  auto* progress = bar->GetComponent<UI::SeparatedProgressBar>();
  ASSERT_NE(progress, nullptr);
  EXPECT_GE(progress->Sliders().size(), 2u);
  EXPECT_EQ(engine::GameObject::Find("/UI/Header/Bar/Progress/Name")
                ->GetComponent<engine::ui::Text>()
                ->text(),
            "Cottage");
  EXPECT_FALSE(progress->valueText->text().empty());
  // The advert wrapper's message is a toast.
  ASSERT_TRUE(Utils::AdsWrapper::ShowMessage);
  Utils::AdsWrapper::ShowMessage("Message_AdsUnavailable");
  EXPECT_EQ(UI::Modals::MessageModal::Messages().size(), 1u);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(GameUI, TapsOnTheTowerPayTapIncomeWithCoinsAndTapsTenToFourteenPayDouble) {
  ASSERT_TRUE(Boot());
  // Above the bottom menu, below the header.
  const engine::Vector2 tower(540, 1300);
  std::vector<double> paid;
  for (int tap = 1; tap <= 16; ++tap) {
    const double before = Soft();
    Tap(tower);
    paid.push_back(Soft() - before);
    if (tap == 10) {
      bool comboLabel = false;
      for (const UI::Swarm::Label* label : UI::Swarm::Instance()->labels->Actives())
        comboLabel = comboLabel || label->Item()->text() == "x2";
      EXPECT_TRUE(comboLabel) << "the first doubled tap shows x2";
    }
    if (tap == 1) {
      ASSERT_GT(paid[0], 0.0) << "the tap reached the gesture layer and paid";
      EXPECT_TRUE(UI::Swarm::Instance()->IsFlying());
    }
  }
  for (int tap = 1; tap <= 16; ++tap) {
    const bool doubled = tap >= 10 && tap <= 14;
    EXPECT_NEAR(paid[tap - 1], paid[0] * (doubled ? 2 : 1), paid[0] * 1e-9) << "tap " << tap;
  }
  // A pause of a second breaks the run.
  RunFor(1.1);
  const double before = Soft();
  Tap(tower);
  EXPECT_NEAR(Soft() - before, paid[0], paid[0] * 1e-9);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace ui_overlays_test
