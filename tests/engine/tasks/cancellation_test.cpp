/*
 * Checks how a token source passes a cancel on to its tokens and to the callbacks registered
 * through them. Cancel runs those callbacks before it returns, so the checks can follow it
 * directly with no frame stepped. The callbacks write to locals captured by reference.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/tasks/cancellation_token.h"
#include "engine/tasks/cancellation_token_source.h"
#include "engine/tasks/task_canceled.h"
#include "tests/support/log_capture.h"

namespace tasks_test {
namespace {

using engine::CancellationRegistration;
using engine::CancellationToken;
using engine::CancellationTokenSource;
using ::testing::ElementsAre;

TEST(Cancellation, DefaultTokenCanNeverBeCanceled) {
  CancellationToken token;
  EXPECT_FALSE(token.CanBeCanceled());
  EXPECT_FALSE(token.IsCancellationRequested());
  EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
  bool called = false;
  // A token without a source accepts a registration but must not run it on the spot, unlike an
  // already canceled token.
  CancellationRegistration registration = token.Register([&] { called = true; });
  EXPECT_FALSE(called);
}

TEST(Cancellation, CancelRunsLiveCallbacksOnceInRegistrationOrder) {
  CancellationTokenSource source;
  CancellationToken token = source.Token();
  std::vector<std::string> calls;
  // The registrations are kept in locals because destroying one unregisters its callback.
  CancellationRegistration a = token.Register([&] { calls.push_back("a"); });
  CancellationRegistration b = token.Register([&] { calls.push_back("b"); });
  CancellationRegistration c = token.Register([&] { calls.push_back("c"); });
  b.Unregister();
  {
    // Leaving this scope destroys the registration, so "gone" must not show up among the calls.
    CancellationRegistration gone = token.Register([&] { calls.push_back("gone"); });
  }
  EXPECT_FALSE(token.IsCancellationRequested());

  source.Cancel();
  // The second Cancel must add nothing: "a" and "c" still appear once each.
  source.Cancel();
  EXPECT_THAT(calls, ElementsAre("a", "c"));
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_TRUE(source.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), engine::TaskCanceled);

  // Registering once canceled runs the callback at once.
  CancellationRegistration late = token.Register([&] { calls.push_back("late"); });
  EXPECT_THAT(calls, ElementsAre("a", "c", "late"));
}

TEST(Cancellation, CopiesOfASourceShareItsState) {
  CancellationTokenSource source;
  CancellationTokenSource copy = source;
  CancellationToken token = source.Token();
  copy.Cancel();
  EXPECT_TRUE(source.IsCancellationRequested());
  EXPECT_TRUE(token.IsCancellationRequested());
}

TEST(Cancellation, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
  testing_support::LogCapture log(engine::LogLevel::Exception);
  CancellationTokenSource source;
  int after = 0;
  // Registered before the good callback, so its exception would keep the counter at 0 if it ended
  // the run.
  CancellationRegistration bad =
      source.Token().Register([] { throw std::runtime_error("callback broke"); });
  CancellationRegistration good = source.Token().Register([&] { ++after; });
  source.Cancel();
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Exception, "A cancellation callback threw: callback broke"));
}

TEST(Cancellation, CallbacksRunOnTheCancelingThreadAndMayUnregisterThemselves) {
  CancellationTokenSource source;
  std::thread::id ranOn;
  // Declared before it is assigned so that the callback can capture it by reference and unregister
  // it while it is running.
  CancellationRegistration self;
  self = source.Token().Register([&] {
    ranOn = std::this_thread::get_id();
    self.Unregister();
  });
  std::thread worker([&] { source.Cancel(); });
  // Read before the join, since a joined thread no longer has its id.
  const std::thread::id workerId = worker.get_id();
  worker.join();
  EXPECT_EQ(ranOn, workerId);
}

}  // namespace
}  // namespace tasks_test
