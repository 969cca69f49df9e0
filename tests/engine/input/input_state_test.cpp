/*
 * Checks how raw input turns into what one frame sees. The tests feed events through In(), advance
 * with StepFrames and then ask the static Input calls. Feeding alone changes nothing that Input
 * reports: a step takes what has piled up and makes it the state of that frame, so a step belongs
 * between feeding and checking. Held buttons and keys carry over to later frames, while press and
 * release flags, events, text and scrolling last for one frame.
 */
#include "engine/input/input_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace input_test {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::kMousePointerId;
using engine::PointerButton;
using engine::PointerPhase;
using engine::Vector2;

class InputStateTest : public testing_support::EngineFixture {
 protected:
  // Input::State() is null without a running engine, so this is valid only while the fixture's
  // engine lives.
  engine::InputState& In() { return *Input::State(); }
  // Reduces the frame's events to phase and pointer id, in arrival order, so that a matcher can
  // check the sequence. The mouse shows up as -1 and touches as 0 and above.
  std::vector<std::pair<PointerPhase, int32_t>> Events() {
    std::vector<std::pair<PointerPhase, int32_t>> out;
    for (const auto& e : Input::pointerEvents())
      out.emplace_back(e.phase, e.pointerId);
    return out;
  }
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

TEST_F(InputStateTest, AFrameSeesWhatArrivedBeforeItOnceAndInOrder) {
  In().PointerDown(kMousePointerId, {10, 20});
  In().PointerMove(kMousePointerId, {15, 25});
  In().PointerDown(0, {100, 200});
  StepFrames(1);
  EXPECT_THAT(Events(), ElementsAre(Pair(PointerPhase::Down, -1), Pair(PointerPhase::Move, -1),
                                    Pair(PointerPhase::Down, 0)));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector2(15, 25));
  // The mouse is a pointer too, but it does not count as a touch.
  EXPECT_EQ(Input::touchCount(), 1);
  StepFrames(1);
  EXPECT_THAT(Events(), IsEmpty());
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));  // still held
  EXPECT_EQ(Input::FindPointer(kMousePointerId)->delta, Vector2(0, 0));
}

TEST_F(InputStateTest, WhatArrivesDuringAFrameBelongsToTheNextOne) {
  std::vector<size_t> seen;
  bool fed = false;
  // The hook counts events twice per frame, with a press fed between the counts in the first one.
  // The counts within a frame must agree, and the press appears in the second frame: 0, 0, 1, 1.
  Engine().AddFrameHook([&] {
    seen.push_back(Input::pointerEvents().size());
    if (!fed) In().PointerDown(3, {1, 1});
    fed = true;
    seen.push_back(Input::pointerEvents().size());
  });
  StepFrames(2);
  EXPECT_THAT(seen, ElementsAre(0u, 0u, 1u, 1u));
}

TEST_F(InputStateTest, PressesAndReleasesBelongToTheirFrame) {
  struct Case {
    const char* name;
    std::vector<PointerPhase> feed;  // for the right mouse button
    bool held, pressed, released;
  };
  // The press and release flags say what happened during the frame, not how it ended, so a click
  // shorter than a frame is not lost. In the last case the button is already up when the up
  // arrives, and it still counts as a release.
  const Case cases[] = {
      {"down", {PointerPhase::Down}, true, true, false},
      {"down and up in one frame", {PointerPhase::Down, PointerPhase::Up}, false, true, true},
      {"up, down again", {PointerPhase::Up, PointerPhase::Down}, true, true, true},
  };
  for (const Case& c : cases) {
    // Releases what the previous case left held. The step uses up that release, so it cannot show
    // in this case's flags.
    In().ReleaseAll();
    StepFrames(1);
    for (PointerPhase phase : c.feed) {
      if (phase == PointerPhase::Down)
        In().PointerDown(kMousePointerId, {5, 5}, PointerButton::Right);
      if (phase == PointerPhase::Up) In().PointerUp(kMousePointerId, {5, 5}, PointerButton::Right);
    }
    StepFrames(1);
    EXPECT_EQ(Input::GetMouseButton(1), c.held) << c.name;
    EXPECT_EQ(Input::GetMouseButtonDown(1), c.pressed) << c.name;
    EXPECT_EQ(Input::GetMouseButtonUp(1), c.released) << c.name;
    // The feed uses the right button, which is index 1; index 0 must stay untouched.
    EXPECT_FALSE(Input::GetMouseButton(0)) << c.name;
  }
}

TEST_F(InputStateTest, MovementIsMeasuredFromTheFrameBefore) {
  In().PointerMove(kMousePointerId, {10, 10});
  StepFrames(1);
  EXPECT_EQ(Input::FindPointer(kMousePointerId)->delta, Vector2(0, 0));  // first sighting
  In().PointerMove(kMousePointerId, {12, 11});
  In().PointerMove(kMousePointerId, {20, 30});
  StepFrames(1);
  // From (10, 10) in the last frame to (20, 30) now; the stop at (12, 11) does not matter.
  EXPECT_EQ(Input::FindPointer(kMousePointerId)->delta, Vector2(10, 20));
}

TEST_F(InputStateTest, ALiftedTouchIsReportedInItsFrameThenForgotten) {
  In().PointerDown(0, {1, 2});
  In().PointerDown(1, {3, 4});
  StepFrames(1);
  In().PointerUp(0, {1, 2});
  StepFrames(1);
  // The lifted touch is still counted in the frame that reports its release.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::FindPointer(0)->WasReleased());
  EXPECT_TRUE(Input::FindPointer(1)->IsHeld());
  StepFrames(1);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::FindPointer(0), nullptr);
  // A touch that came and went in frames nobody read leaves nothing.
  In().PointerDown(2, {0, 0});
  StepFrames(1, kFrame);
  In().PointerUp(2, {0, 0});
  // The first of these frames takes the release and the second drops the pointer.
  StepFrames(2);
  EXPECT_EQ(Input::FindPointer(2), nullptr);
}

TEST_F(InputStateTest, WheelStepsAddUpWithinAFrame) {
  In().Scroll(kMousePointerId, {50, 60}, {0, 1});
  In().Scroll(kMousePointerId, {50, 60}, {0.5f, 2});
  StepFrames(1);
  // The sum of both steps: 0 + 0.5 and 1 + 2. The events keep their own amounts.
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.5f, 3));
  EXPECT_THAT(Events(),
              ElementsAre(Pair(PointerPhase::Scroll, -1), Pair(PointerPhase::Scroll, -1)));
  EXPECT_EQ(Input::pointerEvents()[1].scrollDelta, Vector2(0.5f, 2));
  StepFrames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputStateTest, KeysAndTheBackButton) {
  In().KeyDown(KeyCode::Escape);
  // Text outside ASCII must come back whole.
  In().Text("hé");
  StepFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Return));
  EXPECT_EQ(Input::inputString(), "hé");
  In().KeyUp(KeyCode::Escape);
  StepFrames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_EQ(Input::inputString(), "");
  // Codes outside the table are never pressed.
  In().KeyDown(static_cast<KeyCode>(9999));
  StepFrames(1);
  EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
  EXPECT_FALSE(Input::GetKey(KeyCode::None));
}

TEST_F(InputStateTest, ReleaseAllLetsGoOfEverythingHeld) {
  In().KeyDown(KeyCode::A);
  In().PointerDown(kMousePointerId, {1, 1});
  In().PointerDown(4, {2, 2});
  StepFrames(1);
  In().ReleaseAll();
  StepFrames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // ReleaseAll takes effect through ordinary up events in the next frame, one for each pointer
  // still down, so listeners see these releases like real ones.
  EXPECT_THAT(Events(), ElementsAre(Pair(PointerPhase::Up, -1), Pair(PointerPhase::Up, 4)));
}

TEST(Input, WithoutARunningEngineNothingIsPressed) {
  // An engine left over from another test would make the checks below meaningless, so stop here if
  // there is one.
  ASSERT_EQ(engine::Engine::Current(), nullptr);
  EXPECT_EQ(Input::State(), nullptr);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::pointerEvents().empty());
  EXPECT_EQ(Input::touchCount(), 0);
  // Without an engine the queries give neutral values instead of reaching through the null state.
  EXPECT_EQ(Input::mousePosition(), Vector2(0, 0));
}

}  // namespace
}  // namespace input_test
