#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/animation/animation_playback_private.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// A pass of playback can meet one event many times only with an absurd frame time; this keeps
// such a frame from stalling the game.
constexpr int kMaxCallsPerEvent = 8;

// The call of `event` on `behaviour`, or an empty function when its type lacks the method or
// none of the event's parameters fits the method's parameter.
std::function<void(Object&)> Bind(const AnimationEvent& event, const Behaviour& behaviour) {
  const MethodInfo* method = behaviour.GetType().FindMethod(event.functionName);
  if (!method) return {};
  std::string error;
  if (method->arity == 0) return method->bind(nullptr, error);
  for (const nlohmann::json& arg :
       {nlohmann::json(event.floatParameter), nlohmann::json(event.intParameter),
        nlohmann::json(event.stringParameter)}) {
    error.clear();
    auto call = method->bind(&arg, error);
    if (call) return call;
  }
  return {};
}

void Call(const AnimationEvent& event, GameObject& target) {
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& component : target.components())
    if (auto* b = component->As<Behaviour>()) receivers.emplace_back(b);
  bool received = false;
  for (const Ref<Behaviour>& ref : receivers) {
    Behaviour* behaviour = ref.Get();
    if (!behaviour) continue;
    auto call = Bind(event, *behaviour);
    if (!call) continue;
    received = true;
    GuardedCall(
        "Animation event \"" + event.functionName + "\" of " + behaviour->GetType().fullName,
        [&] { call(*behaviour); });
  }
  if (!received)
    Log::Error("Animation event \"" + event.functionName + "\" on \"" + target.name() +
               "\" has no receiver.");
}

}  // namespace

void FireAnimationEvents(const AnimationClip& clip, float from, float to, bool includeStart,
                         bool loop, GameObject& target) {
  if (clip.events.empty()) return;
  if (to < from) {
    std::swap(from, to);
  }
  const float length = clip.length();
  // (time met, pass, event): at one time the end of a pass comes before the next pass's start.
  struct Due {
    double at;
    double pass;
    size_t index;
  };
  std::vector<Due> due;
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const float t = clip.events[i].time;
    if (!loop || length <= 0.0f) {
      if ((t > from || (includeStart && t == from)) && t <= to) due.push_back({t, 0.0, i});
      continue;
    }
    // Passes k >= 0 meet the event at t + k * length; none comes before the first.
    double k = std::max(0.0, std::ceil((static_cast<double>(from) - t) / length));
    if (t + k * length == from && !includeStart) k += 1;
    for (int n = 0; n < kMaxCallsPerEvent; ++n, k += 1) {
      const double at = t + k * length;
      if (at > to) break;
      due.push_back({at, k, i});
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.at != b.at ? a.at < b.at : a.pass < b.pass;
  });
  const Ref<GameObject> alive(&target);
  for (const Due& d : due) {
    if (!alive.Get() || alive->IsDestroyed()) return;
    Call(clip.events[d.index], target);
  }
}

void NotifyAnimationApplied(const std::vector<GameObject*>& touched) {
  // Plain components (a UI rect) have no enabled flag: they hear it while their object is active.
  std::vector<Ref<Component>> receivers;
  for (GameObject* go : touched)
    for (const auto& component : go->components())
      if (component->GetType().FindMethod(kAppliedHook)) receivers.emplace_back(component.get());
  for (const Ref<Component>& ref : receivers) {
    Component* component = ref.Get();
    if (!component) continue;
    if (auto* b = component->As<Behaviour>()) {
      if (!b->isActiveAndEnabled()) continue;
    } else if (!component->gameObject().activeInHierarchy()) {
      continue;
    }
    const MethodInfo* method = component->GetType().FindMethod(kAppliedHook);
    if (method->arity != 0) continue;
    std::string error;
    auto call = method->bind(nullptr, error);
    if (!call) continue;
    GuardedCall(std::string(kAppliedHook) + " of " + component->GetType().fullName,
                [&] { call(*component); });
  }
}

}  // namespace engine
