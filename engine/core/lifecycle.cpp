#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/hierarchy_listener.h"
#include "engine/core/lifecycle_private.h"
#include "engine/core/routine_scheduler_private.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// DeliverEnable and DeliverDisable both build this key, so its parts must not change while a
// behaviour is listed, or Remove would be given a different key than Add was.
BehaviourList::Key KeyOf(const Behaviour& b, bool lateUpdate) {
  return {lateUpdate ? b.GetType().executionOrder : 0, b.creationOrder()};
}

/// Callbacks being delivered outside a frame: a Destroy they make waits until the outermost
/// delivery has finished, so no caller up the stack is left holding a freed object.
int gDeliveryDepth = 0;
// Set while FlushDestroyed runs. A scope closing during the flush, such as the one in DestroyNow,
// would otherwise start another flush inside it.
bool gFlushing = false;

HierarchyListener gHierarchyListener = nullptr;

}  // namespace

void SetHierarchyListener(HierarchyListener listener) {
  gHierarchyListener = listener;
}

void NotifyHierarchyChanged(GameObject& changed) {
  if (gHierarchyListener) gHierarchyListener(changed);
}

ObjectLifecycle::DeliveryScope::DeliveryScope() {
  ++gDeliveryDepth;
}

ObjectLifecycle::DeliveryScope::~DeliveryScope() {
  if (--gDeliveryDepth > 0 || gFlushing) return;
  Engine* engine = Engine::Current();
  if (!engine || engine->InFrame()) return;  // the frame's destruction phase frees them
  gFlushing = true;
  engine->FlushDestroyed();
  gFlushing = false;
}

void ObjectLifecycle::LogThrow(Behaviour& behaviour, std::string_view callback,
                               std::exception_ptr error) {
  const std::string who = std::string(callback) + " of '" + behaviour.name() + "' (" +
                          behaviour.GetType().fullName + ") threw";
  try {
    // Rethrown to recover the type: a std::exception has a text to log, other thrown values do
    // not.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception(who + ": " + e.what());
  } catch (...) {
    Log::Exception(who + " an unknown exception.");
  }
}

void ObjectLifecycle::SetScene(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  for (auto& child : object.children_)
    SetScene(*child, scene);
}

// A given parent decides the scene and `scene` is ignored; without a parent, `scene` must not be
// null. Parent and scene are set before Refresh because RefreshTree computes activity from both.
GameObject& ObjectLifecycle::Place(std::unique_ptr<GameObject> object, GameObject* parent,
                                   Scene* scene) {
  DeliveryScope delivering;
  GameObject& placed = *object;
  if (parent) {
    placed.LinkParent(parent);
    SetScene(placed, parent->scene_);
    parent->children_.push_back(std::move(object));
  } else {
    placed.LinkParent(nullptr);
    SetScene(placed, scene);
    scene->roots_.push_back(std::move(object));
  }
  Refresh(placed);
  return placed;
}

// Hands ownership to the caller, or null when the object has neither parent nor scene. Place then
// sets the new parent and scene.
std::unique_ptr<GameObject> ObjectLifecycle::Detach(GameObject& object) {
  if (object.parent_) return object.parent_->children_.Take(object);
  if (object.scene_) return object.scene_->roots_.Take(object);
  return nullptr;
}

void ObjectLifecycle::Reparent(GameObject& object, GameObject* parent, Scene* scene) {
  // Starts at `parent` itself, so an object cannot become its own parent either. The test comes
  // before Detach, while refusing still leaves the tree untouched.
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == &object) {
      Log::Error("Cannot make '" + object.name() + "' a child of its own descendant.");
      return;
    }
  }
  // Activity is not touched while detached, so a move between two active parents finds nothing
  // changed in Refresh and runs no callbacks.
  std::unique_ptr<GameObject> owned = Detach(object);
  if (!owned) return;
  Place(std::move(owned), parent, parent ? parent->scene_ : scene);
}

void ObjectLifecycle::Refresh(GameObject& object) {
  DeliveryScope delivering;
  const bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
  RefreshTree(object, parentActive);
  NotifyHierarchyChanged(object);
}

void ObjectLifecycle::RefreshTree(GameObject& object, bool parentActive) {
  const bool active = object.activeSelf_ && parentActive && object.scene_ != nullptr;
  // Children depend on this node only through its activity, so an unchanged node ends the walk. A
  // child whose own activeSelf_ changed therefore needs a Refresh of its own.
  if (active == object.activeInHierarchy_) return;
  // Stored before the callbacks, so they see the new state and a nested Refresh compares against
  // it.
  object.activeInHierarchy_ = active;
  if (active) {
    // Components added by a callback are activated by AddComponent itself.
    const size_t count = object.components_.size();
    // The second bound covers a list that a callback made shorter.
    for (size_t i = 0; i < count && i < object.components_.size(); ++i) {
      if (!object.activeInHierarchy_) return;  // a callback deactivated it
      auto* b = object.components_[i]->As<Behaviour>();
      if (!b || b->IsDestroyed()) continue;
      if (!b->awoken_) {
        // Set first, so that an activation from inside Awake does not run Awake again.
        b->awoken_ = true;
        Call(*b, "Awake", [b] { b->Awake(); });
      }
      // Awake may have changed all of this. If it calls SetEnabled(true) on a disabled behaviour,
      // OnEnable is delivered there, and enableDelivered_ prevents a second one here.
      if (object.activeInHierarchy_ && b->enabled_ && !b->enableDelivered_) DeliverEnable(*b);
    }
  } else {
    Engine* engine = Engine::Current();
    for (size_t i = 0; i < object.components_.size(); ++i) {
      auto* b = object.components_[i]->As<Behaviour>();
      if (!b) continue;
      if (b->enableDelivered_)
        DeliverDisable(*b, true);
      else if (engine)
        engine->routines().StopAll(b->id());  // a disabled behaviour's routines stop too
    }
  }
  // Children as they were: a callback may move one away (to the persistent scene, say).
  std::vector<ObjectId> children;
  children.reserve(object.children_.size());
  for (const auto& child : object.children_)
    children.push_back(child->id());
  for (const ObjectId id : children) {
    if (object.activeInHierarchy_ != active) return;  // a callback changed it; that call went on
    // A freed child is no longer found by its id, and one that was moved fails the parent test;
    // its new place has already refreshed it.
    auto* child = static_cast<GameObject*>(ObjectTable::Find(id));
    if (child && child->parent_ == &object) RefreshTree(*child, active);
  }
}

void ObjectLifecycle::Activate(Component& component) {
  DeliveryScope delivering;
  auto* b = component.As<Behaviour>();
  if (!component.gameObject().activeInHierarchy()) return;
  if (!b) return NotifyHierarchyChanged(component.gameObject());
  if (!b->awoken_) {
    b->awoken_ = true;
    Call(*b, "Awake", [b] { b->Awake(); });
  }
  if (b->gameObject().activeInHierarchy() && b->enabled_ && !b->enableDelivered_ &&
      !b->IsDestroyed())
    DeliverEnable(*b);
}

void ObjectLifecycle::SetEnabled(Behaviour& b, bool enabled) {
  DeliveryScope delivering;
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  // The new value is kept even when no callback is due; Activate or RefreshTree reads it later.
  if (!b.awoken_ || !b.gameObject().activeInHierarchy()) return;
  if (enabled && !b.enableDelivered_ && !b.IsDestroyed())
    DeliverEnable(b);
  else if (!enabled && b.enableDelivered_)
    DeliverDisable(b, false);
}

void ObjectLifecycle::DeliverEnable(Behaviour& b) {
  Engine* engine = Engine::Current();
  // Set before OnEnable, so that a behaviour disabling itself there gets its OnDisable.
  b.enableDelivered_ = true;
  if (engine) {
    if (b.started_) {
      const uint32_t flags = b.GetType().callbacks;
      if (flags & kHasUpdate) engine->updates_.Add(&b, KeyOf(b, false));
      if (flags & kHasLateUpdate) engine->lateUpdates_.Add(&b, KeyOf(b, true));
      if (flags & kHasFixedUpdate) engine->fixedUpdates_.Add(&b, KeyOf(b, false));
    } else {
      // DeliverDisable does not withdraw this id. Enabling, disabling and enabling again before
      // the start queues it twice, so entries can be stale or repeated.
      engine->pendingStarts_.push_back(b.id());
    }
  }
  Call(b, "OnEnable", [&b] { b.OnEnable(); });
}

void ObjectLifecycle::DeliverDisable(Behaviour& b, bool stopRoutines) {
  Engine* engine = Engine::Current();
  b.enableDelivered_ = false;
  if (engine && b.started_) {
    const uint32_t flags = b.GetType().callbacks;
    if (flags & kHasUpdate) engine->updates_.Remove(&b, KeyOf(b, false));
    if (flags & kHasLateUpdate) engine->lateUpdates_.Remove(&b, KeyOf(b, true));
    if (flags & kHasFixedUpdate) engine->fixedUpdates_.Remove(&b, KeyOf(b, false));
  }
  Call(b, "OnDisable", [&b] { b.OnDisable(); });
  // Comes after OnDisable, so routines started there stop as well. SetEnabled passes false:
  // switching off only the behaviour leaves its routines running.
  if (stopRoutines && engine) engine->routines().StopAll(b.id());
}

void ObjectLifecycle::MarkDestroyed(GameObject& object) {
  object.destroyed_ = true;
  for (auto& c : object.components_)
    c->destroyed_ = true;
  for (auto& child : object.children_)
    MarkDestroyed(*child);
}

void ObjectLifecycle::RequestDestroy(Object& object) {
  // Since marking happens at the request, a second request for the same object, or for a part of a
  // marked tree, ends here and is not queued again.
  if (object.destroyed_) return;
  if (object.IsA<Transform>()) {
    Log::Error("A Transform cannot be destroyed; destroy its game object instead ('" +
               object.name() + "').");
    return;
  }
  Engine* engine = Engine::Current();
  if (auto* go = object.As<GameObject>())
    MarkDestroyed(*go);
  else
    object.destroyed_ = true;
  // Queued by id, because the object may be freed earlier along with its parent. Without an engine
  // there is no queue, and destruction is immediate even during a delivery.
  if (engine && (engine->InFrame() || gDeliveryDepth > 0))
    engine->destroyQueue_.push_back(object.id());
  else
    DestroyNow(object);
}

void ObjectLifecycle::RunDestroyCallbacks(Component& component) {
  auto* b = component.As<Behaviour>();
  if (!b) return;
  if (b->enableDelivered_) DeliverDisable(*b, true);
  // A behaviour that never awoke gets no OnDestroy.
  if (b->awoken_ && !b->destroyDelivered_) {
    b->destroyDelivered_ = true;
    Call(*b, "OnDestroy", [b] { b->OnDestroy(); });
  }
  if (Engine* engine = Engine::Current()) {
    // Also catches routines started in OnDestroy and those that outlived a SetEnabled(false).
    engine->routines().StopAll(b->id());
    b->CancelInvoke();
  }
}

void ObjectLifecycle::RunDestroyCallbacks(GameObject& object) {
  for (const auto& child : object.children_)
    RunDestroyCallbacks(*child);
  // A separate pass, so that with components A and B both OnDisable calls precede A's OnDestroy.
  // Children have finished both by then.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    auto* b = object.components_[i]->As<Behaviour>();
    if (b && b->enableDelivered_) DeliverDisable(*b, true);
  }
  for (size_t i = 0; i < object.components_.size(); ++i)
    RunDestroyCallbacks(*object.components_[i]);
  // Cleared last, so callbacks of an active object still see it as active.
  object.activeInHierarchy_ = false;
}

void ObjectLifecycle::DestroyNow(Object& object) {
  DeliveryScope delivering;
  object.destroyed_ = true;
  if (auto* go = object.As<GameObject>()) {
    // Repeats the marking for callers that did not come through RequestDestroy.
    MarkDestroyed(*go);
    const ObjectId id = go->id();
    RunDestroyCallbacks(*go);
    // A callback may already have freed it.
    if (auto* alive = static_cast<GameObject*>(ObjectTable::Find(id))) {
      std::unique_ptr<GameObject> owned = Detach(*alive);
      owned.reset();
    }
    return;
  }
  if (auto* component = object.As<Component>()) {
    if (component->IsA<Transform>()) return;
    const ObjectId id = component->id();
    RunDestroyCallbacks(*component);
    if (!ObjectTable::Find(id)) return;
    auto& list = component->gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const std::unique_ptr<Component>& c) {
      return c.get() == component;
    });
    if (it != list.end()) {
      // Ownership moves out before the erase, so the destructor runs when the list no longer holds
      // the component.
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
    }
    return;
  }
  Log::Warning("Destroy of '" + object.name() + "' (" + object.GetType().fullName +
               ") is not supported; it stays alive.");
}

void ObjectLifecycle::DestroySceneObjects(Scene& scene) {
  DeliveryScope delivering;
  for (const auto& root : scene.roots_) {
    MarkDestroyed(*root);
    RunDestroyCallbacks(*root);
  }
  // Callbacks may have added roots; they go too, without callbacks of their own.
  ChildList roots;
  // The swap leaves the scene's list empty before the first destructor runs.
  roots.swap(scene.roots_);
  roots.clear();
}

}  // namespace engine
