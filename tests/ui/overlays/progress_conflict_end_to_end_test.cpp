// A save conflict as the player meets it, against the local services: the game server holds a
// copy that got further on another device; the game starts with the conflict window showing
// both copies, and touching the cloud copy reloads the game scene on it.
#include <gtest/gtest.h>

#include <string>

#include "data/progress/progress.h"
#include "data/user/user_controller.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/ui/ui_screen.h"
#include "foundation/init/init_framework.h"
#include "gameplay/world/gameplay_controller.h"
#include "tests/gameplay/game_on_services.h"
#include "tests/support/rect_centre.h"
#include "ui/overlays/modals/modals.h"
#include "ui/overlays/modals/progress_conflict_modal.h"

namespace ui_overlays_test {
namespace {

using Data::progress::StateSource;
using Gameplay::GameplayController;
using UI::Modals::ProgressConflictModal;
using UI::Modals::ProgressVariant;

class ConflictInGame : public gameplay_test::GameOnServices {
 protected:
  ConflictInGame() : GameOnServices(10, Clock::System) {}
  GameplayController* Controller() {
    return Engine().scenes().FindObjectOfType<GameplayController>();
  }
  bool Started() {
    GameplayController* controller = Controller();
    return controller && Common::InitFramework::IsInitialized(*controller);
  }
  template <class T>
  bool Await(const engine::Task<T>& task) {
    return PumpUntil([&] { return task.IsCompleted(); }, 20.0);
  }
};

TEST_F(ConflictInGame, ACloudCopyAheadShowsBothAndKeepingItReloadsTheGameScene) {
  // The first start signs in and saves both copies.
  ASSERT_TRUE(Boot([this] { return Started(); }));
  ASSERT_TRUE(Pump([] { return User::UserController::Instance()->CurrentSession().has_value(); }));
  // Another device got further: three buildings and more gems on the server.
  const engine::Task<bool> saved = User::UserController::Instance()->SetSave(
      "global", R"({"version": 6, "money": [0, 500], "ownedBuildings": )"
                R"(["Cottage", "Mill", "Lighthouse"]})");
  ASSERT_TRUE(Await(saved));
  ASSERT_TRUE(saved.Result());
  Engine().Quit();

  ASSERT_TRUE(Boot([this] { return Started() && ProgressConflictModal::Instance(); }));
  engine::ui::UIScreen::SetSize({1080, 1920});
  RunFor(0.5);  // the show clip
  ProgressConflictModal* window = ProgressConflictModal::Instance();
  ASSERT_NE(window, nullptr);
  std::vector<ProgressVariant*> shown;
  for (ProgressVariant* view : window->Variants())
    if (view->gameObject().activeInHierarchy()) shown.push_back(view);
  ASSERT_EQ(shown.size(), 2u);
  ProgressVariant* cloud = nullptr;
  for (ProgressVariant* view : shown)
    if (view->State()->Source() == StateSource::Remote) cloud = view;
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->State()->OwnedBuildings().size(), 3u);
  EXPECT_EQ(cloud->hardAmount->text(), "500");
  EXPECT_EQ(Data::Progress::Instance()->OwnedBuildings().size(), 1u);

  const engine::Ref<GameplayController> before(Controller());
  const engine::Vector2 at = testing_support::RectCentre(
      *cloud->chooseButton->gameObject().GetComponent<engine::ui::RectTransform>());
  engine::Input::State()->PointerDown(engine::kMousePointerId, at);
  StepFrames(1);
  engine::Input::State()->PointerUp(engine::kMousePointerId, at);
  ASSERT_TRUE(Pump([&] { return !before && Started(); }));
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "for the new current state"));
  const Data::Progress& progress = *Data::Progress::Instance();
  EXPECT_EQ(progress.CurrentState()->Source(), StateSource::Remote);
  EXPECT_EQ(progress.OwnedBuildings().size(), 3u);
  EXPECT_EQ(progress.GetMoney(Common::Currency::Hard), 500);
  EXPECT_EQ(progress.States().size(), 1u);
  EXPECT_EQ(ProgressConflictModal::Instance(), nullptr);
  EXPECT_EQ(UI::Modals::Modals::Count(), 0);
}

}  // namespace
}  // namespace ui_overlays_test
