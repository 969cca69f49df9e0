// InstalledClient<T>: the engine's one installed platform client of interface T (the Android
// bridge, the analytics clients, ...). The app, or a test, installs a desktop stand-in; game code
// reads Current() and treats null as "this platform has none". The client lives as long as the
// engine's services, so a new engine starts with none.
#pragma once

#include <memory>
#include <utility>

#include "engine/core/engine.h"

namespace engine {

template <class T>
class InstalledClient {
 public:
  /// The running engine's client; null when none is installed or no engine runs.
  static T* Current() {
    Engine* engine = Engine::Current();
    Slot* slot = engine ? engine->FindService<Slot>() : nullptr;
    return slot ? slot->client.get() : nullptr;
  }
  /// Makes `client` the engine's client (replacing one installed before).
  static T& Install(Engine& engine, std::unique_ptr<T> client) {
    Slot& slot = engine.Service<Slot>([] { return std::make_shared<Slot>(); });
    slot.client = std::move(client);
    return *slot.client;
  }

 private:
  struct Slot {
    std::unique_ptr<T> client;
  };
};

}  // namespace engine
