/*
 * Checks how several tasks are combined into one: waiting for all of them or for the first. Delays
 * on the manual clock fix the order in which the inputs finish, and completion sources stand for
 * inputs that finish when the test says so. The tests then look at when the combined task
 * completes and at which result, fault or cancellation it passes on.
 */
#include "engine/tasks/when_all.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/tasks/delay.h"
#include "engine/tasks/task_completion_source.h"
#include "engine/tasks/when_any.h"
#include "tests/engine/tasks/task_fixture.h"

namespace tasks_test {
namespace {

using engine::Delay;
using engine::Task;
using engine::TaskCanceled;
using engine::TaskCompletionSource;
using engine::WhenAll;
using engine::WhenAny;
using ::testing::ElementsAre;

Task<int> ValueAfter(int64_t milliseconds, int value) {
  co_await Delay(milliseconds);
  co_return value;
}

Task<int> FailAfter(int64_t milliseconds, std::string message) {
  co_await Delay(milliseconds);
  throw std::runtime_error(message);
}

class WhenAllTest : public TaskFixture {};

TEST_F(WhenAllTest, CompletesWhenTheLastDelayDoes) {
  Task<void> all = WhenAll(std::vector<Task<void>>{Delay(30), Delay(10), Delay(20)});
  // The longest delay is 30 ms, so 29 frames of 1 ms leave the combined task pending and the 30th
  // completes it.
  StepFrames(29, 0.001);
  EXPECT_FALSE(all.IsCompleted());
  StepFrames(1, 0.001);
  EXPECT_TRUE(all.IsCompletedSuccessfully());
}

TEST_F(WhenAllTest, ResultsKeepTheOrderGivenNotTheOrderOfCompletion) {
  // The inputs finish in the order 2, 3, 1, but the results are stored by position in the list.
  Task<std::vector<int>> all =
      WhenAll(std::vector<Task<int>>{ValueAfter(30, 1), ValueAfter(10, 2), ValueAfter(20, 3)});
  RunFor(0.05, 0.01);
  ASSERT_TRUE(all.IsCompletedSuccessfully());
  EXPECT_THAT(all.Result(), ElementsAre(1, 2, 3));
}

TEST_F(WhenAllTest, WaitsForEveryTaskThenRethrowsTheFirstFaultInListOrder) {
  TaskCompletionSource<int> slow;
  // The third task fails at 10 ms and the second at 30 ms, while the last stays pending and holds
  // the whole back.
  Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{
      ValueAfter(10, 1), FailAfter(30, "second"), FailAfter(10, "third"), slow.GetTask()});
  RunFor(0.1, 0.01);
  EXPECT_FALSE(all.IsCompleted());
  slow.SetResult(4);
  StepFrames(1);
  ASSERT_TRUE(all.IsFaulted());
  try {
    all.Result();
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    // The second comes earlier in the list, so it wins although the third failed first.
    EXPECT_STREQ(e.what(), "second");
  }
  // The fault not rethrown counts as observed.
  all = {};
  // Emptying the handle first matters, since an unobserved failure is logged when its last handle
  // goes.
  EXPECT_EQ(log_.Count(engine::LogLevel::Exception), 0u);
}

TEST_F(WhenAllTest, IsCanceledWhenATaskWasCanceledAndNoneFaulted) {
  TaskCompletionSource<void> canceled;
  // The cancellation comes first, but the delay of 10 ms is still waited for.
  Task<void> all = WhenAll(std::vector<Task<void>>{Delay(10), canceled.GetTask()});
  canceled.SetCanceled();
  RunFor(0.05, 0.01);
  EXPECT_TRUE(all.IsCanceled());
  EXPECT_THROW(all.Result(), TaskCanceled);
}

TEST_F(WhenAllTest, EmptyListIsCompleteAtOnce) {
  EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
  EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).Result().empty());
}

class WhenAnyTest : public TaskFixture {};

TEST_F(WhenAnyTest, GivesTheFirstTaskToComplete) {
  Task<int> slow = ValueAfter(50, 1);
  Task<int> fast = ValueAfter(20, 2);
  // The outer result is the winning task itself, hence the second Result call below to reach its
  // value.
  Task<Task<int>> any = WhenAny(std::vector<Task<int>>{slow, fast});
  StepFrames(1, 0.01);
  // At 10 ms neither is done; at 20 ms the fast one is, and the slow one stays pending.
  EXPECT_FALSE(any.IsCompleted());
  StepFrames(1, 0.01);
  ASSERT_TRUE(any.IsCompletedSuccessfully());
  EXPECT_EQ(any.Result().Result(), 2);
  EXPECT_FALSE(slow.IsCompleted());
  // The loser is not canceled; another 50 ms brings it past its own delay.
  RunFor(0.05, 0.01);
}

TEST_F(WhenAnyTest, AlreadyCompletedTasksWinInListOrderAndFailuresPassThrough) {
  TaskCompletionSource<int> pending;
  TaskCompletionSource<int> failed;
  failed.SetException(std::make_exception_ptr(std::runtime_error("lost")));
  Task<Task<int>> any =
      WhenAny(std::vector<Task<int>>{pending.GetTask(), failed.GetTask(), engine::FromResult(3)});
  // Both the failed task and FromResult(3) are complete, and the failed one stands earlier in the
  // list. The outer task succeeds even so, because it reports which task ended and not how.
  ASSERT_TRUE(any.IsCompletedSuccessfully());
  EXPECT_TRUE(any.Result().IsFaulted());
  EXPECT_THROW(any.Result().Result(), std::runtime_error);
  // A loser may still complete after the choice was made.
  pending.SetResult(1);
  StepFrames(1);
}

TEST_F(WhenAnyTest, EmptyListFails) {
  EXPECT_THROW(WhenAny(std::vector<Task<int>>{}).Result(), std::invalid_argument);
}

}  // namespace
}  // namespace tasks_test
