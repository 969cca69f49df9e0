// The game started on hostile files and options, as a user (or an attacker) can arrange them:
// special files where content and saves should be, a second game on the same data directory,
// screenshot targets that are not files, numbers that overflow, the display going away. Each
// starts or refuses with a message, and nothing already saved is lost.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>

#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Ended {
  int exitCode = -1;  ///< 128 + the signal when it did not exit.
  std::string output;
};

Ended Finish(testing_support::ChildProcess& game, std::string output = {}) {
  // The time-out guards against a start that hangs, which is what these files used to cause.
  while (auto line = game.ReadLine(30000))
    output += *line + "\n";
  const int status = game.Kill(SIGKILL);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), std::move(output)};
}

Ended RunGame(std::vector<std::string> args) {
  args.insert(args.begin(), TOWER_APP_PATH);
  testing_support::ChildProcess game(TOWER_APP_PATH, args, {});
  return Finish(game);
}

void MakeFifo(const fs::path& file) {
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << file;
}

void LinkToDevZero(const fs::path& file) {
  fs::remove(file);
  fs::create_symlink("/dev/zero", file);
}

int Aside(const fs::path& dir, const std::string& name) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with(name + ".unreadable-")) ++count;
  return count;
}

struct HostileFile {
  const char* name;
  const char* file;  ///< In the data directory, or in the content folder.
  std::function<void(const fs::path&)> make;
  const char* message;
};

class StartsDespite : public ::testing::TestWithParam<HostileFile> {};

// Each used to block the start for ever in open() or read /dev/zero until memory ran out. Now
// the game runs, says what it found, keeps it apart for a human and saves in its place.
TEST_P(StartsDespite, SpecialFilesInTheDataDirectory) {
  const HostileFile& c = GetParam();
  testing_support::TempDir dir;
  const fs::path data = dir / "data";
  fs::create_directories(data);
  c.make(data / c.file);
  const Ended run = RunGame({"--headless", "--seconds", "2.5", "--data-dir", data.string()});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr(c.message));
  EXPECT_THAT(run.output, HasSubstr("[Info] Stopped cleanly."));
  EXPECT_EQ(Aside(data, c.file), 1) << run.output;
  EXPECT_FALSE(fs::exists(fs::symlink_status(data / c.file)) &&
               !fs::is_regular_file(fs::symlink_status(data / c.file)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartsDespite,
    ::testing::Values(
        HostileFile{"PrefsFifo", "prefs.json", MakeFifo, "prefs.json: not a regular file; kept as"},
        HostileFile{"PrefsDevZero", "prefs.json", LinkToDevZero, "prefs.json: not a regular file"},
        HostileFile{"GlobalSlotFifo", "global.slot", MakeFifo,
                    "Unreadable slot file set aside as global.slot.unreadable-"},
        HostileFile{"BuildingSlotFifo", "Cottage.slot", MakeFifo,
                    "Unreadable slot file set aside as Cottage.slot.unreadable-"},
        HostileFile{"SecretsFifo", "secure.json", MakeFifo, "secure.json is not a regular file"},
        HostileFile{"LogFifo", "idle-tower.log", MakeFifo,
                    "idle-tower.log was not a regular file; kept as"}),
    [](const auto& info) { return std::string(info.param.name); });

class RefusesContent : public ::testing::TestWithParam<HostileFile> {};

TEST_P(RefusesContent, WithAMessageInsteadOfHangingOrCrashing) {
  const HostileFile& c = GetParam();
  testing_support::TempDir dir;
  fs::copy(fs::current_path() / "content", dir / "content", fs::copy_options::recursive);
  c.make(dir / "content" / c.file);
  const Ended run = RunGame({"--headless", "--frames", "2", "--content", (dir / "content").string(),
                             "--data-dir", (dir / "data").string()});
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr(c.message));
  EXPECT_THAT(run.output, HasSubstr((dir / "content" / c.file).string()));
}

void NestedDeep(const fs::path& file) {
  std::ofstream(file) << R"({"objects": [)" << std::string(300000, '[') << std::string(300000, ']')
                      << "]}";
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusesContent,
    ::testing::Values(HostileFile{"BuildListFifo", "build.json", MakeFifo, "not a regular file"},
                      HostileFile{"SceneDevZero", "scenes/Boot.json", LinkToDevZero,
                                  "not a regular file"},
                      HostileFile{"SceneNested300000Deep", "scenes/Boot.json", NestedDeep,
                                  "nested deeper than 512 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(App, ASecondGameOnTheSameDataDirectoryRefusesAndLeavesTheFirstAlone) {
  testing_support::TempDir dir;
  const fs::path data = dir / "data";
  testing_support::ChildProcess first(
      TOWER_APP_PATH, {TOWER_APP_PATH, "--headless", "--data-dir", data.string()}, {});
  std::string output;
  while (auto line = first.ReadLine(30000)) {
    output += *line + "\n";
    if (line->find("[Info] Loaded scene") != std::string::npos) break;
  }
  ASSERT_THAT(output, HasSubstr("[Info] Loaded scene"));

  const Ended second = RunGame({"--headless", "--frames", "2", "--data-dir", data.string()});
  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_THAT(second.output,
              HasSubstr("Cannot start: another game is running on the data directory " +
                        data.string() + "."));
  EXPECT_THAT(second.output, ::testing::Not(HasSubstr("Loaded scene")));

  ::kill(first.Pid(), SIGTERM);
  const Ended ended = Finish(first, output);
  EXPECT_EQ(ended.exitCode, 0) << ended.output;
  const std::string log = testing_support::ReadFileText(data / "idle-tower.log");
  EXPECT_THAT(log, HasSubstr("[Info] Stopped cleanly."));
  EXPECT_THAT(log, ::testing::Not(HasSubstr("another game")));
}

// Sets a variable of this process's environment (which children inherit) while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct BadTarget {
  const char* name;
  std::function<fs::path(const fs::path&)> make;  ///< Returns the path to give --screenshot.
  const char* message;
};

class ScreenshotRefuses : public ::testing::TestWithParam<BadTarget> {};

// The PNG replaces its target by a rename: a link, a FIFO or a device node there would be
// replaced (run as root, --screenshot /dev/null would replace the system's /dev/null).
TEST_P(ScreenshotRefuses, AnythingButARegularFileOrANewPath) {
  testing_support::TempDir dir;
  const fs::path target = GetParam().make(dir.Path());
  const auto before = fs::symlink_status(target).type();
  const Ended run = RunGame({"--screenshot", target.string(), "--data-dir", (dir / "d").string()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_THAT(run.output, HasSubstr("--screenshot cannot write to \"" + target.string() + "\""));
  EXPECT_THAT(run.output, HasSubstr(GetParam().message));
  EXPECT_EQ(fs::symlink_status(target).type(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ScreenshotRefuses,
    ::testing::Values(BadTarget{"DevNull", [](const fs::path&) { return fs::path("/dev/null"); },
                                "it is not a regular file"},
                      BadTarget{"Fifo",
                                [](const fs::path& d) {
                                  MakeFifo(d / "shot.png");
                                  return d / "shot.png";
                                },
                                "it is not a regular file"},
                      BadTarget{"Symlink",
                                [](const fs::path& d) {
                                  std::ofstream(d / "precious.txt") << "keep";
                                  fs::create_symlink(d / "precious.txt", d / "shot.png");
                                  return d / "shot.png";
                                },
                                "it is a symbolic link"},
                      BadTarget{"Directory", [](const fs::path& d) { return d; },
                                "it is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(App, SizesThatOverflowOrAreNotPlainNumbersAreRefused) {
  for (const char* size : {"4294967836x960", "540x4294967836", "540x-960", "+540x960", "540 x960",
                           "540x960x", "x960", "540x", "0x960", "16385x960", "0x21Cx960"}) {
    const Ended run = RunGame({"--size", size, "--seconds", "0"});
    EXPECT_EQ(run.exitCode, 2) << size << run.output;
    EXPECT_THAT(run.output, HasSubstr("--size must be WxH with sides from 1 to 16384")) << size;
  }
}

// The X server going away used to end the game with exit(1) inside Xlib, nothing saved. Now
// the quit sequence runs (the game's quit callbacks, saving preferences and slots): the log says
// why, and the game exits cleanly.
TEST(App, LosingTheDisplayRunsTheQuitSequence) {
  testing_support::TempDir dir;
  testing_support::VirtualDisplay x(dir.Path());
  ASSERT_FALSE(x.display().empty()) << "Xvfb (deps/debian-packages.txt) could not start";
  const fs::path data = dir / "data";
  ScopedEnv display("DISPLAY", x.display());
  ScopedEnv leaks("LSAN_OPTIONS",
                  "suppressions=" + (fs::current_path() / "tests/app/window_lsan.supp").string());
  testing_support::ChildProcess game(
      TOWER_APP_PATH, {TOWER_APP_PATH, "--mute", "--size", "320x480", "--data-dir", data.string()},
      {});
  std::string output;
  while (auto line = game.ReadLine(30000)) {
    output += *line + "\n";
    if (line->find("Gameplay.GameplayController is initialized") != std::string::npos) break;
  }
  ASSERT_THAT(output, HasSubstr("[Info] Window of 320x480 pixels"));
  x.Kill();
  const Ended run = Finish(game, output);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[Warning] The connection to the display was lost; quitting."));
  EXPECT_THAT(run.output, HasSubstr("[Info] Stopped cleanly."));
  // The game's own quit callbacks ran, as on SIGTERM.
  EXPECT_THAT(run.output, HasSubstr("[Info] Soft currency at quit: "));
}

}  // namespace
