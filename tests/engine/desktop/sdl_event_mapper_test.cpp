// Synthetic SDL events, as the window would deliver them, become the engine's application
// events and raw input.
#include "engine/desktop/sdl_event_mapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registration.h"
#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace desktop_test {

// One log shared by the recorder and the tests. It lives as long as the program, so the fixture
// clears it before each test.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Turns the application callbacks it receives into text, so that a test can compare both which
// ones came and their order.
class AppEventRecorder : public engine::Behaviour {
  ENGINE_TYPE(AppEventRecorder, engine::Behaviour)
 public:
  template <class V>
  void Fields(V&) {}
  void OnApplicationPause(bool paused) override {
    Calls().push_back(paused ? "pause true" : "pause false");
  }
  void OnApplicationFocus(bool focused) override {
    Calls().push_back(focused ? "focus true" : "focus false");
  }
  void OnApplicationQuit() override { Calls().push_back("quit"); }
};

}  // namespace desktop_test

ENGINE_REGISTER_TYPE(desktop_test::AppEventRecorder, "Tests.AppEventRecorder")

namespace desktop_test {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::kMousePointerId;
using engine::PointerPhase;
using engine::SdlEventMapper;
using engine::Vector2;
using ::testing::ElementsAre;

// SDL_Event is a union whose type says which member is valid, so each of these helpers sets the
// type and fills the matching member. The rest is zeroed.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// The position is in window units counted down from the top-left corner, not in pixels.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives touch positions as fractions of the window from 0 to 1, with y counted from the top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A nonzero repeat marks a key-down that the system generates while the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

// Feeds events straight to a mapper bound to the fixture's engine. The quit callback merely
// counts, so closing the window does not end the test.
class SdlEventMapperTest : public testing_support::EngineFixture {
 protected:
  SdlEventMapperTest() : mapper_(Engine(), [this] { ++quits_; }) {
    Calls().clear();
    MainScene();
    engine::GameObject::Create("Recorder").AddComponent<AppEventRecorder>();
    // A window of 400x300 units drawn at twice the pixels (a high-DPI screen).
    mapper_.SetGeometry({400, 300, 800, 600});
  }
  SdlEventMapper mapper_;
  int quits_ = 0;
};

TEST_F(SdlEventMapperTest, WindowEventsBecomeApplicationEvents) {
  struct Case {
    const char* name;
    std::vector<Uint8> events;
    std::vector<std::string> calls;
  };
  // One mapper serves all the cases, so each must leave the window neither minimised nor without
  // focus. Otherwise the restore without a minimise would report a resume.
  const Case cases[] = {
      {"minimise pauses, restore resumes",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
       {"pause true", "pause false"}},
      {"a restore without a minimise is no resume", {SDL_WINDOWEVENT_RESTORED}, {}},
      {"focus lost and regained",
       {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
       {"focus false", "focus true"}},
      {"maximising a minimised window resumes",
       {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED},
       {"pause true", "pause false"}},
  };
  for (const Case& c : cases) {
    Calls().clear();
    // No frame is stepped here: the callbacks have to arrive during Handle itself.
    for (Uint8 e : c.events)
      mapper_.Handle(Window(e));
    EXPECT_EQ(Calls(), c.calls) << c.name;
  }
  EXPECT_EQ(quits_, 0);
}

TEST_F(SdlEventMapperTest, ClosingTheWindowRunsTheQuitSeam) {
  // SDL follows the close of the last window with a quit event of its own, so both reach the
  // mapper in practice.
  mapper_.Handle(Window(SDL_WINDOWEVENT_CLOSE));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  mapper_.Handle(quit);
  EXPECT_EQ(quits_, 2);  // the app's quit request is idempotent; the loop ends once
}

TEST_F(SdlEventMapperTest, MouseBecomesPointerMinusOneInPixelsFromTheBottomLeft) {
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 50;
  mapper_.Handle(move);
  mapper_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
  mapper_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50));
  mapper_.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 60));
  mapper_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 110, 60));  // not reported
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2.0f;
  wheel.wheel.preciseX = -1.0f;
  mapper_.Handle(wheel);
  // With a flipped direction SDL reports the deltas inverted, so the mapper must negate both axes:
  // (-1, 2) becomes (1, -2).
  SDL_Event flipped = wheel;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  mapper_.Handle(flipped);
  // Raw input is collected between frames and can be read through Input once a frame has been
  // stepped.
  StepFrames(1);
  const auto events = Input::pointerEvents();
  // One move, two downs, one up and two scrolls. The press of the extra button adds none.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0].phase, PointerPhase::Move);
  EXPECT_EQ(events[0].pointerId, kMousePointerId);
  EXPECT_EQ(events[0].position, Vector2(200, 500));  // (100, 300 - 50) at 2 pixels a unit
  EXPECT_EQ(events[1].phase, PointerPhase::Down);
  EXPECT_EQ(events[2].button, engine::PointerButton::Right);
  EXPECT_EQ(events[3].phase, PointerPhase::Up);
  // (110, 300 - 60) at 2 pixels a unit.
  EXPECT_EQ(events[3].position, Vector2(220, 480));
  EXPECT_EQ(events[4].phase, PointerPhase::Scroll);
  EXPECT_EQ(events[4].position, Vector2(220, 480));  // where the mouse last was
  EXPECT_EQ(events[4].scrollDelta, Vector2(-1, 2));
  EXPECT_EQ(events[5].scrollDelta, Vector2(1, -2));
  // The right button was never released, while the left went down and up again within the same
  // frame.
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlEventMapperTest, TouchesGetTheLowestFreeIdAndPixelPositions) {
  mapper_.Handle(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  mapper_.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f));
  // Frees id 0, while finger 42 keeps id 1: ids do not shift when another finger lifts.
  mapper_.Handle(Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f));
  mapper_.Handle(Finger(SDL_FINGERDOWN, 7, 1.0f, 0.0f));  // takes the freed id 0
  mapper_.Handle(Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
  mapper_.Handle(Finger(SDL_FINGERUP, 555, 0.5f, 0.5f));  // never went down: ignored
  StepFrames(1);
  std::vector<std::pair<PointerPhase, int32_t>> seen;
  for (const auto& e : Input::pointerEvents())
    seen.emplace_back(e.phase, e.pointerId);
  EXPECT_THAT(seen, ElementsAre(std::pair{PointerPhase::Down, 0}, std::pair{PointerPhase::Down, 1},
                                std::pair{PointerPhase::Up, 0}, std::pair{PointerPhase::Down, 0},
                                std::pair{PointerPhase::Move, 1}));
  const auto events = Input::pointerEvents();
  // A quarter of 800 across, and (1 - 0.25) x 600 = 450 up from the bottom. In the same way y = 1
  // becomes 0 and y = 0 becomes 600.
  EXPECT_EQ(events[0].position, Vector2(200, 450));
  EXPECT_EQ(events[1].position, Vector2(400, 0));
  EXPECT_EQ(events[3].position, Vector2(800, 600));
}

TEST_F(SdlEventMapperTest, KeysWithEscapeAsBackAndNoRepeats) {
  mapper_.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  mapper_.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
  mapper_.Handle(Key(SDL_KEYDOWN, SDLK_q));
  mapper_.Handle(Key(SDL_KEYDOWN, SDLK_5));
  StepFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Q));
  EXPECT_TRUE(Input::GetKey(KeyCode::Alpha5));
  // Sent after the first frame, so the press and the release are seen in separate frames.
  mapper_.Handle(Key(SDL_KEYUP, SDLK_ESCAPE));
  StepFrames(1);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  // The Back key of a device shares the code of Escape, so code that handles one handles both.
  EXPECT_EQ(SdlEventMapper::MapKey(SDLK_AC_BACK), KeyCode::Escape);
  EXPECT_EQ(SdlEventMapper::MapKey(SDLK_F12), KeyCode::F12);
  // A key without a counterpart yields None rather than a wrong code.
  EXPECT_EQ(SdlEventMapper::MapKey(SDLK_CAPSLOCK), KeyCode::None);
}

TEST_F(SdlEventMapperTest, LosingFocusLetsGoOfHeldKeysAndButtons) {
  mapper_.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
  mapper_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1));
  // A frame passes with the key and the button held, so what follows is a release and not a press
  // that was dropped.
  StepFrames(1);
  mapper_.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  StepFrames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  // No button-up event was sent. The mapper has to produce the release itself, and it counts as an
  // ordinary one in this frame.
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_THAT(Calls(), ElementsAre("focus false"));
}

TEST_F(SdlEventMapperTest, TypedTextGoesToTheInputString) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The event holds its text in a fixed array, so the copy is bounded by the size of that array
  // and always terminated.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "ok");
  mapper_.Handle(text);
  StepFrames(1);
  EXPECT_EQ(Input::inputString(), "ok");
}

}  // namespace
}  // namespace desktop_test
