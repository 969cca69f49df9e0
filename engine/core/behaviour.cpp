#include "engine/core/behaviour.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle_private.h"
#include "engine/core/routine_scheduler_private.h"
#include "engine/core/type_registration.h"
#include "engine/log/log.h"

namespace engine {

ENGINE_REGISTER_TYPE(Behaviour, "Engine.Behaviour")

Behaviour::Behaviour() = default;

Behaviour::~Behaviour() {
  // The lifecycle has already taken it off the frame lists (OnDisable runs before any free);
  // routines it owns must not outlive it.
  if (Engine* engine = Engine::Current()) engine->routines().StopAll(id());
}

void Behaviour::SetEnabled(bool enabled) {
  ObjectLifecycle::SetEnabled(*this, enabled);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  Engine* engine = Engine::Current();
  if (!engine) return {};
  if (!gameObject().activeInHierarchy() || IsDestroyed()) {
    Log::Error("Coroutine couldn't be started because the game object '" + gameObject().name() +
               "' is inactive.");
    return {};
  }
  return engine->routines().Start(id(), std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) {
  if (Engine* engine = Engine::Current()) engine->routines().Stop(coroutine);
}

void Behaviour::StopAllCoroutines() {
  if (Engine* engine = Engine::Current()) engine->routines().StopAll(id());
}

bool Behaviour::IsRunning(const Coroutine& coroutine) const {
  Engine* engine = Engine::Current();
  return engine && engine->routines().IsRunning(coroutine);
}

size_t Behaviour::RunningCoroutineCount() const {
  Engine* engine = Engine::Current();
  return engine ? engine->routines().CountOf(id()) : 0;
}

void Behaviour::ScheduleInvoke(const InvokeKey& key, std::function<void()> call, float seconds,
                               float rate) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  Engine::Invoke invoke;
  invoke.owner = id();
  invoke.key = key;
  invoke.call = std::move(call);
  invoke.due = engine->time().time + seconds;
  invoke.rate = rate;
  invoke.frame = engine->time().frameCount;
  engine->invokes_.push_back(std::move(invoke));
}

void Behaviour::CancelInvokes(const InvokeKey& key, bool onlyKey) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  for (auto& invoke : engine->invokes_)
    if (invoke.owner == id() && (!onlyKey || invoke.key == key)) invoke.cancelled = true;
}

bool Behaviour::HasInvoke(const InvokeKey& key) const {
  Engine* engine = Engine::Current();
  if (!engine) return false;
  return std::any_of(engine->invokes_.begin(), engine->invokes_.end(), [&](const auto& invoke) {
    return invoke.owner == id() && invoke.key == key && !invoke.cancelled;
  });
}

}  // namespace engine
