/*
 * Checks in which frames a behaviour's delayed and repeating calls run, in what order, and how
 * they are cancelled. A test creates InvokeHost behaviours, schedules their methods, steps frames
 * of a chosen length and compares the entries that the methods wrote through Mark. Those entries
 * go to one list shared by all hosts, which the fixture empties before each test. Frames are
 * numbered from 1, so with steps of 0.25 s frame 2 is at 0.5 s.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registration.h"
#include "tests/support/engine_fixture.h"

namespace invoke_test {

using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Every entry is "<frame> <what>".
std::vector<std::string>& Calls() {
  // Lives for the whole program and so outlasts each test, which is why the fixture has to clear
  // it.
  static std::vector<std::string> calls;
  return calls;
}

void Mark(const std::string& what) {
  Calls().push_back(std::to_string(engine::Time::frameCount()) + " " + what);
}

/// Has methods to invoke; records its frame callbacks when asked.
class InvokeHost : public engine::Behaviour {
  ENGINE_TYPE(InvokeHost, engine::Behaviour)
 public:
  // Off by default, so that tests about delayed calls don't get an entry for each Update and
  // LateUpdate.
  bool recordFrame = false;
  std::function<void(InvokeHost&)> onNextUpdate, onTick;

  // The behaviour's name is that of its game object, which is how entries of several hosts are
  // told apart.
  void Fire() { Mark(name() + " Fire"); }
  void Tick() {
    Mark(name() + " Tick");
    if (onTick) onTick(*this);
  }
  // Asks for itself again while it is being run, to show that a zero delay can't loop within one
  // frame.
  void FireAgain() {
    Mark(name() + " FireAgain");
    Invoke(&InvokeHost::FireAgain, 0.0f);
  }

  void Update() override {
    if (recordFrame) Mark("Update");
    // The hook is taken out before it is called, so it runs once, and a new one that it sets is
    // kept for the next Update.
    if (auto hook = std::exchange(onNextUpdate, nullptr)) hook(*this);
  }
  void LateUpdate() override {
    if (recordFrame) Mark("LateUpdate");
  }
};

class Invokes : public testing_support::EngineFixture {
 protected:
  Invokes() {
    Calls().clear();
    MainScene();
  }
  static InvokeHost& MakeHost(const std::string& name = "Host") {
    return *GameObject::Create(name).AddComponent<InvokeHost>();
  }
  static std::vector<std::string> TakeCalls() { return std::exchange(Calls(), {}); }
  /// The frames in which `what` was called.
  static std::vector<int> FramesOf(const std::string& what) {
    std::vector<int> frames;
    for (const std::string& call : Calls()) {
      // Splits at the first space only, since the label has spaces of its own: "5 Host Fire" gives
      // frame 5 and "Host Fire".
      const auto space = call.find(' ');
      if (call.substr(space + 1) == what) frames.push_back(std::stoi(call.substr(0, space)));
    }
    return frames;
  }
};

struct DelayCase {
  const char* name;
  int startFrame;  // frames stepped before Invoke, outside a frame
  float delay;
  double dt;
  float timeScale;
  std::vector<int> frames;  // of the test's 20
};
void PrintTo(const DelayCase& c, std::ostream* os) {
  *os << c.name;
}

class InvokeDelay : public Invokes, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(InvokeDelay, RunsOnceInTheFirstFrameWhoseScaledTimeReachesTheDelay) {
  const DelayCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  // These frames pass before the call is asked for and must not count towards its delay. After 3
  // frames of 0.25 s the clock is at 0.75, so a delay of 0.5 is due at 1.25, which is frame 5.
  StepFrames(c.startFrame, c.dt);
  InvokeHost& host = MakeHost();
  host.Invoke(&InvokeHost::Fire, c.delay);
  StepFrames(20, c.dt);
  EXPECT_THAT(FramesOf("Host Fire"), ElementsAreArray(c.frames));
}

// A call waits for the first frame at or past its due time: 0.6 s is not reached at 0.5 (frame 2)
// but is at 0.75 (frame 3). With time scale 2 each frame adds 0.5 s, so 1.0 s falls in frame 2.
// TenthsOfASecond guards against rounding: 0.3f is slightly more than three double steps of 0.1,
// and an exact comparison would run the call a frame late.
INSTANTIATE_TEST_SUITE_P(
    Delays, InvokeDelay,
    ::testing::Values(DelayCase{"ZeroDelayWaitsForTheNextFrame", 0, 0.0f, 0.25, 1.0f, {1}},
                      DelayCase{"OneFrame", 0, 0.25f, 0.25, 1.0f, {1}},
                      DelayCase{"TwoFrames", 0, 0.5f, 0.25, 1.0f, {2}},
                      DelayCase{"PartOfAFrameWaitsForTheWholeFrame", 0, 0.6f, 0.25, 1.0f, {3}},
                      DelayCase{"CountsFromWhenItWasAsked", 3, 0.5f, 0.25, 1.0f, {5}},
                      DelayCase{"DoubleTimeScale", 0, 1.0f, 0.25, 2.0f, {2}},
                      DelayCase{"PausedTimeNeverCalls", 0, 0.5f, 0.25, 0.0f, {}},
                      DelayCase{"TenthsOfASecond", 0, 0.3f, 0.1, 1.0f, {3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Invokes, DueCallRunsAfterUpdateAndBeforeLateUpdateOfALaterFrame) {
  InvokeHost& host = MakeHost();
  StepFrames(1);
  host.recordFrame = true;
  // Asked for during Update of frame 2, when the point at which due calls run still lies ahead in
  // that frame. Even so, a zero delay has to wait until frame 3.
  host.onNextUpdate = [](InvokeHost& h) { h.Invoke(&InvokeHost::Fire, 0.0f); };
  StepFrames(2);
  EXPECT_THAT(TakeCalls(),
              ElementsAre("2 Update", "2 LateUpdate", "3 Update", "3 Host Fire", "3 LateUpdate"));
}

TEST_F(Invokes, InvokeFromAnInvokedMethodWaitsForTheNextFrame) {
  MakeHost().Invoke(&InvokeHost::FireAgain, 0.0f);
  StepFrames(3);
  EXPECT_THAT(TakeCalls(), ElementsAre("1 Host FireAgain", "2 Host FireAgain", "3 Host FireAgain"));
}

struct RepeatCase {
  const char* name;
  float delay;
  float rate;
  std::vector<int> frames;  // of 6 frames of 0.25 s
};
void PrintTo(const RepeatCase& c, std::ostream* os) {
  *os << c.name;
}

class RepeatingInvoke : public Invokes, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatingInvoke, RunsAfterTheDelayThenEveryRate) {
  const RepeatCase& c = GetParam();
  InvokeHost& host = MakeHost();
  host.InvokeRepeating(&InvokeHost::Tick, c.delay, c.rate);
  StepFrames(6, 0.25);
  EXPECT_THAT(FramesOf("Host Tick"), ElementsAreArray(c.frames));
  // A repeating call stays pending until it is cancelled.
  EXPECT_TRUE(host.IsInvoking(&InvokeHost::Tick));
}

// Each repeat is counted from the previous due time, not from the frame that ran it. NoDelay is
// due at 0, 0.5, 1.0 and 1.5 s; the first runs in frame 1 at 0.25 s, the rest in frames 2, 4 and
// 6. Counting from the actual run would put the second at 0.75 s, in frame 3.
INSTANTIATE_TEST_SUITE_P(Rates, RepeatingInvoke,
                         ::testing::Values(RepeatCase{"EveryFrame", 0.5f, 0.25f, {2, 3, 4, 5, 6}},
                                           RepeatCase{"EveryOtherFrame", 0.25f, 0.5f, {1, 3, 5}},
                                           RepeatCase{"NoDelay", 0.0f, 0.5f, {1, 2, 4, 6}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Invokes, CancelInvokeOfAMethodLeavesTheOthersAndOtherBehaviours) {
  InvokeHost& a = MakeHost("A");
  InvokeHost& b = MakeHost("B");
  a.Invoke(&InvokeHost::Fire, 0.5f);
  a.InvokeRepeating(&InvokeHost::Tick, 0.25f, 0.25f);
  b.Invoke(&InvokeHost::Fire, 0.5f);
  // B has the same method pending, so a call must be matched by both behaviour and method.
  a.CancelInvoke(&InvokeHost::Fire);
  EXPECT_FALSE(a.IsInvoking(&InvokeHost::Fire));
  EXPECT_TRUE(a.IsInvoking(&InvokeHost::Tick));
  EXPECT_TRUE(b.IsInvoking(&InvokeHost::Fire));
  StepFrames(2, 0.25);
  EXPECT_THAT(TakeCalls(), ElementsAre("1 A Tick", "2 A Tick", "2 B Fire"));
  EXPECT_FALSE(b.IsInvoking(&InvokeHost::Fire));  // a one-shot call is over once it ran
}

TEST_F(Invokes, CancelInvokeWithoutAMethodCancelsAllOfThatBehaviourOnly) {
  InvokeHost& a = MakeHost("A");
  InvokeHost& b = MakeHost("B");
  a.Invoke(&InvokeHost::Fire, 0.25f);
  a.InvokeRepeating(&InvokeHost::Tick, 0.25f, 0.25f);
  b.InvokeRepeating(&InvokeHost::Tick, 0.25f, 0.25f);
  // Has to take both the one-shot and the repeating call of A, and leave B's.
  a.CancelInvoke();
  EXPECT_FALSE(a.IsInvoking(&InvokeHost::Fire));
  EXPECT_FALSE(a.IsInvoking(&InvokeHost::Tick));
  StepFrames(2, 0.25);
  EXPECT_THAT(TakeCalls(), ElementsAre("1 B Tick", "2 B Tick"));
}

TEST_F(Invokes, RepeatingCallCancellingItselfIsNotCalledAgain) {
  InvokeHost& host = MakeHost();
  // Cancels while the call is running, so it must not be scheduled again once the method returns.
  host.onTick = [](InvokeHost& h) { h.CancelInvoke(&InvokeHost::Tick); };
  host.InvokeRepeating(&InvokeHost::Tick, 0.0f, 0.25f);
  StepFrames(4, 0.25);
  EXPECT_THAT(TakeCalls(), ElementsAre("1 Host Tick"));
  EXPECT_FALSE(host.IsInvoking(&InvokeHost::Tick));
}

TEST_F(Invokes, CallsDueInOneFrameRunInTheOrderTheyWereAskedForWhateverTheirDelays) {
  InvokeHost& a = MakeHost("A");
  InvokeHost& b = MakeHost("B");
  InvokeHost& c = MakeHost("C");
  // All three are due within the first frame of 0.25 s. Sorting by due time would give B, C, A,
  // but the order of asking, A, B, C, is what counts.
  a.Invoke(&InvokeHost::Fire, 0.25f);
  b.InvokeRepeating(&InvokeHost::Tick, 0.05f, 0.05f);
  c.Invoke(&InvokeHost::Fire, 0.1f);
  StepFrames(1, 0.25);
  // A repeating call runs at most once a frame, however far behind it is.
  StepFrames(1, 0.25);
  EXPECT_THAT(TakeCalls(), ElementsAre("1 A Fire", "1 B Tick", "1 C Fire", "2 B Tick"));
}

TEST_F(Invokes, CancellingManyCallsLeavesTheOthersAsTheyWere) {
  std::vector<InvokeHost*> hosts;
  for (int i = 0; i < 300; ++i) {
    hosts.push_back(&MakeHost("H" + std::to_string(i)));
    // Due far beyond the 0.75 s that the test steps; it exists only to be cancelled.
    hosts.back()->Invoke(&InvokeHost::Fire, 1000.0f);
    // The delays cycle through 0.25, 0.5 and 0.75 s, which fall in frames 1, 2 and 3.
    hosts.back()->Invoke(&InvokeHost::Tick, 0.25f + 0.25f * static_cast<float>(i % 3));
  }
  for (int i = 0; i < 300; ++i) {
    hosts[i]->CancelInvoke(&InvokeHost::Fire);
    // Odd hosts lose their Tick as well, so half of the ticks vanish from between those that must
    // stay.
    if (i % 2) hosts[i]->CancelInvoke();
  }
  EXPECT_FALSE(hosts[0]->IsInvoking(&InvokeHost::Fire));
  EXPECT_TRUE(hosts[0]->IsInvoking(&InvokeHost::Tick));
  EXPECT_FALSE(hosts[1]->IsInvoking(&InvokeHost::Tick));
  StepFrames(3, 0.25);
  // Indexed by frame number; slot 0 stays empty because frames start at 1.
  std::vector<int> perFrame(4, 0);
  for (const std::string& call : TakeCalls()) {
    EXPECT_NE(call.find("Tick"), std::string::npos) << call;
    ++perFrame[std::stoi(call.substr(0, call.find(' ')))];
  }
  // The 150 even hosts spread evenly over the three delays, 50 each. Host 4, for example, has 4 %
  // 3 = 1, so a delay of 0.5 s and frame 2.
  EXPECT_THAT(perFrame, ElementsAre(0, 50, 50, 50));  // the even hosts, by delay
}

struct DestroyCase {
  const char* name;
  bool wholeObject;    // else only the behaviour
  int destroyInFrame;  // 0: outside a frame, before any; else from Update of that frame
};
void PrintTo(const DestroyCase& c, std::ostream* os) {
  *os << c.name;
}

class DestroyedOwner : public Invokes, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyedOwner, NeverRunsItsDelayedCalls) {
  const DestroyCase& c = GetParam();
  InvokeHost& host = MakeHost();
  InvokeHost& other = MakeHost("Other");
  // Due in frame 2.
  host.Invoke(&InvokeHost::Fire, 0.5f);
  host.InvokeRepeating(&InvokeHost::Tick, 0.5f, 0.25f);
  // Due at the same time as the host's calls, it proves that calls do run in that frame, so the
  // host's silence means something.
  other.Invoke(&InvokeHost::Fire, 0.5f);
  engine::Object* target = c.wholeObject ? static_cast<engine::Object*>(&host.gameObject())
                                         : static_cast<engine::Object*>(&host);
  if (c.destroyInFrame == 0) {
    engine::Object::Destroy(target);
  } else {
    // Stops just before the chosen frame, so the hook fires in its Update. For frame 2 the host is
    // then destroyed in the very frame its calls are due, shortly before they would run.
    StepFrames(c.destroyInFrame - 1, 0.25);
    host.onNextUpdate = [target](InvokeHost&) { engine::Object::Destroy(target); };
  }
  StepFrames(4, 0.25);
  EXPECT_THAT(TakeCalls(), ElementsAre("2 Other Fire"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DestroyedOwner,
    ::testing::Values(DestroyCase{"Object", true, 0}, DestroyCase{"Behaviour", false, 0},
                      DestroyCase{"ObjectInAnEarlierFrame", true, 1},
                      // Destroyed but not yet freed when its calls come due.
                      DestroyCase{"ObjectInTheFrameItsCallsAreDue", true, 2},
                      DestroyCase{"BehaviourInTheFrameItsCallsAreDue", false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace invoke_test

ENGINE_REGISTER_TYPE(invoke_test::InvokeHost, "Test.InvokeHost")
