#include "sdk/tools/main_thread_dispatcher.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/scene_manager.h"
#include "sdk/tools/concurrent_queue.h"
#include "sdk/tools/per_engine.h"

ENGINE_REGISTER_TYPE(Tolvenex::MainThreadDispatcher, "Tolvenex.MainThreadDispatcher")
ENGINE_REGISTER_TYPE(Tolvenex::TolvenexTestSuite, "Tolvenex.TolvenexTestSuite")

namespace Tolvenex {

namespace {

using Action = std::function<void(MainThreadDispatcher&)>;

// Process-wide, as other threads know no engine: whichever dispatcher runs next takes it all.
ConcurrentQueue<Action>& ExecutionQueue() {
  static ConcurrentQueue<Action> queue;
  return queue;
}

template <class T>
struct Held {
  engine::Ref<T> instance;
};

// The held component, else one among the loaded objects, else a new persistent object.
template <class T>
T& HeldOrMade(const char* name) {
  Held<T>& held = PerEngine<Held<T>>();
  if (T* instance = held.instance.Get()) return *instance;
  engine::Engine& engine = *engine::Engine::Current();
  if (T* found = engine.scenes().FindObjectOfType<T>()) {
    held.instance = engine::Ref<T>(found);
    return *found;
  }
  engine::GameObject& object = engine::GameObject::Create(name);
  T& made = *object.AddComponent<T>();  // its Awake holds it and keeps it over scene loads
  return made;
}

template <class T>
void Hold(T& component) {
  Held<T>& held = PerEngine<Held<T>>();
  if (held.instance.Get()) return;
  held.instance = engine::Ref<T>(&component);
  engine::Engine::Current()->scenes().DontDestroyOnLoad(component.gameObject());
}

template <class T>
void Release(T& component) {
  Held<T>& held = PerEngine<Held<T>>();
  if (held.instance.Get() == &component) held.instance.Reset();
}

}  // namespace

MainThreadDispatcher& MainThreadDispatcher::Instance() {
  return HeldOrMade<MainThreadDispatcher>("MainThreadDispatcher");
}

void MainThreadDispatcher::Enqueue(engine::Routine routine) {
  // A routine moves only; the queue's actions are copied.
  auto held = std::make_shared<engine::Routine>(std::move(routine));
  ExecutionQueue().Enqueue(
      [held](MainThreadDispatcher& dispatcher) { dispatcher.StartCoroutine(std::move(*held)); });
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  ExecutionQueue().Enqueue([action = std::move(action)](MainThreadDispatcher&) {
    if (action) action();
  });
}

void MainThreadDispatcher::Awake() {
  Hold(*this);
}

void MainThreadDispatcher::OnDestroy() {
  Release(*this);
}

void MainThreadDispatcher::Update() {
  // What an action hands on runs in this same frame, as it would under a re-entrant lock.
  Action action;
  while (ExecutionQueue().TryDequeue(action))
    action(*this);
}

TolvenexTestSuite& TolvenexTestSuite::Instance() {
  return HeldOrMade<TolvenexTestSuite>("TolvenexTestSuite");
}

void TolvenexTestSuite::Awake() {
  Hold(*this);
}

void TolvenexTestSuite::OnDestroy() {
  Release(*this);
}

}  // namespace Tolvenex
