// The boost buttons and indicators as the player meets them: taps through the engine's input on
// a small economy (its boosts, a synchronised clock and the boosts controller's cooldown tables).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/content/boosts/boost.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/io/prefs.h"
#include "engine/io/storage.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "foundation/extensions.h"
#include "foundation/sync_time.h"
#include "gameplay/boosts/boosts_controller.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/gameplay/economy_content.h"
#include "ui/hud/ads_challenge_panel.h"
#include "ui/hud/boosts/boost_usage_timer.h"
#include "ui/hud/boosts/gameplay_boost_button.h"
#include "ui/hud/boosts/shop_boost_button.h"
#include "ui/hud/boosts/temporal_boost_cooldown.h"
#include "ui/hud/boosts/temporal_boost_indicator.h"

namespace boosts_test {
namespace {

using Common::Pledge;
using Data::Boosts::BoostType;
using Gameplay::BoostsController;
using UI::Boosts::GameplayBoostButton;
using UI::Boosts::ShopBoostButton;

class BoostButtons : public gameplay_test::EconomyContent {
 protected:
  BoostButtons() {
    Start();
    SyncClock(true);
    Common::SyncTime::SetSyncedTime(kSyncedStart);
    engine::ui::UIScreen::SetSize({1000, 1000});
    engine::GameObject::Create("EventSystem").AddComponent<engine::ui::EventSystem>();
    canvas_ = &ui_test::MakeCanvas("Canvas");
    canvas_->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
    engine::GameObject& object = engine::GameObject::Create("BoostsController");
    object.SetActive(false);
    boosts_ = object.AddComponent<BoostsController>();
    boosts_->boostTypes = {{BoostType::IncomeRate, {700}, {900}}};
    object.SetActive(true);
    boosts_->Init(&Progress());
    Progress().TryPayMoney(Common::Currency::Hard, Hard());  // a new player's gift
    BoostsController::ShowBoostModal = [this](Data::Boosts::Boost& boost, Pledge cause) {
      modals_.emplace_back(boost.name(), cause);
    };
    for (const char* name : {"Activatable", "NotificatorEnabled", "HideOnCooldown", "IconVisible"})
      AddParameter(name, engine::AnimatorControllerParameterType::Bool);
    AddParameter("ActivatableSpeedRatio", engine::AnimatorControllerParameterType::Float);
    AddParameter("UpdateIconVisible", engine::AnimatorControllerParameterType::Trigger);
    AddParameter("TimerStarted", engine::AnimatorControllerParameterType::Trigger);
  }
  ~BoostButtons() override {
    BoostsController::ShowBoostModal = {};
    ShopBoostButton::ShowHardNotEnough = {};
  }

  void AddParameter(const char* name, engine::AnimatorControllerParameterType type) {
    engine::AnimatorControllerParameter p;
    p.name = name;
    p.type = type;
    controller_.parameters.push_back(p);
  }
  Data::Boosts::Boost* Named(const std::string& name) {
    Data::Boosts::Boost* boost = nullptr;
    boosts_->TryGet(name, boost);
    return boost;
  }
  BoostsController::UsageInfo& Usage(const std::string& name) {
    BoostsController::UsageInfo* usage = nullptr;
    boosts_->TryGet(Named(name), usage);
    return *usage;
  }
  /// An inactive object at `center` with an image, a button and an animator; `setUp` adds and
  /// configures its components before it wakes.
  template <class T, class SetUp>
  T& Make(const std::string& name, engine::Vector2 center, SetUp setUp) {
    auto& rt =
        ui_test::MakeRect(name, canvas_->rectTransform(), {0, 0}, {0, 0}, {100, 100}, center);
    engine::GameObject& go = rt.gameObject();
    go.SetActive(false);
    go.AddComponent<engine::ui::Image>();
    go.AddComponent<engine::ui::Button>();
    go.AddComponent<engine::Animator>()->runtimeAnimatorController = &controller_;
    T& component = *go.AddComponent<T>();
    setUp(component);
    go.SetActive(true);
    return component;
  }
  void Tap(engine::Vector2 at) {
    engine::Input::State()->PointerDown(engine::kMousePointerId, at);
    StepFrames(1);
    engine::Input::State()->PointerUp(engine::kMousePointerId, at);
    StepFrames(1);
  }
  /// Moves the synchronised clock and lets the delayed re-checks (at most 15 s apart) run.
  void Advance(double seconds) {
    Common::SyncTime::SetSyncedTime(Common::SyncTime::SyncedTime() + seconds);
    RunFor(16.0);
  }

  engine::AnimatorController controller_;
  engine::ui::Canvas* canvas_ = nullptr;
  BoostsController* boosts_ = nullptr;
  std::vector<std::pair<std::string, Pledge>> modals_;
};

TEST_F(BoostButtons, AGameplayButtonOffersItsPromoBoostUntilItsFreeUseIsTaken) {
  auto& button = Make<GameplayBoostButton>("Income", {500, 500}, [&](GameplayBoostButton& b) {
    b.boost = engine::Ref<Data::Boosts::Boost>(Named("IncomeX2"));
    b.promoBoost = engine::Ref<Data::Boosts::Boost>(Named("IncomeX3"));
    b.notificationEnabled = true;
  });
  engine::Animator& animator = *button.Animator();
  // Created after the controller's start-up, it still finds a use available.
  EXPECT_EQ(button.Boost(), Named("IncomeX3"));
  EXPECT_TRUE(button.Activatable());
  EXPECT_TRUE(animator.GetBool("Activatable"));
  EXPECT_TRUE(animator.GetBool("NotificatorEnabled"));

  Tap({500, 500});
  EXPECT_EQ(modals_, (std::vector<std::pair<std::string, Pledge>>{{"IncomeX3", Pledge::None}}));
  EXPECT_FALSE(animator.GetBool("NotificatorEnabled")) << "a click dismisses the badge";
  EXPECT_TRUE(animator.GetBool("Activatable"));

  // The window takes the free use: from now on the button offers its own boost.
  boosts_->Activate(Named("IncomeX3"), Pledge::Free);
  EXPECT_EQ(button.Boost(), Named("IncomeX2"));
  Tap({500, 500});
  EXPECT_EQ(modals_.back(), (std::pair<std::string, Pledge>{"IncomeX2", Pledge::None}));

  // Its advert use starts the cooldown; when that ends, the badge shows again.
  boosts_->Activate(Named("IncomeX2"), Pledge::Ads);
  EXPECT_FALSE(animator.GetBool("Activatable"));
  EXPECT_FALSE(animator.GetBool("NotificatorEnabled"));
  Advance(701.0);
  EXPECT_TRUE(animator.GetBool("Activatable"));
  EXPECT_TRUE(animator.GetBool("NotificatorEnabled"));
}

TEST_F(BoostButtons, HardCurrencyBoostsArePaidBeforeTheyAreGiven) {
  std::vector<std::string> messages;
  ShopBoostButton::ShowHardNotEnough = [&] { messages.push_back("hard"); };
  int interacted = 0;
  auto make = [&](const char* name, engine::Vector2 at, ShopBoostButton::Behaviour behaviour) {
    return &Make<ShopBoostButton>(name, at, [&](ShopBoostButton& b) {
      b.boost = engine::Ref<Data::Boosts::Boost>(Named("IncomeX2"));
      b.behaviour = behaviour;
      b.preactivateHardPrice = 10;
      b.OnInteracted.AddListener([&] { ++interacted; });
    });
  };
  make("Now", {300, 500}, ShopBoostButton::Behaviour::PreactivateForHardWithoutClaim);
  make("Claim", {700, 500}, ShopBoostButton::Behaviour::PreactivateForHardWithClaim);
  Progress().AddMoney(Common::Currency::Hard, 9);

  for (engine::Vector2 at : {engine::Vector2{300, 500}, engine::Vector2{700, 500}})
    Tap(at);
  EXPECT_EQ(messages, (std::vector<std::string>{"hard", "hard"}));
  EXPECT_DOUBLE_EQ(Hard(), 9.0);
  EXPECT_TRUE(Progress().TemporalBoosts().empty());
  EXPECT_EQ(interacted, 0);

  // With 10, the boost runs at once: no window, no OnInteracted, the spending reported.
  Progress().AddMoney(Common::Currency::Hard, 1);
  Tap({300, 500});
  EXPECT_DOUBLE_EQ(Hard(), 0.0);
  ASSERT_EQ(Progress().TemporalBoosts().size(), 1u);
  EXPECT_EQ(Progress().TemporalBoosts().front().name, "IncomeX2");
  EXPECT_EQ(Usage("IncomeX2").GetCount(Pledge::Hard), 1);
  EXPECT_TRUE(modals_.empty());
  EXPECT_EQ(interacted, 0);
  EXPECT_EQ(engine::Storage::Prefs().GetInt("hard_spend_Shop", 0), 1);
  EXPECT_EQ(engine::Storage::Prefs().GetInt("hard_spend_total", 0), 10);

  // The claiming kind opens the window already paid.
  Progress().AddMoney(Common::Currency::Hard, 10);
  Tap({700, 500});
  EXPECT_DOUBLE_EQ(Hard(), 0.0);
  EXPECT_EQ(modals_, (std::vector<std::pair<std::string, Pledge>>{{"IncomeX2", Pledge::Hard}}));
  EXPECT_EQ(interacted, 1);
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(BoostButtons, AUsageTimerRunsHalfASecondPastTheNextAllowedUse) {
  engine::ui::Button* dependent = nullptr;
  auto& timer =
      Make<UI::Boosts::BoostUsageTimer>("Timer", {500, 500}, [&](UI::Boosts::BoostUsageTimer& t) {
        dependent = t.gameObject().GetComponent<engine::ui::Button>();
        t.dependentButton = engine::Ref<engine::ui::Button>(dependent);
      });
  dependent->SetInteractable(false);
  timer.Init(Named("IncomeX2"));
  EXPECT_FALSE(timer.IsRunning()) << "never used: allowed now";
  EXPECT_TRUE(dependent->interactable());

  // An advert use: the next one is allowed 700 s later.
  Usage("IncomeX2").Use(Pledge::Ads);
  boosts_->CheckActivatables();
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_DOUBLE_EQ(timer.FinishTime(), kSyncedStart + 700.5);
  EXPECT_FALSE(dependent->interactable());
  // A free use is another pledge's: the advert timer does not look at it.
  Usage("IncomeX2").Use(Pledge::Free);
  boosts_->CheckActivatables();
  EXPECT_DOUBLE_EQ(timer.FinishTime(), kSyncedStart + 700.5);

  Advance(701.0);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_TRUE(dependent->interactable());
}

TEST_F(BoostButtons, TheCooldownHidesTheIconWhileNoTimedBoostRuns) {
  auto& button = Make<GameplayBoostButton>("Income", {500, 500}, [&](GameplayBoostButton& b) {
    b.boost = engine::Ref<Data::Boosts::Boost>(Named("IncomeX2"));
    b.gameObject().AddComponent<UI::Boosts::TemporalBoostCooldown>();
  });
  auto& cooldown = *button.gameObject().GetComponent<UI::Boosts::TemporalBoostCooldown>();
  engine::Animator& animator = *button.Animator();
  EXPECT_TRUE(cooldown.IsVisible());
  EXPECT_TRUE(animator.GetBool("IconVisible"));

  // The advert buys 600 s of income; the icon stays while they run.
  boosts_->Activate(Named("IncomeX2"), Pledge::Ads);
  EXPECT_DOUBLE_EQ(cooldown.AdsCooldownEnd(), kSyncedStart + 700);
  EXPECT_TRUE(cooldown.IsVisible());
  // Once they end, 100 s of cooldown are left: hidden for those.
  Advance(600.0);
  EXPECT_TRUE(Progress().TemporalBoosts().empty());
  EXPECT_FALSE(cooldown.IsVisible());
  EXPECT_FALSE(animator.GetBool("IconVisible"));
  EXPECT_TRUE(animator.GetBool("HideOnCooldown"));
  // Another timed boost shows it at once.
  boosts_->Activate(Named("Offline"), Pledge::Free);
  EXPECT_TRUE(cooldown.IsVisible());
  Progress().RemoveBoosts();
  EXPECT_FALSE(cooldown.IsVisible()) << "the cooldown still runs";
  RunFor(90.0);
  EXPECT_TRUE(cooldown.IsVisible()) << "shown again when it ends";
}

TEST_F(BoostButtons, AnIndicatorShowsTheRunningBoostsOfItsTypeAndCountsToTheLast) {
  auto& indicator = Make<UI::Boosts::TemporalBoostIndicator>(
      "Indicator", {500, 500}, [&](UI::Boosts::TemporalBoostIndicator& i) {
        i.boostType = BoostType::IncomeRate;
        auto& label =
            ui_test::MakeRect("Timer", i.gameObject().GetComponent<engine::ui::RectTransform>());
        i.timer =
            engine::Ref<engine::ui::Text>(label.gameObject().AddComponent<engine::ui::Text>());
        i.timerUI = engine::Ref<engine::GameObject>(label.gameObject());
        for (int n = 0; n < 3; ++n) {
          auto& icon = ui_test::MakeRect("Icon" + std::to_string(n),
                                         i.gameObject().GetComponent<engine::ui::RectTransform>());
          i.icons.emplace_back(icon.gameObject().AddComponent<engine::ui::Image>());
        }
      });
  EXPECT_FALSE(indicator.timerUI->activeSelf());
  EXPECT_TRUE(indicator.icons[0]->enabled());
  EXPECT_FALSE(indicator.icons[1]->enabled());

  // Two income boosts of 600 s: the second queues behind the first and ends at 1200 s.
  boosts_->Activate(Named("IncomeX2"), Pledge::Free);
  boosts_->Activate(Named("IncomeX3"), Pledge::Free);
  boosts_->Activate(Named("Offline"), Pledge::Free);
  EXPECT_TRUE(indicator.icons[0]->enabled());
  EXPECT_TRUE(indicator.icons[1]->enabled());
  EXPECT_FALSE(indicator.icons[2]->enabled());
  EXPECT_TRUE(indicator.timerUI->activeSelf());
  EXPECT_TRUE(indicator.IsCountingDown());
  double end = 0.0;
  for (const auto& running : Progress().TemporalBoosts())
    if (running.type == BoostType::IncomeRate) end = std::max(end, running.expireTime);
  EXPECT_NEAR(end - kSyncedStart, 1200.0, 1.0);
  const auto left = [end] { return end - Common::SyncTime::SyncedTime(); };
  EXPECT_EQ(indicator.timer->text(), Common::Extensions::ToTimeShort(left()));
  RunFor(0.25);
  EXPECT_GT(indicator.icons[0]->transform().localScale.get().x, 1.05f) << "a pulse a second";
  Common::SyncTime::SetSyncedTime(end - 30.0);
  RunFor(1.0);
  EXPECT_EQ(indicator.timer->text(), Common::Extensions::ToTimeShort(left())) << "once a second";
  Progress().RemoveBoosts();
  EXPECT_FALSE(indicator.IsCountingDown());
  EXPECT_FALSE(indicator.timerUI->activeSelf());
  EXPECT_FLOAT_EQ(indicator.icons[0]->transform().localScale.get().x, 1.0f);
}

TEST_F(BoostButtons, TheAdvertChallengePaysForEveryFiveAdvertsAndCarriesNothingOver) {
  engine::Storage::Prefs().SetInt("AdRewardedCount", 12);
  UI::AdsChallengePanel::SetAdsClaimedCount(5);
  auto& panel = Make<UI::AdsChallengePanel>("Challenge", {500, 500}, [&](UI::AdsChallengePanel& p) {
    auto& claim = ui_test::MakeRect("Claim", canvas_->rectTransform(), {0, 0}, {0, 0}, {100, 100},
                                    {200, 200});
    claim.gameObject().AddComponent<engine::ui::Image>();
    p.claim =
        engine::Ref<engine::ui::Button>(claim.gameObject().AddComponent<engine::ui::Button>());
    p.progressBar =
        engine::Ref<engine::ui::Slider>(p.gameObject().AddComponent<engine::ui::Slider>());
    p.rewardLabel =
        engine::Ref<engine::ui::Text>(ui_test::MakeRect("Reward", canvas_->rectTransform())
                                          .gameObject()
                                          .AddComponent<engine::ui::Text>());
  });
  StepFrames(1);
  EXPECT_EQ(panel.Progress(), 5);
  EXPECT_FLOAT_EQ(panel.progressBar->value(), 5.0f);
  EXPECT_FLOAT_EQ(panel.progressBar->maxValue(), 5.0f);
  EXPECT_TRUE(panel.claim->interactable());
  EXPECT_EQ(panel.rewardLabel->text(), "10");

  Tap({200, 200});
  EXPECT_EQ(UI::AdsChallengePanel::AdsClaimedCount(), 12);
  EXPECT_DOUBLE_EQ(Hard(), 10.0);
  EXPECT_EQ(engine::Storage::Prefs().GetInt("hard_earned_total", 0), 10);
  EXPECT_EQ(panel.Progress(), 0);
  EXPECT_FLOAT_EQ(panel.progressBar->value(), 0.0f);
  EXPECT_FALSE(panel.claim->interactable());
  Tap({200, 200});
  EXPECT_DOUBLE_EQ(Hard(), 10.0) << "nothing to claim";
}

}  // namespace
}  // namespace boosts_test
