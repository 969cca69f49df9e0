// The countdown label, the progress texts, the segmented bar, the badge and the link button.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/application/application.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "foundation/sync_time.h"
#include "tests/ui/hud/widgets/widget_fixture.h"
#include "ui/hud/widgets/input_field_handler.h"
#include "ui/hud/widgets/miss_note.h"
#include "ui/hud/widgets/progress_bar.h"
#include "ui/hud/widgets/separated_progress_bar.h"
#include "ui/hud/widgets/timer.h"

namespace widget_test {
namespace {

using Common::UI::Timer;

class SmallWidgets : public WidgetFixture {
 protected:
  SmallWidgets() { Common::SyncTime::SetSyncedTime(100000.0); }

  Timer& MakeTimer() {
    auto& go = engine::GameObject::Create("Timer");
    go.SetActive(false);
    label = go.AddComponent<engine::ui::Text>();
    running = &engine::GameObject::Create("Running", &go.transform());
    auto& timer = *go.AddComponent<Timer>();
    timer.timerLabel = label;
    timer.timerUI = running;
    timer.onTimeOut.AddListener([this] { ++timeOuts; });
    timer.onTimeBegin.AddListener([this] { ++begins; });
    go.SetActive(true);
    return timer;
  }
  double Now() const { return Common::SyncTime::SyncedTime(); }

  engine::ui::Text* label = nullptr;
  engine::GameObject* running = nullptr;
  int timeOuts = 0;
  int begins = 0;
};

TEST_F(SmallWidgets, CountdownTexts) {
  struct Case {
    double left;
    const char* text;
  };
  const Case cases[] = {
      {3725, "01 02"},  // an odd second: a space
      {65.5, "01 05"},  // minutes and seconds within the last hour
      {64.5, "01:04"},  // an even second: the colon
      {0, "00:00"},
      {-3, "00:00"},
      {26 * 3600 + 5 * 60 + 6, "26:05"},  // a day and more shows the total hours
      {24 * 3600, "24:00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Timer::CountdownText(c.left), c.text) << c.left;
}

TEST_F(SmallWidgets, TimerCountsDownOnceASecondAndTimesOutOnce) {
  Timer& timer = MakeTimer();
  EXPECT_FALSE(running->activeSelf()) << "idle until run";
  timer.Run(Now() + 65.5);
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_TRUE(running->activeSelf());
  EXPECT_EQ(label->text(), "01 05");
  EXPECT_EQ(begins, 1);
  RunFor(1.0);
  EXPECT_EQ(label->text(), "01:04");

  timer.Run(Now() + 2);
  RunFor(2.5);
  EXPECT_EQ(label->text(), "00:00");
  EXPECT_EQ(timeOuts, 0) << "zero shows for a whole second first";
  RunFor(2.0);
  EXPECT_EQ(timeOuts, 1);
  RunFor(3.0);
  EXPECT_EQ(timeOuts, 1);

  timer.Run(Now() + 2);
  RunFor(1.0);
  timer.Stop();
  EXPECT_FALSE(running->activeSelf());
  RunFor(5.0);
  EXPECT_EQ(timeOuts, 1) << "a stopped countdown raises nothing";

  timer.Run(Now() - 10);
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_FALSE(running->activeSelf());
  RunFor(3.0);
  EXPECT_EQ(timeOuts, 1) << "a moment already past shows nothing new";
}

TEST_F(SmallWidgets, TimerResumesFromItsFinishTimeWhenEnabledAgain) {
  Timer& timer = MakeTimer();
  timer.Run(Now() + 3725);
  timer.gameObject().SetActive(false);
  RunFor(60.5);
  timer.gameObject().SetActive(true);
  EXPECT_EQ(label->text(), "01:01") << "3664 seconds left";
  EXPECT_EQ(begins, 2);
}

TEST_F(SmallWidgets, ProgressBarWritesItsSlider) {
  // Fields come from content before the component is created: an inactive object stands in.
  auto& other = Widget<engine::ui::Slider>("Other", {200, 200});
  other.SetWholeNumbers(true);
  other.SetMaxValue(10);
  other.SetValue(3);
  auto& info = *ui_test::MakeRect("Info", other.rectTransform())
                    .gameObject()
                    .AddComponent<engine::ui::Text>();
  other.gameObject().SetActive(false);
  auto& progress = *other.gameObject().AddComponent<Common::UI::ProgressBar>();
  progress.info = &info;
  other.gameObject().SetActive(true);
  EXPECT_EQ(progress.Slider(), &other);
  EXPECT_EQ(info.text(), "3/10");
  other.SetValue(7);
  EXPECT_EQ(info.text(), "7/10");

  other.SetWholeNumbers(false);
  other.SetMaxValue(1);
  other.SetValue(0.5f);
  const std::string half = info.text();
  EXPECT_EQ(half.substr(0, 2), "50");
  EXPECT_NE(half.find('%'), std::string::npos);
  progress.precision = 1;
  other.SetValue(0.25f);
  EXPECT_EQ(info.text().substr(0, 4), "25.0");
}

TEST_F(SmallWidgets, SeparatedProgressBarFillsItsSegmentsInTurn) {
  auto& place =
      ui_test::MakeRect("Sliders", canvas->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 20});
  for (int i = 0; i < 3; ++i)
    ui_test::MakeRect("Segment", &place).gameObject().AddComponent<engine::ui::Slider>();
  auto& label = *ui_test::MakeRect("Value", canvas->rectTransform())
                     .gameObject()
                     .AddComponent<engine::ui::Text>();
  auto& bar = *engine::GameObject::Create("Bar").AddComponent<UI::SeparatedProgressBar>();
  bar.slidersPlace = &place;
  bar.valueText = &label;
  const std::array<float, 2> serifs = {0.3f, 0.6f};
  bar.Init(serifs);
  ASSERT_EQ(bar.Sliders().size(), 3u);
  bar.SetValue(0.45f);
  const auto& s = bar.Sliders();
  EXPECT_FLOAT_EQ(s[0]->value(), 0.3f);
  EXPECT_FLOAT_EQ(s[0]->normalizedValue(), 1.0f);
  EXPECT_NEAR(s[1]->normalizedValue(), 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(s[2]->normalizedValue(), 0.0f);
  EXPECT_EQ(label.text().substr(0, 4), "45.0") << label.text();
  // Gaps of serifWidth between segments, none at the ends.
  EXPECT_FLOAT_EQ(s[0]->rectTransform()->offsetMin().x, 0.0f);
  EXPECT_FLOAT_EQ(s[0]->rectTransform()->offsetMax().x, -1.0f);
  EXPECT_FLOAT_EQ(s[1]->rectTransform()->offsetMin().x, 1.0f);
  EXPECT_FLOAT_EQ(s[2]->rectTransform()->offsetMax().x, 0.0f);
  EXPECT_FLOAT_EQ(s[1]->rectTransform()->anchorMin().x, 0.3f);
  EXPECT_FLOAT_EQ(s[1]->rectTransform()->anchorMax().x, 0.6f);

  // Without thresholds: one segment over the whole bar, the others put away.
  bar.Init({});
  ASSERT_EQ(bar.Sliders().size(), 1u);
  EXPECT_FLOAT_EQ(bar.Sliders()[0]->maxValue(), 1.0f);
  EXPECT_FALSE(s.empty());
}

class Notifier : public Common::UI::IMissNoteNotifier {
 public:
  engine::TypedEvent<int32_t>& OnMissedActionsCountChanged() override { return changed; }
  engine::TypedEvent<int32_t> changed;
};

TEST_F(SmallWidgets, MissNoteShowsOnlyAPositiveCount) {
  auto& badge = engine::GameObject::Create("Badge");
  auto& note = *badge.AddComponent<Common::UI::MissNote>();
  auto& count =
      *engine::GameObject::Create("Count", &badge.transform()).AddComponent<engine::ui::Text>();
  note.countLabel = &count;
  Notifier source;
  note.Init(source);
  EXPECT_FALSE(badge.activeSelf());
  source.changed.Invoke(3);
  EXPECT_TRUE(badge.activeSelf());
  EXPECT_EQ(count.text(), "3");
  source.changed.Invoke(0);
  EXPECT_FALSE(badge.activeSelf());
}

TEST_F(SmallWidgets, TheConfirmButtonWaitsForSomeText) {
  auto& send = Widget<engine::ui::Button>("Send", {500, 300});
  auto& field = Widget<engine::ui::InputField>("Field", {500, 500}, {400, 60});
  auto& label = ui_test::MakeRect("Text", field.rectTransform(), {0, 0}, {1, 1}, {0, 0});
  field.SetTextComponent(label.gameObject().AddComponent<engine::ui::Text>());
  field.gameObject().SetActive(false);
  field.gameObject().AddComponent<UI::InputFieldHandler>()->confirmButton = &send;
  field.gameObject().SetActive(true);
  EXPECT_FALSE(send.interactable()) << "an empty field at once";

  Tap({500, 500});
  In().Text("Hi");
  StepFrames(1);
  EXPECT_TRUE(send.interactable());
  for (int i = 0; i < 2; ++i) {
    In().KeyDown(engine::KeyCode::Backspace);
    StepFrames(1);
    In().KeyUp(engine::KeyCode::Backspace);
    StepFrames(1);
  }
  EXPECT_EQ(field.text(), "");
  EXPECT_FALSE(send.interactable());
}

}  // namespace
}  // namespace widget_test
