// The executable against the loopback services: it signs in once, restores the session on the
// next start, and never writes the device id or the session token anywhere but secure.json.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tools/local-services/local_services.h"

// Runs the built game twice on one temporary data directory and judges it by what it leaves
// behind: exit codes, output, log, saved files and the requests the services recorded.
// SetUpTestSuite does this work once, taking a copy of the stored secrets between the two calls of
// RunGame. The order matters, because the second start depends on what the first one stored. The
// tests only read the static results, so they can run in either order.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// The game's own content, pointed at the services' ports instead of the fixed development ones.
void CopyContent(const fs::path& target, int gameServerPort, int webApiPort) {
  // Without TOWER_SOURCE_DIR the working directory has to be the source root. The copy has no
  // overwrite option, so the target must not hold these files yet.
  const char* sourceDir = std::getenv("TOWER_SOURCE_DIR");
  const fs::path source = fs::path(sourceDir ? sourceDir : fs::current_path().c_str()) / "content";
  fs::copy(source, target, fs::copy_options::recursive);

  const fs::path user = target / "resources" / "User" / "UserController.json";
  json controller = json::parse(testing_support::ReadFileText(user));
  controller["port"] = gameServerPort;
  WriteText(user, controller.dump(2));

  const fs::path syncTime = target / "resources" / "Common" / "SyncTime.json";
  json scene = json::parse(testing_support::ReadFileText(syncTime));
  for (json& component : scene["components"])
    if (component.value("type", "") == "Common.SyncTime")
      component["timeServiceHost"] = "http://127.0.0.1:" + std::to_string(webApiPort);
  WriteText(syncTime, scene.dump(2));
}

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" occurs twice in "aaa".
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr, interleaved as written
  std::string log;     // what this run appended to idle-tower.log
};

class AppSecrets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<testing_support::TempDir>();
    local_services::Options options;
    // Port 0 asks the system for a free port; the ports actually taken are read back below for the
    // content copy.
    options.gameServerPort = 0;
    options.webApiPort = 0;
    options.tlsDirectory = *dir_ / "tls";
    // The services may log from their own threads, hence the lock. The view is copied, since its
    // text need not outlive the call.
    options.log = [](std::string_view line) {
      std::lock_guard lock(requestsMutex_);
      requests_ += std::string(line) + "\n";
    };
    std::string error;
    services_ = local_services::LocalServices::Start(options, &error);
    // A failed assertion leaves only this function, so both tests check services_ again before
    // they use the results.
    ASSERT_NE(services_, nullptr) << error;
    CopyContent(*dir_ / "content", services_->GameServerPort(), services_->WebApiPort());
    firstStart_ = RunGame("first");
    // Read between the two starts: the second may rewrite the file, and the tests need the values
    // it began with.
    afterFirstStart_ = SecureValues();
    secondStart_ = RunGame("second");
  }

  static void TearDownTestSuite() {
    // The services go first, as their TLS directory lies inside the temporary one.
    services_.reset();
    dir_.reset();
  }

  // Blocks until the game ends, then gathers what it wrote. Runs share the data directory, while
  // `name` keeps their output files apart.
  static GameRun RunGame(const std::string& name) {
    const fs::path data = *dir_ / "data";
    const fs::path logFile = data / "idle-tower.log";
    const fs::path outFile = *dir_ / (name + "-output.txt");
    std::vector<std::string> argv = {TOWER_APP_PATH,
                                     "--content",
                                     (*dir_ / "content").string(),
                                     "--data-dir",
                                     data.string(),
                                     "--ca-file",
                                     services_->CertificateFile().string(),
                                     "--seconds",
                                     "3",
                                     "--headless"};
    // The pointers refer into argv's strings, so argv must not change before the spawn.
    // posix_spawn expects the list to end in null.
    std::vector<char*> cargs;
    for (auto& a : argv)
      cargs.push_back(a.data());
    cargs.push_back(nullptr);
    // Runs append to one log, so its size before the start marks where this run's part begins:
    // with 100 bytes before and 250 after, the last 150 are kept. The substr below throws if the
    // log has become shorter.
    const size_t logBefore = testing_support::ReadFileText(logFile).size();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptor 1 is opened on the file first, then 2 is made a duplicate of it. Both share one
    // file offset, so neither overwrites the other's text.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    GameRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The exit code is still -1 here, which tells a failed spawn from a run that ended.
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal reports 128 plus the signal's number, as shells do: 11 gives 139.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = testing_support::ReadFileText(outFile);
    run.log = testing_support::ReadFileText(logFile).substr(logBefore);
    return run;
  }

  // With exceptions off, malformed text parses to a discarded value, which is no object and so
  // becomes {}. Callers then read defaults and fail on their own checks.
  static json SecureValues() {
    json values =
        json::parse(testing_support::ReadFileText(*dir_ / "data" / "secure.json"), nullptr, false);
    return values.is_object() ? values : json::object();
  }

  static std::string Requests() {
    std::lock_guard lock(requestsMutex_);
    return requests_;
  }

  static std::string Diagnostics(const GameRun& run) {
    return "exit " + std::to_string(run.exitCode) + "\n--- output\n" + run.output +
           "--- requests\n" + Requests();
  }

  inline static std::unique_ptr<testing_support::TempDir> dir_;
  inline static std::unique_ptr<local_services::LocalServices> services_;
  inline static std::mutex requestsMutex_;
  inline static std::string requests_;
  inline static GameRun firstStart_;
  inline static GameRun secondStart_;
  inline static json afterFirstStart_;
};

TEST_F(AppSecrets, SignsInOnFirstStartAndRestoresTheSessionOnTheNext) {
  ASSERT_NE(services_, nullptr);
  ASSERT_EQ(firstStart_.exitCode, 0) << Diagnostics(firstStart_);
  ASSERT_EQ(secondStart_.exitCode, 0) << Diagnostics(secondStart_);

  const fs::path secureFile = *dir_ / "data" / "secure.json";
  struct stat info {};
  ASSERT_EQ(::stat(secureFile.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // regex_match must cover the whole string: 32 hex digits for the id, three non-empty base64url
  // parts joined by dots for the token. A missing key reads as "" and fails both.
  const json& secure = afterFirstStart_;
  const std::string deviceId = secure.value("User::DeviceId", "");
  EXPECT_TRUE(std::regex_match(deviceId, std::regex("[0-9a-fA-F]{32}"))) << secure.dump(2);
  EXPECT_TRUE(std::regex_match(secure.value("UserController::AuthToken", ""),
                               std::regex("[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+")))
      << secure.dump(2);
  EXPECT_EQ(SecureValues().value("User::DeviceId", ""), deviceId) << "the device changed identity";

  const std::string signIn = "User authentication via User.DeviceIdAuthenticator started";
  EXPECT_THAT(firstStart_.log, HasSubstr(signIn));
  EXPECT_THAT(secondStart_.log, Not(HasSubstr(signIn))) << Diagnostics(secondStart_);
  // The server saw one sign-in: the second start used the stored token.
  EXPECT_EQ(CountOf(Requests(), "POST /v2/account/authenticate/device "), 1u) << Requests();
  for (const GameRun* run : {&firstStart_, &secondStart_}) {
    EXPECT_THAT(run->log, HasSubstr("Progress distributing is started for: [Local,Remote]"))
        << Diagnostics(*run);
    EXPECT_THAT(run->log, HasSubstr("Adding state from Remote")) << Diagnostics(*run);
  }
}

TEST_F(AppSecrets, NoSecretReachesTheLogTheOutputOrThePreferences) {
  ASSERT_NE(services_, nullptr);
  // Both starts' values: the second may have stored a fresh token.
  std::vector<std::pair<std::string, std::string>> secrets;
  for (const json& secure : {afterFirstStart_, SecureValues()}) {
    const std::string deviceId = secure.value("User::DeviceId", "");
    const std::string token = secure.value("UserController::AuthToken", "");
    // An empty secret would be found in every text, so a missing value has to stop the test here
    // with its own message.
    ASSERT_FALSE(deviceId.empty()) << secure.dump(2);
    ASSERT_FALSE(token.empty()) << secure.dump(2);
    secrets.emplace_back("device id", deviceId);
    secrets.emplace_back("session token", token);
    // Each segment on its own too: a log line may quote the claims or the signature alone.
    std::stringstream segments(token);
    for (std::string segment; std::getline(segments, segment, '.');)
      secrets.emplace_back("session token segment", segment);
  }

  // prefs.json may not exist; it then counts as empty text. The log is read whole, so it covers
  // both starts.
  const fs::path prefsFile = *dir_ / "data" / "prefs.json";
  const std::vector<std::pair<std::string, std::string>> places = {
      {"idle-tower.log", testing_support::ReadFileText(*dir_ / "data" / "idle-tower.log")},
      {"first start's output", firstStart_.output},
      {"second start's output", secondStart_.output},
      {"prefs.json",
       fs::exists(prefsFile) ? testing_support::ReadFileText(prefsFile) : std::string()}};
  for (const auto& [place, text] : places)
    for (const auto& [what, secret] : secrets)
      EXPECT_THAT(text, Not(HasSubstr(secret))) << "the " << what << " in " << place;
}

}  // namespace
