#include "tests/support/engine_fixture.h"

#include <chrono>
#include <thread>

#include "engine/io/storage.h"
#include "engine/web/web_service.h"

namespace testing_support {

EngineFixture::EngineFixture() {
  ResetEngine("content");
}

EngineFixture::~EngineFixture() {
  engine_.reset();
}

void EngineFixture::ResetEngine(const std::filesystem::path& contentRoot) {
  engine_.reset();
  auto clock = std::make_unique<engine::ManualClock>();
  clock_ = clock.get();
  engine::Engine::Options options;
  options.contentRoot = contentRoot;
  engine_ = std::make_unique<engine::Engine>(std::move(clock), options);
  engine::Storage::SetDataDirectory(*engine_, dataDirectory_.Path());
}

engine::Scene& EngineFixture::MainScene() {
  engine::Scene* active = engine_->scenes().activeScene();
  return active ? *active : engine_->scenes().CreateScene("Scenes/Test");
}

void EngineFixture::StepFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i)
    engine_->Step(dt);
}

void EngineFixture::RunFor(double seconds, double dt) {
  const double end = clock_->MonotonicSeconds() + seconds - 1e-9;
  while (clock_->MonotonicSeconds() < end)
    engine_->Step(dt);
}

bool EngineFixture::RunUntil(const std::function<bool()>& done, double limitSeconds, double dt) {
  const double end = clock_->MonotonicSeconds() + limitSeconds;
  while (!done()) {
    if (clock_->MonotonicSeconds() >= end) return false;
    engine_->Step(dt);
  }
  return true;
}

bool EngineFixture::PumpUntil(const std::function<bool()>& done, double wallSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine_->Step(0.0);
    engine::WebClient* web = engine::Web();
    if (web && web->InFlight() > 0)
      web->Wait(5);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool EngineFixture::PlayUntil(const std::function<bool()>& done, double gameSeconds,
                              double wallSeconds, double dt) {
  const auto wallEnd =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  const double end = clock_->MonotonicSeconds() + gameSeconds;
  auto answered = [] {
    engine::WebClient* web = engine::Web();
    return !web || web->InFlight() == 0;
  };
  while (!done()) {
    if (clock_->MonotonicSeconds() >= end) return false;
    engine_->Step(dt);
    const double left =
        std::chrono::duration<double>(wallEnd - std::chrono::steady_clock::now()).count();
    if (!answered() && !PumpUntil(answered, left)) return false;
  }
  return true;
}

}  // namespace testing_support
