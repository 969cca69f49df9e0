#include "foundation/sync_time.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/web/web_service.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_server.h"

namespace sync_time_test {
namespace {

using Common::SyncTime;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kDeviceTime = 1'767'225'600.0;  // the manual clock's start

/// A time endpoint whose reply the test sets; it can hold requests until released.
class TimeServer {
 public:
  TimeServer()
      : server_([this](httplib::Server& s) {
          s.Get(std::string(SyncTime::urlTimeStamp),
                [this](const httplib::Request&, httplib::Response& r) {
                  // Waits at most 500 times 10 ms, about five seconds. That outlasts the fixture's
                  // request timeout of 1, so the client gives up first, yet a forgotten stall
                  // still ends.
                  for (int i = 0; i < 500 && stalled_; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                  // Locked only after the wait, so Reply() is not blocked by a stalled request and
                  // the latest reply is the one sent.
                  std::lock_guard lock(mutex_);
                  r.status = status_;
                  r.set_content(reply_, "text/plain");
                });
        }) {}
  // Lets a held request finish, so that shutting the server down need not sit out the stall.
  ~TimeServer() { stalled_ = false; }

  void Reply(std::string body, int status = 200) {
    // Body and status change under one lock, so a request cannot pair the new body with the old
    // status.
    std::lock_guard lock(mutex_);
    reply_ = std::move(body);
    status_ = status;
  }
  void Stall(bool stalled) { stalled_ = stalled; }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(server_.Port()); }
  std::size_t Requests() const { return server_.RequestCount(); }

 private:
  std::mutex mutex_;
  std::string reply_ = "0";
  int status_ = 200;
  // Atomic because the test thread flips it while a server thread polls it without the mutex.
  std::atomic<bool> stalled_{false};
  // Declared last: its handler uses the members above, so they must be built before it starts and
  // destroyed after it stops.
  testing_support::HttpServer server_;
};

class SyncTimeLoop : public testing_support::EngineFixture {
 protected:
  SyncTimeLoop() {
    SyncTime::syncTimeDelta = 0.0;
    MainScene();
    sync_ = engine::GameObject::Create("Clock").AddComponent<SyncTime>();
    // Host and timeout are set before any test calls Sync(), so no request goes to the default
    // host.
    sync_->timeServiceHost = server_.Host();
    sync_->requestTimeout = 1;
    SyncTime::OnSync.AddListener(*sync_, [this](double time) { synced_.push_back(time); });
  }
  // The engine goes first: its client's idle connections would hold the server's workers.
  ~SyncTimeLoop() override {
    server_.Stall(false);
    ResetEngine("content");
  }

  /// Frames without clock time and with real waits, until the `count`th request has been
  /// answered and the loop has looked at the answer.
  void AwaitReply(std::size_t count) {
    ASSERT_TRUE(PumpUntil([&] {
      return server_.Requests() >= count && engine::Web()->InFlight() == 0;
    })) << "no reply to request "
        << count;
    Engine().Step(0.0);
    ASSERT_EQ(server_.Requests(), count);
  }
  size_t Loops() const { return sync_->RunningCoroutineCount(); }

  TimeServer server_;
  SyncTime* sync_ = nullptr;
  std::vector<double> synced_;
};

TEST_F(SyncTimeLoop, SuccessMeasuresTheOffsetRaisesOnSyncAndAsksAgainAfter15Seconds) {
  Clock().SetUnixSeconds(kDeviceTime + 0.5);
  server_.Reply(" 1800000000.25\r\n");
  sync_->Sync();
  EXPECT_FALSE(SyncTime::IsSynced());
  // Logged times are rounded to whole seconds: 1767225600.5 shows as 1767225601, and 1800000000.25
  // below as 1800000000.
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Time 1767225601 before sync"));

  AwaitReply(1);
  EXPECT_TRUE(SyncTime::IsSynced());
  EXPECT_DOUBLE_EQ(SyncTime::SyncedTime(), 1800000000.25);
  // The offset is server time minus device time: 1800000000.25 - 1767225600.5 = 32774399.75.
  EXPECT_DOUBLE_EQ(SyncTime::syncTimeDelta, 1800000000.25 - (kDeviceTime + 0.5));
  EXPECT_THAT(synced_, ElementsAre(1800000000.25));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Time 1800000000 at sync"));

  // Stops just short of the 15 seconds. The 0.2 after the new reply makes 15.1, which sends the
  // second request.
  RunFor(14.9);
  EXPECT_EQ(server_.Requests(), 1u);
  EXPECT_NEAR(SyncTime::SyncedTime(), 1800000000.25 + 14.9, 0.02);
  server_.Reply("1800000100");
  RunFor(0.2);
  AwaitReply(2);
  EXPECT_TRUE(SyncTime::IsSynced());
  EXPECT_THAT(synced_, ElementsAre(1800000000.25, 1800000100.0));
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0u);
}

TEST_F(SyncTimeLoop, ASecondEngineStartsUnsyncedWithoutTheOffset) {
  server_.Reply("1800000000");
  sync_->Sync();
  AwaitReply(1);
  ASSERT_TRUE(SyncTime::IsSynced());
  ASSERT_NE(static_cast<double>(SyncTime::syncTimeDelta), 0.0);
  ResetEngine("content");
  EXPECT_FALSE(SyncTime::IsSynced());
  EXPECT_DOUBLE_EQ(SyncTime::syncTimeDelta, 0.0);
  EXPECT_EQ(SyncTime::OnSync.listenerCount(), 0u);
}

struct BadReply {
  const char* name;
  const char* body;
  int status;
};

class SyncTimeBadReply : public SyncTimeLoop, public ::testing::WithParamInterface<BadReply> {};

TEST_P(SyncTimeBadReply, KeepsTheOffsetStaysUnsyncedAndRetriesAfter3Seconds) {
  // Gives the offset a known value of 42, so that a bad reply overwriting or clearing it would
  // show.
  SyncTime::SetSyncedTime(kDeviceTime + 42.0);
  server_.Reply(GetParam().body, GetParam().status);
  sync_->Sync();
  AwaitReply(1);
  EXPECT_FALSE(SyncTime::IsSynced());
  EXPECT_DOUBLE_EQ(SyncTime::syncTimeDelta, 42.0);
  EXPECT_THAT(synced_, IsEmpty());
  EXPECT_EQ(log_.Count(LogLevel::Info), 1u) << "only the line before sync";
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0u);

  // The retry is due after 3 seconds: none at 2.9, one by 3.1.
  RunFor(2.9);
  EXPECT_EQ(server_.Requests(), 1u);
  server_.Reply("1800000000");
  RunFor(0.2);
  AwaitReply(2);
  EXPECT_TRUE(SyncTime::IsSynced());
  EXPECT_THAT(synced_, ElementsAre(1800000000.0));
}

// The last two rows carry a valid timestamp, so only the status can reject them. 1e400 is well
// formed but beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(
    Table, SyncTimeBadReply,
    ::testing::Values(BadReply{"Words", "now", 200}, BadReply{"Empty", "", 200},
                      BadReply{"TrailingGarbage", "1800000000x", 200},
                      BadReply{"DecimalComma", "1800000000,5", 200},
                      BadReply{"Negative", "-5", 200}, BadReply{"NotANumber", "NaN", 200},
                      BadReply{"Infinite", "Infinity", 200}, BadReply{"Overflow", "1e400", 200},
                      BadReply{"ServerError", "1800000000", 500},
                      BadReply{"NotFound", "1800000000", 404}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncTimeLoop, StalledServerTimesOutThenRetriesAfter3Seconds) {
  server_.Stall(true);
  server_.Reply("1800000000");
  sync_->Sync();
  // Here the request ends by the client's timeout and not by an answer; the wait is over once
  // nothing is in flight.
  AwaitReply(1);
  EXPECT_FALSE(SyncTime::IsSynced());
  server_.Stall(false);

  RunFor(2.9);
  EXPECT_EQ(server_.Requests(), 1u);
  RunFor(0.2);
  AwaitReply(2);
  EXPECT_TRUE(SyncTime::IsSynced());
}

TEST_F(SyncTimeLoop, PauseStopsTheLoopAndResumeWithFocusStartsOne) {
  server_.Reply("1800000000");
  sync_->Sync();
  AwaitReply(1);
  ASSERT_TRUE(SyncTime::IsSynced());

  // Both states are changed, because the resume below has to undo both. The loop is gone at once,
  // without a frame.
  Engine().SetPaused(true);
  Engine().SetFocused(false);
  EXPECT_EQ(Loops(), 0u);
  EXPECT_TRUE(SyncTime::IsSynced()) << "a stop keeps the last outcome";
  // While stopped no request goes out and the clock runs on the last offset.
  RunFor(100.0);
  EXPECT_EQ(server_.Requests(), 1u);
  EXPECT_NEAR(SyncTime::SyncedTime(), 1800000100.0, 1e-3);

  log_.Clear();
  server_.Reply("1800000200");
  Engine().SetPaused(false);
  // Resuming clears the flag as soon as the pause ends, before focus returns.
  EXPECT_FALSE(SyncTime::IsSynced());
  Engine().SetFocused(true);
  // Unpausing and regaining focus each start a sync and log a line. No clock time passes between
  // them, so the lines are equal, and one loop remains.
  EXPECT_THAT(log_.Texts(LogLevel::Info),
              ElementsAre("Time 1800000100 before sync", "Time 1800000100 before sync"));
  EXPECT_EQ(Loops(), 1u);
  AwaitReply(2);
  EXPECT_TRUE(SyncTime::IsSynced());
  // A leftover second loop would send its own request during these frames.
  StepFrames(5);
  EXPECT_EQ(server_.Requests(), 2u);
}

TEST_F(SyncTimeLoop, SecondSyncLogsAgainButRunsOneLoop) {
  server_.Reply("1800000000");
  sync_->Sync();
  sync_->Sync();
  EXPECT_EQ(log_.Texts(LogLevel::Info).size(), 2u);
  EXPECT_EQ(Loops(), 1u);
  AwaitReply(1);
  EXPECT_THAT(synced_, ElementsAre(1800000000.0));
}

// Has no server and creates no component up front: the clock functions are static and work from
// the offset alone.
class SyncTimeClock : public testing_support::EngineFixture {
 protected:
  SyncTimeClock() { SyncTime::syncTimeDelta = 0.0; }
};

TEST_F(SyncTimeClock, WrittenTimeReadsBackAndMovesWithTheDevice) {
  EXPECT_DOUBLE_EQ(SyncTime::DeviceTime(), kDeviceTime);
  EXPECT_DOUBLE_EQ(SyncTime::SyncedTime(), kDeviceTime);
  // Writing a time stores its distance from the device clock, here 1900000000.5 - 1767225600 =
  // 132774400.5.
  SyncTime::SetSyncedTime(1'900'000'000.5);
  EXPECT_DOUBLE_EQ(SyncTime::SyncedTime(), 1'900'000'000.5);
  RunFor(10.0);
  EXPECT_NEAR(SyncTime::SyncedTime(), 1'900'000'010.5, 0.02);
  Clock().JumpWall(-3600.0);  // the device clock was set back
  // The offset stays fixed, so setting the device back an hour moves synced time back as well:
  // 1900000010.5 - 3600 = 1899996410.5.
  EXPECT_NEAR(SyncTime::SyncedTime(), 1'899'996'410.5, 0.02);
}

TEST_F(SyncTimeClock, TheTemplateNamesTheTimeServiceHost) {
  MainScene();
  SyncTime* sync = SyncTime::Instance();
  ASSERT_NE(sync, nullptr);
  // This instance comes from the project's own content, so the host and timeout expected below
  // must change along with that template.
  EXPECT_TRUE(log_.Has(LogLevel::Info, "SyncTime instanced from resource."));
  EXPECT_EQ(sync->timeServiceHost, "http://127.0.0.1:7356");
  EXPECT_EQ(sync->requestTimeout, 10);
  EXPECT_EQ(sync->gameObject().scene(), &Engine().scenes().persistentScene());
}

struct TimestampCase {
  const char* text;
  // Empty where the text must be refused, which keeps a valid "0" distinct from a failure.
  std::optional<double> value;
};

class SyncTimeTimestamp : public ::testing::TestWithParam<TimestampCase> {};

TEST_P(SyncTimeTimestamp, IsATrimmedInvariantFiniteNonNegativeNumber) {
  EXPECT_EQ(SyncTime::ParseTimestamp(GetParam().text), GetParam().value) << GetParam().text;
}

// Outer whitespace is dropped but a space inside the number is not, so "1 700" is refused instead
// of being read as 1.
INSTANTIATE_TEST_SUITE_P(Table, SyncTimeTimestamp,
                         ::testing::Values(TimestampCase{"1700000000", 1700000000.0},
                                           TimestampCase{"\t1700000000.5 \n", 1700000000.5},
                                           TimestampCase{"0", 0.0}, TimestampCase{"1.7e9", 1.7e9},
                                           TimestampCase{"-0.5", std::nullopt},
                                           TimestampCase{"1 700", std::nullopt},
                                           TimestampCase{"-Infinity", std::nullopt}));

}  // namespace
}  // namespace sync_time_test
