// SingletonBehaviour<T>: the base of a component type with one reachable instance per T (T is
// the derived class). Reading Instance finds the instance in the loaded scenes, else clones the
// template at AssetPath, else creates one from scratch. A persistent singleton (Destroyable
// false) moves to the root of the persistent scene and survives scene loads; a second one
// destroys its own object. While the application quits nothing is loaded or created.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/log/log.h"
#include "foundation/singletons/asset_path.h"

namespace Tolvenex::Helpers::Singletons {

template <class T>
class SingletonBehaviour : public engine::Behaviour {
 public:
  /// Raised on every assignment of the instance with the assigned value, null included.
  inline static engine::TypedEvent<T*> OnInstanceChanged;

  /// "Data/Progress" for the type registered as "Data.Progress".
  static std::string AssetPath() { return AssetPathOf(T::StaticType()); }

  /// The held instance, found, cloned or created first when none is held. Null while the
  /// application quits and none is held or found, or when none can be made (logged).
  static T* Instance();
  static void SetInstance(T* value) {
    _instance = engine::Ref<T>(value);
    OnInstanceChanged.Invoke(value);
  }
  /// True when a live instance is held; never finds or creates one.
  static bool IsInstanced() { return _instance.Get() != nullptr; }

  /// The engine's quitting flag: set before any quit callback or destruction, for every type at
  /// once, so no singleton comes into being while the scenes are torn down.
  static bool ApplicationQuit() { return engine::Engine::IsQuitting(); }

  /// False keeps the instance across scene loads; true leaves it bound to its scene.
  virtual bool Destroyable() const { return false; }

  void Awake() override;
  void OnDestroy() override;
  /// Nothing of its own: the engine raised the quitting flag before calling it.
  void OnApplicationQuit() override {}

 protected:
  SingletonBehaviour() = default;

  inline static engine::Ref<T> _instance;

 private:
  static const std::string& ShortName() { return T::StaticType().shortName; }
  void KeepAcrossLoads();
  void DestroyDuplicate();
};

template <class T>
T* SingletonBehaviour<T>::Instance() {
  if (T* held = _instance.Get()) return held;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return nullptr;
  SetInstance(engine->scenes().FindObjectOfType<T>());
  if (ApplicationQuit()) return _instance.Get();
  if (!_instance) {
    if (auto* source = engine->resources().Load<engine::Template>(AssetPath())) {
      SetInstance(engine::Instantiate<T>(*source));
      engine::Log::Info(ShortName() + " instanced from resource.");
    }
  }
  if (!_instance) {
    engine::GameObject& object = engine::GameObject::Create(ShortName());
    SetInstance(object.AddComponent<T>());
    engine::Log::Info(ShortName() + " instanced from scratch.");
  }
  if (T* held = _instance.Get())
    held->gameObject().SetName(ShortName());
  else
    engine::Log::Error(ShortName() + " cannot be instanced.");
  return _instance.Get();
}

template <class T>
void SingletonBehaviour<T>::Awake() {
  T* self = static_cast<T*>(this);
  if (IsInstanced()) {
    if (Instance() != self) {
      engine::Log::Warning(ShortName() + " instance duplication.");
      DestroyDuplicate();
      return;
    }
    // Held before this ran (assigned by the reader or the writer): a persistent one still has
    // to leave its scene, or the next load would destroy the held instance.
    if (!Destroyable()) KeepAcrossLoads();
    return;
  }
  SetInstance(self);
  if (!Destroyable()) KeepAcrossLoads();
}

template <class T>
void SingletonBehaviour<T>::OnDestroy() {
  if (Instance() == static_cast<T*>(this)) SetInstance(nullptr);
}

template <class T>
void SingletonBehaviour<T>::KeepAcrossLoads() {
  if (engine::Engine* engine = engine::Engine::Current())
    engine->scenes().DontDestroyOnLoad(gameObject());
}

template <class T>
void SingletonBehaviour<T>::DestroyDuplicate() {
  // Outside a frame the engine frees it once the activation running this Awake has finished.
  engine::Object::Destroy(&gameObject());
}

}  // namespace Tolvenex::Helpers::Singletons
