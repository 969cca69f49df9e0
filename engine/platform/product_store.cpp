/*
 * Keeps the installed store in a service of its engine and drives it from a frame hook that passes
 * on the engine's real time.
 */
#include "engine/platform/product_store.h"

#include <utility>

#include "engine/core/engine.h"

namespace engine {

namespace {

/// The engine's service that owns the installed store.
struct InstalledStore {
  std::unique_ptr<ProductStore> store;
  int hook = 0;
};

}  // namespace

ProductStore* ProductStore::Current() {
  Engine* engine = Engine::Current();
  InstalledStore* installed = engine ? engine->FindService<InstalledStore>() : nullptr;
  return installed ? installed->store.get() : nullptr;
}

void ProductStore::Install(Engine& engine, std::unique_ptr<ProductStore> store) {
  InstalledStore& installed =
      engine.Service<InstalledStore>([] { return std::make_shared<InstalledStore>(); });
  // A hook of 0 means none is registered yet. A later Install swaps only the store, which the hook
  // looks up afresh each frame.
  if (installed.hook == 0) {
    Engine* owner = &engine;
    installed.hook = engine.AddFrameHook([owner, &installed] {
      if (installed.store) installed.store->Update(owner->realtimeSinceStartup());
    });
  }
  installed.store = std::move(store);
}

}  // namespace engine
