/*
 * Checks when coroutines resume, how they nest, what stops them and how their failures are logged,
 * by stepping the engine frame by frame. Routine bodies write frame-stamped entries into one
 * shared list through Mark, and tests compare and empty that list with TakeSteps. Routines are
 * started on a RoutineHost, whose one-shot hook lets a test act from inside Update. The Routines
 * fixture clears the list before each test, and the parameterized fixtures derive from it to run
 * tables of cases. The frame count is 0 until the first step, so whatever runs before that is
 * marked 0.
 */
#include "engine/core/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler_private.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_registration.h"
#include "tests/support/engine_fixture.h"

namespace routine_test {

using engine::Coroutine;
using engine::GameObject;
using engine::Routine;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Every entry is "<frame> <what>", so a sequence shows the frame phase each step ran in.
std::vector<std::string>& Steps() {
  // One list for hosts, routines and release marks, so entries from different sources keep their
  // true order relative to each other.
  static std::vector<std::string> steps;
  return steps;
}

// The frame number is read at the moment of the call, so the same routine body gives "0 begins"
// when started before any frame and "1 ends" one frame later.
void Mark(const std::string& what) {
  Steps().push_back(std::to_string(engine::Time::frameCount()) + " " + what);
}

/// Owns routines in tests; records its frame callbacks when asked and runs one-shot hooks so a
/// routine can be started from inside a frame phase.
class RoutineHost : public engine::Behaviour {
  ENGINE_TYPE(RoutineHost, engine::Behaviour)
 public:
  // Off by default, so that tests which look at routine steps alone do not find frame callbacks
  // mixed into the list.
  bool recordFrame = false;
  std::function<void(RoutineHost&)> onNextUpdate;

  void FixedUpdate() override {
    if (recordFrame) Mark("FixedUpdate");
  }
  void Update() override {
    if (recordFrame) Mark("Update");
    // The hook is emptied before it is called. That makes it run once, and a hook that sets a new
    // one for the next Update does not have it wiped on return.
    if (auto hook = std::exchange(onNextUpdate, nullptr)) hook(*this);
  }
  void LateUpdate() override {
    if (recordFrame) Mark("LateUpdate");
  }
};

/// Marks its own release, to show that a stopped routine's locals are destroyed.
struct ReleaseMark {
  std::string name;
  // A copy would mark a second release, so a holder must build the mark in place, as HoldsMarks
  // does.
  ~ReleaseMark() { Mark(name + " released"); }
};

// Counts before it waits, so the total is one for the start plus one for each frame it resumes in:
// started and then stepped twice, it reads 3. It has no end of its own, and the counter must stay
// valid for as long as the routine can still be resumed.
Routine Ticker(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame{};
  }
}

// With 0 frames the loop awaits nothing and both marks fall inside StartCoroutine; with 1 the
// second mark comes one frame later.
Routine StepsThenEnds(int frames) {
  Mark("begins");
  for (int i = 0; i < frames; ++i)
    co_await engine::NextFrame{};
  Mark("ends");
}

// Plain values that stand for the awaitables, so that a case table can list a sequence of waits
// and WaitEach can build them one by one.
enum class Wait { NextFrame, ZeroSeconds, EndOfFrame, FixedUpdate, UntilTrue, WhileFalse };

// Takes the vector by value because the coroutine must own it: the hook that starts the routine is
// gone by the time the routine resumes, and a reference into it would dangle.
Routine WaitEach(std::vector<Wait> waits) {
  for (const Wait wait : waits) {
    Mark("wait");
    switch (wait) {
      case Wait::NextFrame:
        co_await engine::NextFrame{};
        break;
      case Wait::ZeroSeconds:
        co_await engine::WaitForSeconds{0.0f};
        break;
      case Wait::EndOfFrame:
        co_await engine::WaitForEndOfFrame{};
        break;
      case Wait::FixedUpdate:
        co_await engine::WaitForFixedUpdate{};
        break;
      case Wait::UntilTrue:
        // The predicate holds at its first check, so the routine should go on without giving up
        // its current phase.
        co_await engine::WaitUntil{[] { return true; }};
        break;
      case Wait::WhileFalse:
        co_await engine::WaitWhile{[] { return false; }};
        break;
    }
    Mark("resumed");
  }
}

// Reports the frame through the pointer. Callers set the target to 0 first and read 0 as "still
// waiting", which works because even a wait of zero seconds lasts until a later frame.
Routine Sleeps(float seconds, bool realtime, int* resumedFrame) {
  if (realtime)
    co_await engine::WaitForSecondsRealtime{seconds};
  else
    co_await engine::WaitForSeconds{seconds};
  *resumedFrame = static_cast<int>(engine::Time::frameCount());
}

class Routines : public testing_support::EngineFixture {
 protected:
  // The list is static and outlives each test, so entries left by one test would otherwise show up
  // in the comparisons of the next.
  Routines() {
    Steps().clear();
    MainScene();
  }

  static RoutineHost& MakeHost(const std::string& name = "Host",
                               engine::Transform* parent = nullptr) {
    return *GameObject::Create(name, parent).AddComponent<RoutineHost>();
  }
  // Empties the list as it returns it, so a second check in the same test sees just the newer
  // steps.
  static std::vector<std::string> TakeSteps() { return std::exchange(Steps(), {}); }
  // Counts over all hosts; tests that need the figure for one owner ask the scheduler with
  // CountOf.
  size_t Running() { return Engine().routines().Count(); }
};

// --- When routines run ---

TEST_F(Routines, FirstStepRunsInsideStartCoroutineAndTheNextInTheNextFrame) {
  RoutineHost& host = MakeHost();
  const Coroutine handle = host.StartCoroutine(StepsThenEnds(1));
  EXPECT_THAT(TakeSteps(), ElementsAre("0 begins"));
  EXPECT_TRUE(handle);
  EXPECT_TRUE(Engine().routines().IsRunning(handle));
  // Steps one frame more than the routine needs, to show that nothing else is marked after its
  // end.
  StepFrames(2);
  EXPECT_THAT(TakeSteps(), ElementsAre("1 ends"));
  EXPECT_FALSE(Engine().routines().IsRunning(handle));
  EXPECT_EQ(Running(), 0u);
}

TEST_F(Routines, RoutineThatEndsInItsFirstStepGivesANullHandle) {
  RoutineHost& host = MakeHost();
  // Nothing is left to stop once the call returns, so the handle converts to false.
  EXPECT_FALSE(host.StartCoroutine(StepsThenEnds(0)));
  EXPECT_THAT(TakeSteps(), ElementsAre("0 begins", "0 ends"));
  EXPECT_EQ(Running(), 0u);
}

/// Named routines for the ordering tests. Each marks its name at every step, then runs the
/// action given for "<frame> <name>", ends if told so, and else waits for the next frame.
struct Cast {
  RoutineHost* host = nullptr;
  std::map<std::string, Coroutine> handles;
  // Keys have the same form as the entries Mark writes: "2 B" is B's step in frame 2.
  std::map<std::string, std::function<void()>> actions;
  std::set<std::string> ends;
  void Start(const std::string& name);
  // Looking up with at() throws for a name that has no handle yet, where operator[] would quietly
  // add a null one.
  void Stop(const std::string& name) { host->StopCoroutine(handles.at(name)); }
};

// The name is taken by value so that it lives in the coroutine and survives the caller's string.
// The cast is held by pointer and has to outlive its actors.
Routine Actor(Cast* cast, std::string name) {
  for (;;) {
    Mark(name);
    const std::string key = std::to_string(engine::Time::frameCount()) + " " + name;
    if (auto it = cast->actions.find(key); it != cast->actions.end()) it->second();
    // Checked after the action, so one step can run its action and still be the actor's last.
    if (cast->ends.count(key)) co_return;
    co_await engine::NextFrame{};
  }
}

void Cast::Start(const std::string& name) {
  // The right side is evaluated first, and with it the actor's whole first step. The handle is
  // filed afterwards, so Stop cannot find a new actor by name while that first step is still
  // running.
  handles[name] = host->StartCoroutine(Actor(this, name));
}

TEST_F(Routines, NextFrameWaitsResumeInTheOrderTheirWaitsBegan) {
  RoutineHost& host = MakeHost();
  Cast cast{&host, {}, {}, {}};
  // Frame 2: E starts in Update, before the routine phase; D starts inside B's step, so its
  // wait begins before B's. Frame 3: Z ends between routines that go on. Frame 4: F starts
  // inside B's step, the first wait of that phase not made by a resumed routine. Frame 6: A
  // stops C, which has not run yet; D stops E, which already waits again, and starts G, which
  // may take E's slot.
  cast.actions = {
      {"2 B", [&] { cast.Start("D"); }},
      {"4 B", [&] { cast.Start("F"); }},
      {"6 A", [&] { cast.Stop("C"); }},
      {"6 D",
       [&] {
         cast.Stop("E");
         cast.Start("G");
       }},
  };
  cast.ends = {"3 Z"};
  for (const char* name : {"A", "Z", "B", "C"})
    cast.Start(name);
  // One frame with no hook comes first, so that the hook set next fires in the Update of frame 2.
  StepFrames(1);
  host.onNextUpdate = [&](RoutineHost&) { cast.Start("E"); };
  StepFrames(6);
  // Each row is the order in which waits began in the row before. In frame 6, for example, A
  // waits, then G, started inside D's step, then D, F and B; C and E are stopped, so frame 7 reads
  // A, G, D, F, B.
  EXPECT_THAT(TakeSteps(), ElementsAre("0 A", "0 Z", "0 B", "0 C",                //
                                       "1 A", "1 Z", "1 B", "1 C",                //
                                       "2 E", "2 A", "2 Z", "2 B", "2 D", "2 C",  //
                                       "3 E", "3 A", "3 Z", "3 D", "3 B", "3 C",  //
                                       "4 E", "4 A", "4 D", "4 B", "4 F", "4 C",  //
                                       "5 E", "5 A", "5 D", "5 F", "5 B", "5 C",  //
                                       "6 E", "6 A", "6 D", "6 G", "6 F", "6 B",  //
                                       "7 A", "7 G", "7 D", "7 F", "7 B"));
  // A, B, D, F and G are left: Z ended by itself, C and E were stopped.
  EXPECT_EQ(Running(), 5u);
}

struct PhaseCase {
  const char* name;
  std::vector<Wait> waits;
  std::vector<std::string> steps;  // frames 2 and 3; the routine starts in frame 2's Update
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the bytes of the struct. The case types below do the same.
void PrintTo(const PhaseCase& c, std::ostream* os) {
  *os << c.name;
}

class RoutinePhase : public Routines, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(RoutinePhase, ResumesInThePhaseItsWaitNames) {
  // One 0.02 s fixed step per frame of 0.02 s.
  constexpr double kDt = 0.02;
  RoutineHost& host = MakeHost();
  // Frame 1 passes before recording is switched on, so the expected lists begin with frame 2.
  StepFrames(1, kDt);
  host.recordFrame = true;
  // The waits are copied into the hook, which runs later, from inside the next Update.
  host.onNextUpdate = [waits = GetParam().waits](RoutineHost& h) {
    (void)h.StartCoroutine(WaitEach(waits));
  };
  StepFrames(2, kDt);
  EXPECT_THAT(TakeSteps(), ElementsAreArray(GetParam().steps));
}

// The host marks Update before it runs its hook, so "2 wait" directly follows "2 Update" in every
// list. In the case with two end-of-frame waits, the second begins while frame 2's end-of-frame
// phase is running and must not be served by that same phase: it resumes after LateUpdate of frame
// 3. The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutinePhase,
    ::testing::Values(
        PhaseCase{"NextFrameAfterTheNextUpdate",
                  {Wait::NextFrame},
                  {"2 FixedUpdate", "2 Update", "2 wait", "2 LateUpdate", "3 FixedUpdate",
                   "3 Update", "3 resumed", "3 LateUpdate"}},
        PhaseCase{"ZeroSecondsLikeNextFrame",
                  {Wait::ZeroSeconds},
                  {"2 FixedUpdate", "2 Update", "2 wait", "2 LateUpdate", "3 FixedUpdate",
                   "3 Update", "3 resumed", "3 LateUpdate"}},
        PhaseCase{"EndOfFrameAfterThisLateUpdateThenTheNext",
                  {Wait::EndOfFrame, Wait::EndOfFrame},
                  {"2 FixedUpdate", "2 Update", "2 wait", "2 LateUpdate", "2 resumed", "2 wait",
                   "3 FixedUpdate", "3 Update", "3 LateUpdate", "3 resumed"}},
        PhaseCase{"FixedUpdateAfterTheNextFixedStep",
                  {Wait::FixedUpdate},
                  {"2 FixedUpdate", "2 Update", "2 wait", "2 LateUpdate", "3 FixedUpdate",
                   "3 resumed", "3 Update", "3 LateUpdate"}},
        PhaseCase{"NextFrameThenEndOfTheSameFrame",
                  {Wait::NextFrame, Wait::EndOfFrame},
                  {"2 FixedUpdate", "2 Update", "2 wait", "2 LateUpdate", "3 FixedUpdate",
                   "3 Update", "3 resumed", "3 wait", "3 LateUpdate", "3 resumed"}},
        PhaseCase{"WaitUntilAlreadyTrueGoesOnAtOnce",
                  {Wait::UntilTrue},
                  {"2 FixedUpdate", "2 Update", "2 wait", "2 resumed", "2 LateUpdate",
                   "3 FixedUpdate", "3 Update", "3 LateUpdate"}},
        PhaseCase{"WaitWhileAlreadyFalseGoesOnAtOnce",
                  {Wait::WhileFalse},
                  {"2 FixedUpdate", "2 Update", "2 wait", "2 resumed", "2 LateUpdate",
                   "3 FixedUpdate", "3 Update", "3 LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The resume frame is the engine's frame number, not a count from the start of the wait: 3 frames
// stepped first, then 0.5 s at 0.25 s a frame, gives 5.
struct SecondsCase {
  const char* name;
  int startFrame;  // frames stepped before the wait begins, outside a frame
  float seconds;
  double dt;
  int resumeFrame;
};
void PrintTo(const SecondsCase& c, std::ostream* os) {
  *os << c.name;
}

class WaitForSecondsFrame : public Routines, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitForSecondsFrame, ResumesInTheFirstFrameWhoseTimeReachesTheEnd) {
  const SecondsCase& c = GetParam();
  StepFrames(c.startFrame, c.dt);
  int resumed = 0;
  (void)MakeHost().StartCoroutine(Sleeps(c.seconds, false, &resumed));
  // Steps until the routine reports. The limit of 500 frames turns a wait that does not end into a
  // failed comparison with 0 instead of a hang.
  for (int i = 0; i < 500 && resumed == 0; ++i)
    Engine().Step(c.dt);
  EXPECT_EQ(resumed, c.resumeFrame);
}

// For 0.6 s at 0.25 s a frame the clock reads 0.25, 0.5 and 0.75, so frame 3 is the first to reach
// the end. The last two cases guard against rounding: 0.3f is slightly more than three steps of
// 0.1 added as doubles, so a plain comparison in doubles would slip to frame 4.
INSTANTIATE_TEST_SUITE_P(
    Clock, WaitForSecondsFrame,
    ::testing::Values(SecondsCase{"ZeroSecondsWaitsForTheNextFrame", 0, 0.0f, 0.25, 1},
                      SecondsCase{"OneFrameExactly", 0, 0.25f, 0.25, 1},
                      SecondsCase{"TwoFramesExactly", 0, 0.5f, 0.25, 2},
                      SecondsCase{"PartOfAFrameWaitsForTheWholeFrame", 0, 0.6f, 0.25, 3},
                      SecondsCase{"CountsFromTheTimeItBegan", 3, 0.5f, 0.25, 5},
                      SecondsCase{"ZeroSecondsFromALaterFrame", 3, 0.0f, 0.25, 4},
                      SecondsCase{"OneSecondAtSixtyFrames", 0, 1.0f, 1.0 / 60.0, 60},
                      SecondsCase{"TenthsOfASecond", 0, 0.3f, 0.1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
  const char* name;
  float timeScale;
  double dt;
  int scaledFrame;    // 0: not within the test's 20 frames
  int realtimeFrame;  // both wait one second
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}

class ScaledAndRealTime : public Routines, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaledAndRealTime, OnlyScaledWaitsFollowTheTimeScale) {
  const ScaleCase& c = GetParam();
  // Set before the waits begin, so both of them run under this scale from their first frame.
  engine::Time::SetTimeScale(c.timeScale);
  RoutineHost& host = MakeHost();
  int scaled = 0, realtime = 0;
  (void)host.StartCoroutine(Sleeps(1.0f, false, &scaled));
  (void)host.StartCoroutine(Sleeps(1.0f, true, &realtime));
  StepFrames(20, c.dt);
  EXPECT_EQ(scaled, c.scaledFrame);
  EXPECT_EQ(realtime, c.realtimeFrame);
}

// At double speed each 0.25 s frame adds 0.5 s of scaled time, so one second ends in frame 2; at
// half speed it adds 0.125 s and takes 8 frames. With one-second frames the cap leaves 1/3 s of
// scaled time per frame, so the scaled wait takes 3 frames while the real one ends in the first.
INSTANTIATE_TEST_SUITE_P(Scale, ScaledAndRealTime,
                         ::testing::Values(ScaleCase{"NormalSpeed", 1.0f, 0.25, 4, 4},
                                           ScaleCase{"DoubleSpeed", 2.0f, 0.25, 2, 4},
                                           ScaleCase{"HalfSpeed", 0.5f, 0.25, 8, 4},
                                           ScaleCase{"Paused", 0.0f, 0.25, 0, 4},
                                           // Scaled frames are capped at 1/3 s, real ones not.
                                           ScaleCase{"LongFrames", 1.0f, 1.0, 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, ScaledWaitGoesOnOnceTimeRunsAgain) {
  engine::Time::SetTimeScale(0.0f);
  int resumed = 0;
  (void)MakeHost().StartCoroutine(Sleeps(0.5f, false, &resumed));
  StepFrames(10, 0.25);
  EXPECT_EQ(resumed, 0);
  engine::Time::SetTimeScale(1.0f);
  StepFrames(2, 0.25);
  // Frames are still counted while time stands still, but the ten paused ones bring the wait no
  // nearer to its end. The whole 0.5 s remains, and two frames of 0.25 s finish it in frame 12.
  EXPECT_EQ(resumed, 12);
}

struct ConditionCase {
  const char* name;
  bool useWhile;
};
void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.name;
}

// Pointers, not references to a std::function: a lambda written inside a co_await must not own
// anything with a destructor (g++ 12 destroys such temporaries twice).
Routine AwaitsCondition(bool useWhile, const bool* done, int* checks) {
  // The two predicates are opposites: WaitWhile goes on at false and WaitUntil at true, so in both
  // branches the wait ends when *done becomes true and one set of expectations fits both.
  if (useWhile)
    co_await engine::WaitWhile{[done, checks] {
      // Counting the calls lets the test tell one check per frame from several.
      ++*checks;
      return !*done;
    }};
  else
    co_await engine::WaitUntil{[done, checks] {
      ++*checks;
      return *done;
    }};
  Mark("resumed");
}

class WaitCondition : public Routines, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(WaitCondition, IsCheckedOnceInEachLaterFrameAfterUpdate) {
  bool done = false;
  int checks = 0;
  RoutineHost& host = MakeHost();
  (void)host.StartCoroutine(AwaitsCondition(GetParam().useWhile, &done, &checks));
  EXPECT_EQ(checks, 1);  // once when awaited
  StepFrames(3);
  // One check at the await and one in each of frames 1 to 3.
  EXPECT_EQ(checks, 4);
  EXPECT_TRUE(Steps().empty());
  // Set by Update of frame 4; the check later in that frame sees it.
  host.onNextUpdate = [&](RoutineHost&) { done = true; };
  StepFrames(3);
  EXPECT_THAT(TakeSteps(), ElementsAre("4 resumed"));
  // Frame 4 makes the fifth check and ends the wait; frames 5 and 6 must add none.
  EXPECT_EQ(checks, 5);
}

Routine AwaitsThreeFlags(bool useWhile, const bool* a, const bool* b, const bool* c) {
  // Three pointers do not fit std::function's inline buffer: the predicate lives on the heap.
  if (useWhile)
    co_await engine::WaitWhile{[a, b, c] { return !(*a && *b && *c); }};
  else
    co_await engine::WaitUntil{[a, b, c] { return *a && *b && *c; }};
  Mark("resumed");
}

TEST_P(WaitCondition, OwnsAPredicateTooLargeToStoreInline) {
  bool a = true, b = true, c = false;
  (void)MakeHost().StartCoroutine(AwaitsThreeFlags(GetParam().useWhile, &a, &b, &c));
  StepFrames(2);
  // Changed between frames 2 and 3, so the check in frame 3 is the first to see all three flags
  // true.
  c = true;
  StepFrames(2);
  EXPECT_THAT(TakeSteps(), ElementsAre("3 resumed"));
  EXPECT_EQ(Running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WaitCondition,
                         ::testing::Values(ConditionCase{"WaitUntil", false},
                                           ConditionCase{"WaitWhile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Nested routines ---

Routine Child(int frames, bool fail) {
  Mark("child begins");
  for (int i = 0; i < frames; ++i)
    co_await engine::NextFrame{};
  // Comes after the waits, so the frame count decides where the failure appears: with 0 it falls
  // in the parent's first step, with 2 in the step resumed in frame 2.
  if (fail) throw std::runtime_error("child failed");
  Mark("child ends");
}

Routine Parent(int childFrames, bool childFails) {
  Mark("parent begins");
  try {
    // Awaiting a routine runs it inside this one. An exception that leaves the child comes out of
    // this co_await, so an ordinary catch can handle it.
    co_await Child(childFrames, childFails);
    Mark("parent after child");
  } catch (const std::exception& e) {
    Mark(std::string("parent caught ") + e.what());
  }
  // C++ does not allow co_await in a catch handler, so the wait stands after the try block, where
  // the parent arrives whether or not the child failed.
  co_await engine::NextFrame{};
  Mark("parent ends");
}

struct NestedCase {
  const char* name;
  int childFrames;
  bool childFails;
  std::vector<std::string> steps;
};
void PrintTo(const NestedCase& c, std::ostream* os) {
  *os << c.name;
}

class NestedRoutine : public Routines, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedRoutine, ChildRunsToItsEndThenTheParentGoesOnInTheSameStep) {
  const NestedCase& c = GetParam();
  (void)MakeHost().StartCoroutine(Parent(c.childFrames, c.childFails));
  EXPECT_EQ(Running(), 1u);  // the child runs inside its parent, not as a routine of its own
  // Four frames cover the longest case, whose parent ends in frame 3.
  StepFrames(4);
  EXPECT_THAT(TakeSteps(), ElementsAreArray(c.steps));
  EXPECT_EQ(Running(), 0u);
  // An exception the parent caught counts as handled and must not be logged as a failed routine.
  EXPECT_EQ(log_.Count(engine::LogLevel::Exception), 0u);
}

// The child's last entry and the parent's next one carry the same frame number, which shows that
// returning from a child costs no extra frame. With a child of two frames both are marked 2, and
// the parent's own wait then moves its end to 3.
INSTANTIATE_TEST_SUITE_P(
    Children, NestedRoutine,
    ::testing::Values(NestedCase{"ChildWithoutWaits",
                                 0,
                                 false,
                                 {"0 parent begins", "0 child begins", "0 child ends",
                                  "0 parent after child", "1 parent ends"}},
                      NestedCase{"ChildWaitingTwoFrames",
                                 2,
                                 false,
                                 {"0 parent begins", "0 child begins", "2 child ends",
                                  "2 parent after child", "3 parent ends"}},
                      NestedCase{"ChildThrowingAtOnce",
                                 0,
                                 true,
                                 {"0 parent begins", "0 child begins",
                                  "0 parent caught child failed", "1 parent ends"}},
                      NestedCase{"ChildThrowingLater",
                                 2,
                                 true,
                                 {"0 parent begins", "0 child begins",
                                  "2 parent caught child failed", "3 parent ends"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts the tickers from inside its own step. Each one runs its first step before StartCoroutine
// returns, so *ticks has already grown by count when "spawned" is marked.
Routine Spawner(RoutineHost* host, int count, int* ticks) {
  for (int i = 0; i < count; ++i)
    (void)host->StartCoroutine(Ticker(ticks));
  Mark("spawned");
  co_await engine::NextFrame{};
  Mark("spawner resumed");
}

TEST_F(Routines, RoutineStartedFromARoutineRunsAtOnceAndBothGoOn) {
  // Enough routines to grow the scheduler's table while the spawner runs.
  constexpr int kCount = 100;
  int ticks = 0;
  (void)MakeHost().StartCoroutine(Spawner(&MakeHost("Other"), kCount, &ticks));
  EXPECT_EQ(ticks, kCount);
  // The tickers and the spawner, which is still in its wait.
  EXPECT_EQ(Running(), kCount + 1u);
  StepFrames(2);
  EXPECT_THAT(TakeSteps(), ElementsAre("0 spawned", "1 spawner resumed"));
  // Each ticker counts at its start and in frames 1 and 2, so 100 of them reach 300. The spawner
  // ended in frame 1 and is no longer counted below.
  EXPECT_EQ(ticks, 3 * kCount);
  EXPECT_EQ(Running(), static_cast<size_t>(kCount));
}

// --- Stopping ---

TEST_F(Routines, StopCoroutineEndsOnlyThatRoutine) {
  RoutineHost& host = MakeHost();
  int stopped = 0, kept = 0;
  const Coroutine handle = host.StartCoroutine(Ticker(&stopped));
  (void)host.StartCoroutine(Ticker(&kept));
  StepFrames(2);
  host.StopCoroutine(handle);
  EXPECT_FALSE(Engine().routines().IsRunning(handle));
  StepFrames(2);
  // Both count at the start and in frames 1 and 2, which makes 3; the one that was kept adds
  // frames 3 and 4.
  EXPECT_EQ(stopped, 3);
  EXPECT_EQ(kept, 5);
  host.StopCoroutine(handle);  // stopping it again does nothing
  EXPECT_EQ(Running(), 1u);
}

// Takes the handle by pointer because it does not exist yet when the first step runs:
// StartCoroutine returns it after that step. The wait before *self is read gives the caller time
// to store it.
Routine StopsItself(RoutineHost* host, const Coroutine* self) {
  co_await engine::NextFrame{};
  host->StopCoroutine(*self);
  Mark("after stop");  // the step goes on to its next wait
  co_await engine::NextFrame{};
  Mark("never");
}

TEST_F(Routines, RoutineStoppingItselfEndsAtItsNextWait) {
  RoutineHost& host = MakeHost();
  Coroutine self;
  self = host.StartCoroutine(StopsItself(&host, &self));
  StepFrames(3);
  EXPECT_THAT(TakeSteps(), ElementsAre("1 after stop"));
  EXPECT_EQ(Running(), 0u);
}

// Stops its host from within one of the routines being stopped. The running step still goes on to
// its next wait, so "stopped all" is marked and "never" is not.
Routine StopsAllOfItsHost(RoutineHost* host) {
  co_await engine::NextFrame{};
  host->StopAllCoroutines();
  Mark("stopped all");
  co_await engine::NextFrame{};
  Mark("never");
}

TEST_F(Routines, StopAllCoroutinesEndsEveryRoutineOfThatBehaviourOnly) {
  RoutineHost& a = MakeHost("A");
  RoutineHost& b = MakeHost("B");
  int aTicks = 0, bTicks = 0;
  (void)a.StartCoroutine(StopsAllOfItsHost(&a));
  (void)a.StartCoroutine(Ticker(&aTicks));  // waits behind the one that stops it
  (void)b.StartCoroutine(Ticker(&bTicks));
  StepFrames(3);
  EXPECT_THAT(TakeSteps(), ElementsAre("1 stopped all"));
  EXPECT_EQ(aTicks, 1);  // not resumed in the frame its sibling stopped it
  // One tick at the start and one in each of three frames, untouched by what happened on the other
  // host.
  EXPECT_EQ(bTicks, 4);
  EXPECT_EQ(Engine().routines().CountOf(a.id()), 0u);
  EXPECT_EQ(Engine().routines().CountOf(b.id()), 1u);
  b.StopAllCoroutines();
  EXPECT_EQ(Running(), 0u);
}

TEST_F(Routines, HandleOfAnEndedRoutineNeverStopsALaterOne) {
  RoutineHost& host = MakeHost();
  const Coroutine ended = host.StartCoroutine(StepsThenEnds(1));
  StepFrames(1);
  ASSERT_FALSE(Engine().routines().IsRunning(ended));
  int ticks = 0;
  const Coroutine later = host.StartCoroutine(Ticker(&ticks));  // may reuse the slot
  // Even if the slot is reused the handles must differ, or the stop below would end the later
  // routine.
  EXPECT_NE(ended, later);
  host.StopCoroutine(ended);
  StepFrames(1);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(Engine().routines().IsRunning(later));
}

struct SwitchCase {
  const char* name;
  // Receives the parent, the host's own object and the host, so that each case can switch off a
  // different level.
  std::function<void(GameObject& parent, GameObject& object, RoutineHost& host)> switchOff;
  bool keepsRunning;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}

class SwitchingOff : public Routines, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchingOff, StopsRoutinesOnlyWhenTheObjectGoesInactive) {
  const SwitchCase& c = GetParam();
  GameObject& parent = GameObject::Create("Parent");
  RoutineHost& host = MakeHost("Host", &parent.transform());
  int ticks = 0;
  (void)host.StartCoroutine(Ticker(&ticks));
  c.switchOff(parent, host.gameObject(), host);
  StepFrames(2);
  // Switching back on does not bring stopped routines back.
  parent.SetActive(true);
  host.gameObject().SetActive(true);
  host.SetEnabled(true);
  StepFrames(1);
  // 4 is the start plus frames 1 to 3. 1 is the start alone: the switch came before the first
  // frame, and the frame after switching back on adds nothing.
  EXPECT_EQ(ticks, c.keepsRunning ? 4 : 1);
  EXPECT_EQ(Running(), c.keepsRunning ? 1u : 0u);
}

// What counts is whether the object is active in the scene. Disabling the behaviour leaves its
// routines running, while deactivating a parent stops them even though the object's own switch was
// not touched.
INSTANTIATE_TEST_SUITE_P(
    Ways, SwitchingOff,
    ::testing::Values(
        SwitchCase{"DisablingTheBehaviour",
                   [](GameObject&, GameObject&, RoutineHost& h) { h.SetEnabled(false); }, true},
        SwitchCase{"DeactivatingTheObject",
                   [](GameObject&, GameObject& o, RoutineHost&) { o.SetActive(false); }, false},
        SwitchCase{"DeactivatingAParent",
                   [](GameObject& p, GameObject&, RoutineHost&) { p.SetActive(false); }, false},
        SwitchCase{"DeactivatingTheObjectOfADisabledBehaviour",
                   [](GameObject&, GameObject& o, RoutineHost& h) {
                     // Disabled first, so the behaviour is already off when its object goes
                     // inactive. Its routines must stop all the same.
                     h.SetEnabled(false);
                     o.SetActive(false);
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

Routine DeactivatesItsObject(RoutineHost* host) {
  co_await engine::NextFrame{};
  host->gameObject().SetActive(false);
  Mark("deactivated");
  co_await engine::NextFrame{};
  Mark("never");
}

TEST_F(Routines, RoutineDeactivatingItsOwnObjectEndsAtItsNextWait) {
  RoutineHost& host = MakeHost();
  (void)host.StartCoroutine(DeactivatesItsObject(&host));
  StepFrames(1);
  // Switched back on before the next frame, so a routine that was merely held back would resume in
  // frame 2 and mark "never".
  host.gameObject().SetActive(true);
  StepFrames(2);
  EXPECT_THAT(TakeSteps(), ElementsAre("1 deactivated"));
  EXPECT_EQ(Running(), 0u);
}

// Each level holds one mark and awaits the next level as its child. Called with "r" and 2, it
// nests three routines holding "r", "r+" and "r++", and the innermost keeps the whole chain
// suspended.
Routine HoldsMarks(std::string name, int depth) {
  ReleaseMark mark{name};
  if (depth > 0)
    co_await HoldsMarks(name + "+", depth - 1);
  else
    while (!mark.name.empty())  // always: the innermost one waits to be ended from outside
      co_await engine::NextFrame{};
}

struct DestroyCase {
  const char* name;
  bool wholeObject;  // else only the behaviour
  bool fromUpdate;   // deferred to the end of the frame
};
void PrintTo(const DestroyCase& c, std::ostream* os) {
  *os << c.name;
}

class DestroyingTheOwner : public Routines, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyingTheOwner, StopsItsRoutinesAndReleasesTheirLocalsInnermostFirst) {
  const DestroyCase& c = GetParam();
  RoutineHost& host = MakeHost();
  (void)host.StartCoroutine(HoldsMarks("r", 2));
  StepFrames(1);
  // The casts give both branches one type; a GameObject pointer and a RoutineHost pointer do not
  // convert to each other.
  engine::Object* target = c.wholeObject ? static_cast<engine::Object*>(&host.gameObject())
                                         : static_cast<engine::Object*>(&host);
  if (c.fromUpdate)
    host.onNextUpdate = [target](RoutineHost&) { engine::Object::Destroy(target); };
  else
    engine::Object::Destroy(target);
  StepFrames(1);
  // Destroyed between frames, the locals are released while the count still stands at 1. Destroyed
  // from the hook, they go within frame 2, the frame of that Update.
  const std::string frame = c.fromUpdate ? "2" : "1";
  EXPECT_THAT(TakeSteps(),
              ElementsAre(frame + " r++ released", frame + " r+ released", frame + " r released"));
  EXPECT_EQ(Running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, DestroyingTheOwner,
                         ::testing::Values(DestroyCase{"Object", true, false},
                                           DestroyCase{"Behaviour", false, false},
                                           DestroyCase{"ObjectDuringAFrame", true, true},
                                           DestroyCase{"BehaviourDuringAFrame", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Errors ---

Routine ThrowsAtOnce() {
  throw std::runtime_error("boom");
  // Not reached, but it is what makes this function a coroutine. Without it the exception would
  // leave the plain call, before StartCoroutine was entered.
  co_return;
}

Routine ThrowsAfterAFrame() {
  co_await engine::NextFrame{};
  throw std::runtime_error("boom");
}

// Has no try block, so the child's exception passes through and ends this routine as well, in
// frame 1 after the child's single wait.
Routine ChildThrowsThroughParent() {
  co_await Child(1, true);
}

Routine ThrowsSomethingElse() {
  co_await engine::NextFrame{};
  // An int has no what() text, so the expected log line speaks of an unknown exception.
  throw 42;
}

Routine ConditionThrowsLater() {
  int calls = 0;
  co_await engine::WaitUntil{[calls]() mutable {
    // The check made at the await returns false and the one in frame 1 throws, so the failure
    // comes from the condition and not from the routine's own body. The lambda counts in its own
    // copy of calls, hence mutable.
    if (++calls > 1) throw std::runtime_error("bad condition");
    return false;
  }};
}

struct FailureCase {
  const char* name;
  // A function rather than a routine, so the table stays copyable and each test creates a fresh
  // routine.
  Routine (*routine)();
  const char* line;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name;
}

class FailingRoutine : public Routines, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingRoutine, EndsThatRoutineOnlyAndIsLoggedWithItsOwner) {
  RoutineHost& host = MakeHost();
  int ticks = 0;
  (void)host.StartCoroutine(Ticker(&ticks));
  Coroutine failing;
  // The case that throws in its first step fails inside this very call, and even then the
  // exception must not reach the caller.
  EXPECT_NO_THROW(failing = host.StartCoroutine(GetParam().routine()));
  EXPECT_NO_THROW(StepFrames(2));
  EXPECT_FALSE(Engine().routines().IsRunning(failing));
  // The other routine of the same host ticks at the start and in both frames, undisturbed by the
  // failure next to it.
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(Running(), 1u);
  EXPECT_THAT(log_.Texts(engine::LogLevel::Exception), ElementsAre(GetParam().line));
}

// The quoted name is the object's, the default of MakeHost, and the name in parentheses is the one
// the type is registered under. A throwing condition has its own wording, which sets it apart from
// a throw in the body.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailingRoutine,
    ::testing::Values(
        FailureCase{"InItsFirstStep", &ThrowsAtOnce,
                    "Routine of 'Host' (Test.RoutineHost) ended by an exception: boom"},
        FailureCase{"InALaterStep", &ThrowsAfterAFrame,
                    "Routine of 'Host' (Test.RoutineHost) ended by an exception: boom"},
        FailureCase{"InAChildTheParentDoesNotCatch", &ChildThrowsThroughParent,
                    "Routine of 'Host' (Test.RoutineHost) ended by an exception: child failed"},
        FailureCase{"WithSomethingNotAnException", &ThrowsSomethingElse,
                    "Routine of 'Host' (Test.RoutineHost) ended by an unknown exception."},
        FailureCase{"InItsWaitCondition", &ConditionThrowsLater,
                    "Routine of 'Host' (Test.RoutineHost) ended: its wait condition threw: bad "
                    "condition"}),
    [](const auto& info) { return std::string(info.param.name); });

struct InactiveCase {
  const char* name;
  bool parentActive;
  bool objectActive;
  bool behaviourEnabled;
  // Whether StartCoroutine is expected to accept the routine with these three switches.
  bool starts;
};
void PrintTo(const InactiveCase& c, std::ostream* os) {
  *os << c.name;
}

class StartingOn : public Routines, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(StartingOn, AnInactiveObjectGivesANullHandleAndAnError) {
  const InactiveCase& c = GetParam();
  GameObject& parent = GameObject::Create("Parent");
  RoutineHost& host = MakeHost("Off", &parent.transform());
  host.SetEnabled(c.behaviourEnabled);
  host.gameObject().SetActive(c.objectActive);
  parent.SetActive(c.parentActive);
  const Coroutine handle = host.StartCoroutine(StepsThenEnds(1));
  EXPECT_EQ(static_cast<bool>(handle), c.starts);
  EXPECT_EQ(Running(), c.starts ? 1u : 0u);
  if (c.starts) {
    EXPECT_THAT(TakeSteps(), ElementsAre("0 begins"));
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u);
  } else {
    EXPECT_TRUE(TakeSteps().empty());  // not even its first step ran
    // The message names the host's own object, 'Off', even when the parent is the inactive one.
    EXPECT_THAT(log_.Texts(engine::LogLevel::Error),
                ElementsAre("Coroutine couldn't be started because the game object 'Off' is "
                            "inactive."));
  }
}

// The disabled behaviour is the one case that starts, which matches SwitchingOff: the enabled
// switch does not affect routines, the object's activity does.
INSTANTIATE_TEST_SUITE_P(Owners, StartingOn,
                         ::testing::Values(InactiveCase{"InactiveObject", true, false, true, false},
                                           InactiveCase{"InactiveParent", false, true, true, false},
                                           InactiveCase{"DisabledBehaviour", true, true, false,
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace routine_test

// The expected lines in FailingRoutine contain this registered name, so changing it means changing
// them too.
ENGINE_REGISTER_TYPE(routine_test::RoutineHost, "Test.RoutineHost")
