// The client's lifetime rules: completion inside Pump, shared ownership, aborting, many at once.
#include "engine/web/web_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/web_request.h"
#include "tests/engine/web/web_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using engine::LogLevel;
using engine::WebClient;
using engine::WebRequest;
using engine::WebResult;
using testing::ElementsAre;
using testing_support::LogCapture;
using web_test::PumpUntil;
using web_test::PumpUntilDone;
using web_test::WebFixture;

using WebClientTest = WebFixture;

// The flag is raised only around Pump, so a callback that ran from Send, Wait or another thread
// would fail the checks in `record`.
TEST_F(WebClientTest, CallbacksRunInOrderInsidePumpOnTheCallingThread) {
  const auto caller = std::this_thread::get_id();
  bool insidePump = false;
  std::vector<std::string> calls;
  auto request = WebRequest::Get(Url("/ok"));
  // Makes a callback that logs its name. `name` is captured by value because it is a parameter of
  // this lambda and is gone once the callback has been returned; the rest refers to locals of the
  // test.
  const auto record = [&](const char* name) {
    return [&, name](WebRequest& done) {
      EXPECT_TRUE(insidePump);
      EXPECT_EQ(std::this_thread::get_id(), caller);
      EXPECT_TRUE(done.IsDone());
      EXPECT_EQ(done.Text(), "hello");
      calls.push_back(name);
    };
  };
  request->OnDone(record("first"));
  request->OnDone(record("second"));
  ASSERT_TRUE(client.Send(request));
  EXPECT_EQ(client.InFlight(), 1u);

  // Bounds the loop, so a request that never completes fails the test and does not hang it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
    // Both callbacks must run in the very Pump that completes the request, so none may have run
    // while the loop still turns.
    EXPECT_TRUE(calls.empty());
    client.Wait(20);
    insidePump = true;
    client.Pump();
    insidePump = false;
  }
  EXPECT_THAT(calls, ElementsAre("first", "second"));
  EXPECT_EQ(client.InFlight(), 0u);

  // Added once done: runs at once, and the others do not run again.
  request->OnDone([&](WebRequest&) { calls.push_back("late"); });
  client.Pump();
  EXPECT_THAT(calls, ElementsAre("first", "second", "late"));
}

TEST_F(WebClientTest, TransfersRunWhileNobodyPumpsAndCompleteOnlyInPump) {
  auto request = WebRequest::Get(Url("/wait"));
  client.Send(request);
  // Nothing pumps: the worker alone connects and sends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(server.RequestCount(), 1u);

  gate.Open();
  client.Wait(10'000);  // returns once the worker has the answer
  EXPECT_FALSE(request->IsDone());
  EXPECT_EQ(client.InFlight(), 1u);
  client.Pump();
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Text(), "late");
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(WebClientTest, OneConnectionServesRequestsOneAfterAnother) {
  std::vector<int> ports;
  for (int i = 0; i < 3; ++i) {
    auto request = WebRequest::Get(Url("/echo"));
    client.Send(request);
    ASSERT_TRUE(PumpUntilDone(client, *request));
    ASSERT_EQ(request->Result(), WebResult::Success) << request->Error();
    ports.push_back(LastReceived().remotePort);
  }
  EXPECT_THAT(ports, ElementsAre(ports[0], ports[0], ports[0]));
}

TEST_F(WebClientTest, ThrowingCallbackIsLoggedAndTheNextStillRuns) {
  LogCapture capture(LogLevel::Exception);
  bool secondRan = false;
  auto request = WebRequest::Get(Url("/ok"));
  request->OnDone([](WebRequest&) { throw std::runtime_error("boom"); });
  request->OnDone([&](WebRequest&) { secondRan = true; });
  client.Send(request);
  ASSERT_TRUE(PumpUntilDone(client, *request));
  EXPECT_TRUE(secondRan);
  // Only the first callback throws, so there is one log entry; it carries both the exception's
  // message and the request's URL.
  EXPECT_EQ(capture.Count(LogLevel::Exception), 1u);
  EXPECT_TRUE(capture.HasPart(LogLevel::Exception, "boom"));
  EXPECT_TRUE(capture.HasPart(LogLevel::Exception, Url("/ok")));
}

TEST_F(WebClientTest, ClientKeepsADroppedRequestAliveUntilItCompletes) {
  WebResult seen = WebResult::InProgress;
  std::weak_ptr<WebRequest> watch;
  {
    // The callback must not capture the shared pointer: the request would then own itself and
    // `watch` could not expire.
    auto request = WebRequest::Get(Url("/ok"));
    request->OnDone([&](WebRequest& done) { seen = done.Result(); });
    watch = request;
    client.Send(std::move(request));
  }
  // The local pointer was moved from and is gone, so only the client can be keeping the request
  // alive.
  ASSERT_FALSE(watch.expired());
  // Waits on what the callback stored, since the test has no handle left to ask.
  ASSERT_TRUE(PumpUntil(client, [&] { return seen != WebResult::InProgress; }));
  EXPECT_EQ(seen, WebResult::Success);
  EXPECT_TRUE(watch.expired());
}

TEST_F(WebClientTest, CallbackMaySendTheNextRequest) {
  std::shared_ptr<WebRequest> second;
  auto first = WebRequest::Get(Url("/n/1"));
  first->OnDone([&](WebRequest&) {
    second = WebRequest::Get(Url("/n/2"));
    // This runs inside Pump, so the client has to accept a new request while it is delivering
    // another.
    EXPECT_TRUE(client.Send(second));
  });
  client.Send(first);
  // `second` is null until the first request completes, hence the null check.
  ASSERT_TRUE(PumpUntil(client, [&] { return second && second->IsDone(); }));
  EXPECT_EQ(first->Text(), "1");
  EXPECT_EQ(second->Text(), "2");
}

TEST_F(WebClientTest, FiftyRequestsAtOnceAllComplete) {
  constexpr int kCount = 50;
  std::vector<std::shared_ptr<WebRequest>> requests;
  int callbacks = 0;
  for (int i = 0; i < kCount; ++i) {
    requests.push_back(WebRequest::Get(Url("/n/" + std::to_string(i))));
    requests.back()->OnDone([&](WebRequest&) { ++callbacks; });
    ASSERT_TRUE(client.Send(requests.back()));
  }
  // Nothing has been pumped yet, so none of them can have completed, however fast the server is.
  EXPECT_EQ(client.InFlight(), static_cast<size_t>(kCount));
  ASSERT_TRUE(PumpUntil(
      client, [&] { return callbacks == kCount; }, 30));
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(requests[i]->Result(), WebResult::Success) << i << ": " << requests[i]->Error();
    // Each path answers with its own number, so this shows that no reply went to the wrong
    // request.
    EXPECT_EQ(requests[i]->Text(), std::to_string(i));
  }
  EXPECT_EQ(server.RequestCount(), static_cast<size_t>(kCount));
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(WebClientTest, AbortInFlightEndsAtTheNextPump) {
  int callbacks = 0;
  auto request = WebRequest::Get(Url("/wait"));
  request->OnDone([&](WebRequest&) { ++callbacks; });
  client.Send(request);
  // Waits until the server has the request, so that the abort hits one that is really in flight.
  ASSERT_TRUE(PumpUntil(client, [&] { return server.RequestCount() == 1; }));

  request->Abort();
  // Abort only asks for the end; the result and the callback come with the next Pump.
  EXPECT_FALSE(request->IsDone());
  client.Pump();
  EXPECT_EQ(request->Result(), WebResult::ConnectionError);
  EXPECT_EQ(request->Error(), "aborted");
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(client.InFlight(), 0u);

  // Aborting a finished request changes nothing, and its callback does not run a second time.
  request->Abort();
  client.Pump();
  EXPECT_EQ(callbacks, 1);
}

TEST_F(WebClientTest, DestroyingTheClientAbortsRequestsInFlight) {
  std::vector<std::shared_ptr<WebRequest>> requests;
  // Declared outside the client's scope because the callbacks still write to it while the client
  // is being destroyed.
  int callbacks = 0;
  {
    // A client of its own, so the test decides when it is destroyed; the fixture's client lives
    // on.
    WebClient doomed;
    for (int i = 0; i < 3; ++i) {
      requests.push_back(WebRequest::Get(Url("/wait")));
      requests.back()->OnDone([&](WebRequest&) { ++callbacks; });
      doomed.Send(requests.back());
    }
    ASSERT_TRUE(PumpUntil(doomed, [&] { return server.RequestCount() == 3; }));
    EXPECT_EQ(callbacks, 0);
  }
  // No Pump ran after the wait: the destructor itself completes the requests and runs their
  // callbacks. Whatever a callback captures must therefore outlive the client.
  EXPECT_EQ(callbacks, 3);
  for (const auto& request : requests) {
    EXPECT_EQ(request->Result(), WebResult::ConnectionError);
    EXPECT_EQ(request->Error(), "aborted");
    EXPECT_EQ(request->Text(), "");
  }
}

TEST_F(WebClientTest, SendIsRefusedForNullAndForARequestSentBefore) {
  LogCapture capture(LogLevel::Exception);
  auto request = WebRequest::Get(Url("/ok"));
  ASSERT_TRUE(client.Send(request));
  EXPECT_FALSE(client.Send(request));
  EXPECT_FALSE(client.Send(nullptr));
  // The refused calls leave the count alone: it is still the one accepted request.
  EXPECT_EQ(client.InFlight(), 1u);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
  ASSERT_TRUE(PumpUntilDone(client, *request));
  // Completion does not make a request reusable; sending again needs a new one.
  EXPECT_FALSE(client.Send(request));
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(WebClientTest, ConfigurationIsFrozenOnceSent) {
  LogCapture capture(LogLevel::Exception);
  auto request = WebRequest::Get(Url("/echo"));
  // Set before Send, so this header must reach the server, unlike the one below.
  request->SetRequestHeader("X-Before", "1");
  client.Send(request);
  EXPECT_FALSE(request->SetRequestHeader("X-After", "2"));
  EXPECT_FALSE(request->SetBody("late", "text/plain"));
  EXPECT_FALSE(request->SetTimeout(1));
  EXPECT_FALSE(request->SetMaxBodySize(1));
  // Each of the four refused setters logs one error besides returning false.
  EXPECT_EQ(capture.Count(LogLevel::Error), 4u);
  ASSERT_TRUE(PumpUntilDone(client, *request));
  EXPECT_EQ(request->Result(), WebResult::Success);
  const auto got = LastReceived();
  EXPECT_EQ(got.headers.count("X-Before"), 1u);
  EXPECT_EQ(got.headers.count("X-After"), 0u);
  // The refused SetBody left the request a plain GET.
  EXPECT_EQ(got.method, "GET");
}

}  // namespace
