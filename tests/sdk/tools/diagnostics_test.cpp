// The on-screen console and the frame-time label, fed by real log lines (from this thread and
// others) and worked by taps, keys and wheel turns through the event system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/input/input.h"
#include "engine/input/input_state.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "sdk/tools/console_on_screen.h"
#include "sdk/tools/fps_on_screen.h"
#include "tests/sdk/sdk_fixture.h"
#include "tests/support/rect_centre.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Tolvenex::ConsoleOnScreen;
using Tolvenex::LogType;

class ConsoleTest : public sdk_test::SdkFixture {
 protected:
  ConsoleOnScreen& MakeConsole(bool openOnStart = true) {
    auto& object = engine::GameObject::Create("Console");
    object.SetActive(false);
    auto& console = *object.AddComponent<ConsoleOnScreen>();
    console.openOnStart = openOnStart;
    object.SetActive(true);
    return console;
  }

  std::vector<std::pair<std::string, int32_t>> Rows(const ConsoleOnScreen& console) {
    std::vector<std::pair<std::string, int32_t>> rows;
    for (const auto& row : console.VisibleRows())
      rows.emplace_back(row.message, row.count);
    return rows;
  }

  void TapPart(const std::string& path) {
    engine::GameObject* part = engine::GameObject::Find("/Console/Window/" + path);
    ASSERT_NE(part, nullptr) << path;
    Tap(*part);
  }

  bool WindowShown() {
    engine::GameObject* window = engine::GameObject::Find("/Console/Window");
    return window && window->activeInHierarchy();
  }
};

TEST_F(ConsoleTest, RepeatedLinesCountUpAndCollapseToOneRow) {
  ConsoleOnScreen& console = MakeConsole();
  for (const char* line : {"Loaded", "Loaded", "Loaded", "Saved", "Loaded"})
    engine::Log::Info(line);
  StepFrames(1);
  ASSERT_EQ(console.logs.size(), 3u);
  EXPECT_EQ(console.logs[0].count, 3);
  EXPECT_EQ(console.logs[1].message, "Saved");
  EXPECT_EQ(console.logs[2].count, 1);
  // Expanded, a repeated line shows once per time it came.
  EXPECT_THAT(Rows(console), ElementsAre(Pair("Loaded", 0), Pair("Loaded", 0), Pair("Loaded", 0),
                                         Pair("Saved", 0), Pair("Loaded", 0)));
  TapPart("Toolbar/Collapse");
  EXPECT_TRUE(console.isCollapsed);
  EXPECT_THAT(Rows(console), ElementsAre(Pair("Loaded", 3), Pair("Saved", 1), Pair("Loaded", 1)));
  // The same text at another level is another entry.
  engine::Log::Warning("Loaded");
  StepFrames(1);
  ASSERT_EQ(console.logs.size(), 4u);
  EXPECT_EQ(console.logs[3].type, LogType::Warning);
}

TEST_F(ConsoleTest, TheEntryAfterTheCapDropsTheOldest) {
  ConsoleOnScreen& console = MakeConsole();
  console.restrictLogCount = true;
  for (int i = 0; i < 1000; ++i)
    engine::Log::Info("line " + std::to_string(i));
  StepFrames(1);
  ASSERT_EQ(console.logs.size(), 1000u);
  EXPECT_EQ(console.logs.front().message, "line 0");
  engine::Log::Info("line 1000");
  StepFrames(1);
  ASSERT_EQ(console.logs.size(), 1000u);
  EXPECT_EQ(console.logs.front().message, "line 1");
  EXPECT_EQ(console.logs.back().message, "line 1000");
  // Without the cap nothing is dropped.
  console.restrictLogCount = false;
  engine::Log::Info("line 1001");
  StepFrames(1);
  EXPECT_EQ(console.logs.size(), 1001u);
}

TEST_F(ConsoleTest, LongMessagesAreShownCutTo16382Characters) {
  struct Case {
    std::string message;
    size_t shownBytes;
  };
  const std::string e = "\xC3\xA9";  // one character of two bytes
  std::string twoByte;
  for (int i = 0; i < 16383; ++i)
    twoByte += e;
  const Case cases[] = {
      {std::string(16382, 'x'), 16382},
      {std::string(16383, 'x'), 16382},
      {std::string(40000, 'x'), 16382},
      {twoByte, 2 * 16382},
  };
  for (const Case& c : cases) {
    Tolvenex::Log entry;
    entry.message = c.message;
    EXPECT_EQ(entry.GetTruncatedMessage(), c.message.substr(0, c.shownBytes)) << c.message.size();
  }
  // A long line reaches the list whole; only its showing is cut.
  ConsoleOnScreen& console = MakeConsole();
  engine::Log::Error(std::string(16383, 'y'));
  StepFrames(1);
  ASSERT_EQ(console.logs.size(), 1u);
  EXPECT_EQ(console.logs[0].message.size(), 16383u);
  EXPECT_EQ(console.logs[0].GetTruncatedMessage().size(), 16382u);
}

TEST_F(ConsoleTest, LinesLoggedOnOtherThreadsArriveInTheNextFrame) {
  ConsoleOnScreen& console = MakeConsole();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i)
        engine::Log::Info("worker " + std::to_string(t) + " line " + std::to_string(i));
    });
  for (auto& thread : threads)
    thread.join();
  EXPECT_TRUE(console.logs.empty());  // only queued until the frame
  StepFrames(1);
  EXPECT_EQ(console.logs.size(), 200u);
}

TEST_F(ConsoleTest, ADisabledConsoleHearsNothing) {
  ConsoleOnScreen& console = MakeConsole();
  console.SetEnabled(false);
  engine::Log::Info("while disabled");
  console.SetEnabled(true);
  engine::Log::Info("while enabled");
  StepFrames(1);
  ASSERT_EQ(console.logs.size(), 1u);
  EXPECT_EQ(console.logs[0].message, "while enabled");
}

TEST_F(ConsoleTest, TheBackQuoteKeyAndAShakeShowIt) {
  ConsoleOnScreen& console = MakeConsole(false);
  StepFrames(1);
  EXPECT_FALSE(WindowShown());
  auto& input = *engine::Input::State();
  input.KeyDown(engine::KeyCode::BackQuote);
  StepFrames(1);
  EXPECT_TRUE(console.isVisible);
  EXPECT_TRUE(WindowShown());
  input.KeyUp(engine::KeyCode::BackQuote);
  input.KeyDown(engine::KeyCode::BackQuote);
  StepFrames(1);
  EXPECT_FALSE(WindowShown());
  // A desktop reports no acceleration, so only a phone's shake opens it.
  input.SetAcceleration({0, 1.7f, 0});  // 2.89: below the threshold of 3
  StepFrames(1);
  EXPECT_FALSE(WindowShown());
  input.SetAcceleration({1.2f, 1.3f, 0.0f});
  StepFrames(1);
  EXPECT_TRUE(WindowShown());
}

TEST_F(ConsoleTest, ClearAndTheTypeFiltersChangeTheList) {
  ConsoleOnScreen& console = MakeConsole();
  engine::Log::Info("info");
  engine::Log::Warning("warning");
  engine::Log::Error("error");
  StepFrames(1);
  TapPart("Toolbar/Warning");
  EXPECT_THAT(Rows(console), ElementsAre(Pair("info", 0), Pair("error", 0)));
  TapPart("Toolbar/Warning");
  EXPECT_EQ(Rows(console).size(), 3u);
  TapPart("Toolbar/Clear");
  EXPECT_TRUE(console.logs.empty());
  EXPECT_TRUE(console.VisibleRows().empty());
}

TEST_F(ConsoleTest, AViewAtTheBottomFollowsNewLinesAndAScrolledOneStays) {
  ConsoleOnScreen& console = MakeConsole();
  for (int i = 0; i < 300; ++i)
    engine::Log::Info("line " + std::to_string(i));
  StepFrames(1);
  ASSERT_FALSE(console.VisibleRows().empty());
  EXPECT_EQ(console.VisibleRows().back().message, "line 299");
  // The wheel turned away from the user shows what is above.
  engine::GameObject* list = engine::GameObject::Find("/Console/Window/List");
  ASSERT_NE(list, nullptr);
  const engine::Vector2 at =
      testing_support::RectCentre(*list->GetComponent<engine::ui::RectTransform>());
  auto& input = *engine::Input::State();
  input.PointerMove(engine::kMousePointerId, at);
  input.Scroll(engine::kMousePointerId, at, {0, 5});
  StepFrames(2);
  const std::string top = console.VisibleRows().front().message;
  EXPECT_NE(console.VisibleRows().back().message, "line 299");
  engine::Log::Info("line 300");
  StepFrames(1);
  EXPECT_EQ(console.VisibleRows().front().message, top);
  // Back at the end, it follows again.
  input.Scroll(engine::kMousePointerId, at, {0, -1000});
  StepFrames(2);
  engine::Log::Info("line 301");
  StepFrames(1);
  EXPECT_EQ(console.VisibleRows().back().message, "line 301");
}

TEST_F(ConsoleTest, TheTitleBarDragsTheWindow) {
  ConsoleOnScreen& console = MakeConsole();
  StepFrames(1);
  const engine::Rect before = console.windowRect;
  EXPECT_EQ(before.x, 20);
  EXPECT_EQ(before.width, 1080 - 40);
  engine::GameObject* title = engine::GameObject::Find("/Console/Window/TitleBar");
  ASSERT_NE(title, nullptr);
  const engine::Vector2 at =
      testing_support::RectCentre(*title->GetComponent<engine::ui::RectTransform>());
  auto& input = *engine::Input::State();
  input.PointerDown(0, at);
  StepFrames(1);
  for (int step = 1; step <= 5; ++step) {
    input.PointerMove(0, at + engine::Vector2{20.0f * step, -30.0f * step});
    StepFrames(1);
  }
  input.PointerUp(0, at + engine::Vector2{100, -150});
  StepFrames(1);
  EXPECT_NEAR(console.windowRect.x, before.x + 100, 1.0f);
  EXPECT_NEAR(console.windowRect.y, before.y + 150, 1.0f);  // down the screen
}

class FrameTimeTest : public sdk_test::SdkFixture {};

TEST_F(FrameTimeTest, ShowsTheSmoothedFrameTimeInTheTopLeftCorner) {
  auto& object = engine::GameObject::Create("FrameTime");
  auto& label = *object.AddComponent<Tolvenex::FPSOnScreen>();
  StepFrames(200, 1.0 / 50.0);
  EXPECT_NEAR(label.deltaTime, 0.02f, 1e-4f);
  ASSERT_NE(label.label(), nullptr);
  EXPECT_EQ(label.label()->text(), "20.0 ms (50 fps)");
  EXPECT_EQ(label.label()->fontSize(), 1920 / 50);
  // One slow frame moves the smoothed time a tenth of the way.
  StepFrames(1, 0.12);
  EXPECT_NEAR(label.deltaTime, 0.03f, 1e-4f);
  EXPECT_EQ(label.label()->text(), "30.0 ms (33 fps)");
  EXPECT_EQ(Tolvenex::FPSOnScreen::LabelText(0.0166667f), "16.7 ms (60 fps)");
}

}  // namespace
