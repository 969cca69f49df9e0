// The roulette window in the real game scene: the wheel's sectors, the spin to the rolled prize,
// and the prize's own window opening with the roulette's way.
#include "ui/overlays/modals/boost_roulette_modal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/content/boosts/money_hard.h"
#include "data/content/boosts/roulette.h"
#include "engine/audio/audio_source.h"
#include "engine/core/resources.h"
#include "engine/random/random.h"
#include "services/audio/audio_controller.h"
#include "tests/ui/overlays/modals/boost_windows.h"
#include "ui/overlays/modals/boost_modal.h"
#include "ui/overlays/modals/boost_passive_income_modal.h"

namespace ui_overlays_test {
namespace {

using Data::Boosts::Roulette;
using UI::Modals::BoostRouletteModal;

class RouletteWindow : public BoostWindows {
 protected:
  /// A roulette of the game's boosts with these weights, kept by the resources.
  Roulette* Wheel(const std::vector<std::pair<std::string, int32_t>>& prizes) {
    auto wheel = std::make_unique<Roulette>();
    for (const auto& [boost, weight] : prizes)
      wheel->prizes.push_back({weight, engine::Ref<Data::Boosts::Boost>(Boost(boost))});
    wheel->onRollingClips = {"Audio/Roulette/Tick"};
    wheel->onPrizeShakingClips = {"Audio/Roulette/Shake"};
    const std::string path = "Tests/Roulette" + std::to_string(++wheels_);
    return static_cast<Roulette*>(Engine().resources().Add(path, std::move(wheel)));
  }
  /// The prize view's angle on the screen: its own turn plus the wheel's, in 0..360.
  static float ScreenAngle(const BoostRouletteModal& window,
                           const UI::Modals::RoulettePrize& view) {
    float angle = std::fmod(window.WheelAngle() + view.transform().localEulerAngles().z, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
  }
  /// The boost window on top of the stack, whichever kind it is.
  Pledge TopCause(bool& handedOver) {
    engine::ui::Canvas* top = UI::Modals::Modals::Stack().back().Get();
    if (auto* plain = top->gameObject().GetComponent<UI::Modals::BoostModal>()) {
      handedOver = plain->IsActivatedWithController();
      return plain->ActivationCause();
    }
    if (auto* passive = top->gameObject().GetComponent<UI::Modals::BoostPassiveIncomeModal>()) {
      handedOver = passive->IsActivatedWithController();
      return passive->ActivationCause();
    }
    return Pledge::None;
  }
  int wheels_ = 0;
};

TEST_F(RouletteWindow, SectorsOfEightAndSevenPrizes) {
  ASSERT_TRUE(Boot());
  struct Case {
    int count;
    int32_t sector;
    float allowedError;
  };
  for (const Case& c : std::vector<Case>{{8, 45, 4.5f}, {7, 51, 5.1f}}) {
    std::vector<std::pair<std::string, int32_t>> prizes(static_cast<size_t>(c.count),
                                                        {"IncomeRate", 1});
    BoostRouletteModal* window = BoostRouletteModal::Show(*Wheel(prizes), Pledge::None);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Prizes().size(), static_cast<size_t>(c.count));
    EXPECT_EQ(BoostRouletteModal::SectorDegrees(c.count), c.sector);
    EXPECT_FLOAT_EQ(BoostRouletteModal::AllowedError(c.sector), c.allowedError);
    // The views are spaced by the real division, the slices fill one share each.
    for (int i = 0; i < c.count; ++i) {
      const auto& view = *window->Prizes()[static_cast<size_t>(i)];
      float expected = window->wheelCenterAngle + static_cast<float>(i) * 360.0f / c.count;
      EXPECT_NEAR(std::fmod(view.transform().localEulerAngles().z + 360.0f, 360.0f),
                  std::fmod(expected, 360.0f), 0.01f)
          << c.count << " prizes, view " << i;
      EXPECT_FLOAT_EQ(view.sector->fillAmount(), 1.0f / c.count);
      EXPECT_EQ(view.text->text(), "×2");
    }
    engine::Object::Destroy(&window->gameObject());
    StepFrames(1);
  }
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RouletteWindow, TheFreeSpinStopsOnThePrizeAndOpensItsWindow) {
  ASSERT_TRUE(Boot());
  engine::Random::InitState(26);
  auto* window = Interact<BoostRouletteModal>("Roulette");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Shown(window->activateForFree.Get()));
  Tap(window->activateForFree.Get());
  EXPECT_TRUE(window->IsSpinning());
  EXPECT_TRUE(window->blockHide);
  // A close request during the spin only disables the window.
  engine::GameObject* close = window->gameObject().FindChild("Panel/Close");
  ASSERT_NE(close, nullptr);
  StepFrames(10);
  Tap(*close->GetComponent<engine::ui::RectTransform>());
  StepFrames(30);
  engine::Ref<BoostRouletteModal> held(window);
  ASSERT_TRUE(held);
  EXPECT_FALSE(window->IsInteractable());
  EXPECT_EQ(UI::Modals::Modals::Count(), 1);

  ASSERT_TRUE(PlayUntil([&] { return !window->IsSpinning(); }, 10.0));
  ASSERT_TRUE(PlayUntil([&] { return !held; }, 2.0));
  ASSERT_EQ(UI::Modals::Modals::Count(), 1) << "the prize's window";
  bool handedOver = true;
  EXPECT_EQ(TopCause(handedOver), Pledge::Free);
  EXPECT_FALSE(handedOver) << "a free prize is handed over when its window closes";
  EXPECT_EQ(Usage(Boost("Roulette"))->GetCount(Pledge::Free), 1);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RouletteWindow, TheWonPrizeStopsUnderThePointerAfterTheShake) {
  ASSERT_TRUE(Boot());
  // Weight 0 is never won: the passive income always is.
  Roulette* wheel = Wheel({{"IncomeRate", 0}, {"MoneySoft", 1}, {"HardPack", 0}});
  BoostRouletteModal* window = BoostRouletteModal::Show(*wheel, Pledge::Ads);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsSpinning());
  ASSERT_TRUE(PlayUntil([&] { return !window->blockHide; }, 10.0));
  const auto& won = *window->Prizes()[1];
  EXPECT_NEAR(std::fmod(ScreenAngle(*window, won) + 180.0f, 360.0f), 180.0f, 0.05f);
  EXPECT_FLOAT_EQ(won.icon->transform().localScale.get().x, 1.0f) << "the shake is over";
  StepFrames(60);
  auto* prize = Open<UI::Modals::BoostPassiveIncomeModal>();
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->Boost(), Boost("MoneySoft"));
  EXPECT_EQ(prize->ActivationCause(), Pledge::Ads);
  EXPECT_TRUE(prize->IsActivatedWithController());
  EXPECT_TRUE(Shown(prize->claim.Get()));
}

TEST_F(RouletteWindow, AWindowOpenedWithAWayChosenSpinsAtOnce) {
  ASSERT_TRUE(Boot());
  struct Case {
    Pledge roulette;
    Pledge prize;
    bool heldAtOnce;
  };
  // A token pays for the roulette; its prize is free.
  for (const Case& c : std::vector<Case>{{Pledge::Ads, Pledge::Ads, true},
                                         {Pledge::Hard, Pledge::Hard, true},
                                         {Pledge::Token, Pledge::Free, false}}) {
    if (c.roulette == Pledge::Token) Progress().AddBoostTokens(BoostType::Roulette, 1);
    auto* window = Interact<BoostRouletteModal>("Roulette", c.roulette);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsSpinning()) << Common::PledgeName(c.roulette);
    EXPECT_TRUE(Shown(window->claim.Get()));
    EXPECT_FALSE(Shown(window->activateForFree.Get()));
    EXPECT_EQ(window->IsActivatedWithController(), c.heldAtOnce);
    engine::Ref<BoostRouletteModal> held(window);
    ASSERT_TRUE(PlayUntil([&] { return !held; }, 10.0));
    EXPECT_EQ(Usage(Boost("Roulette"))->GetCount(c.roulette), 1);
    bool handedOver = false;
    EXPECT_EQ(TopCause(handedOver), c.prize) << Common::PledgeName(c.roulette);
    EXPECT_EQ(handedOver, c.heldAtOnce) << Common::PledgeName(c.roulette);
    engine::Object::Destroy(&UI::Modals::Modals::Stack().back()->gameObject());
    StepFrames(1);
  }
  EXPECT_EQ(Progress().GetBoostTokens(BoostType::Roulette), 0);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RouletteWindow, AQuitBeforeThePrizeIsClaimedStillHandsItOver) {
  struct Case {
    const char* what;
    Pledge way;
    bool spin;  // else the prize's own window, as the wheel opens it
  };
  // The prize is always the pack of crystals.
  for (const Case& c : std::vector<Case>{{"a spin paid with crystals", Pledge::Hard, true},
                                         {"a spin paid with a token", Pledge::Token, true},
                                         {"the prize won with a token", Pledge::Free, false}}) {
    ASSERT_TRUE(Boot());
    if (c.way == Pledge::Token) Progress().AddBoostTokens(BoostType::Roulette, 1);
    const double before = Progress().GetMoney(Currency::Hard);
    const auto* pack = dynamic_cast<Data::Boosts::MoneyHard*>(Boost("HardPack"));
    ASSERT_NE(pack, nullptr);
    const double prize = pack->Amount();
    if (c.spin) {
      BoostRouletteModal* window = BoostRouletteModal::Show(*Wheel({{"HardPack", 1}}), c.way);
      ASSERT_NE(window, nullptr);
      RunFor(1.0);
      ASSERT_TRUE(window->IsSpinning()) << c.what;
    } else {
      auto* window = Interact<UI::Modals::BoostModal>("HardPack", c.way);
      ASSERT_NE(window, nullptr);
      ASSERT_TRUE(Shown(window->claim.Get())) << c.what;
    }
    Engine().Quit();

    ASSERT_TRUE(Boot());
    EXPECT_EQ(Progress().GetMoney(Currency::Hard), before + prize) << c.what;
    EXPECT_EQ(Progress().GetBoostTokens(BoostType::Roulette), 0) << c.what;
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u) << c.what;
  }
}

TEST_F(RouletteWindow, TheWheelTicksAndThePrizeShakesOnTheInterfaceSounds) {
  ASSERT_TRUE(Boot());
  ASSERT_TRUE(Audio::AudioController::IsInstanced());
  Audio::AudioController& audio = *Audio::AudioController::Instance();
  Audio::AudioController::SetSoundEnabled(true);
  // The clips the pool has played so far, by name, on the interface's group.
  std::set<std::string> heard;
  const auto listen = [&] {
    for (engine::AudioSource* source : audio.PooledSources())
      if (source->clip &&
          source->outputAudioMixerGroup.name ==
              audio.GetOutputGroup(Audio::AudioController::SoundGroup::UserInterface).name)
        heard.insert(source->clip->name());
  };
  // Opened already paid: no activation sound.
  Interact<UI::Modals::BoostModal>("IncomeRate", Pledge::Hard);
  listen();
  EXPECT_FALSE(heard.contains("Activate"));
  engine::Object::Destroy(&UI::Modals::Modals::Stack().back()->gameObject());
  StepFrames(1);

  auto* window = Interact<BoostRouletteModal>("Roulette");
  ASSERT_NE(window, nullptr);
  Tap(window->activateForFree.Get());
  ASSERT_TRUE(PlayUntil(
      [&] {
        listen();
        return !window->IsSpinning();
      },
      10.0));
  EXPECT_TRUE(heard.contains("Activate")) << "the roulette's activation";
  EXPECT_TRUE(heard.contains("Tick")) << "the wheel passing the pointer";
  EXPECT_TRUE(heard.contains("Shake")) << "the won prize";
}

}  // namespace
}  // namespace ui_overlays_test
