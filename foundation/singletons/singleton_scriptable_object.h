// SingletonScriptableObject<T>: the base of a data-asset type with one instance per T (T is the
// derived class), loaded from the resources at AssetPath on first read and held for the run.
// A missing asset is logged on every read that tries to load it; while the application quits
// nothing is loaded.
#pragma once

#include <string>

#include "engine/core/data_asset.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/log/log.h"
#include "foundation/singletons/asset_path.h"

namespace Tolvenex::Helpers::Singletons {

template <class T>
class SingletonScriptableObject : public engine::DataAsset {
 public:
  /// "Data/Progress" for the type registered as "Data.Progress".
  static std::string AssetPath() { return AssetPathOf(T::StaticType()); }

  /// The held asset, loaded first when none is held; null when it is missing or the
  /// application quits. Raises no event.
  static T* Instance();
  /// True when the asset is loaded; never loads it.
  static bool IsInstanced() { return _instance.Get() != nullptr; }

  /// The engine's quitting flag, shared by every singleton type.
  static bool ApplicationQuit() { return engine::Engine::IsQuitting(); }

  /// Nothing of its own: the engine raised the quitting flag before calling it.
  void OnApplicationQuit() override {}

 protected:
  SingletonScriptableObject() = default;

  inline static engine::Ref<T> _instance;
};

template <class T>
T* SingletonScriptableObject<T>::Instance() {
  if (!_instance && !ApplicationQuit()) {
    if (engine::Engine* engine = engine::Engine::Current())
      _instance = engine::Ref<T>(engine->resources().Load<T>(AssetPath()));
    if (!_instance) engine::Log::Error(T::StaticType().shortName + " cannot be instanced.");
  }
  return _instance.Get();
}

}  // namespace Tolvenex::Helpers::Singletons
