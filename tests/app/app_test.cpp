// The executable as a user meets it: started with options, stopped by time or by a signal.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/image/png_file.h"
#include "tests/support/child_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

// The result of one finished run. An exit code of -1 with no output means that the process could
// not be started.
struct GameRun {
  int exitCode = -1;
  std::string output;
};

/// The environment of a machine without any display or GL driver: no X11 or Wayland, and
/// Mesa's EGL, GLX and DRI drivers pointed at nothing. Library loads are traced into
/// `traceFile` by the dynamic loader.
std::vector<std::string> NoDisplayNoGl(const std::filesystem::path& traceFile) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    // The entries are dropped rather than emptied, so the game finds no such variable at all. The
    // "=" in the prefix keeps longer names that merely begin the same way.
    if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=")) continue;
    env.emplace_back(entry);
  }
  env.push_back("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl.json");
  env.push_back("__GLX_VENDOR_LIBRARY_NAME=nonexistent");
  env.push_back("LIBGL_DRIVERS_PATH=/nonexistent");
  env.push_back("LD_DEBUG=libs");
  // The loader appends a dot and the process id to this path, which is why LoadedGl reads a whole
  // directory instead of one known file.
  env.push_back("LD_DEBUG_OUTPUT=" + traceFile.string());
  return env;
}

/// This process's environment without any display.
std::vector<std::string> WithoutDisplay() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (!std::string_view(*e).starts_with("DISPLAY=") &&
        !std::string_view(*e).starts_with("WAYLAND_DISPLAY="))
      env.emplace_back(*e);
  return env;
}

/// Runs the game with `args` to its end, its stdout and stderr into a file. `env` replaces the
/// environment when given.
GameRun RunGame(const std::vector<std::string>& args, const std::filesystem::path& outFile,
                const std::vector<std::string>* env = nullptr) {
  std::vector<std::string> argv = {TOWER_APP_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back("--mute");  // the tests' windows never open a sound card
  std::vector<char*> cargs;
  for (auto& a : argv)
    cargs.push_back(a.data());
  cargs.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<std::string> envCopy = env ? *env : std::vector<std::string>{};
  std::vector<char*> cenv;
  for (auto& e : envCopy)
    cenv.push_back(e.data());
  cenv.push_back(nullptr);
  pid_t pid = 0;
  GameRun run;
  if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), env ? cenv.data() : environ) !=
      0)
    return run;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = testing_support::ReadFileText(outFile);
  return run;
}

using ::testing::HasSubstr;
using ::testing::Not;

TEST(App, RunsTheFirstSceneAndStopsCleanlyAfterSeconds) {
  testing_support::TempDir dir;
  const GameRun run = RunGame(
      {"--seconds", "0.3", "--headless", "--data-dir", (dir / "data").string()}, dir / "out.txt");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[Info] Loaded scene \"Scenes/Boot\""));
  EXPECT_THAT(run.output, HasSubstr("[Info] Stopped cleanly."));
  EXPECT_THAT(run.output, Not(HasSubstr("Developer mode")));
  // The log file in the data directory holds the same lines.
  EXPECT_THAT(testing_support::ReadFileText(dir / "data" / "idle-tower.log"),
              HasSubstr("Stopped cleanly."));
}

// Only a developer's run draws the frame-time label (dark blue, along the top-left corner).
TEST(App, DevOptionSwitchesOnDeveloperMode) {
  testing_support::TempDir dir;
  const std::vector<std::string> env = WithoutDisplay();
  int labelPixels[2] = {};
  for (const bool dev : {false, true}) {
    const auto shot = dir / (dev ? "dev.png" : "player.png");
    std::vector<std::string> args = {
        "--screenshot", shot.string(), "--size",     "270x480",
        "--frames",     "10",          "--data-dir", (dir / (dev ? "dev" : "player")).string()};
    if (dev) args.push_back("--dev");
    const GameRun run = RunGame(args, dir / "out.txt", &env);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Developer mode is on.") != std::string::npos, dev) << run.output;
    if (dev) {
      EXPECT_LT(run.output.find("Developer mode is on."), run.output.find("Loaded scene"));
    }
    std::string error;
    const auto image = engine::PngFile::Read(shot, &error);
    ASSERT_TRUE(image) << error;
    for (int y = 0; y < 480 / 50; ++y)
      for (int x = 0; x < 135; ++x) {
        const engine::Rgba8 p = image->At(x, y);
        labelPixels[dev] += p.r < 60 && p.g < 60 && p.b > 70 && p.b < 170;
      }
  }
  EXPECT_EQ(labelPixels[0], 0);
  EXPECT_GT(labelPixels[1], 10);
}

TEST(App, SigtermRunsTheQuitSequence) {
  testing_support::TempDir dir;
  // No time or frame limit is given here, so it is the signal below that has to end the run.
  testing_support::ChildProcess game(
      TOWER_APP_PATH, {TOWER_APP_PATH, "--headless", "--data-dir", (dir / "data").string()}, {});
  ASSERT_TRUE(game.Started());
  // The handlers are installed before anything else, so a signal as soon as the first scene
  // is up (or earlier) ends the run through the quit sequence.
  std::string output;
  // Stops at the first scene line so that the signal is sent while the game is up. If the line
  // never comes, the loop ends with the output and the assertion below prints what was read.
  while (auto line = game.ReadLine(10000)) {
    output += *line + "\n";
    if (line->find("[Info] Loaded scene") != std::string::npos) break;
  }
  ASSERT_THAT(output, HasSubstr("[Info] Loaded scene")) << output;
  const int status = game.Kill(SIGTERM);
  // SIGTERM without a handler would end the process by signal, and WIFEXITED would be false. An
  // exit with 0 shows that the game left by itself.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_THAT(testing_support::ReadFileText(dir / "data" / "idle-tower.log"),
              HasSubstr("[Info] Stopped cleanly."));
}

TEST(App, Help) {
  testing_support::TempDir dir;
  const GameRun help = RunGame({"--help"}, dir / "help.txt");
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--seconds", "--content", "--data-dir", "--seed", "--dev", "--help"})
    EXPECT_THAT(help.output, HasSubstr(option));
  // The default data directory follows the game's identity, which the program gives the engine.
  EXPECT_THAT(help.output, HasSubstr("$XDG_DATA_HOME/Tolvenex/IdleTower"));
}

TEST(App, SeedFixesTheRandomDraws) {
  testing_support::TempDir dir;
  // The value starts with a dash, so this also checks that it is taken as the seed and not as
  // another option.
  const GameRun run = RunGame(
      {"--seed", "-7", "--seconds", "0.2", "--data-dir", (dir / "data").string()}, dir / "out.txt");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[Info] Random seed: -7"));
}

TEST(App, SafeAreaInsetsSimulateANotch) {
  testing_support::TempDir dir;
  // The four values follow the order of the log message: left 0, top 90, right 0, bottom 60. Top
  // and bottom differ, so swapping them would show.
  const GameRun run = RunGame({"--safe-area", "0,90,0,60", "--headless", "--frames", "2",
                               "--data-dir", (dir / "data").string()},
                              dir / "out.txt");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(
      run.output,
      HasSubstr("[Info] Safe area insets (left, top, right, bottom): 0, 90, 0, 60 pixels."));
}

TEST(App, NewOptionsAreCheckedBeforeAnythingRuns) {
  testing_support::TempDir dir;
  // Covers a missing height, a zero width, trailing characters, a zero count, words in place of
  // numbers, and insets that are too few, negative, not a number or followed by a stray comma.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--size", "100"},
                                               {"--size", "0x10"},
                                               {"--size", "10x10x"},
                                               {"--frames", "0"},
                                               {"--frames", "many"},
                                               {"--seed", "many"},
                                               {"--safe-area", "0,90,0"},
                                               {"--safe-area", "0,90,0,-1"},
                                               {"--safe-area", "0,nan,0,0"},
                                               {"--safe-area", "0,90,0,60,"}}) {
    // The same output file serves every case: RunGame truncates it, so a failure prints the text
    // of its own run.
    const GameRun run = RunGame(args, dir / "out.txt");
    EXPECT_EQ(run.exitCode, 2) << args[0] << " " << args[1] << ": " << run.output;
  }
}

// A loader trace that shows whether any GL, EGL or DRI driver was loaded.
bool LoadedGl(const std::filesystem::path& traceDir) {
  for (const auto& entry : std::filesystem::directory_iterator(traceDir)) {
    const std::string trace = testing_support::ReadFileText(entry.path());
    // The dot in "libGL." keeps the name from matching other libraries that begin with libGL. The
    // trace also lists searches, so a mere attempt to find one of these libraries counts as
    // loading it.
    for (const char* library : {"libEGL", "libGL.", "libGLX", "libOpenGL", "_dri.so"})
      if (trace.find(library) != std::string::npos) return true;
  }
  return false;
}

TEST(App, StartsHeadlessWithoutAnyDisplayOrGlDriverAndNeverLoadsGl) {
  // Runs once with --headless and once without it, where the game has to notice the missing
  // display itself. The two ways log different lines.
  for (const bool asked : {true, false}) {
    testing_support::TempDir dir;
    // Has to exist before the run: the loader creates its trace file but not the directory around
    // it.
    std::filesystem::create_directories(dir / "trace");
    const auto env = NoDisplayNoGl(dir / "trace" / "ld");
    std::vector<std::string> args = {"--frames", "5", "--data-dir", (dir / "data").string()};
    if (asked) args.push_back("--headless");
    const GameRun run = RunGame(args, dir / "out.txt", &env);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr(asked ? "[Info] Running headless."
                                            : "[Info] No display: running headless."));
    EXPECT_THAT(run.output, HasSubstr("[Info] Stopped cleanly."));
    EXPECT_FALSE(LoadedGl(dir / "trace")) << "a GL library was loaded";
  }
}

TEST(App, AScreenshotWithoutAGlDriverFailsCleanly) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "trace");
  const auto env = NoDisplayNoGl(dir / "trace" / "ld");
  const GameRun run =
      RunGame({"--screenshot", (dir / "shot.png").string(), "--data-dir", (dir / "data").string()},
              dir / "out.txt", &env);
  // A failure while running gives 1, unlike the 2 of a refused option.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[Error] Cannot draw a screenshot: "));
  EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

TEST(App, ScreenshotOfTheLastFrameWithNoDisplay) {
  testing_support::TempDir dir;
  const std::vector<std::string> env = WithoutDisplay();
  const auto shot = dir / "shot.png";
  const GameRun run = RunGame({"--screenshot", shot.string(), "--size", "64x48", "--frames", "3",
                               "--data-dir", (dir / "data").string()},
                              dir / "out.txt", &env);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[Info] Drawing offscreen at 64x48 with OpenGL "));
  EXPECT_THAT(run.output, HasSubstr("[Info] Screenshot written to " + shot.string() + "."));
  EXPECT_THAT(run.output, HasSubstr("[Info] Stopped cleanly."));
  std::string error;
  const auto image = engine::PngFile::Read(shot, &error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width(), 64);
  EXPECT_EQ(image->height(), 48);
}

/// The saves of a finished cottage (every element at its last step) in `dataDir`.
void WriteFinishedCottage(const std::filesystem::path& dataDir) {
  std::filesystem::create_directories(dataDir);
  std::ofstream(dataDir / "global.slot")
      << "\xEF\xBB\xBF"
      << R"({"version": 6, "money": [1000, 10], "ownedBuildings": ["Cottage"]})";
  std::ofstream(dataDir / "Cottage.slot")
      << "\xEF\xBB\xBF"
      << R"({"version": 6, "_elements": [{"e": "Stone", "d": {"step": 40}}, )"
      << R"({"e": "Wood", "d": {"step": 30}}, {"e": "Roof", "d": {"step": 20}}]})";
}

/// The game's content with every canvas left out of its scenes: the UI pass sets state of its
/// own, which would hide state the scene's passes leave behind from one frame to the next.
std::filesystem::path ContentWithoutUi(const std::filesystem::path& dir) {
  const auto content = dir / "content";
  std::filesystem::copy(std::filesystem::current_path() / "content", content,
                        std::filesystem::copy_options::recursive);
  const std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& objects) {
    nlohmann::json kept = nlohmann::json::array();
    for (auto& object : objects) {
      bool canvas = false;
      for (const auto& component : object.value("components", nlohmann::json::array()))
        canvas = canvas || component.value("type", "") == "Engine.UI.Canvas";
      if (canvas) continue;
      if (object.contains("children")) strip(object["children"]);
      kept.push_back(std::move(object));
    }
    objects = std::move(kept);
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(content / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    nlohmann::json scene = nlohmann::json::parse(testing_support::ReadFileText(entry.path()));
    if (scene.contains("objects")) strip(scene["objects"]);
    std::ofstream(entry.path()) << scene.dump(1);
  }
  return content;
}

// The game scene drawn as the player sees it: a finished cottage (its saved steps) in the
// middle of the view, in its element colours, with the sky above it.
TEST(App, TheGameSceneShowsTheTowerInItsColoursUnderTheSky) {
  testing_support::TempDir dir;
  WriteFinishedCottage(dir / "data");
  const std::vector<std::string> env = WithoutDisplay();
  const auto shot = dir / "shot.png";
  // Two seconds: the slices have swept their cut to the saved steps by then.
  // The world alone: the HUD over its lower half is the UI tests' to check.
  const auto content = ContentWithoutUi(dir.Path());
  const GameRun run =
      RunGame({"--screenshot", shot.string(), "--size", "270x480", "--frames", "120", "--content",
               content.string(), "--data-dir", (dir / "data").string()},
              dir / "out.txt", &env);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("[Info] Loading scene Cottage..."));
  std::string error;
  const auto image = engine::PngFile::Read(shot, &error);
  ASSERT_TRUE(image) << error;
  // Share of the pixels of a region (fractions of the width and height, top down) that hold.
  const auto share = [&](double x0, double y0, double x1, double y1, auto&& holds) {
    int hits = 0, total = 0;
    for (int y = static_cast<int>(y0 * image->height()); y < y1 * image->height(); ++y)
      for (int x = static_cast<int>(x0 * image->width()); x < x1 * image->width(); ++x, ++total)
        hits += holds(image->At(x, y)) ? 1 : 0;
    return total > 0 ? static_cast<double>(hits) / total : 0.0;
  };
  const auto sky = [](const engine::Rgba8& p) { return p.b > p.r + 40 && p.b > p.g; };
  // Roof tiles: a dark red; timber: a brown; stone: a light grey.
  const auto roof = [](const engine::Rgba8& p) { return p.r > p.g + 40 && p.g < p.b + 30; };
  const auto wood = [](const engine::Rgba8& p) {
    return p.r > p.b + 50 && p.g > p.b + 15 && p.r > p.g + 15;
  };
  const auto stone = [](const engine::Rgba8& p) {
    return std::abs(p.r - p.g) < 16 && std::abs(p.g - p.b) < 16 && p.r > 120;
  };
  EXPECT_GT(share(0, 0, 1, 0.05, sky), 0.6) << "the sky is above the tower";
  EXPECT_LT(share(0.3, 0.3, 0.7, 0.9, sky), 0.2) << "the cottage fills the middle of the view";
  EXPECT_GT(share(0, 0.15, 1, 0.7, roof), 0.1) << "its roof";
  EXPECT_GT(share(0, 0.5, 1, 1, wood), 0.15) << "its timber walls";
  EXPECT_GT(share(0, 0, 1, 1, stone), 0.01) << "its footing and chimney";
}

// One refused command line. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores; the message is a part of the expected output, not all of
// it.
struct BadOptions {
  const char* name;
  std::vector<std::string> args;
  const char* message;
};

class AppRefuses : public ::testing::TestWithParam<BadOptions> {};

// Each ends at once with the usage code and says why; none runs (--seconds 0 would end a run
// that wrongly started).
TEST_P(AppRefuses, WithAClearMessage) {
  testing_support::TempDir dir;
  std::vector<std::string> args = GetParam().args;
  const GameRun run = RunGame(args, dir / "out.txt");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_THAT(run.output, HasSubstr(GetParam().message));
  EXPECT_THAT(run.output, ::testing::Not(HasSubstr("Loaded scene")));
}

// The limit of 86400000 seconds is 1000 days of 86400 seconds, and 86400000.5 lies just above it;
// its message must repeat the value unrounded. The Infinity case also covers the form with "="
// between option and value.
INSTANTIATE_TEST_SUITE_P(
    Options, AppRefuses,
    ::testing::Values(
        BadOptions{"NotANumber", {"--seconds", "soon"}, "--seconds: \"soon\" is not a number"},
        BadOptions{"NaN", {"--seconds", "nan"}, "--seconds must be a number from 0 to 86400000"},
        BadOptions{"Infinity", {"--seconds=Infinity"}, "--seconds must be a number from 0 to"},
        BadOptions{"Negative", {"--seconds", "-1"}, "--seconds must be a number from 0 to"},
        BadOptions{"BeyondAThousandDays", {"--seconds", "86400000.5"}, "not \"86400000.5\""},
        BadOptions{
            "EmptyDataDir", {"--data-dir=", "--seconds", "0"}, "--data-dir must name a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

using testing_support::VirtualDisplay;

// The window shows what the offscreen path draws: the game scene a few seconds in, frame after
// frame (state one frame leaves must not blank the next), compared pixel by pixel.
TEST(App, OpensAWindowWhenADisplayIsThere) {
  constexpr int kWidth = 270, kHeight = 480;
  testing_support::TempDir dir;
  VirtualDisplay x(dir.Path(), kWidth, kHeight);
  if (x.display().empty()) {
    // CI must run the window path; a developer's machine may lack Xvfb.
    if (std::getenv("CI")) FAIL() << "Xvfb (deps/debian-packages.txt) could not start";
    GTEST_SKIP() << "Xvfb (deps/debian-packages.txt) could not start";
  }
  const auto content = ContentWithoutUi(dir.Path());
  const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
  constexpr double kSeconds = 3.0;

  std::vector<std::string> env = WithoutDisplay();
  env.push_back("DISPLAY=" + x.display());
  env.push_back("LSAN_OPTIONS=suppressions=" +
                (std::filesystem::current_path() / "tests/app/window_lsan.supp").string());
  WriteFinishedCottage(dir / "window");
  testing_support::ChildProcess game(TOWER_APP_PATH,
                                     {TOWER_APP_PATH, "--size", size, "--content", content.string(),
                                      "--data-dir", (dir / "window").string()},
                                     {}, &env);
  ASSERT_TRUE(game.Started());
  std::string output;
  std::optional<std::chrono::steady_clock::time_point> shown;
  while (!shown ||
         std::chrono::steady_clock::now() - *shown < std::chrono::duration<double>(kSeconds)) {
    const auto line = game.ReadLine(shown ? 100 : 20000);
    if (line) output += *line + "\n";
    if (!shown && line && line->find("[Info] Loaded scene") != std::string::npos)
      shown = std::chrono::steady_clock::now();
    if (!shown && !line) break;
  }
  ASSERT_TRUE(shown) << output;
  const engine::Image window = x.Screen();
  const int status = game.Kill(SIGTERM);
  while (auto line = game.ReadLine(1000))
    output += *line + "\n";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << output;
  EXPECT_THAT(output, HasSubstr("[Info] Window of " + size + " pixels with OpenGL "));
  EXPECT_THAT(output, HasSubstr("[Info] Stopped cleanly."));

  WriteFinishedCottage(dir / "offscreen");
  const auto shot = dir / "offscreen.png";
  const std::vector<std::string> noDisplay = WithoutDisplay();
  const GameRun run =
      RunGame({"--screenshot", shot.string(), "--size", size, "--seconds", std::to_string(kSeconds),
               "--content", content.string(), "--data-dir", (dir / "offscreen").string()},
              dir / "offscreen.txt", &noDisplay);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  const auto offscreen = engine::PngFile::Read(shot, &error);
  ASSERT_TRUE(offscreen) << error;

  ASSERT_EQ(window.width(), kWidth) << "the screen could not be read";
  ASSERT_EQ(window.height(), kHeight);
  if (const char* keep = std::getenv("TOWER_SCREENSHOT_DIR"))
    engine::PngFile::Write(std::filesystem::path(keep) / "window.png", window, nullptr);
  // Things that move (a car, particles) may differ; the sky and the cottage may not.
  int close = 0, sky = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int px = 0; px < kWidth; ++px) {
      const engine::Rgba8 a = window.At(px, y), b = offscreen->At(px, y);
      close += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 24;
      if (y < kHeight / 20) sky += a.b > a.r + 40 && a.b > a.g;
    }
  EXPECT_GT(sky, kWidth * (kHeight / 20) * 6 / 10) << "the sky shows at the top of the window";
  EXPECT_GT(close, kWidth * kHeight * 9 / 10) << "the window shows the offscreen frame";
}

}  // namespace
