/*
 * Runs a state machine whose states are known by their index in the controller. current_,
 * pending_, behaviours_ and bindings_ all use that index, so they hold only for the controller
 * that EnsureController last cached. Setters and Play just record values and a request; Advance,
 * reached each frame through AnimationSystem and Tick, acts on them. State behaviours called along
 * the way can call back into the animator, so fields are set before such calls and current_ is
 * read again after entering.
 */
#include "engine/animation/animator.h"

#include <cmath>
#include <string>

#include "engine/animation/animation_playback_private.h"
#include "engine/animation/animation_system_private.h"
#include "engine/core/game_object.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"

namespace engine {

ENGINE_REGISTER_TYPE(Animator, "Engine.Animator")

namespace {

// Play accepts a state's bare name or the name with this prefix, and Info reports the hashes of
// both.
constexpr const char* kLayerPrefix = "Base Layer.";

const char* TypeName(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float:
      return "float";
    case AnimatorControllerParameterType::Int:
      return "integer";
    case AnimatorControllerParameterType::Bool:
      return "bool";
    case AnimatorControllerParameterType::Trigger:
      return "trigger";
  }
  return "unknown";
}

// The time a state's clip shows: looping clips repeat, others hold their ends.
float ClipTime(const AnimationClip& clip, float time) {
  // On a 2 second clip, time 2.5 shows 0.5 with Loop, 1.5 with PingPong and 2 with other modes. An
  // empty clip shows 0, which keeps a zero length out of the wrapping below.
  const float length = clip.length();
  if (length <= 0.0f) return 0.0f;
  if (clip.wrapMode == WrapMode::Loop) return Mathf::Repeat(time, length);
  if (clip.wrapMode == WrapMode::PingPong) return Mathf::PingPong(time, length);
  return Mathf::Clamp(time, 0.0f, length);
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Rebuilds all per-controller data when the assigned controller differs from the cached one, and
// otherwise returns at once. Parameters go back to their defaults, and both the current state and
// a pending Play are dropped because their indices belong to the old controller. With no
// controller everything stays empty.
void Animator::EnsureController() {
  const AnimatorController* controller = runtimeAnimatorController.Get();
  if (controller == controller_) return;
  controller_ = controller;
  parameters_.clear();
  behaviours_.clear();
  bindings_.clear();
  current_ = -1;
  pending_ = -1;
  if (!controller) return;
  for (const AnimatorControllerParameter& p : controller->parameters) {
    // Every parameter type is stored as one float so that conditions can compare them alike;
    // triggers start unset whatever default they carry.
    float value = p.defaultFloat;
    if (p.type == AnimatorControllerParameterType::Int) value = static_cast<float>(p.defaultInt);
    if (p.type == AnimatorControllerParameterType::Bool) value = p.defaultBool ? 1.0f : 0.0f;
    if (p.type == AnimatorControllerParameterType::Trigger) value = 0.0f;
    parameters_.push_back({StringToHash(p.name), p.name, p.type, value});
  }
  // One slot per state, including states without behaviours or a clip, so a state index can be
  // used directly. Instantiating here gives this animator its own behaviour objects.
  behaviours_.resize(controller->states.size());
  bindings_.resize(controller->states.size());
  for (size_t i = 0; i < controller->states.size(); ++i)
    for (const StateBehaviourDescription& d : controller->states[i].behaviours)
      behaviours_[i].push_back(d.Instantiate());
}

const Animator::Parameter* Animator::Find(int32_t id) const {
  for (const Parameter& p : parameters_)
    if (p.id == id) return &p;
  return nullptr;
}

// Lookup for the setters: an unknown id or a type mismatch is logged and gives null, so the setter
// changes nothing. The const overload stays silent and leaves the type check to its caller.
Animator::Parameter* Animator::Find(int32_t id, AnimatorControllerParameterType type,
                                    const char* what) {
  EnsureController();
  for (Parameter& p : parameters_) {
    if (p.id != id) continue;
    if (p.type == type) return &p;
    Log::Warning("Animator on \"" + gameObject().name() + "\": parameter \"" + p.name +
                 "\" is of type " + TypeName(p.type) + ", not " + TypeName(type) + " (" + what +
                 ")");
    return nullptr;
  }
  Log::Warning("Animator on \"" + gameObject().name() + "\" has no " + TypeName(type) +
               " parameter of id " + std::to_string(id) + " (" + what + ")");
  return nullptr;
}

float Animator::GetFloat(int32_t id) const {
  const Parameter* p = Find(id);
  return p && p->type == AnimatorControllerParameterType::Float ? p->value : 0.0f;
}

void Animator::SetFloat(int32_t id, float value) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Float, "SetFloat")) p->value = value;
}

int32_t Animator::GetInteger(int32_t id) const {
  const Parameter* p = Find(id);
  return p && p->type == AnimatorControllerParameterType::Int ? static_cast<int32_t>(p->value) : 0;
}

void Animator::SetInteger(int32_t id, int32_t value) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Int, "SetInteger"))
    p->value = static_cast<float>(value);
}

bool Animator::GetBool(int32_t id) const {
  const Parameter* p = Find(id);
  // Triggers can be read as bools here, though SetBool accepts only Bool parameters.
  return p &&
         (p->type == AnimatorControllerParameterType::Bool ||
          p->type == AnimatorControllerParameterType::Trigger) &&
         p->value != 0.0f;
}

void Animator::SetBool(int32_t id, bool value) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Bool, "SetBool"))
    p->value = value ? 1.0f : 0.0f;
}

void Animator::SetTrigger(int32_t id) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Trigger, "SetTrigger"))
    p->value = 1.0f;
}

void Animator::ResetTrigger(int32_t id) {
  if (Parameter* p = Find(id, AnimatorControllerParameterType::Trigger, "ResetTrigger"))
    p->value = 0.0f;
}

bool Animator::HasParameter(int32_t id) const {
  // Parameters are built on demand, so the answer doesn't depend on a pass having run since the
  // controller was assigned.
  const_cast<Animator*>(this)->EnsureController();
  return Find(id) != nullptr;
}

// Only records the request; the next Advance enters the state. A later call before that pass
// replaces an earlier one, and the layer is ignored.
void Animator::Play(int32_t stateNameHash, int32_t /*layer*/, float normalizedTime) {
  EnsureController();
  int state = -1;
  if (controller_) {
    for (size_t i = 0; i < controller_->states.size() && state < 0; ++i) {
      const std::string& name = controller_->states[i].name;
      // The first state matching either hash wins.
      if (StringToHash(name) == stateNameHash || StringToHash(kLayerPrefix + name) == stateNameHash)
        state = static_cast<int>(i);
    }
  }
  if (state < 0) {
    Log::Warning("Animator on \"" + gameObject().name() + "\" has no state of id " +
                 std::to_string(stateNameHash));
    return;
  }
  // Negative infinity, the default argument, means no time was asked for. If the state is already
  // current and nothing else is pending, it simply plays on; otherwise it is entered from 0, as it
  // is for NaN.
  const bool keepTime = std::isinf(normalizedTime) && normalizedTime < 0.0f;
  if (keepTime && state == current_ && pending_ < 0) return;
  pending_ = state;
  pendingTime_ = keepTime || std::isnan(normalizedTime) ? 0.0f : normalizedTime;
}

AnimatorStateInfo Animator::Info(int state) const {
  AnimatorStateInfo info;
  // An index of -1, meaning no state, ends here too and gives a default info.
  if (!controller_ || state < 0 || state >= static_cast<int>(controller_->states.size()))
    return info;
  const AnimatorState& s = controller_->states[static_cast<size_t>(state)];
  info.shortNameHash = StringToHash(s.name);
  info.fullPathHash = StringToHash(kLayerPrefix + s.name);
  info.tagHash = StringToHash(s.tag);
  info.speed = s.speed;
  info.speedMultiplier = speed_;
  if (const AnimationClip* clip = s.motion.Get()) {
    info.length = clip->length();
    info.loop = clip->wrapMode == WrapMode::Loop || clip->wrapMode == WrapMode::PingPong;
  }
  // Only the current state has a running time. It isn't wrapped: 5 seconds into a 2 second clip
  // gives 2.5.
  if (state == current_ && info.length > 0.0f) info.normalizedTime = time_ / info.length;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t /*layerIndex*/) const {
  return Info(current_);
}

void Animator::CallBehaviours(int state, bool enter) {
  // Taken once before the callbacks, so all behaviours of the state see the same values. On exit
  // the state is still current, so its final normalized time is included.
  const AnimatorStateInfo info = Info(state);
  const Ref<Animator> self(this);
  for (const auto& behaviour : behaviours_[static_cast<size_t>(state)]) {
    if (!behaviour || !self) continue;
    StateMachineBehaviour& b = *behaviour;
    GuardedCall((enter ? "OnStateEnter of " : "OnStateExit of ") + b.GetType().fullName, [&] {
      if (enter)
        b.OnStateEnter(*this, info, 0);
      else
        b.OnStateExit(*this, info, 0);
    });
  }
}

void Animator::Enter(int state, float normalizedTime) {
  // State and time are set before OnStateEnter runs, so callbacks that query the animator see the
  // new state. A normalized time of 0.5 on a 4 second clip starts at 2 seconds; without a clip the
  // time is 0.
  current_ = state;
  const AnimationClip* clip = controller_->states[static_cast<size_t>(state)].motion.Get();
  time_ = clip ? normalizedTime * clip->length() : 0.0f;
  freshTime_ = true;
  CallBehaviours(state, true);
}

void Animator::Exit() {
  if (current_ < 0) return;
  const int leaving = current_;
  CallBehaviours(leaving, false);
  // A callback may have changed the current state itself, and that change must not be overwritten.
  if (current_ == leaving) current_ = -1;
}

// All conditions must hold, so a transition without conditions depends on its exit time alone, or
// holds at once if it has none. A condition on an unknown parameter never holds.
bool Animator::Holds(const AnimatorStateTransition& transition) const {
  for (const AnimatorCondition& c : transition.conditions) {
    const Parameter* p = Find(StringToHash(c.parameter));
    if (!p) return false;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = p->value != 0.0f;
        break;
      case AnimatorConditionMode::IfNot:
        holds = p->value == 0.0f;
        break;
      case AnimatorConditionMode::Greater:
        holds = p->value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = p->value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = p->value == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = p->value != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  // Compared with the unwrapped time: an exit time of 0.75 on a 2 second clip is reached at 1.5
  // seconds and stays reached in later loops.
  if (transition.hasExitTime && Info(current_).normalizedTime < transition.exitTime) return false;
  return true;
}

void Animator::Advance(float deltaTime) {
  EnsureController();
  if (!controller_ || controller_->states.empty()) return;
  // A state entered now shows its start (or the asked-for time) in this pass.
  bool entered = false;
  if (pending_ >= 0) {
    const int target = pending_;
    const float at = pendingTime_;
    // Cleared before the callbacks of Exit and Enter, so a Play made inside one of them is kept
    // for the next pass.
    pending_ = -1;
    Exit();
    Enter(target, at);
    entered = true;
  } else if (current_ < 0) {
    Enter(controller_->DefaultStateIndex(), 0.0f);
    entered = true;
  }
  if (current_ < 0) return;  // a behaviour left the state again

  struct DueEvents {
    Ref<AnimationClip> clip;
    float from;
    float to;
    bool includeStart;
    bool loop;
  };
  // Events are gathered now but called last, after the pose is written. The stretch belongs to the
  // state that played it, even if a transition below leaves that state.
  std::vector<DueEvents> due;
  {
    const AnimatorState& state = controller_->states[static_cast<size_t>(current_)];
    const float from = time_;
    if (!entered) time_ += deltaTime * speed_ * state.speed;
    if (AnimationClip* clip = state.motion.Get(); clip && !clip->events.empty()) {
      const bool loop = clip->wrapMode == WrapMode::Loop;
      // Looping clips pass unwrapped times so that a wrap is noticed: 1.9 to 2.1 on a 2 second
      // clip meets an event at 0. Without looping the stretch is clamped to 1.9 to 2.0, and later
      // passes from 2.0 to 2.0 don't repeat an event at the end.
      due.push_back({Ref<AnimationClip>(clip), loop ? from : ClipTime(*clip, from),
                     loop ? time_ : ClipTime(*clip, time_), freshTime_, loop});
    }
    // Cleared before transitions are tried, because Enter sets it again for a new state, whose
    // events at time 0 are then due in the next pass.
    freshTime_ = false;
  }

  // Transitions from any state first, then those of the current state.
  const std::string& currentName = controller_->states[static_cast<size_t>(current_)].name;
  const AnimatorStateTransition* taken = nullptr;
  for (int pass = 0; pass < 2 && !taken; ++pass) {
    for (const AnimatorStateTransition& t : controller_->transitions) {
      const bool fromAny = t.from.empty();
      if (pass == 0 ? !fromAny : t.from != currentName) continue;
      const int target = controller_->FindState(t.to);
      // Skips unknown targets, and transitions from any state into the current one, which would
      // otherwise restart it on each pass while their conditions hold. A state that names itself
      // as source may still re-enter itself.
      if (target < 0 || (fromAny && target == current_)) continue;
      if (!Holds(t)) continue;
      taken = &t;
      break;
    }
  }
  if (taken) {
    // Only triggers named by the taken transition are used up; others stay set. This comes before
    // the callbacks, so a trigger set in OnStateExit or OnStateEnter survives.
    for (const AnimatorCondition& c : taken->conditions) {
      for (Parameter& p : parameters_)
        if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger)
          p.value = 0.0f;
    }
    const int target = controller_->FindState(taken->to);
    Exit();
    Enter(target, 0.0f);
    if (current_ < 0) return;
  } else {
    // OnStateUpdate runs only in passes that take no transition, including the pass in which the
    // state was entered by Play or by default.
    const AnimatorStateInfo info = Info(current_);
    for (const auto& behaviour : behaviours_[static_cast<size_t>(current_)]) {
      if (!behaviour) continue;
      StateMachineBehaviour& b = *behaviour;
      GuardedCall("OnStateUpdate of " + b.GetType().fullName,
                  [&] { b.OnStateUpdate(*this, info, 0); });
    }
  }

  std::vector<GameObject*> touched;
  // Looked up again because a transition may have changed the current state; the new state's first
  // pose is then written in this same pass.
  const AnimatorState& state = controller_->states[static_cast<size_t>(current_)];
  if (AnimationClip* clip = state.motion.Get()) {
    ClipBinding& binding = bindings_[static_cast<size_t>(current_)];
    binding.Bind(*clip, gameObject());
    binding.Apply(*clip, ClipTime(*clip, time_), touched);
  }
  NotifyAnimationApplied(touched);
  for (const DueEvents& d : due)
    if (AnimationClip* clip = d.clip.Get())
      FireAnimationEvents(*clip, d.from, d.to, d.includeStart, d.loop, gameObject());
}

void Animator::Tick(Behaviour& self, float deltaTime) {
  // The cast holds because OnEnable registers this function only together with an Animator.
  static_cast<Animator&>(self).Advance(deltaTime);
}

void Animator::OnEnable() {
  AnimationSystem::Get().Add(*this, &Animator::Tick);
}

void Animator::OnDisable() {
  AnimationSystem::Get().Remove(*this);
  if (controller_) Exit();
  // Exit leaves current_ alone if a callback changed it, so it is reset here to make the next
  // enable start afresh. Parameters and a pending Play are kept.
  current_ = -1;
}

}  // namespace engine
