// ExecuteEvents: delivers one event to the handlers of an object. Only handlers on behaviours
// that are active and enabled take events. A handler that throws is logged with its component
// and does not stop the others.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/log/guarded_call.h"

namespace engine::ui {

class ExecuteEvents {
 public:
  /// Whether `component` takes events of handler type T now.
  template <class T>
  static T* Handler(Component& component) {
    auto* handler = dynamic_cast<T*>(&component);
    if (!handler) return nullptr;
    auto* b = dynamic_cast<Behaviour*>(&component);
    return (!b || b->isActiveAndEnabled()) ? handler : nullptr;
  }

  template <class T>
  static bool CanHandle(const GameObject& object) {
    for (const auto& c : object.components())
      if (Handler<T>(*c)) return true;
    return false;
  }

  /// Calls `call` on every handler of T on `object`; false when it has none.
  template <class T>
  static bool Execute(GameObject* object, const std::function<void(T&)>& call) {
    if (!object || !object->activeInHierarchy()) return false;
    // Snapshot: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
      if (Handler<T>(*c)) targets.emplace_back(c.get());
    for (const auto& r : targets)
      if (Component* c = r.Get())
        if (T* h = Handler<T>(*c)) GuardedCall(c->GetType().fullName, [&] { call(*h); });
    return !targets.empty();
  }

  /// The first object from `root` up that handles T, or null.
  template <class T>
  static GameObject* GetEventHandler(GameObject* root) {
    for (GameObject* o = root; o; o = o->parent())
      if (CanHandle<T>(*o)) return o;
    return nullptr;
  }

  /// Executes on the first object from `root` up that handles T; returns it (or null).
  template <class T>
  static GameObject* ExecuteHierarchy(GameObject* root, const std::function<void(T&)>& call) {
    GameObject* target = GetEventHandler<T>(root);
    if (target) Execute<T>(target, call);
    return target;
  }
};

}  // namespace engine::ui
