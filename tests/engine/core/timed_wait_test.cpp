// Timed waits and delayed calls sleep in timer queues: these tests pin the order in which those
// due in one frame go on, and what stopping, destroying and the time scale do to sleepers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler_private.h"
#include "engine/core/time.h"
#include "engine/core/type_registration.h"
#include "tests/support/engine_fixture.h"

namespace timed_wait_test {

using engine::GameObject;
using engine::Routine;
using ::testing::ElementsAre;

// The log is a function-local static shared by the Sleeper methods and the coroutines below. It
// outlives each test, so the fixture has to empty it.
std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}

// Prefixes the current frame count, so one string pins both the frame and the order: "2 long"
// means that the wait labelled long ended in frame 2.
void Mark(const std::string& what) {
  Steps().push_back(std::to_string(engine::Time::frameCount()) + " " + what);
}

class Sleeper : public engine::Behaviour {
  ENGINE_TYPE(Sleeper, engine::Behaviour)
 public:
  void A() { Mark(name() + ".A"); }
  void B() { Mark(name() + ".B"); }
  // Cancels pending B calls from inside a delayed call, that is, while the engine is running calls
  // that are due.
  void Cancels() {
    Mark(name() + ".Cancels");
    CancelInvoke(&Sleeper::B);
  }
};

enum class How { Scaled, Realtime, Until };

// Marks the label only once the chosen wait has ended. The label is taken by value because the
// coroutine outlives the argument it was started with. The flag is read through its pointer for
// Until alone, so it may stay null for the other kinds but must outlive an Until wait.
Routine Waits(std::string label, How how, float seconds, const bool* flag = nullptr) {
  switch (how) {
    case How::Scaled:
      co_await engine::WaitForSeconds{seconds};
      break;
    case How::Realtime:
      co_await engine::WaitForSecondsRealtime{seconds};
      break;
    case How::Until: {
      // Captures the pointer rather than the bool, so a change the test makes later is seen.
      auto set = [flag] { return *flag; };
      co_await engine::WaitUntil(set);
      break;
    }
  }
  Mark(label);
}

class TimedWaits : public testing_support::EngineFixture {
 protected:
  TimedWaits() {
    Steps().clear();
    MainScene();
  }
  static Sleeper& Make(const std::string& name = "S") {
    return *GameObject::Create(name).AddComponent<Sleeper>();
  }
  // Empties the log as it returns it, so each expectation sees just the steps since the previous
  // Take.
  static std::vector<std::string> Take() { return std::exchange(Steps(), {}); }
};

TEST_F(TimedWaits, WaitsEndingInOneFrameGoOnInTheOrderTheyBegan) {
  Sleeper& s = Make();
  bool flag = false;
  // Due times differ and equal ones mix with real time and a condition: the order of the waits'
  // beginnings decides, not the due times.
  (void)s.StartCoroutine(Waits("long", How::Scaled, 0.5f));
  (void)s.StartCoroutine(Waits("condition", How::Until, 0.0f, &flag));
  (void)s.StartCoroutine(Waits("real", How::Realtime, 0.5f));
  (void)s.StartCoroutine(Waits("short", How::Scaled, 0.3f));
  (void)s.StartCoroutine(Waits("equal", How::Scaled, 0.5f));
  (void)s.StartCoroutine(Waits("equal too", How::Scaled, 0.5f));
  (void)s.StartCoroutine(Waits("later", How::Scaled, 0.75f));
  // Time reaches 0.25, short of the shortest wait of 0.3, and the flag is still false.
  StepFrames(1, 0.25);
  EXPECT_THAT(Take(), ElementsAre());
  flag = true;
  // Time reaches 0.5. The 0.3 wait fell due between the two frames, so it ends here together with
  // the 0.5 ones and still comes after those begun before it.
  StepFrames(1, 0.25);
  EXPECT_THAT(Take(),
              ElementsAre("2 long", "2 condition", "2 real", "2 short", "2 equal", "2 equal too"));
  StepFrames(1, 0.25);
  EXPECT_THAT(Take(), ElementsAre("3 later"));
}

TEST_F(TimedWaits, StoppedOrDestroyedSleepersNeverGoOnAndOthersDo) {
  Sleeper& s = Make("S");
  Sleeper& doomed = Make("Doomed");
  const auto stopped = s.StartCoroutine(Waits("stopped", How::Scaled, 0.5f));
  (void)s.StartCoroutine(Waits("kept", How::Scaled, 0.5f));
  (void)doomed.StartCoroutine(Waits("of the destroyed", How::Realtime, 0.5f));
  // Lets the sleepers spend a quarter of a second in the queue, so they are stopped and destroyed
  // in mid-sleep.
  StepFrames(1, 0.25);
  s.StopCoroutine(stopped);
  engine::Object::Destroy(&doomed.gameObject());
  StepFrames(4, 0.25);
  EXPECT_THAT(Take(), ElementsAre("2 kept"));
  // Neither the stopped routine nor the one of the destroyed object may stay behind in the
  // scheduler's count.
  EXPECT_EQ(Engine().routines().Count(), 0u);
}

TEST_F(TimedWaits, ManySleepersStoppedInLongSleepsLeaveTheQueueWorking) {
  Sleeper& s = Make();
  std::vector<engine::Coroutine> handles;
  // These are due a million seconds ahead, so none would leave the queue by falling due during the
  // test.
  for (int i = 0; i < 500; ++i)
    handles.push_back(s.StartCoroutine(Waits("never", How::Scaled, 1e6f)));
  (void)s.StartCoroutine(Waits("early", How::Scaled, 0.5f));
  for (const auto& h : handles)
    s.StopCoroutine(h);
  (void)s.StartCoroutine(Waits("late", How::Realtime, 0.75f));
  // Four frames reach 1.0: the 0.5 wait ends in frame 2 and the 0.75 one in frame 3, although it
  // began after the mass stop.
  StepFrames(4, 0.25);
  EXPECT_THAT(Take(), ElementsAre("2 early", "3 late"));
  EXPECT_EQ(Engine().routines().Count(), 0u);
}

TEST_F(TimedWaits, ATimeScaleChangedDuringTheWaitMovesOnlyScaledWaits) {
  Sleeper& s = Make();
  (void)s.StartCoroutine(Waits("scaled", How::Scaled, 1.0f));
  (void)s.StartCoroutine(Waits("real", How::Realtime, 1.0f));
  StepFrames(2, 0.25);  // half of the scaled second
  engine::Time::SetTimeScale(2.0f);
  StepFrames(1, 0.25);  // the other half at double speed
  EXPECT_THAT(Take(), ElementsAre("3 scaled"));
  // A scale of 0 freezes scaled time, yet the real-time wait still reaches 1.0 in frame 4.
  engine::Time::SetTimeScale(0.0f);
  StepFrames(1, 0.25);
  EXPECT_THAT(Take(), ElementsAre("4 real"));
}

TEST_F(TimedWaits, DelayedCallsDueInOneFrameRunInTheOrderTheyWereAskedFor) {
  Sleeper& first = Make("First");
  Sleeper& second = Make("Second");
  first.InvokeRepeating(&Sleeper::A, 0.5f, 0.5f);  // keeps its place when it repeats
  second.Invoke(&Sleeper::A, 0.5f);
  first.Invoke(&Sleeper::B, 0.3f);
  second.Invoke(&Sleeper::B, 0.4f);
  // Frame 1 ends at 0.25, before any delay is over. All four calls are therefore due in frame 2,
  // where 0.3 and 0.4 gain nothing over 0.5.
  StepFrames(2, 0.25);
  EXPECT_THAT(Take(), ElementsAre("2 First.A", "2 Second.A", "2 First.B", "2 Second.B"));
  // Asked for at 0.5, so due at 1.0, just like the second repetition of First.A. The repetition
  // holds the older place and runs first.
  second.Invoke(&Sleeper::A, 0.5f);  // due with the repetition
  StepFrames(2, 0.25);
  EXPECT_THAT(Take(), ElementsAre("4 First.A", "4 Second.A"));
}

TEST_F(TimedWaits, CancelledAndOrphanedDelayedCallsNeverRun) {
  Sleeper& s = Make("S");
  Sleeper& doomed = Make("Doomed");
  for (int i = 0; i < 300; ++i)
    s.Invoke(&Sleeper::B, 1e6f);
  // Due in frame 1, before the B below. Its one CancelInvoke has to remove that B and the 300
  // distant ones, which the IsInvoking check at the end confirms.
  s.Invoke(&Sleeper::Cancels, 0.25f);
  s.Invoke(&Sleeper::B, 0.5f);  // cancelled by the call before it
  doomed.Invoke(&Sleeper::A, 0.5f);
  s.Invoke(&Sleeper::A, 0.75f);
  EXPECT_TRUE(s.IsInvoking(&Sleeper::B));
  engine::Object::Destroy(&doomed.gameObject());
  StepFrames(4, 0.25);
  EXPECT_THAT(Take(), ElementsAre("1 S.Cancels", "3 S.A"));
  EXPECT_FALSE(s.IsInvoking(&Sleeper::B));
  // A ran in frame 3, and a call made once is no longer pending after it has run.
  EXPECT_FALSE(s.IsInvoking(&Sleeper::A));
}

}  // namespace timed_wait_test

ENGINE_REGISTER_TYPE(timed_wait_test::Sleeper, "Test.TimedSleeper")
