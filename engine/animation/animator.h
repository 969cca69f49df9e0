// Animator: plays an AnimatorController: parameters set by code (floats, integers, bools and
// triggers, by name or by StringToHash id), one current state whose clip it plays, and
// transitions taken when their conditions hold. Each pass (the frame's animation pass, after
// Update and before LateUpdate, while the animator is enabled):
//   1. a state asked for with Play, or the default state when none is current, is entered;
//   2. the current state's time advances by the frame time x speed x the state's speed;
//   3. the first transition (from any state first, then from the current one, in their
//      order) whose conditions hold is taken at once, using up its triggers;
//   4. the current state's clip is written at its time (looping when the clip loops, else
//      held at its end), behaviours of the written objects get OnDidApplyAnimationProperties
//      (when their type registers a method of that name), and the clip's events passed are
//      called.
// Entering and leaving a state call its behaviours' OnStateEnter and OnStateExit. Disabling the
// animator leaves its state (OnStateExit); enabling it again starts from the default state.
// Parameters keep their values across both.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_state_info.h"
#include "engine/animation/clip_binding_private.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/type_registration.h"

namespace engine {

class Animator : public Behaviour {
  ENGINE_TYPE(Animator, Behaviour)

 public:
  Animator();
  ~Animator() override;

  Ref<AnimatorController> runtimeAnimatorController;

  template <class V>
  void Fields(V& v) {
    Behaviour::Fields(v);
    v("runtimeAnimatorController", runtimeAnimatorController);
  }

  /// The id of a parameter or state name, for the overloads that take one.
  static constexpr int32_t StringToHash(std::string_view name) {
    return detail::AnimatorNameHash(name);
  }

  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int32_t id) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int32_t id, float value);
  int32_t GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int32_t GetInteger(int32_t id) const;
  void SetInteger(std::string_view name, int32_t value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int32_t id, int32_t value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int32_t id) const;
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int32_t id, bool value);
  /// Sets a trigger until a transition uses it (or ResetTrigger).
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int32_t id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int32_t id);
  bool HasParameter(int32_t id) const;

  /// Multiplies the time of every state (1 by default).
  float speed() const { return speed_; }
  void SetSpeed(float value) { speed_ = value; }

  /// Enters the named state in the next pass, at normalizedTime (its current time when the
  /// state is the current one and normalizedTime is negative infinity; else from 0). An
  /// unknown name is logged and changes nothing.
  void Play(std::string_view stateName, int32_t layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity()) {
    Play(StringToHash(stateName), layer, normalizedTime);
  }
  void Play(int32_t stateNameHash, int32_t layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());

  /// The current state (zeroes before the first pass). Only layer 0 exists.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex) const;
  /// Transitions are instant, so never.
  bool IsInTransition(int32_t /*layerIndex*/) const { return false; }
  /// This animator's instance of the first behaviour of type T on any state, or null.
  template <class T>
  T* GetBehaviour() const {
    for (const auto& list : behaviours_)
      for (const auto& b : list)
        if (b && b->IsA<T>()) return static_cast<T*>(b.get());
    return nullptr;
  }
  /// Runs one pass now with `deltaTime` (for tests and tools; the frame runs it by itself).
  /// (Not named Update: that would hide the frame callback of the same name.)
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Parameter {
    int32_t id;
    std::string name;
    AnimatorControllerParameterType type;
    float value;  // ints and bools as their number
  };

  static void Tick(Behaviour& self, float deltaTime);
  void EnsureController();
  Parameter* Find(int32_t id, AnimatorControllerParameterType type, const char* what);
  const Parameter* Find(int32_t id) const;
  bool Holds(const AnimatorStateTransition& transition) const;
  AnimatorStateInfo Info(int state) const;
  void Enter(int state, float normalizedTime);
  void Exit();
  void CallBehaviours(int state, bool enter);

  const AnimatorController* controller_ = nullptr;
  std::vector<Parameter> parameters_;
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
  std::vector<ClipBinding> bindings_;
  float speed_ = 1.0f;
  int current_ = -1;
  float time_ = 0.0f;
  bool freshTime_ = true;
  int pending_ = -1;
  float pendingTime_ = 0.0f;
};

}  // namespace engine
