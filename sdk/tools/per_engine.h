// PerEngine<T>(): the SDK's process-wide statics, kept per engine so that each engine (each test)
// starts from the defaults. Without a running engine one shared value stands in.
#pragma once

#include <memory>

#include "engine/core/engine.h"

namespace Tolvenex {

template <class T>
T& PerEngine() {
  static T withoutEngine;
  engine::Engine* running = engine::Engine::Current();
  if (!running) return withoutEngine;
  return running->Service<T>([] { return std::make_shared<T>(); });
}

}  // namespace Tolvenex
