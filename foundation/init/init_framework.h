// InitFramework: the registry of components that have reported the end of their start-up step,
// and AfterInit, which runs a dependant's callback once the singleton it needs has reported.
// The registry holds engine ids (never addresses), one per engine, and is never emptied while
// its engine runs: a scene-bound controller rebuilt after a scene load is a new member and must
// report again. A callback registered before a report runs on that report and on every repeated
// one; a callback registered after the report runs once, at once.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/object_id.h"
#include "engine/core/per_engine.h"
#include "engine/core/type_info.h"
#include "foundation/init/i_depend_on_init.h"
#include "foundation/init/i_init_indicator.h"
#include "foundation/singletons/singleton_behaviour.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace Common {

/// A component singleton (SingletonBehaviour of itself) that reports initialisation.
template <class T>
concept InitComponentSingleton =
    std::derived_from<T, Tolvenex::Helpers::Singletons::SingletonBehaviour<T>> &&
    std::derived_from<T, IInitIndicator>;

/// A data-asset singleton (SingletonScriptableObject of itself) that reports initialisation.
template <class T>
concept InitAssetSingleton =
    std::derived_from<T, Tolvenex::Helpers::Singletons::SingletonScriptableObject<T>> &&
    std::derived_from<T, IInitIndicator>;

class InitFramework {
 public:
  InitFramework() = delete;

  /// Records `self` as initialised (logs "{0} is initialized", or the warning "{0} is
  /// initialized again" for a repeated report, with the dotted name of its runtime type), then
  /// raises its OnInitialized, on every call.
  template <class Self>
  requires std::derived_from<Self, engine::Object> && std::derived_from<Self, IInitIndicator>
  static void SetInitialized(Self& self) {
    SetInitialized(static_cast<const engine::Object&>(self), static_cast<IInitIndicator&>(self));
  }
  static void SetInitialized(const engine::Object& object, IInitIndicator& indicator);
  static bool IsInitialized(const engine::Object& self);

  /// Runs `callback` once the component singleton T has reported: at once when the held
  /// instance already has; else on its reports. With no instance held yet it waits for the next
  /// instance, or with `onlyOneInstance` false for every later instance (a scene-bound singleton
  /// rebuilt after a scene load). A dependant that is an engine object owns the listeners, so a
  /// destroyed dependant is never called.
  template <class T, class Self>
  requires InitComponentSingleton<T> && std::derived_from<Self, IDependOnInit<T>>
  static void AfterInit(const Self& self, std::function<void()> callback,
                        bool onlyOneInstance = true);
  /// As above; the callback receives the singleton's Instance, read when it runs.
  template <class T, class Self>
  requires InitComponentSingleton<T> && std::derived_from<Self, IDependOnInit<T>>
  static void AfterInit(const Self& self, std::function<void(T*)> callback,
                        bool onlyOneInstance = true) {
    AfterInit<T>(self, std::function<void()>([callback = std::move(callback)] {
                   callback(Tolvenex::Helpers::Singletons::SingletonBehaviour<T>::Instance());
                 }),
                 onlyOneInstance);
  }

  /// Runs `callback` once the data-asset singleton T has reported, loading the asset first. A
  /// missing asset is logged as an error and nothing is registered.
  template <class T, class Self>
  requires InitAssetSingleton<T> && std::derived_from<Self, IDependOnInit<T>>
  static void AfterInit(const Self& self, std::function<void()> callback);
  /// As above; the callback receives the singleton's Instance, read when it runs.
  template <class T, class Self>
  requires InitAssetSingleton<T> && std::derived_from<Self, IDependOnInit<T>>
  static void AfterInit(const Self& self, std::function<void(T*)> callback) {
    AfterInit<T>(
        self, std::function<void()>([callback = std::move(callback)] {
          callback(Tolvenex::Helpers::Singletons::SingletonScriptableObject<T>::Instance());
        }));
  }

 private:
  template <class Self>
  static engine::ObjectId OwnerOf(const Self& self) {
    if constexpr (std::is_base_of_v<engine::Object, Self>)
      return self.id();
    else
      return {};
  }
  /// Adds `listener` owned by `owner` (none for a null id); nothing when the owner is gone.
  template <class... Args>
  static engine::ListenerToken Listen(engine::TypedEvent<Args...>& event, engine::ObjectId owner,
                                      std::function<void(Args...)> listener) {
    if (!owner) return event.AddListener(std::move(listener));
    engine::Object* object = engine::ObjectTable::Find(owner);
    if (!object || object->IsDestroyed()) return {};
    return event.AddListener(*object, std::move(listener));
  }
  static void LogMissingAsset(const engine::TypeInfo& type);

  /// The running engine's members: a new engine starts with none.
  inline static engine::PerEngine<std::unordered_set<engine::ObjectId>> initialized;
};

template <class T, class Self>
requires InitComponentSingleton<T> && std::derived_from<Self, IDependOnInit<T>>
void InitFramework::AfterInit(const Self& self, std::function<void()> callback,
                              bool onlyOneInstance) {
  using Singleton = Tolvenex::Helpers::Singletons::SingletonBehaviour<T>;
  const engine::ObjectId owner = OwnerOf(self);
  if (Singleton::IsInstanced()) {
    T* instance = Singleton::Instance();
    if (IsInitialized(*instance)) {
      callback();
      return;
    }
    Listen(instance->OnInitialized(), owner, std::move(callback));
    return;
  }
  struct Waiting {
    engine::ListenerToken token;
    engine::ObjectId hooked;
  };
  auto waiting = std::make_shared<Waiting>();
  waiting->token = Listen(Singleton::OnInstanceChanged, owner,
                          std::function<void(T*)>([waiting, owner, onlyOneInstance,
                                                   callback = std::move(callback)](T* instance) {
                            if (!instance) return;
                            if (onlyOneInstance)
                              Singleton::OnInstanceChanged.RemoveListener(waiting->token);
                            // A new instance is announced twice (its creation handler, then the
                            // reader): hook once.
                            if (instance->id() == waiting->hooked) return;
                            waiting->hooked = instance->id();
                            Listen(instance->OnInitialized(), owner, callback);
                          }));
}

template <class T, class Self>
requires InitAssetSingleton<T> && std::derived_from<Self, IDependOnInit<T>>
void InitFramework::AfterInit(const Self& self, std::function<void()> callback) {
  T* instance = Tolvenex::Helpers::Singletons::SingletonScriptableObject<T>::Instance();
  if (!instance) {
    LogMissingAsset(T::StaticType());
    return;
  }
  if (IsInitialized(*instance)) {
    callback();
    return;
  }
  Listen(instance->OnInitialized(), OwnerOf(self), std::move(callback));
}

}  // namespace Common
