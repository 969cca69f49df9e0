// Behaviour: a component with the enabled flag, the frame and application callbacks, routines
// and delayed calls. The engine calls the callbacks in the order documented in
// docs/ARCHITECTURE.md; every callback runs on the main thread.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  using Super = Component;
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  /// Takes effect at once: OnEnable/OnDisable run before this returns when the object is active.
  void SetEnabled(bool enabled);
  /// Enabled, on an object active in hierarchy, and OnEnable delivered.
  bool isActiveAndEnabled() const { return enableDelivered_; }

  // Callbacks. Awake runs once when the object is first active; Start once before the first
  // Update; OnDestroy once, only for a behaviour that had Awake.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  /// Runs the routine's first step at once, then on the waits it awaits. Returns a null handle
  /// (and logs) when the object is inactive. Routines stop when the object is deactivated or
  /// the behaviour destroyed, not when it is disabled.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();
  /// Whether the routine behind `coroutine` is still running (not ended, not stopped).
  bool IsRunning(const Coroutine& coroutine) const;
  /// How many routines this behaviour has running.
  size_t RunningCoroutineCount() const;

  /// Calls `method` after `seconds` of scaled time (no earlier than the next frame).
  template <class T>
  void Invoke(void (T::*method)(), float seconds) {
    InvokeRepeating(method, seconds, -1.0f);
  }
  /// As Invoke, then every `rate` seconds (a rate below 0 means once).
  template <class T>
  void InvokeRepeating(void (T::*method)(), float seconds, float rate) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(
        MethodKey(method), [self, method] { (self->*method)(); }, seconds, rate);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvokes(MethodKey(method), true);
  }
  void CancelInvoke() { CancelInvokes({}, false); }
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return HasInvoke(MethodKey(method));
  }

  /// Identifies a member function for cancelling delayed calls.
  using InvokeKey = std::array<unsigned char, 2 * sizeof(void*)>;

 protected:
  Behaviour();

 private:
  friend class ObjectLifecycle;
  friend class Engine;
  friend class ContentBuilder;

  template <class M>
  static InvokeKey MethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(InvokeKey));
    InvokeKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  void ScheduleInvoke(const InvokeKey& key, std::function<void()> call, float seconds, float rate);
  void CancelInvokes(const InvokeKey& key, bool onlyKey);
  bool HasInvoke(const InvokeKey& key) const;

  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;
  bool destroyDelivered_ = false;
};

}  // namespace engine
