// EngineFixture: a fresh engine on a manual clock for each test, with the log captured and the
// frame stepped explicitly.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/time/clock.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class EngineFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  EngineFixture();
  ~EngineFixture() override;

  engine::Engine& Engine() { return *engine_; }
  engine::ManualClock& Clock() { return *clock_; }
  engine::Scene& MainScene();

  void StepFrames(int frames, double dt = kFrame);
  /// Steps frames of `dt` until `seconds` of clock time have passed.
  void RunFor(double seconds, double dt = kFrame);
  /// Steps until `done` holds, at most `limitSeconds` of clock time; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, double limitSeconds = 10.0, double dt = kFrame);
  /// Steps frames without game time until `done` holds, waiting in real time between them for
  /// web replies and worker results; at most `wallSeconds` of real time, a guard against a hang,
  /// not a measure. Game time passes only by the frames a test steps (StepFrames, RunFor,
  /// RunUntil), so how long the machine takes to answer never moves a game-time watchdog.
  bool PumpUntil(const std::function<bool()>& done, double wallSeconds = 10.0);
  /// Plays: steps frames of `dt` until `done` holds, at most `gameSeconds` of game time. After
  /// each frame the web requests in flight are answered (in real time, at most `wallSeconds` in
  /// all) before the next frame, so the game time an answer takes is the same on every machine.
  bool PlayUntil(const std::function<bool()>& done, double gameSeconds, double wallSeconds = 20.0,
                 double dt = kFrame);

  /// The engine is rebuilt on another content root (for content tests).
  void ResetEngine(const std::filesystem::path& contentRoot);

  LogCapture log_;

 private:
  // Each engine keeps its files here unless the test names a directory, never in the folder the
  // tests run from; an engine rebuilt by the test finds what the last one wrote.
  TempDir dataDirectory_;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
