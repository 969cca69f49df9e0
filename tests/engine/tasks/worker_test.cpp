/*
 * Checks work that runs on other threads and how its result comes back to the main thread. With an
 * engine, a finished function completes its task only in a later frame, so the tests call WaitIdle
 * first and step a frame after it. Without an engine, the worker completes the task directly. The
 * pool tests use pools of their own to check job order, destruction and parallel running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/tasks/run_on_worker.h"
#include "engine/tasks/worker_pool.h"
#include "tests/engine/tasks/task_fixture.h"
#include "tests/support/log_capture.h"

namespace tasks_test {
namespace {

using engine::RunOnWorker;
using engine::Task;
using engine::WorkerPool;
using ::testing::ElementsAre;

Task<int> NoteResult(Task<int> work) {
  const int value = co_await work;
  Note("resumed with " + std::to_string(value));
  co_return value;
}

class RunOnWorkerTest : public TaskFixture {};

TEST_F(RunOnWorkerTest, RunsOnAnotherThreadAndResumesOnTheMainThreadInAFrame) {
  // The latch and the promise are shared with the function, so they live as long as either side
  // needs them.
  auto release = std::make_shared<std::latch>(1);
  auto ranOn = std::make_shared<std::promise<std::thread::id>>();
  std::future<std::thread::id> ranOnFuture = ranOn->get_future();
  Task<int> task = NoteResult(RunOnWorker([release, ranOn] {
    ranOn->set_value(std::this_thread::get_id());
    release->wait();
    return 6;
  }));
  // Waiting on the future proves that the function has started; it then blocks on the latch, so
  // the task is surely unfinished during the frames below.
  EXPECT_NE(ranOnFuture.get(), mainThread());

  // Frames go on while the function blocks.
  StepFrames(3);
  EXPECT_FALSE(task.IsCompleted());
  TakeJournal();

  // Returned, but not completed until a frame's routine phase hands the result over.
  release->count_down();
  // WaitIdle returns once the function has, and without it the next frame could come too early to
  // find a result.
  WorkerPool::Shared().WaitIdle();
  EXPECT_FALSE(task.IsCompleted());
  StepFrames(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("Update", "resumed with 6", "LateUpdate"));
  EXPECT_EQ(task.Result(), 6);
}

TEST_F(RunOnWorkerTest, ExceptionsReachTheAwaiterAndTaskCanceledCancels) {
  // The return type must be spelled out: a lambda that only throws would be deduced as void and
  // give a Task<void>.
  Task<int> failing = RunOnWorker([]() -> int { throw std::runtime_error("disk gone"); });
  Task<void> canceled = RunOnWorker([] { throw engine::TaskCanceled(); });
  Task<void> fine = RunOnWorker([] {});
  WorkerPool::Shared().WaitIdle();
  StepFrames(1);
  EXPECT_THROW(failing.Result(), std::runtime_error);
  EXPECT_TRUE(canceled.IsCanceled());
  EXPECT_TRUE(fine.IsCompletedSuccessfully());
}

TEST_F(RunOnWorkerTest, MoveOnlyFunctionsAndResultsOfEveryKindWork) {
  auto owned = std::make_unique<std::string>("moved in");
  // The captured unique_ptr makes the lambda impossible to copy, so it can only be moved on its
  // way to the worker.
  Task<std::string> task = RunOnWorker([owned = std::move(owned)] { return *owned + "!"; });
  WorkerPool::Shared().WaitIdle();
  StepFrames(1);
  EXPECT_EQ(task.Result(), "moved in!");
}

TEST(RunOnWorkerWithoutEngine, CompletesOnTheWorkerThread) {
  Task<int> task = RunOnWorker([] { return 1; });
  // No frame is stepped: when the pool is idle the task is already complete.
  WorkerPool::Shared().WaitIdle();
  EXPECT_EQ(task.Result(), 1);
}

TEST(WorkerPoolTest, UsesItsThreadsAndRunsQueuedJobsBeforeJoiningAtDestruction) {
  testing_support::LogCapture log(engine::LogLevel::Exception);
  std::mutex mutex;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::atomic<int> done{0};
  {
    // A single thread takes the jobs one after another, which makes their order predictable.
    WorkerPool pool(1);
    EXPECT_EQ(pool.threadCount(), 1u);
    for (int i = 0; i < 5; ++i) {
      // The loop variable is copied, since it changes before a job runs. The other captures are
      // locals that outlive the pool, whose destructor joins at the end of this scope.
      pool.Submit([&, i] {
        std::lock_guard lock(mutex);
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
        ++done;
      });
    }
    // A job that throws must not end the thread or the program; the pool logs the message.
    pool.Submit([] { throw std::runtime_error("job broke"); });
  }
  // The pool has joined its thread, so the vectors can be read without the lock.
  EXPECT_EQ(done.load(), 5);
  EXPECT_THAT(order, ElementsAre(0, 1, 2, 3, 4));
  EXPECT_NE(threads.front(), std::this_thread::get_id());
  EXPECT_THAT(threads, ::testing::Each(threads.front()));
  EXPECT_TRUE(log.Has(engine::LogLevel::Exception, "A worker job threw: job broke"));
}

TEST(WorkerPoolTest, SeveralThreadsRunJobsAtTheSameTime) {
  WorkerPool pool(3);
  // Each job waits until all three are running: only three threads at once can finish it.
  std::latch allRunning(3);
  std::atomic<int> finished{0};
  for (int i = 0; i < 3; ++i) {
    pool.Submit([&] {
      // With fewer than three threads the jobs would wait here forever and WaitIdle would not
      // return.
      allRunning.arrive_and_wait();
      ++finished;
    });
  }
  // The latch and the counter are destroyed before the pool, so the jobs must be done with them by
  // then.
  pool.WaitIdle();
  EXPECT_EQ(finished.load(), 3);
}

}  // namespace
}  // namespace tasks_test
