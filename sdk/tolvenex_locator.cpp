#include "sdk/tolvenex_locator.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "sdk/dummy_plugin.h"

namespace Tolvenex {

namespace {

/// The locator's statics, per engine: a new engine (a test) starts with nothing cached.
struct LocatorState {
  ITolvenex* cached = nullptr;
  std::unique_ptr<DummyPlugin> dummy;
  std::unique_ptr<UserPrivacy> userPrivacy;
};

LocatorState& State() {
  static LocatorState withoutEngine;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return withoutEngine;
  return engine->Service<LocatorState>([] { return std::make_shared<LocatorState>(); });
}

}  // namespace

ITolvenex& TolvenexLocator::getPlugin() {
  LocatorState& state = State();
  if (state.cached) return *state.cached;
  engine::Log::Warning("Tolvenex SDK not configured properly at this scene. Create dummy.");
  state.dummy = std::make_unique<DummyPlugin>();
  state.cached = state.dummy.get();
  return *state.cached;
}

UserPrivacy& TolvenexLocator::UserPrivacyData() {
  LocatorState& state = State();
  if (!state.userPrivacy) state.userPrivacy = std::make_unique<UserPrivacy>();
  return *state.userPrivacy;
}

}  // namespace Tolvenex
