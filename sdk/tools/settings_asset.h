// LoadSettingsAsset<T>(): the SDK settings asset T from the resources at T::kResourcePath, or,
// when the resources hold none, an empty one added in its place (with `createdLine` logged when
// given), so that every later read finds the same one.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/log/log.h"

namespace Tolvenex {

template <class T>
T& LoadSettingsAsset(const char* createdLine) {
  static T withoutEngine;
  engine::Engine* running = engine::Engine::Current();
  if (!running) return withoutEngine;
  engine::Resources& resources = running->resources();
  if (T* loaded = resources.Load<T>(T::kResourcePath)) return *loaded;
  if (createdLine) engine::Log::Info(createdLine);
  return *static_cast<T*>(resources.Add(std::string(T::kResourcePath), std::make_unique<T>()));
}

}  // namespace Tolvenex
