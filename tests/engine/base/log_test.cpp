/*
 * Checks that logged lines reach a capture hook with their level and text unchanged and in order,
 * and that no line is lost when several threads log at once.
 */
#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

using engine::Log;
using engine::LogLevel;
using testing_support::LogCapture;

TEST(Log, HookReceivesEveryLevelExactly) {
  LogCapture capture(LogLevel::Exception);
  Log::Info("a");
  Log::Warning("b");
  Log::Error("c");
  Log::Exception("d");
  const std::vector<testing_support::LogLine> expected = {{LogLevel::Info, "a"},
                                                          {LogLevel::Warning, "b"},
                                                          {LogLevel::Error, "c"},
                                                          {LogLevel::Exception, "d"}};
  EXPECT_EQ(capture.Lines(), expected);
}

TEST(Log, LinesFromManyThreadsAllArrive) {
  LogCapture capture(LogLevel::Exception);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 200; ++i)
        Log::Info("line");
    });
  // Every thread is joined before counting, so all 8 * 200 = 1600 calls have returned by the time
  // Count looks at the captured lines.
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(capture.Count(LogLevel::Info), 1600u);
}

}  // namespace
