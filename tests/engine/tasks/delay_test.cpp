/*
 * Drives delays by stepping frames of a chosen length, so even an hour's delay is over in one
 * step. The helper coroutines either catch a cancellation and note it or let it pass to their
 * awaiter. The checks read a task's status or compare the journal, where the fixture's probe notes
 * Update and LateUpdate around whatever resumed between them.
 */
#include "engine/tasks/delay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/tasks/cancellation_token_source.h"
#include "engine/tasks/task_canceled.h"
#include "tests/engine/tasks/task_fixture.h"

namespace tasks_test {
namespace {

using engine::CancellationToken;
using engine::CancellationTokenSource;
using engine::Delay;
using engine::Task;
using engine::TaskCanceled;
using engine::TaskStatus;
using ::testing::ElementsAre;

// Callers drop the returned task; the coroutine still runs on to its note.
Task<void> NoteAfterDelay(int64_t milliseconds, CancellationToken token, std::string name) {
  try {
    co_await Delay(milliseconds, token);
    Note(name + " done");
  } catch (const TaskCanceled&) {
    Note(name + " canceled");
  }
}

// Lets cancellation pass through: the task itself ends canceled.
Task<int> Step(CancellationToken token) {
  co_await Delay(1000, token);
  co_return 1;
}

// Adds a second level above Step, so a cancel has to travel through two awaiting tasks.
// Uncanceled, the result is 1 + 1 = 2.
Task<int> Chain(CancellationToken token) {
  const int value = co_await Step(token);
  co_return value + 1;
}

struct DelayCase {
  const char* name;
  int64_t milliseconds;
  // Unscaled length of each stepped frame.
  double frameSeconds;
  float timeScale;
  int framesBefore;  ///< Frames after which the delay is still pending; one more completes it.
};

class DelayTest : public TaskFixture {};

class DelayTiming : public TaskFixture, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTiming, CompletesOnlyWhenTheClockHasAdvancedByTheSpan) {
  const DelayCase& c = GetParam();
  engine::Time::SetTimeScale(c.timeScale);
  Task<void> delay = Delay(c.milliseconds);
  StepFrames(c.framesBefore, c.frameSeconds);
  EXPECT_FALSE(delay.IsCompleted());
  StepFrames(1, c.frameSeconds);
  EXPECT_TRUE(delay.IsCompletedSuccessfully());
}

// At 1/60 s a frame, five frames make about 83 ms and the sixth reaches 100 ms. The last two cases
// show that delays ignore the time scale: ten frames of 10 ms are needed at scale 0 as well as at
// 4, where scaled time would have passed 100 ms in the third frame.
INSTANTIATE_TEST_SUITE_P(Spans, DelayTiming,
                         ::testing::Values(DelayCase{"MillisecondFrames", 100, 0.001, 1.0f, 99},
                                           DelayCase{"SixtiethFrames", 100, 1.0 / 60.0, 1.0f, 5},
                                           DelayCase{"LongerThanOneFrame", 1, 0.5, 1.0f, 0},
                                           DelayCase{"HourInOneFrame", 3'600'000, 3600.0, 1.0f, 0},
                                           DelayCase{"TimeScaleZero", 100, 0.01, 0.0f, 9},
                                           DelayCase{"TimeScaleFour", 100, 0.01, 4.0f, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

// No frame is stepped here: a zero or negative span completes within the call, and a token
// canceled beforehand gives a canceled task.
TEST_F(DelayTest, DelayOfNothingOrWithACanceledTokenIsCompleteAtOnce) {
  EXPECT_TRUE(Delay(0).IsCompletedSuccessfully());
  EXPECT_TRUE(Delay(-5).IsCompletedSuccessfully());
  CancellationTokenSource source;
  source.Cancel();
  EXPECT_TRUE(Delay(100, source.Token()).IsCanceled());
}

TEST_F(DelayTest, DelayAwaiterResumesInTheRoutinePhaseOfTheDueFrame) {
  NoteAfterDelay(30, {}, "delay");
  // Two frames of 15 ms reach the 30 ms exactly in the second one, so the note falls between that
  // frame's Update and LateUpdate.
  StepFrames(2, 0.015);
  EXPECT_THAT(TakeJournal(),
              ElementsAre("Update", "LateUpdate", "Update", "delay done", "LateUpdate"));
}

TEST_F(DelayTest, CancelingADelayResumesItsAwaiterWithTaskCanceledInTheNextRoutinePhase) {
  CancellationTokenSource source;
  NoteAfterDelay(1000, source.Token(), "first");
  NoteAfterDelay(10, source.Token(), "second");
  StepFrames(1, 0.02);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "second done", "LateUpdate"));

  source.Cancel();
  EXPECT_TRUE(TakeJournal().empty());  // never inside Cancel
  StepFrames(1, 0.02);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "first canceled", "LateUpdate"));
  // Runs well past the original 1000 ms to show that the canceled delay does not fire later.
  RunFor(2.0, 0.1);
  EXPECT_THAT(TakeJournal(), ::testing::Not(::testing::Contains("first done")));
}

TEST_F(DelayTest, CancelingAPendingChainCancelsEveryTaskInIt) {
  CancellationTokenSource source;
  Task<int> chain = Chain(source.Token());
  StepFrames(3, 0.1);
  EXPECT_EQ(chain.Status(), TaskStatus::Pending);
  source.Cancel();
  // One frame is enough for the cancel to pass from the delay through Step to Chain.
  StepFrames(1, 0.1);
  EXPECT_EQ(chain.Status(), TaskStatus::Canceled);
  EXPECT_THROW(chain.Result(), TaskCanceled);
  // A cancellation is not logged as an exception.
  EXPECT_EQ(log_.Count(engine::LogLevel::Exception), 0u);

  // Canceling after completion changes nothing.
  CancellationTokenSource late;
  Task<int> done = Chain(late.Token());
  RunFor(1.0, 0.1);
  late.Cancel();
  StepFrames(1);
  EXPECT_EQ(done.Result(), 2);
}

}  // namespace
}  // namespace tasks_test
