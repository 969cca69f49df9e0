/*
 * Passes a behaviour's routine and delayed-call requests to the current engine, filed under the
 * behaviour's id. Without an engine these requests do nothing and queries answer false, zero or a
 * null handle. Enabling goes through the object lifecycle instead.
 */
#include "engine/core/behaviour.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/invoke_queue_private.h"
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
  // The enabled flag isn't tested, so a disabled behaviour on an active object can still start
  // routines.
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

// Turns the delay into an absolute due time: 2 seconds asked for at time 10 is due at 12. The
// frame number goes along because a call may not run before the next frame.
void Behaviour::ScheduleInvoke(const InvokeKey& key, std::function<void()> call, float seconds,
                               float rate) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  engine->invokes_->Schedule(id(), key, std::move(call), engine->time().time + seconds, rate,
                             engine->time().frameCount);
}

// With onlyKey false the queue gets a null key, which stands for every delayed call of this
// behaviour, and the value of `key` is ignored.
void Behaviour::CancelInvokes(const InvokeKey& key, bool onlyKey) {
  Engine* engine = Engine::Current();
  if (!engine) return;
  engine->invokes_->Cancel(id(), onlyKey ? &key : nullptr);
}

bool Behaviour::HasInvoke(const InvokeKey& key) const {
  Engine* engine = Engine::Current();
  return engine && engine->invokes_->Has(id(), key);
}

}  // namespace engine
