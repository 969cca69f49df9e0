// The main-thread dispatcher, fed from real threads: what they hand it runs on the main thread
// at its next frame in each thread's order, and a routine runs its steps on the dispatcher.
#include "sdk/tools/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using Tolvenex::MainThreadDispatcher;

class DispatcherTest : public sdk_test::SdkFixture {};

// A free function: a capturing lambda's closure would be gone before the routine runs.
engine::Routine CountTwoSteps(int& steps) {
  ++steps;
  co_await engine::NextFrame{};
  ++steps;
}

TEST_F(DispatcherTest, WorkFromOtherThreadsRunsOnTheMainThreadInEachThreadsOrder) {
  MainThreadDispatcher& dispatcher = MainThreadDispatcher::Instance();
  EXPECT_EQ(&MainThreadDispatcher::Instance(), &dispatcher) << "one dispatcher";
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::pair<int, int>> ran;
  int offMain = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 100; ++i)
        MainThreadDispatcher::Enqueue([&, t, i] {
          if (std::this_thread::get_id() != main) ++offMain;
          ran.emplace_back(t, i);
        });
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_TRUE(ran.empty()) << "nothing before the dispatcher's frame";
  StepFrames(1);
  ASSERT_EQ(ran.size(), 400u);
  EXPECT_EQ(offMain, 0);
  std::vector<int> next(4, 0);
  for (const auto& [t, i] : ran)
    EXPECT_EQ(i, next[t]++) << "thread " << t;
}

TEST_F(DispatcherTest, ARoutineRunsItsStepsOnTheDispatcher) {
  int steps = 0;
  MainThreadDispatcher::Enqueue(CountTwoSteps(steps));
  MainThreadDispatcher& dispatcher = MainThreadDispatcher::Instance();
  StepFrames(1);
  EXPECT_EQ(steps, 1) << "its first step in the dispatcher's frame";
  StepFrames(2);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(&MainThreadDispatcher::Instance(), &dispatcher);
}

TEST_F(DispatcherTest, AnInstanceAmongTheLoadedObjectsIsTheOneHeld) {
  auto& object = engine::GameObject::Create("Placed");
  auto* placed = object.AddComponent<Tolvenex::TolvenexTestSuite>();
  EXPECT_EQ(&Tolvenex::TolvenexTestSuite::Instance(), placed);
  object.SetActive(false);
  EXPECT_EQ(&Tolvenex::TolvenexTestSuite::Instance(), placed) << "held, not looked up again";
}

}  // namespace
