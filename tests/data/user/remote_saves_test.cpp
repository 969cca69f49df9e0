#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "data/progress/distributor.h"
#include "data/progress/local_mediator.h"
#include "data/progress/progress.h"
#include "data/user/device_id_authenticator.h"
#include "data/user/remote_mediator.h"
#include "data/user/user_controller.h"
#include "engine/io/prefs.h"
#include "engine/io/secure_store.h"
#include "engine/io/storage.h"
#include "engine/web/web_client.h"
#include "engine/web/web_service.h"
#include "tests/data/progress_content.h"
#include "tests/support/file_text.h"
#include "tools/local-services/local_services.h"

namespace remote_saves_test {

using Data::progress::RemoteMediator;
using Data::progress::StateSource;
using engine::LogLevel;
using local_services::Fault;
using local_services::LocalServices;
using local_services::Service;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::Not;
using ::testing::SizeIs;
using User::UserController;

// Matched as a complete message. Its presence in a freshly cleared log tells a new sign-in from a
// session restored out of storage.
constexpr const char* kSignInStarted = "User authentication via User.DeviceIdAuthenticator started";

/// The game's account and saves against the local services on loopback ports, with a data
/// directory that outlives the engine, so that a test can start the game a second time.
class RemoteSaves : public testing_support::SaveContent {
 protected:
  RemoteSaves() {
    local_services::Options options;
    // Port 0 asks for a free port, so parallel runs do not collide; StartGame reads the actual
    // number back from the services.
    options.gameServerPort = 0;
    options.webApiPort = 0;
    options.tlsDirectory = state_.Path() / "tls";
    options.databaseFile = state_.Path() / "services.sqlite3";
    // Read on each call, so a test can shift the server's time while it runs by storing a new
    // offset.
    options.now = [this] {
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      return std::chrono::duration_cast<std::chrono::seconds>(now).count() + clockOffset_.load();
    };
    // The line is copied into a string because the view need not outlive the call.
    options.log = [this](std::string_view line) {
      const std::lock_guard lock(requestsMutex_);
      requests_.emplace_back(line);
    };
    std::string error;
    // ASSERT cannot be used in a constructor, so a failed start is recorded and construction goes
    // on; StartGame therefore copes with a null services_.
    services_ = LocalServices::Start(std::move(options), &error);
    EXPECT_NE(services_, nullptr) << error;
    StartGame();
  }
  // The engine goes first: its connections would hold the servers' workers.
  ~RemoteSaves() override {
    ResetEngine(content_.Path());
    services_.reset();
  }

  /// (Re)starts the engine on the same content, data directory and server.
  void StartGame(int timeoutSeconds = 10) {
    // Written before the engine is reset, so that the new engine finds this port and timeout when
    // it loads the controller.
    Write("User/UserController", R"({"type": "User.UserController", "host": "127.0.0.1",)"
                                 R"( "port": )" +
                                     std::to_string(services_ ? services_->GameServerPort() : 1) +
                                     R"(, "serverKey": "idletowerdevkey1", "timeoutSeconds": )" +
                                     std::to_string(timeoutSeconds) + "}");
    ResetEngine(content_.Path());
    // The directory and the certificate are set before Progress and UserController are fetched, so
    // that both start with them in place.
    engine::Storage::SetDataDirectory(Engine(), data_.Path());
    engine::Web()->SetCaFile(services_ ? services_->CertificateFile() : "");
    progress_ = Progress::Instance();
    stone_ = (*Data::Elements::Instance())["Stone"];
    // The pointer and the listener are renewed at each start. userIds_ is not cleared, so ids from
    // successive starts add up: one session restored after a restart leaves the same id twice.
    user_ = UserController::Instance();
    user_->OnUserInfoAvailabled.AddListener(
        [this](const User::IUserInfo& info) { userIds_.push_back(info.Id().value_or("")); });
  }

  /// Both destinations, as the game starts them.
  void StartSaving() {
    // The mediator is made when the factory runs and binds to the user_ of that moment, so
    // StartSaving has to be called again after each StartGame.
    progress_->SetDistributionFactory([this](Progress& owner) {
      return Progress::Distributor::CreateDefault(owner,
                                                  std::make_shared<RemoteMediator>(*user_, owner));
    });
  }

  // Drives frames until the task is done. A function that returns a value cannot use ASSERT, so a
  // timeout is recorded with EXPECT.
  template <class T>
  T Await(const engine::Task<T>& task) {
    EXPECT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }
  /// Runs `seconds` of game time, frame by frame, letting replies land.
  void Play(double seconds) {
    // Fixed steps of 0.1 s make game time independent of the wall clock: Play(10.5) is about 105
    // frames, however long they really take.
    for (double t = 0; t < seconds; t += 0.1) {
      Engine().Step(0.1);
      engine::Web()->Wait(2);
    }
  }

  // Compares the whole line, status included, so a call to the same path that ended with another
  // status is not counted.
  size_t Requests(const std::string& line) {
    const std::lock_guard lock(requestsMutex_);
    size_t count = 0;
    for (const std::string& request : requests_)
      count += request == line;
    return count;
  }

  /// A restarted game with nothing stored: the next check signs in.
  void ForgetStoredSession() {
    // Removes the token but leaves the device id. The restart is needed too, since a controller
    // that has signed in still holds its session in memory.
    engine::Storage::Secure().Delete(UserController::keyAuthToken);
    StartGame();
  }

  std::optional<std::string> Stored(std::string_view key) {
    return engine::Storage::Secure().Get(key);
  }

  /// The server's copy of `slot`, as the game reads it back.
  std::string ServerSlot(const std::string& slot) {
    // Each call is a full listing through the game's own client, pumping frames while it waits,
    // even inside a PumpUntil condition. The result is empty both when the slot is absent and when
    // the listing failed, so a non-empty text proves that the slot arrived.
    const UserController::Saves saves = Await(user_->GetSaves());
    for (const auto& [name, text] : saves.slots)
      if (name == slot) return text;
    return {};
  }

  testing_support::TempDir state_;
  testing_support::TempDir data_;
  // Guards requests_, which the log callback fills and Requests reads.
  std::mutex requestsMutex_;
  std::vector<std::string> requests_;    // filled by the servers' threads until they stop
  std::atomic<int64_t> clockOffset_{0};  // the server's clock against ours, in seconds
  std::unique_ptr<LocalServices> services_;
  UserController* user_ = nullptr;
  std::vector<std::string> userIds_;
};

// Two witnesses separate restoring from signing in: the log, cleared after the restart, and the
// count of device sign-ins, which stays at 1 over both starts.
TEST_F(RemoteSaves, FirstStartCreatesTheAccountAndSecondStartRestoresTheSession) {
  ASSERT_TRUE(Await(user_->CheckSession()));
  const std::string userId = user_->CurrentSession()->UserId();
  EXPECT_TRUE(log_.Has(LogLevel::Info, kSignInStarted));
  EXPECT_TRUE(
      log_.Has(LogLevel::Info,
               "User authentication via User.DeviceIdAuthenticator finished with " + userId));
  EXPECT_THAT(userIds_, ElementsAre(userId));
  const auto deviceId = Stored(User::DeviceIdAuthenticator::kDeviceIdKey);
  ASSERT_TRUE(deviceId);
  // MatchesRegex has to match the whole string, so the id is exactly 32 lowercase hex digits.
  EXPECT_THAT(*deviceId, MatchesRegex("[0-9a-f]{32}"));
  EXPECT_EQ(Stored(UserController::keyAuthToken), user_->CurrentSession()->Token());
  // The device id belongs in the secure store and must not appear in the plain preferences as
  // well.
  EXPECT_FALSE(engine::Storage::Prefs().HasKey(User::DeviceIdAuthenticator::kDeviceIdKey));
  // An empty collection: a copy of initial slots at the minimum date.
  const UserController::Saves saves = Await(user_->GetSaves());
  EXPECT_TRUE(saves.read);
  EXPECT_THAT(saves.slots, IsEmpty());
  EXPECT_EQ(saves.changeTime, UserController::TimePoint::min());

  StartGame();
  log_.Clear();
  ASSERT_TRUE(Await(user_->CheckSession()));
  EXPECT_FALSE(log_.Has(LogLevel::Info, kSignInStarted));
  EXPECT_EQ(user_->CurrentSession()->UserId(), userId);
  EXPECT_THAT(userIds_, ElementsAre(userId, userId));
  EXPECT_EQ(Requests("POST /v2/account/authenticate/device 200"), 1u);
  EXPECT_EQ(Stored(User::DeviceIdAuthenticator::kDeviceIdKey), deviceId);
}

TEST_F(RemoteSaves, ASessionEndingWithinASecondIsRestoredFromTheStoredTokenNotSignedInAgain) {
  // The server's tokens last 60 s from its clock, 59 s behind ours: they end at the start of
  // our next whole second. A run that crosses that second proves nothing and goes again.
  clockOffset_ = -59;
  const auto second = [] {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  };
  // Each attempt begins by dropping the token and takes its baselines after that, so sign-ins from
  // an abandoned attempt do not disturb the counts.
  for (int attempt = 0; attempt < 5; ++attempt) {
    ForgetStoredSession();
    const size_t signIns = Requests("POST /v2/account/authenticate/device 200");
    const size_t raised = userIds_.size();
    const auto before = second();
    ASSERT_TRUE(Await(user_->CheckSession()));
    ASSERT_TRUE(Await(user_->CheckSession()));
    if (second() != before) continue;
    // The first check signs in and the second restores: one more request, but two more user
    // notifications. A second sign-in would make it signIns + 2.
    EXPECT_EQ(Requests("POST /v2/account/authenticate/device 200"), signIns + 1);
    EXPECT_EQ(userIds_.size(), raised + 2);
    return;
  }
  FAIL() << "every attempt crossed a second";
}

// A 60 s lifetime on a clock 61 s behind puts the expiry one second in our past, so the second
// check cannot reuse the token and a second request is expected.
TEST_F(RemoteSaves, AnExpiredSessionIsSignedInAgainAtTheNextCheck) {
  clockOffset_ = -61;  // tokens that have already expired when they arrive
  ASSERT_TRUE(Await(user_->CheckSession()));
  ASSERT_TRUE(Await(user_->CheckSession()));
  EXPECT_EQ(Requests("POST /v2/account/authenticate/device 200"), 2u);
}

// JSON has no literal for infinity or NaN, so the text must be changed for the trip and restored
// on reading. The final State check proves that the restored text parses to a real infinity.
TEST_F(RemoteSaves, InfiniteNumbersTravelQuotedAndComeBackBare) {
  const std::string text = R"({"version":6,"temporalBoosts":[{"type":1,"name":"NoAds",)"
                           R"("startTime":0.0,"expireTime":Infinity}],"money":[NaN,-Infinity]})";
  ASSERT_TRUE(Await(user_->SetSave("global", text)));
  const std::string back = ServerSlot("global");
  // Guards the two negative checks below, which an empty text from a failed read would also pass.
  EXPECT_THAT(back, HasSubstr("Infinity"));
  EXPECT_THAT(back, Not(HasSubstr("\"Infinity\"")));
  EXPECT_THAT(back, Not(HasSubstr("\"NaN\"")));
  State state(StateSource::Remote, {}, {{"global", back}});
  EXPECT_TRUE(state.UnreadableSlots().empty());
  ASSERT_THAT(state.Global().temporalBoosts, SizeIs(1));
  EXPECT_EQ(state.Global().temporalBoosts[0].expireTime, std::numeric_limits<double>::infinity());
}

TEST_F(RemoteSaves, BothDestinationsSaveAndTheSecondStartMergesTheServerCopy) {
  StartSaving();
  // Waits for both the loaded local state and the session, so the changes below are made to a
  // state that is already in use.
  ASSERT_TRUE(
      PumpUntil([&] { return progress_->States().size() == 1 && user_->CurrentSession(); }));
  progress_->AddMoney(Common::Currency::Soft, 500);
  progress_->SetElementStep("C", stone_, 3);
  Play(10.5);
  ASSERT_TRUE(PumpUntil([&] { return !ServerSlot("C").empty(); }));
  EXPECT_THAT(ServerSlot("C"), HasSubstr("\"step\": 3"));

  StartGame();
  // Cleared before StartSaving, so the messages checked below come from the second start.
  log_.Clear();
  StartSaving();
  ASSERT_TRUE(PumpUntil([&] { return log_.HasPart(LogLevel::Info, "Adding state from Remote"); }));
  // The server copy is older than the local one, so it is absorbed without a conflict: one state
  // remains and the step stays 3.
  EXPECT_TRUE(log_.Has(LogLevel::Info,
                       "Adding state from Remote, migrated=False [past of current] concurrents=1"));
  EXPECT_FALSE(log_.Has(LogLevel::Info, kSignInStarted));
  EXPECT_EQ(progress_->GetElementStep("C", stone_), 3);
}

// Neither copy contains the other, so both stay in States() until ResolveConflict picks one. The
// server text is written before the restart, so that it is already there when the copies are
// compared.
TEST_F(RemoteSaves, ACopyAheadOnTheServerOpensTheConflictAndOneBehindIsOverwritten) {
  // Another device got further: four buildings on the server.
  ASSERT_TRUE(Await(user_->SetSave(
      "global", R"({"version": 6, "money": [0, 0], "ownedBuildings": ["C", "D", "E", "F"]})")));
  StartGame();
  StartSaving();
  ASSERT_TRUE(PumpUntil([&] { return progress_->States().size() == 2; }));
  EXPECT_TRUE(log_.Has(LogLevel::Info,
                       "Adding state from Remote, migrated=False [concurrent] concurrents=2"));
  // The server copy waits for the player: nothing is written over it.
  progress_->AddMoney(Common::Currency::Soft, 1);
  Play(11);
  EXPECT_THAT(ServerSlot("global"), HasSubstr("\"F\""));

  // The player keeps this device's copy: the server copy is overwritten with it.
  progress_->ResolveConflict(StateSource::Local);
  Play(11);
  // The search includes the quotes, so it finds the building id and not a stray letter F.
  ASSERT_TRUE(PumpUntil([&] { return ServerSlot("global").find("\"F\"") == std::string::npos; }));
  // An empty slot would also satisfy the wait above; finding Alpha shows that the local copy
  // really was written.
  EXPECT_THAT(ServerSlot("global"), HasSubstr("Alpha"));
}

TEST_F(RemoteSaves, AnUnreadableLocalSlotNeverOverwritesTheServerCopy) {
  const std::string serverGlobal =
      R"({"version": 6, "money": [5555, 77], "ownedBuildings": ["Alpha", "C"]})";
  ASSERT_TRUE(Await(user_->SetSave("global", serverGlobal)));
  ASSERT_TRUE(Await(user_->SetSave("C", R"({"version": 6, "decorBits": 3})")));
  // This device's global slot is destroyed on disk; its building slot still reads.
  std::mt19937 random(300);
  std::string garbage;
  for (int i = 0; i < 300; ++i)
    garbage += static_cast<char>(random() & 0xFF);
  const std::filesystem::path slots = data_.Path();
  std::ofstream(slots / "global.slot", std::ios::binary) << garbage;
  std::ofstream(slots / "Beta.slot", std::ios::binary) << R"({"version": 6, "decorBits": 1})";

  std::string error;
  ASSERT_TRUE(services_->SetRefusing(Service::kGameServer, true, &error)) << error;
  StartGame();
  StartSaving();
  ASSERT_TRUE(PumpUntil([&] { return progress_->CurrentState() != nullptr; }));
  // Until the server copy has been weighed, nothing of this copy is written anywhere.
  progress_->AddMoney(Common::Currency::Soft, 1);
  Play(3.0);
  Engine().SetPaused(true);
  Engine().SetPaused(false);
  EXPECT_FALSE(std::filesystem::exists(slots / "global.slot"));

  ASSERT_TRUE(services_->SetRefusing(Service::kGameServer, false, &error)) << error;
  // The next retry comes within the longest delay so far (the delays double from 0.1 s).
  ASSERT_TRUE(
      PlayUntil([&] { return log_.HasPart(LogLevel::Info, "Adding state from Remote"); }, 30.0));
  EXPECT_TRUE(log_.Has(
      LogLevel::Info,
      "Adding state from Remote, migrated=False [replaces set-aside local] concurrents=1"));
  Play(11.0);

  // The server copy wins: it is the game's state, kept on the server and written locally.
  EXPECT_EQ(progress_->GetMoney(Common::Currency::Hard), 77);
  EXPECT_EQ(progress_->OwnedBuildings(), (std::vector<std::string>{"Alpha", "C"}));
  State server(StateSource::Remote, {}, {{"global", ServerSlot("global")}});
  EXPECT_EQ(server.Global().money, (std::vector<double>{5555, 77}));
  EXPECT_EQ(server.OwnedBuildings(), (std::vector<std::string>{"Alpha", "C"}));
  EXPECT_THAT(ServerSlot("C"), HasSubstr("\"decorBits\": 3"));
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(slots / "global.slot"); }));
  State local(StateSource::Local, {},
              {{"global", testing_support::ReadFileText(slots / "global.slot").substr(3)}});
  EXPECT_EQ(local.Global().money[1], 77);
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(slots))
    if (entry.path().filename().string().starts_with("global.slot.unreadable-"))
      kept = testing_support::ReadFileText(entry.path()) == garbage;
  EXPECT_TRUE(kept);
}

TEST_F(RemoteSaves, ServerDownAtStartRetriesWhileTheLocalCopyKeepsSaving) {
  std::string error;
  ASSERT_TRUE(services_->SetRefusing(Service::kGameServer, true, &error)) << error;
  StartSaving();
  ASSERT_TRUE(PumpUntil([&] { return progress_->CurrentState() != nullptr; }));
  progress_->AddMoney(Common::Currency::Soft, 5);
  Play(3.0);
  EXPECT_TRUE(log_.HasPart(LogLevel::Warning, "User saves listing failed"));
  // The local write runs on a worker, which a loaded machine may start late.
  EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(data_.Path() / "global.slot"); }));
  EXPECT_EQ(progress_->States().size(), 1u);

  ASSERT_TRUE(services_->SetRefusing(Service::kGameServer, false, &error)) << error;
  // The next retry comes within the longest delay so far (the delays double from 0.1 s).
  ASSERT_TRUE(
      PlayUntil([&] { return log_.HasPart(LogLevel::Info, "Adding state from Remote"); }, 30.0));
  Play(10.5);
  ASSERT_TRUE(PumpUntil([&] { return !ServerSlot("global").empty(); }));
}

TEST_F(RemoteSaves, ARejectedWriteIsMarkedAgainAndWrittenOnTheNextPass) {
  // Writes are refused from the first pass on (it starts as soon as the copy is read); the
  // listing still answers.
  services_->SetFault(Service::kGameServer, "/v2/storage", Fault{0, 500, false});
  services_->SetFault(Service::kGameServer, "/v2/storage/saves", Fault{});
  StartSaving();
  ASSERT_TRUE(PumpUntil([&] { return log_.HasPart(LogLevel::Info, "Adding state from Remote"); }));
  progress_->SetElementStep("D", stone_, 2);
  Play(10.5);
  ASSERT_TRUE(
      PumpUntil([&] { return log_.HasPart(LogLevel::Exception, "User save writing failed"); }));
  Data::progress::BuildingSlot* slot = nullptr;
  ASSERT_TRUE(progress_->CurrentState()->TryGetBuilding("D", slot));
  ASSERT_TRUE(PumpUntil([&] { return slot->IsDirty(1); }));

  services_->ClearFaults();
  Play(10.5);
  ASSERT_TRUE(PumpUntil([&] { return !ServerSlot("D").empty(); }));
  EXPECT_THAT(ServerSlot("D"), HasSubstr("\"step\": 2"));
  EXPECT_FALSE(slot->IsDirty(1));
}

TEST_F(RemoteSaves, GarbageAndSlowRepliesGiveNoCopy) {
  ASSERT_TRUE(Await(user_->CheckSession()));
  services_->SetFault(Service::kGameServer, "/v2/storage", Fault{0, 0, true});
  // The read flag tells a failed listing from an account without saves. Both give the minimum
  // change time, but an empty account reads true.
  EXPECT_FALSE(Await(user_->GetSaves()).read);
  EXPECT_TRUE(log_.HasPart(LogLevel::Exception, "User saves listing failed"));

  StartGame(/*timeoutSeconds=*/1);
  // A delay of 2500 outlasts the one-second timeout given to StartGame. The timeout is logged as a
  // warning and the garbage as an exception, so the two checks do not match each other's message.
  services_->SetFault(Service::kGameServer, "/v2/storage", Fault{2500, 0, false});
  const UserController::Saves slow = Await(user_->GetSaves());
  EXPECT_FALSE(slow.read);
  EXPECT_EQ(slow.changeTime, UserController::TimePoint::min());
  EXPECT_TRUE(log_.HasPart(LogLevel::Warning, "User saves listing failed"));
  services_->ClearFaults();
}

// The stored token has not expired, so the game learns of the revocation from the refused write.
// It then signs in, repeats the write and stores the new token for the next start.
TEST_F(RemoteSaves, ARevokedSessionSignsInOnceMoreAndTheWriteGoesThrough) {
  ASSERT_TRUE(Await(user_->CheckSession()));
  const std::string before = user_->CurrentSession()->Token();
  services_->RevokeSessions();
  log_.Clear();
  EXPECT_TRUE(Await(user_->SetSave("global", R"({"version": 6})")));
  EXPECT_TRUE(
      log_.Has(LogLevel::Warning, "User session was refused by the server; signing in again"));
  EXPECT_TRUE(log_.Has(LogLevel::Info, kSignInStarted));
  EXPECT_NE(user_->CurrentSession()->Token(), before);
  EXPECT_EQ(Stored(UserController::keyAuthToken), user_->CurrentSession()->Token());
}

TEST_F(RemoteSaves, EveryPageIsReadAndEveryObjectDeleted) {
  // More objects than one page holds; only slot names become slots of a copy.
  for (int i = 0; i < 104; ++i)
    ASSERT_TRUE(Await(user_->SetSave("extra" + std::to_string(i), R"({"version": 6})")));
  ASSERT_TRUE(Await(user_->SetSave("global", R"({"version": 6, "money": [77, 0]})")));
  // GetSaves does not filter by name: 104 extra objects and global make 105. RemoteMediator::Load
  // is where unknown names are reported.
  const UserController::Saves saves = Await(user_->GetSaves());
  EXPECT_THAT(saves.slots, SizeIs(105));
  EXPECT_NE(saves.changeTime, UserController::TimePoint::min());
  auto remote = std::make_shared<RemoteMediator>(*user_, *progress_);
  std::shared_ptr<State> copy = Await(remote->Load());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Global().money[0], 77);
  // extra103 is the last of the extras, numbered from 0.
  EXPECT_TRUE(log_.Has(LogLevel::Error, "Unknown slot extra103"));

  // Deletion has to reach past the first page as well, so the listing that follows must be empty.
  EXPECT_TRUE(Await(user_->DeleteSaves()));
  EXPECT_THAT(Await(user_->GetSaves()).slots, IsEmpty());
}

}  // namespace remote_saves_test
