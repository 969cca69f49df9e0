#include "tests/support/engine_fixture.h"

#include <chrono>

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

bool EngineFixture::PumpUntil(const std::function<bool()>& done, double wallSeconds, double dt) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine_->Step(dt);
    engine::Web()->Wait(5);
  }
  return true;
}

}  // namespace testing_support
