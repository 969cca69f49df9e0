/*
 * Checks how coroutine tasks start, suspend, resume, fail and get destroyed while a test steps the
 * engine by hand. The small coroutines at the top write to the journal or to shared flags. A
 * typical test holds one of them at a TaskCompletionSource, completes the source, steps frames and
 * compares the journal with the order expected. TakeJournal also empties the journal, so calling
 * it after the eager start leaves just the notes that the completion causes. The last test has no
 * engine and therefore uses no fixture.
 */
#include "engine/tasks/task.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tasks/delay.h"
#include "engine/tasks/task_completion_source.h"
#include "tests/engine/tasks/task_fixture.h"
#include "tests/support/log_capture.h"

namespace tasks_test {
namespace {

using engine::LogLevel;
using engine::Task;
using engine::TaskCompletionSource;
using engine::TaskStatus;
using ::testing::ElementsAre;

// The source is taken by value, so the coroutine keeps its own handle while suspended, even when
// the caller passed a temporary such as source.GetTask(). The notes on both sides of the await
// show when each half ran.
Task<int> AddAfter(Task<int> source, int add) {
  Note("started");
  const int value = co_await source;
  Note("resumed with " + std::to_string(value));
  co_return value + add;
}

Task<int> Immediate(int value) {
  co_return value;
}

// The message must be a value: the callers pass literals, and the temporary string made from one
// is gone by the time the gate opens and the text is thrown.
Task<void> FailAfter(Task<void> gate, std::string message) {
  co_await gate;
  throw std::runtime_error(message);
}

Task<std::string> CatchFailure(Task<void> failing) {
  try {
    co_await failing;
  } catch (const std::exception& e) {
    // The exception becomes an ordinary result here, so the returned task ends successfully with
    // the text.
    co_return std::string("caught ") + e.what();
  }
  co_return "no failure";
}

// A fire-and-forget task: nobody keeps its handle.
Task<void> CountTicks(int ticks, std::shared_ptr<int> counter) {
  // The counter is shared by value because this coroutine may outlive the scope that started it.
  for (int i = 0; i < ticks; ++i) {
    co_await engine::Delay(10);
    ++*counter;
  }
}

// Sets its flag when the coroutine frame holding it is destroyed, whether the body ran to its end
// or was still suspended.
struct Sentinel {
  std::shared_ptr<bool> destroyed;
  ~Sentinel() { *destroyed = true; }
};

Task<void> WaitHolding(Task<void> gate, std::shared_ptr<bool> destroyed,
                       std::shared_ptr<bool> resumed) {
  // Built in place from the pointer: a temporary copy would set the flag as soon as it died.
  Sentinel sentinel{std::move(destroyed)};
  co_await gate;
  *resumed = true;
}

class TaskTest : public TaskFixture {};

TEST_F(TaskTest, StartsEagerlyAndRunsUntilItsFirstSuspension) {
  TaskCompletionSource<int> source;
  Task<int> task = AddAfter(source.GetTask(), 1);
  EXPECT_THAT(TakeJournal(), ElementsAre("started (outside a frame)"));
  EXPECT_EQ(task.Status(), TaskStatus::Pending);

  // Nothing here suspends, so the task is already complete when the call returns and needs no
  // frame.
  Task<int> done = Immediate(7);
  ASSERT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_EQ(done.Result(), 7);
}

TEST_F(TaskTest, AwaiterResumesInTheRoutinePhaseNeverInsideTheCompletingCall) {
  TaskCompletionSource<int> source;
  Task<int> task = AddAfter(source.GetTask(), 1);
  TakeJournal();

  // Completed between frames: the awaiter waits for the next frame's routine phase.
  EXPECT_TRUE(source.SetResult(41));
  // SetResult has returned, yet the awaiter has not moved: no note and no completion until a frame
  // runs.
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_FALSE(task.IsCompleted());
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "resumed with 41", "LateUpdate"));
  // 41 from the source plus the 1 that AddAfter adds.
  EXPECT_EQ(task.Result(), 42);
}

TEST_F(TaskTest, CompletionDuringUpdateResumesLaterInTheSameFrame) {
  TaskCompletionSource<int> source;
  Task<int> task = AddAfter(source.GetTask(), 0);
  TakeJournal();
  // The hook refers to the local source, so frames may be stepped only while that source is alive.
  probe().onUpdate = [&source] { source.SetResult(1); };
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "resumed with 1", "LateUpdate"));
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST_F(TaskTest, AChainOfAwaitsSettlesWithinOneFrame) {
  TaskCompletionSource<int> source;
  Task<int> first = AddAfter(source.GetTask(), 1);
  Task<int> second = AddAfter(first, 10);
  Task<int> third = AddAfter(second, 100);
  TakeJournal();
  source.SetResult(0);
  // Each resumption completes the task that the next one awaits: 0 gives 1, then 11, then 111, all
  // before LateUpdate.
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "resumed with 0", "resumed with 1",
                                         "resumed with 11", "LateUpdate"));
  EXPECT_EQ(third.Result(), 111);
}

TEST_F(TaskTest, CopiesShareOneCompletionAndEveryAwaiterGetsTheResult) {
  TaskCompletionSource<int> source;
  Task<int> shared = source.GetTask();
  Task<int> copy = shared;
  Task<int> a = AddAfter(shared, 1);
  Task<int> b = AddAfter(copy, 2);
  source.SetResult(5);
  StepFrames(1);
  EXPECT_EQ(a.Result(), 6);
  EXPECT_EQ(b.Result(), 7);
  EXPECT_EQ(copy.Result(), 5);
  // A second completion is refused with false and leaves the stored 5 as it was.
  EXPECT_FALSE(source.SetResult(9));
  EXPECT_EQ(shared.Result(), 5);
}

TEST_F(TaskTest, ExceptionReachesItsAwaiterAndIsNotLoggedThen) {
  TaskCompletionSource<void> gate;
  // The failing task is a temporary whose only awaiter is CatchFailure; that await counts as
  // observing the exception.
  Task<std::string> outcome = CatchFailure(FailAfter(gate.GetTask(), "boom"));
  gate.SetResult();
  StepFrames(1);
  EXPECT_EQ(outcome.Result(), "caught boom");
  EXPECT_EQ(log_.Count(LogLevel::Exception), 0u);
}

TEST_F(TaskTest, UnobservedFailureIsLoggedOnceWhenItsLastHandleGoes) {
  const std::string line = "A task failed and its exception was never observed: ";
  TaskCompletionSource<void> gate;
  {
    // Fire-and-forget: logged as soon as it ends.
    FailAfter(gate.GetTask(), "dropped");
    // Kept: logged when the handle goes, not when it fails.
    Task<void> kept = FailAfter(gate.GetTask(), "kept");
    gate.SetResult();
    StepFrames(1);
    EXPECT_THAT(log_.Texts(LogLevel::Exception), ElementsAre(line + "dropped"));
    // Asking for the status does not observe the failure, which is why the line for it still
    // appears after the scope ends.
    EXPECT_TRUE(kept.IsFaulted());
  }
  EXPECT_THAT(log_.Texts(LogLevel::Exception), ElementsAre(line + "dropped", line + "kept"));
}

TEST_F(TaskTest, ReadingTheFailureObservesIt) {
  TaskCompletionSource<void> gate;
  {
    Task<void> viaResult = FailAfter(gate.GetTask(), "a");
    Task<void> viaException = FailAfter(gate.GetTask(), "b");
    gate.SetResult();
    StepFrames(1);
    // Result rethrows and Exception hands over the pointer; either one marks the failure as
    // observed before the handles go at the end of the scope.
    EXPECT_THROW(viaResult.Result(), std::runtime_error);
    EXPECT_NE(viaException.Exception(), nullptr);
  }
  TaskCompletionSource<void> canceled;
  canceled.SetCanceled();
  // Neither the two failures that were read nor the canceled task left a log line.
  EXPECT_EQ(log_.Count(LogLevel::Exception), 0u);
}

TEST_F(TaskTest, ResultOfAPendingOrEmptyTaskThrowsInsteadOfBlocking) {
  TaskCompletionSource<int> source;
  EXPECT_THROW(source.GetTask().Result(), std::logic_error);
  EXPECT_THROW(Task<int>().Result(), std::logic_error);
  EXPECT_FALSE(Task<int>().IsValid());
  // Awaiting an empty task fails the awaiter.
  Task<int> awaiting = AddAfter(Task<int>(), 1);
  // The await itself throws, so the awaiter has already failed without any frame being stepped.
  EXPECT_TRUE(awaiting.IsFaulted());
  EXPECT_THROW(awaiting.Result(), std::logic_error);
}

TEST_F(TaskTest, FireAndForgetTaskRunsToItsEndAfterTheHandleIsDropped) {
  auto counter = std::make_shared<int>(0);
  CountTicks(3, counter);
  // Three delays of 10 ms need at least 30 ms; 100 ms leaves room for each delay to end on a frame
  // boundary.
  RunFor(0.1, 0.005);
  EXPECT_EQ(*counter, 3);
}

TEST_F(TaskTest, SetFromAnotherThreadResumesOnTheMainThreadInAFrame) {
  TaskCompletionSource<int> source;
  Task<int> task = AddAfter(source.GetTask(), 0);
  TakeJournal();
  // The thread works on a copy of the source, which completes the same task. Joining first makes
  // sure SetResult has returned before the journal is checked.
  std::thread([source]() mutable { source.SetResult(3); }).join();
  EXPECT_TRUE(TakeJournal().empty());
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "resumed with 3", "LateUpdate"));
}

TEST_F(TaskTest, DestroyingTheEngineDestroysSuspendedTasksWithoutResumingThem) {
  auto destroyed = std::make_shared<bool>(false);
  auto resumed = std::make_shared<bool>(false);
  TaskCompletionSource<void> gate;
  // One task waits at a gate that outlives the engine, the other at a delay that belongs to it.
  WaitHolding(gate.GetTask(), destroyed, resumed);
  WaitHolding(engine::Delay(1000), destroyed, resumed);
  ResetEngine("content");
  EXPECT_TRUE(*destroyed);
  // Completing the gate now must not touch the coroutine that was destroyed with the old engine.
  gate.SetResult();
  // 100 frames of 0.02 s make 2 s, well past the 1000 ms delay.
  StepFrames(100, 0.02);
  EXPECT_FALSE(*resumed);

  // The new engine gets its own scheduler.
  auto counter = std::make_shared<int>(0);
  CountTicks(1, counter);
  StepFrames(2, 0.01);
  EXPECT_EQ(*counter, 1);
}

TEST(TaskWithoutEngine, AwaiterResumesInlineAndDelayFails) {
  ASSERT_EQ(engine::Engine::Current(), nullptr);
  TaskCompletionSource<int> source;
  Task<int> task = AddAfter(source.GetTask(), 1);
  // With no engine there is no routine phase to wait for: the awaiter runs inside this call, so
  // the result 1 + 1 can be read on the next line.
  source.SetResult(1);
  EXPECT_EQ(task.Result(), 2);

  // The call itself does not throw; the error is stored in the task that it returns.
  Task<void> delay = engine::Delay(10);
  EXPECT_TRUE(delay.IsFaulted());
  EXPECT_THROW(delay.Result(), std::logic_error);
}

}  // namespace
}  // namespace tasks_test
