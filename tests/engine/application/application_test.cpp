/*
 * Checks that a URL reaches the opener program as one unchanged argument, that an opener which
 * cannot be started gives false and a single logged error, and that identity, language and quit
 * state behave. Most of this goes through the one Application instance of the process, so those
 * tests reset it before they use it; the quit tests build their own object instead. In the URL
 * tests the opener is a script that records its arguments in a folder, and since it runs as a
 * separate process, a test first waits for its "done" entry and then reads what it holds.
 */
#include "engine/application/application.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/application/scoped_environment.h"
#include "tests/support/file_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/recording_opener.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using application_tests::ScopedEnvironment;
using engine::Application;
using engine::LogLevel;
using engine::SystemLanguage;
using testing::UnorderedElementsAre;
using testing_support::LogCapture;
using testing_support::TempDir;

// The opener runs on its own; this only bounds a wait for it so that a broken spawn fails the
// test instead of hanging it.
bool WaitFor(const std::function<bool()>& done) {
  // The steady clock cannot be set back or forward, so a change of the system time does not
  // stretch or cut the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The condition is tested before the deadline, so one that already holds returns at once without
  // a sleep.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Children of this process still in the process table, zombies included.
int ChildProcessCount() {
  int count = 0;
  const pid_t self = ::getpid();
  // Walks the whole of /proc, which also has entries that are not processes.
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    const std::string stat = testing_support::ReadFileText(entry.path() / "stat");
    const size_t close = stat.rfind(')');  // the command name may hold spaces and parentheses
    // Text without a closing parenthesis is not a process's stat line, so the entry is skipped.
    if (close == std::string::npos) continue;
    // After the name come the state letter and the parent's id: from "12 (a) b) S 7 ..." this
    // reads 'S' and 7. A zombie has the letter Z and keeps its parent, so it is counted as well.
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == self) ++count;
  }
  return count;
}

// Lists names directly in the folder, without going into subfolders. The order is unspecified,
// which is why callers compare without regard to it.
std::vector<std::string> Entries(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  return names;
}

using testing_support::kRecordingOpener;

class OpenUrlTest : public testing::Test {
 protected:
  void SetUp() override {
    // Drops whatever opener or state an earlier test left in the process-wide instance, before
    // this fixture sets its own.
    Application::ResetInstance();
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before anything can run it.
    std::ofstream(dir / "opener.sh") << kRecordingOpener;
    fs::create_directory(dir / "out");
    // Through "sh" so that PATH lookup is used and a noexec temporary folder does not matter.
    Application::Instance().SetUrlOpener(
        {"sh", (dir / "opener.sh").string(), (dir / "out").string()});
  }
  void TearDown() override { Application::ResetInstance(); }

  // Its existence is the sign that the opener has finished; "count" and "arg1" are then read from
  // inside it.
  fs::path Done() const { return dir / "out" / "done"; }

  TempDir dir;
  LogCapture log;
};

struct UrlCase {
  std::string label;
  std::string url;  // "{dir}" stands for the test's temporary folder
  // Found by GoogleTest when it prints a parameter, so a failure shows the short label instead of
  // the struct's raw contents.
  friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.label; }
};

std::string WithDir(std::string text, const fs::path& dir) {
  // Replaces one placeholder per round until none is left; 5 is the length of "{dir}". It ends
  // because the folder's path does not itself contain that text.
  for (size_t at; (at = text.find("{dir}")) != std::string::npos;)
    text.replace(at, 5, dir.string());
  return text;
}

class OpenUrlPassesOneArgument : public OpenUrlTest, public testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrlPassesOneArgument, ExactlyTheUrlAndNothingRuns) {
  std::string url = GetParam().url;
  // The placeholder can occur more than once: AmpersandAndPipe has it twice.
  for (size_t at; (at = url.find("{dir}")) != std::string::npos;)
    url.replace(at, 5, dir.Path().string());

  // True means that the opener was started, not that it is done, hence the wait on the next line.
  ASSERT_TRUE(Application::Instance().OpenURL(url));
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Done()); })) << "the opener never finished";
  // A URL split at its spaces would give a higher count. The comparison below is byte for byte, so
  // the two line breaks that end the Newlines case must arrive as well.
  EXPECT_EQ(testing_support::ReadFileText(Done() / "count"), "1");
  EXPECT_EQ(testing_support::ReadFileText(Done() / "arg1"), url);
  // Any command smuggled in the URL would have left a file in the folder.
  EXPECT_THAT(Entries(dir.Path()), UnorderedElementsAre("opener.sh", "out"));
  // No stray files beside the record either, since a command could also have written into this
  // folder.
  EXPECT_THAT(Entries(dir / "out"), UnorderedElementsAre("done"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The texts hold characters that a shell would split, expand or run; the touch commands name files
// in the test's own folder so that running one would show in the listing. BreakOutOfQuotes has no
// scheme, so OpenURL must not insist on one. The labels become test names and therefore have to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Urls, OpenUrlPassesOneArgument,
    testing::Values(
        UrlCase{"Plain", "https://example.com/path?q=1"},
        UrlCase{"Spaces", "https://example.com/a b  c "},
        UrlCase{"SingleQuotes", "https://example.com/?q='it''s'"},
        UrlCase{"DoubleQuotes", "https://example.com/?q=\"x\"\""},
        UrlCase{"Semicolon", "https://example.com/;touch {dir}/pwned-semicolon;"},
        UrlCase{"AmpersandAndPipe",
                "https://example.com/?a=1&touch {dir}/pwned-amp&b=2|touch {dir}/pwned-pipe"},
        UrlCase{"CommandSubstitution", "https://example.com/$(touch {dir}/pwned-subst)"},
        UrlCase{"Backticks", "https://example.com/`touch {dir}/pwned-tick`"},
        UrlCase{"BreakOutOfQuotes",
                "x'; touch {dir}/pwned-quote; echo '\"; touch {dir}/pwned-dquote; \""},
        UrlCase{"Newlines", "https://example.com/a\ntouch {dir}/pwned-newline\nb\n\n"},
        UrlCase{"VariablesAndGlobs", "https://example.com/$HOME/${PATH}/*/?"},
        UrlCase{"PrintfDirectivesAndBackslashes", "https://example.com/%s%n%%\\n\\0\\"},
        UrlCase{"NonAscii", "https://example.com/\xE6\x97\xA5\xE6\x9C\xAC?q=\xC3\xBC"}),
    [](const testing::TestParamInfo<UrlCase>& info) { return info.param.label; });

TEST_F(OpenUrlTest, ReapsTheOpener) {
  ASSERT_TRUE(Application::Instance().OpenURL("https://example.com/"));
  // Waits for the opener's work first, so that the count below is not taken while it is still
  // busy.
  ASSERT_TRUE(WaitFor([&] { return fs::exists(Done()); }));
  // Polled, because the process may end a little after "done" appears. The count covers all
  // children of the test process, so a child started elsewhere and still alive would fail this
  // too.
  EXPECT_TRUE(WaitFor([] { return ChildProcessCount() == 0; })) << "the opener was left a zombie";
}

struct RejectCase {
  std::string label;
  std::optional<std::vector<std::string>> opener;  // nullopt keeps the recording opener
  std::string url;
  std::string error;  // the logged line after "OpenURL: ", or its start
  friend void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.label; }
};

class OpenUrlFails : public OpenUrlTest, public testing::WithParamInterface<RejectCase> {};

TEST_P(OpenUrlFails, ReturnsFalseAndLogs) {
  const RejectCase& c = GetParam();
  // An absent opener and an empty one differ: nullopt leaves the recording script in place, while
  // the empty list of NoOpener is really set and must be refused.
  if (c.opener) {
    std::vector<std::string> opener;
    for (const std::string& part : *c.opener)
      opener.push_back(WithDir(part, dir.Path()));
    Application::Instance().SetUrlOpener(opener);
  }
  // Present but not executable.
  std::ofstream(dir / "not-executable") << "#!/bin/sh\n";

  EXPECT_FALSE(Application::Instance().OpenURL(c.url));
  EXPECT_TRUE(log.HasPart(LogLevel::Error, "OpenURL: " + WithDir(c.error, dir.Path())))
      << testing::PrintToString(log.Texts(LogLevel::Error));
  // One failure gives one line: the error is not logged a second time on the way out.
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The first three cases fail when the system tries to start the program, and that result has to
// come back to the caller of OpenURL. The others are turned down for their content. UrlWithNul
// passes its length, 11 = 9 + NUL + 1, because a string built from the literal alone would end at
// the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenUrlFails,
    testing::Values(RejectCase{"OpenerNotInPath", std::vector<std::string>{"tower-no-such-opener"},
                               "https://example.com/",
                               "could not start tower-no-such-opener: No such file or directory"},
                    RejectCase{"OpenerPathMissing",
                               std::vector<std::string>{"{dir}/missing", "--flag"},
                               "https://example.com/",
                               "could not start {dir}/missing: No such file or directory"},
                    RejectCase{"OpenerNotExecutable",
                               std::vector<std::string>{"{dir}/not-executable"},
                               "https://example.com/",
                               "could not start {dir}/not-executable: Permission denied"},
                    RejectCase{"NoOpener", std::vector<std::string>{}, "https://example.com/",
                               "no URL opener is set"},
                    RejectCase{"EmptyUrl", std::nullopt, "", "the URL is empty"},
                    RejectCase{"UrlLooksLikeAnOption", std::nullopt, "--help",
                               "refusing a URL that starts with '-'"},
                    RejectCase{"UrlWithNul", std::nullopt, std::string("https://a\0b", 11),
                               "an argument contains a NUL byte"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return info.param.label; });

TEST(ApplicationInstance, IdentityAndSystemLanguage) {
  ScopedEnvironment environment;
  // LC_ALL and LC_MESSAGES take precedence over LANG, so both must be unset for the Russian
  // setting to count.
  environment.Set("LC_ALL", std::nullopt);
  environment.Set("LC_MESSAGES", std::nullopt);
  environment.Set("LANG", "ru_RU.UTF-8");
  // Comes after the variables are set, because a new instance reads the environment.
  Application::ResetInstance();
  const Application& app = Application::Instance();
  // The engine holds no game's identity: the program passes its own in.
  EXPECT_EQ(app.Identifier(), "");
  EXPECT_EQ(app.ProductName(), "");
  EXPECT_EQ(app.CompanyName(), "");
  EXPECT_EQ(app.Version(), "");
  EXPECT_EQ(app.PlatformName(), "Linux");
  EXPECT_EQ(app.SystemLanguage(), SystemLanguage::Russian);
  EXPECT_EQ(app.UrlOpener(), std::vector<std::string>{"xdg-open"});

  // The environment is read per instance, not cached for the process.
  environment.Set("LC_ALL", "C");
  Application::ResetInstance();
  EXPECT_EQ(Application::Instance().SystemLanguage(), SystemLanguage::English);
  Application::ResetInstance();
}

TEST(ApplicationInstance, ResetGivesFreshState) {
  Application::ResetInstance({"org.example.test", "Test", "Example", "9.9.9"});
  Application& app = Application::Instance();
  EXPECT_EQ(app.Identifier(), "org.example.test");
  // Focus, pause and quit are each moved away from their starting value, so that the checks after
  // the reset cannot pass by accident.
  app.SetFocused(false);
  app.SetPaused(true);
  app.Quit();
  engine::CommandLine commandLine;
  // The option has to be declared before Parse, which is then given "--help".
  commandLine.AddOption({"help", engine::CommandLineValue::None, "", "Help.", {}});
  ASSERT_TRUE(commandLine.Parse(std::vector<std::string>{"--help"}));
  app.SetCommandLine(std::move(commandLine));
  EXPECT_TRUE(Application::Instance().CommandLine().Has("help"));

  Application::ResetInstance();
  // Asked for again after the reset, since the earlier reference belongs to the instance before
  // it.
  const Application& fresh = Application::Instance();
  EXPECT_EQ(fresh.Identifier(), "");
  EXPECT_TRUE(fresh.IsFocused());
  EXPECT_FALSE(fresh.IsPaused());
  EXPECT_FALSE(fresh.IsQuitRequested());
  EXPECT_TRUE(fresh.CommandLine().Options().empty());
}

TEST(ApplicationQuit, SetsTheFlagAndCallsTheHandlerOnce) {
  Application app;
  int calls = 0;
  app.SetQuitHandler([&] { ++calls; });
  EXPECT_FALSE(app.IsQuitRequested());
  // Two calls in a row: the flag stays set and the second call does not reach the handler.
  app.Quit();
  app.Quit();
  EXPECT_TRUE(app.IsQuitRequested());
  EXPECT_EQ(calls, 1);
}

TEST(ApplicationQuit, FromAnotherThreadWakesTheWaiter) {
  Application app;
  // The promise carries the id of the thread the handler ran on. It can be set once; a second
  // handler call would throw.
  std::promise<std::thread::id> handled;
  app.SetQuitHandler([&] { handled.set_value(std::this_thread::get_id()); });
  std::thread worker([&] { app.Quit(); });
  // Read before join, because a joined thread object no longer has its id.
  const std::thread::id workerId = worker.get_id();
  // Blocks until the handler has run, so it stands for a main loop waiting to be woken.
  const std::thread::id handlerThread = handled.get_future().get();
  // The worker uses app and the promise by reference, so it has to end before they go out of
  // scope; destroying an unjoined thread would also end the program.
  worker.join();
  // The handler runs on the thread that called Quit, not on the one waiting, so a real handler
  // must be fit for use from other threads.
  EXPECT_EQ(handlerThread, workerId);
  EXPECT_TRUE(app.IsQuitRequested());
}

TEST(ApplicationQuit, WithoutHandlerOnlySetsTheFlag) {
  Application app;
  // Calling an empty std::function throws, so Quit has to leave the handler out when none was set.
  app.Quit();
  EXPECT_TRUE(app.IsQuitRequested());
}

}  // namespace
