// Routines awaiting tasks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "engine/tasks/delay.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_completion_source.h"
#include "tests/engine/tasks/task_fixture.h"

namespace tasks_test {
namespace {

using engine::Delay;
using engine::Routine;
using engine::Task;
using engine::TaskCompletionSource;
using ::testing::ElementsAre;

// Puts the value and the frame number in one note, so a test can check both what the routine
// received and when it resumed.
Routine AwaitInRoutine(Task<int> task) {
  const int value = co_await task;
  Note("routine got " + std::to_string(value) + " in frame " +
       std::to_string(engine::Time::frameCount()));
}

Routine AwaitDelayInRoutine(int64_t milliseconds) {
  co_await Delay(milliseconds);
  Note("routine resumed in frame " + std::to_string(engine::Time::frameCount()));
}

Task<void> AwaitDelayInTask(int64_t milliseconds) {
  co_await Delay(milliseconds);
  Note("task resumed in frame " + std::to_string(engine::Time::frameCount()));
}

Routine CatchInRoutine(Task<int> task) {
  try {
    co_await task;
  } catch (const std::exception& e) {
    Note(std::string("routine caught ") + e.what());
  }
}

// Has no try block, so the task's exception leaves the routine's body and ends it.
Routine LetItEscape(Task<int> task) {
  co_await task;
}

class RoutineAwaitTest : public TaskFixture {};

TEST_F(RoutineAwaitTest, ResumesInTheRoutinePhaseOfTheFrameAfterTheTaskCompleted) {
  // The fixture has already stepped a frame, so expected frame numbers are counted from here.
  const int64_t start = engine::Time::frameCount();
  // Due in the second frame: the task resumes in that frame's routine phase, after the
  // routines were checked, so the routine sees it one frame later.
  probe().StartCoroutine(AwaitDelayInRoutine(20));
  // Awaits the same span as the routine, which lets the journal show the one frame between a task
  // resuming and a routine resuming.
  AwaitDelayInTask(20);
  // At 10 ms a frame the 20 ms are up in the second frame, where the task resumes; the third is
  // there for the routine.
  StepFrames(3, 0.01);
  const auto frame = [&](int n) { return std::to_string(start + n); };
  EXPECT_THAT(
      TakeJournal(),
      ElementsAre("Update", "LateUpdate", "Update", "task resumed in frame " + frame(2),
                  "LateUpdate", "Update", "routine resumed in frame " + frame(3), "LateUpdate"));
}

TEST_F(RoutineAwaitTest, GetsTheResultOfATaskCompletedBeforeTheRoutinePhase) {
  TaskCompletionSource<int> source;
  probe().StartCoroutine(AwaitInRoutine(source.GetTask()));
  // Set before the frame begins, so the routine finds the result when it is checked in that same
  // frame.
  source.SetResult(9);
  StepFrames(1);
  EXPECT_THAT(
      TakeJournal(),
      ElementsAre("Update", "routine got 9 in frame " + std::to_string(engine::Time::frameCount()),
                  "LateUpdate"));

  // An already completed task does not suspend the routine.
  probe().StartCoroutine(AwaitInRoutine(engine::FromResult(4)));
  EXPECT_THAT(TakeJournal(),
              ElementsAre("routine got 4 in frame " + std::to_string(engine::Time::frameCount()) +
                          " (outside a frame)"));
}

TEST_F(RoutineAwaitTest, TaskExceptionIsRethrownIntoTheRoutine) {
  TaskCompletionSource<int> caught;
  TaskCompletionSource<int> escaped;
  probe().StartCoroutine(CatchInRoutine(caught.GetTask()));
  probe().StartCoroutine(LetItEscape(escaped.GetTask()));
  // Both tasks fail before the same frame, so the one step below resumes both routines with their
  // exceptions.
  caught.SetException(std::make_exception_ptr(std::runtime_error("no network")));
  escaped.SetException(std::make_exception_ptr(std::runtime_error("no disk")));
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "routine caught no network", "LateUpdate"));
  // The routine's end is logged by the engine; the task's failure counts as observed.
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Exception, "ended by an exception: no disk"));
  // Two tasks failed but one entry is logged, for the escaped exception; the one the routine
  // caught leaves none.
  EXPECT_EQ(log_.Count(engine::LogLevel::Exception), 1u);
  // A routine ended by an exception is no longer counted as running, just like one that finished.
  EXPECT_EQ(probe().RunningCoroutineCount(), 0u);
}

TEST_F(RoutineAwaitTest, StoppedRoutineNeverResumes) {
  TaskCompletionSource<int> source;
  engine::GameObject& holder = engine::GameObject::Create("Holder");
  // The routine runs on a second probe, so its owner can be destroyed while the fixture's probe
  // goes on noting frames.
  auto* other = holder.AddComponent<Probe>();
  other->StartCoroutine(AwaitInRoutine(source.GetTask()));
  engine::Object::Destroy(&holder);
  // Destroy takes effect at the end of the frame, so this step is needed before the holder and its
  // routine are gone.
  StepFrames(1);
  // Drops the notes both probes made in that frame.
  TakeJournal();
  // Completes the task after its awaiting routine has gone. Over the next two frames just the
  // fixture's probe may write, with no "routine got 1" between its notes.
  source.SetResult(1);
  StepFrames(2);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "LateUpdate", "Update", "LateUpdate"));
}

}  // namespace
}  // namespace tasks_test
