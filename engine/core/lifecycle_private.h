// ObjectLifecycle: the one place that delivers Awake, OnEnable, OnDisable and OnDestroy, keeps
// the frame's behaviour lists in step, and frees objects. Everything that changes whether a
// behaviour is active goes through here so the callbacks keep their documented order.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Object;
class Scene;

class ObjectLifecycle {
 public:
  /// Places a detached object tree under `parent` (or as a root of `scene`) and activates it.
  static GameObject& Place(std::unique_ptr<GameObject> object, GameObject* parent, Scene* scene);
  /// Moves an object to a new parent or scene root, keeping its subtree; runs the callbacks of
  /// any change of activity.
  static void Reparent(GameObject& object, GameObject* parent, Scene* scene);
  /// Brings activeInHierarchy of `object` and its subtree up to date, with callbacks.
  static void Refresh(GameObject& object);
  /// Awake (and OnEnable) for a component just added to an active object.
  static void Activate(Component& component);
  static void SetEnabled(Behaviour& behaviour, bool enabled);

  /// Destroys at the end of the frame; outside a frame at once, unless callbacks are being
  /// delivered, in which case once the outermost delivery is done.
  static void RequestDestroy(Object& object);
  static void DestroyNow(Object& object);
  /// Destroys every root of the scene, callbacks first, and leaves it empty.
  static void DestroySceneObjects(Scene& scene);

  /// Runs a callback, catching and logging what it throws with the behaviour's name. A template,
  /// so that the frame's per-behaviour calls cost no more than the call itself.
  template <class F>
  static void Call(Behaviour& behaviour, std::string_view callback, F&& call) {
    try {
      call();
    } catch (...) {
      LogThrow(behaviour, callback, std::current_exception());
    }
  }
  static void LogThrow(Behaviour& behaviour, std::string_view callback, std::exception_ptr error);

 private:
  /// Marks callbacks being delivered; see RequestDestroy.
  struct DeliveryScope {
    DeliveryScope();
    ~DeliveryScope();
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;
  };
  static void RefreshTree(GameObject& object, bool parentActive);
  static void DeliverEnable(Behaviour& behaviour);
  static void DeliverDisable(Behaviour& behaviour, bool stopRoutines);
  static void RunDestroyCallbacks(GameObject& object);
  static void RunDestroyCallbacks(Component& component);
  static void MarkDestroyed(GameObject& object);
  static std::unique_ptr<GameObject> Detach(GameObject& object);
  static void SetScene(GameObject& object, Scene* scene);
};

}  // namespace engine
