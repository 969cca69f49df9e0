// The executable as a user meets it: started with options, stopped by time or by a signal.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

struct GameRun {
  int exitCode = -1;
  std::string output;
};

/// Runs the game with `args`, its stdout and stderr into a file; `signalAfter` > 0 sends SIGTERM
/// after that many seconds.
GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                double signalAfter = 0.0) {
  std::vector<std::string> argv = {TOWER_APP_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargs;
  for (auto& a : argv)
    cargs.push_back(a.data());
  cargs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  GameRun run;
  if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);
  if (signalAfter > 0.0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(signalAfter));
    kill(pid, SIGTERM);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = testing_support::ReadFileText(outFile);
  return run;
}

using ::testing::HasSubstr;

TEST(App, RunsTheFirstSceneAndStopsCleanlyAfterSeconds) {
  testing_support::TempDir dir;
  const GameRun run =
      RunGame({"--seconds", "0.3", "--data-dir", (dir / "data").string()}, dir / "out.txt");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[Info] Loaded scene \"Scenes/Boot\""));
  EXPECT_THAT(run.output, HasSubstr("[Info] Stopped cleanly."));
  // The log file in the data directory holds the same lines.
  EXPECT_THAT(testing_support::ReadFileText(dir / "data" / "idle-tower.log"),
              HasSubstr("Stopped cleanly."));
}

TEST(App, SigtermRunsTheQuitSequence) {
  testing_support::TempDir dir;
  const GameRun run = RunGame({"--data-dir", (dir / "data").string()}, dir / "out.txt", 0.5);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[Info] Stopped cleanly."));
}

TEST(App, HelpAndBadOptions) {
  testing_support::TempDir dir;
  const GameRun help = RunGame({"--help"}, dir / "help.txt");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--seconds", "--content", "--data-dir", "--help"})
    EXPECT_THAT(help.output, HasSubstr(option));
  const GameRun bad = RunGame({"--seconds", "soon"}, dir / "bad.txt");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_THAT(bad.output, HasSubstr("--seconds"));
}

}  // namespace
