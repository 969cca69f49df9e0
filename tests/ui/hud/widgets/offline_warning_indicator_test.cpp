// The offline indicator follows the income controller's offline income once the controller has
// reported, and opens the offline bonus window only for verified income that waits.
#include "ui/hud/widgets/offline_warning_indicator.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "foundation/init/init_framework.h"
#include "gameplay/income/income_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using Gameplay::IncomeController;
using Info = IncomeController::OfflineIncomeInfo;

class OfflineIndicator : public testing_support::EngineFixture {
 protected:
  OfflineIndicator() {
    MainScene();
    UI::OfflineWarningIndicator::ShowOfflineBonusModal = [this] { ++shown; };
    engine::AnimatorControllerParameter online;
    online.name = "IsOnline";
    online.type = engine::AnimatorControllerParameterType::Bool;
    controller.parameters.push_back(online);
    auto& go = engine::GameObject::Create("OfflineIndicator");
    go.AddComponent<engine::Animator>()->runtimeAnimatorController = &controller;
    indicator = go.AddComponent<UI::OfflineWarningIndicator>();
    income = engine::GameObject::Create("Income").AddComponent<IncomeController>();
  }
  ~OfflineIndicator() override { UI::OfflineWarningIndicator::ShowOfflineBonusModal = nullptr; }

  static Info Pending(double amount, bool verified) {
    Info info;
    info.Amount = amount;
    info.IsVerified = verified;
    return info;
  }

  engine::AnimatorController controller;
  UI::OfflineWarningIndicator* indicator = nullptr;
  IncomeController* income = nullptr;
  int shown = 0;
};

TEST_F(OfflineIndicator, FollowsTheIncomeControllerOnceItHasReported) {
  income->OnOfflineIncomeChanged.Invoke(Pending(500, true));
  EXPECT_EQ(shown, 0) << "nothing is heard before the controller reports";
  Common::InitFramework::SetInitialized(*income);
  EXPECT_FALSE(indicator->IsOnline()) << "no offline income yet: unverified";

  income->OnOfflineIncomeChanged.Invoke(Pending(500, false));
  EXPECT_FALSE(indicator->IsOnline());
  EXPECT_EQ(shown, 0) << "unverified income only says offline";
  income->OnOfflineIncomeChanged.Invoke(Pending(500, true));
  EXPECT_TRUE(indicator->IsOnline());
  EXPECT_EQ(shown, 1);
  income->OnOfflineIncomeChanged.Invoke(Pending(0.5, true));
  EXPECT_EQ(shown, 1) << "nothing worth claiming";

  // Pause and focus apply the controller's current information again.
  indicator->OnApplicationFocus(true);
  EXPECT_FALSE(indicator->IsOnline());
  indicator->Interact();
  EXPECT_EQ(shown, 2) << "the indicator's button opens the window";
}

}  // namespace
