// PerEngine<T>: state behind a static face (a class's static event, hook or value) that belongs
// to the current engine rather than to the process. Each engine makes its own T on first use, a
// copy of the process-wide one that static initialisers fill (an installed hook, a registered
// step), and drops it with its services; so a second engine in one process starts from what the
// program installed, not from what the first engine left. Without a current engine the
// process-wide T is read and written. Main thread only, as the engine is.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/event.h"

namespace engine {

template <class T>
class PerEngine {
 public:
  PerEngine() = default;
  explicit PerEngine(T initial) : process_(std::move(initial)) {}
  PerEngine(const PerEngine&) = delete;
  PerEngine& operator=(const PerEngine&) = delete;

  // Const as a reference is: the holder itself never changes, only what it refers to.
  T& Get() const {
    Engine* engine = Engine::Current();
    if (!engine) return process_;
    return engine->Service<T>(this, [this] { return std::make_shared<T>(process_); });
  }
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }

 private:
  mutable T process_{};
};

/// A static event of the current engine, used as a TypedEvent is.
template <class... Args>
class PerEngineEvent {
 public:
  using Event = TypedEvent<Args...>;
  using Listener = typename Event::Listener;

  ListenerToken AddListener(Listener listener) { return event_->AddListener(std::move(listener)); }
  ListenerToken AddListener(const Object& owner, Listener listener) {
    return event_->AddListener(owner, std::move(listener));
  }
  void RemoveListener(ListenerToken token) { event_->RemoveListener(token); }
  void RemoveListeners(const Object& owner) { event_->RemoveListeners(owner); }
  void RemoveAllListeners() { event_->RemoveAllListeners(); }
  size_t listenerCount() const { return event_->listenerCount(); }
  void Invoke(Args... args) { event_->Invoke(args...); }
  /// The current engine's event itself, for helpers that take a TypedEvent.
  Event& Get() const { return event_.Get(); }

 private:
  PerEngine<Event> event_;
};

/// A static hook of the current engine (a std::function), assigned, tested and called as one.
template <class Signature>
class PerEngineHook {
 public:
  using Function = std::function<Signature>;

  PerEngineHook& operator=(Function function) {
    hook_.Get() = std::move(function);
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(hook_.Get()); }
  template <class... Args>
  decltype(auto) operator()(Args&&... args) {
    // A copy, so that a hook that replaces itself finishes running.
    Function call = hook_.Get();
    return call(std::forward<Args>(args)...);
  }

 private:
  PerEngine<Function> hook_;
};

/// A static value of the current engine, read and assigned as a T.
template <class T>
class PerEngineValue {
 public:
  PerEngineValue() = default;
  explicit PerEngineValue(T initial) : value_(std::move(initial)) {}

  operator T() const { return value_.Get(); }
  PerEngineValue& operator=(T value) {
    value_.Get() = std::move(value);
    return *this;
  }

 private:
  PerEngine<T> value_;
};

}  // namespace engine
