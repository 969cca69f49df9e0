// Recorder: a behaviour that writes every callback it receives into a shared journal, with
// hooks so a test can act from inside any callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace core_test {

std::vector<std::string>& Journal();

class Recorder : public engine::Behaviour {
  ENGINE_TYPE(Recorder, engine::Behaviour)
 public:
  std::string label;
  engine::Ref<Recorder> peer;
  engine::Event onPoke;
  std::function<void(Recorder&)> onAwake, onStart, onUpdate, onLateUpdate, onDestroy;

  template <class V>
  void Fields(V& v) {
    v("label", label);
    v("peer", peer);
    v("onPoke", onPoke);
  }
  static void Describe(engine::TypeBuilder<Recorder>& t) {
    t.Method("Poke", &Recorder::Poke);
    t.Method("Say", &Recorder::Say);
  }

  void Poke() { Note("Poke"); }
  void Say(std::string word) { Note("Say " + word); }

  void Awake() override {
    Note("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override {
    Note("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override {
    Note("LateUpdate");
    if (onLateUpdate) onLateUpdate(*this);
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
  void OnApplicationQuit() override;

  void Note(const std::string& what) const {
    Journal().push_back((label.empty() ? gameObject().name() : label) + "." + what);
  }
};

/// A behaviour with no frame callbacks, to check the frame skips it.
class Quiet : public engine::Behaviour {
  ENGINE_TYPE(Quiet, engine::Behaviour)
};

}  // namespace core_test
