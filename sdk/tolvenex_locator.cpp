#include "sdk/tolvenex_locator.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"
#include "sdk/dummy_plugin.h"
#include "sdk/tolvenex_plugin.h"

namespace Tolvenex {

namespace {

/// The locator's statics, per engine: a new engine (a test) starts with nothing cached.
struct LocatorState {
  ITolvenex* cached = nullptr;
  /// The SDK object behind `cached`, when that is one: the object can be destroyed.
  engine::Ref<TolvenexPlugin> plugin;
  bool cachedPlugin = false;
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
  // A destroyed SDK object cannot answer any more: the dummy stands in from then on.
  if (state.cached && !(state.cachedPlugin && !state.plugin)) return *state.cached;
  state.cached = nullptr;
  state.cachedPlugin = false;
  if (!state.dummy) {
    engine::Engine* running = engine::Engine::Current();
    // The SDK object is held from its creation on, before the scene search can see it enabled.
    TolvenexPlugin* found = TolvenexPlugin::instance();
    if (!found && running) found = running->scenes().FindObjectOfType<TolvenexPlugin>();
    if (found) {
      state.plugin = engine::Ref<TolvenexPlugin>(found);
      state.cachedPlugin = true;
      state.cached = found;
      return *found;
    }
  }
  if (state.dummy) {
    state.cached = state.dummy.get();
    return *state.cached;
  }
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
