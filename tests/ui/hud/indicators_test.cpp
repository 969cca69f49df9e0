#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/text.h"
#include "foundation/extensions.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/engine_fixture.h"
#include "ui/hud/indicators/money_indicator.h"

namespace ui_hud_test {
namespace {

class CounterTest : public testing_support::EngineFixture {
 protected:
  CounterTest() { MainScene(); }
  UI::Indicators::MoneyIndicator& Make(Common::Currency currency) {
    auto& rect = ui_test::MakeRect("Counter", nullptr);
    auto* label = rect.gameObject().AddComponent<engine::ui::Text>();
    rect.gameObject().SetActive(false);
    auto* counter = rect.gameObject().AddComponent<UI::Indicators::MoneyIndicator>();
    counter->currency = currency;
    counter->text = engine::Ref<engine::ui::Text>(label);
    rect.gameObject().SetActive(true);
    counter->OnChanged().AddListener([this] { ++changed_; });
    return *counter;
  }
  int changed_ = 0;
};

TEST_F(CounterTest, TheSoftCounterClosesASixthOfTheDistanceEachFrameUntilCloseEnough) {
  auto& counter = Make(Common::Currency::Soft);
  StepFrames(1);
  counter.SetTargetAmount(1000);
  // The first step runs at once with this frame's time: 1/6 of the way at 60 frames a second.
  EXPECT_NEAR(counter.CurrentAmount(), 1000.0 / 6.0, 1e-3);
  int frames = 0;
  double remaining = 1000.0 - counter.CurrentAmount();
  while (counter.IsCounting() && frames < 200) {
    StepFrames(1);
    ++frames;
    if (counter.IsCounting()) {
      const double now = 1000.0 - counter.CurrentAmount();
      EXPECT_NEAR(now / remaining, 5.0 / 6.0, 1e-4);
      remaining = now;
    }
  }
  // Stops once (current + 1) / 1001 is within 2^-12 of 1.
  const int expected =
      static_cast<int>(std::ceil(std::log(1001.0 / 4096.0 / 1000.0) / std::log(5.0 / 6.0)));
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(counter.CurrentAmount(), 1000.0);
  EXPECT_EQ(counter.text->text(), Common::Extensions::ToPostfixNotation(1000, true));
  EXPECT_EQ(changed_, 1);
}

TEST_F(CounterTest, TheHardCounterShowsATargetWithinOneAtOnce) {
  auto& counter = Make(Common::Currency::Hard);
  counter.SetCurrentAmount(5);
  counter.SetTargetAmount(5.9);
  EXPECT_FALSE(counter.IsCounting());
  EXPECT_EQ(counter.text->text(), "6");
  EXPECT_EQ(counter.CurrentAmount(), 5.9);
  EXPECT_EQ(changed_, 1);
}

}  // namespace
}  // namespace ui_hud_test
