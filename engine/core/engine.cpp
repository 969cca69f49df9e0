#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/data_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/invoke_queue_private.h"
#include "engine/core/lifecycle_private.h"
#include "engine/core/resources.h"
#include "engine/core/routine_scheduler_private.h"
#include "engine/core/scene_manager.h"
#include "engine/log/guarded_call.h"
#include "engine/log/log.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;
// Kept outside the engine so that it can still be read after the engine is gone.
bool gQuitting = false;

}  // namespace

Engine::Engine(std::unique_ptr<Clock> clock) : Engine(std::move(clock), Options{}) {}

Engine::Engine(std::unique_ptr<Clock> clock, Options options)
    : clock_(std::move(clock)), options_(std::move(options)) {
  if (gCurrent) Log::Error("A second engine was created while one is running; it replaces it.");
  gCurrent = this;
  gQuitting = false;
  startMonotonic_ = clock_->MonotonicSeconds();
  routines_ = std::make_unique<RoutineScheduler>(time_, [this] { return realtimeSinceStartup(); });
  invokes_ = std::make_unique<InvokeQueue>();
  resources_ = std::make_unique<Resources>(options_.contentRoot / "resources");
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Scenes first (their behaviours may still use assets and routines), then assets.
  scenes_->DestroyAll();
  FlushDestroyed();
  // Popping one at a time guarantees reverse order of creation; clear() on a vector promises no
  // order.
  while (!services_.empty())
    services_.pop_back();
  resources_->UnloadAll();
  scenes_.reset();
  resources_.reset();
  routines_.reset();
  // Cleared last, so teardown code can still reach the engine through Current(). An engine that
  // was replaced must not clear its successor's pointer.
  if (gCurrent == this) gCurrent = nullptr;
}

Engine* Engine::Current() {
  return gCurrent;
}
bool Engine::IsQuitting() {
  return gQuitting;
}

void Engine::Step(double deltaSeconds) {
  if (quit_) return;
  inFrame_ = true;
  // 1. Clocks.
  clock_->Advance(deltaSeconds);
  const float unscaled = static_cast<float>(std::max(0.0, deltaSeconds));
  const float capped = std::min(unscaled, time_.maximumDeltaTime);
  ++time_.frameCount;
  routines_->BeginFrame();
  time_.unscaledDeltaTime = unscaled;
  time_.unscaledTime += unscaled;
  time_.deltaTime = capped * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.smoothDeltaTime =
      time_.frameCount == 1
          ? time_.deltaTime
          : time_.smoothDeltaTime + (time_.deltaTime - time_.smoothDeltaTime) * 0.2f;
  // 2. Fixed steps.
  RunFixedSteps();
  // 3. Start.
  RunStarts();
  // 4. Update.
  updates_.ForEach([](Behaviour* b) { ObjectLifecycle::Call(*b, "Update", [b] { b->Update(); }); });
  // 5. Routines, delayed calls, main-thread posts, hooks, scene loads.
  routines_->ResumeFrame();
  RunInvokes();
  RunPosted();
  RunHooks(hooks_);
  scenes_->Advance();
  // 6. LateUpdate.
  lateUpdates_.ForEach(
      [](Behaviour* b) { ObjectLifecycle::Call(*b, "LateUpdate", [b] { b->LateUpdate(); }); });
  // 7. End of frame.
  routines_->ResumeEndOfFrame();
  // 8. Destruction last, so everything above saw a consistent world for the whole frame.
  FlushDestroyed();
  inFrame_ = false;
  scenes_->RunDeferredLoad();
  // 9. Pre-render: what is drawn is brought up to date with the world as it now stands.
  inFrame_ = true;
  RunHooks(preRenderHooks_);
  FlushDestroyed();
  inFrame_ = false;
}

void Engine::RunFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  if (step <= 0.0) return;
  // Runs as many whole steps as fit and keeps the rest: with a step of 0.02 and 0.05 accumulated,
  // two steps run and 0.01 waits for the next frame. The small tolerance lets a step run when
  // rounding left the sum just short of it.
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    fixedUpdates_.ForEach(
        [](Behaviour* b) { ObjectLifecycle::Call(*b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
    // Resumed while inFixedStep is still set, so routines here also get the fixed delta from
    // Time::deltaTime().
    routines_->ResumeFixedStep();
    time_.inFixedStep = false;
  }
}

void Engine::RunStarts() {
  std::vector<ObjectId> starts;
  // Swapped out so that a Start which queues more behaviours does not change the list being
  // walked; those start in the next frame.
  starts.swap(pendingStarts_);
  for (const ObjectId id : starts) {
    auto* b = static_cast<Behaviour*>(ObjectTable::Find(id));
    if (!b || b->started_) continue;
    if (!b->enableDelivered_) continue;  // queued again on its next OnEnable
    b->started_ = true;
    // A behaviour joins the update lists only here, so it gets no Update before its Start. Since
    // this phase precedes Update, its first Update comes in the same frame, while FixedUpdate
    // waits for a later one. Only LateUpdate uses the type's executionOrder.
    const uint32_t flags = b->GetType().callbacks;
    if (flags & kHasUpdate) updates_.Add(b, {0, b->creationOrder()});
    if (flags & kHasLateUpdate)
      lateUpdates_.Add(b, {b->GetType().executionOrder, b->creationOrder()});
    if (flags & kHasFixedUpdate) fixedUpdates_.Add(b, {0, b->creationOrder()});
    ObjectLifecycle::Call(*b, "Start", [b] { b->Start(); });
  }
}

void Engine::RunInvokes() {
  // The callback returns false when the owner is gone or destroyed, which tells the queue that
  // nothing was called.
  invokes_->RunDue(time_.time + kTimeTolerance, time_.frameCount,
                   [](ObjectId owner, const std::function<void()>& call) {
                     Object* object = ObjectTable::Find(owner);
                     if (!object || object->IsDestroyed()) return false;
                     ObjectLifecycle::Call(*static_cast<Behaviour*>(object), "Invoke", call);
                     return true;
                   });
}

void Engine::PostToMainThread(std::function<void()> call) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back({{}, std::move(call)});
}

void Engine::PostToMainThread(const Object& owner, std::function<void()> call) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back({owner.id(), std::move(call)});
}

void Engine::RunPosted() {
  std::vector<Posted> calls;
  {
    std::lock_guard lock(postedMutex_);
    // The calls run outside the lock: one that posts again would otherwise deadlock on the
    // non-recursive mutex. What it posts runs in the next frame.
    calls.swap(posted_);
  }
  for (auto& posted : calls)
    if (!posted.owner || ObjectTable::Find(posted.owner))
      GuardedCall("A main-thread call", posted.call);
}

int Engine::AddFrameHook(std::function<void()> hook) {
  const int id = nextHookId_++;
  hooks_.push_back({id, std::move(hook)});
  return id;
}

int Engine::AddPreRenderHook(std::function<void()> hook) {
  const int id = nextHookId_++;
  preRenderHooks_.push_back({id, std::move(hook)});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  for (std::deque<Hook>* hooks : {&hooks_, &preRenderHooks_}) {
    for (Hook& h : *hooks)
      if (h.id == id) h.removed = true;
    if (!runningHooks_) std::erase_if(*hooks, [](const Hook& h) { return h.removed; });
  }
}

void Engine::RunHooks(std::deque<Hook>& hooks) {
  // Hooks added meanwhile run from the next frame; removed ones are skipped at once.
  runningHooks_ = true;
  const size_t count = hooks.size();
  for (size_t i = 0; i < count; ++i)
    if (!hooks[i].removed) GuardedCall("A frame hook", hooks[i].call);
  runningHooks_ = false;
  std::erase_if(hooks, [](const Hook& h) { return h.removed; });
}

int Engine::AddApplicationListener(AppListener listener) {
  // Shares its counter with the frame hooks, so an id is unique across both.
  const int id = nextHookId_++;
  appListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Engine::FlushDestroyed() {
  // Callbacks of destroyed objects may destroy more; a bounded number of rounds ends a cycle.
  for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
    std::vector<ObjectId> batch;
    // Ids queued during this round land in the emptied queue and form the next batch. Whatever is
    // left after 64 rounds waits for the next flush.
    batch.swap(destroyQueue_);
    for (const ObjectId id : batch)
      if (Object* object = ObjectTable::Find(id)) ObjectLifecycle::DestroyNow(*object);
  }
}

void Engine::BroadcastApplication(const std::function<void(Behaviour&)>& toBehaviour,
                                  const std::function<void(DataAsset&)>& toAsset) {
  // Collected first: receivers may create or destroy objects while it runs.
  std::vector<ObjectId> receivers;
  // Goes from parent to children; an inactive object ends the walk for its whole subtree.
  std::function<void(const GameObject&)> collect = [&](const GameObject& go) {
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components())
      if (auto* b = c->As<Behaviour>(); b && b->isActiveAndEnabled()) receivers.push_back(b->id());
    for (const auto& child : go.children())
      collect(*child);
  };
  scenes_->ForEachScene([&](const Scene& scene) {
    for (GameObject* root : scene.GetRootGameObjects())
      collect(*root);
  });
  for (const ObjectId id : receivers)
    if (auto* b = static_cast<Behaviour*>(ObjectTable::Find(id))) toBehaviour(*b);
  // Listed only after the behaviours have run, so an asset loaded in one of their callbacks is
  // included.
  std::vector<ObjectId> assets;
  resources_->ForEachAsset([&](DataAsset& a) { assets.push_back(a.id()); });
  for (const ObjectId id : assets)
    if (auto* a = static_cast<DataAsset*>(ObjectTable::Find(id))) toAsset(*a);
}

void Engine::SetPaused(bool paused) {
  if (paused_ == paused || quit_) return;
  // Set before the broadcast, so callbacks see the new state and a repeated call from one of them
  // returns at once.
  paused_ = paused;
  BroadcastApplication(
      [paused](Behaviour& b) {
        ObjectLifecycle::Call(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
      },
      [paused](DataAsset& a) {
        GuardedCall("OnApplicationPause", [&] { a.OnApplicationPause(paused); });
      });
  // A copy, because a listener may add another while the loop runs; the new one is first called at
  // the next event.
  const auto listeners = appListeners_;
  for (const auto& listener : listeners)
    GuardedCall("An application listener", [&] { listener.second(paused, false); });
}

// Application listeners are not called here, as their arguments carry only pause and quit.
void Engine::SetFocused(bool focused) {
  if (focused_ == focused || quit_) return;
  focused_ = focused;
  BroadcastApplication(
      [focused](Behaviour& b) {
        ObjectLifecycle::Call(b, "OnApplicationFocus", [&] { b.OnApplicationFocus(focused); });
      },
      [focused](DataAsset& a) {
        GuardedCall("OnApplicationFocus", [&] { a.OnApplicationFocus(focused); });
      });
}

void Engine::Quit() {
  if (quit_) return;
  // The flag comes first so that nothing created during quit is mistaken for normal play.
  gQuitting = true;
  // Also makes Quit, SetPaused and SetFocused return at once when a callback below calls them.
  quit_ = true;
  BroadcastApplication(
      [](Behaviour& b) {
        ObjectLifecycle::Call(b, "OnApplicationQuit", [&] { b.OnApplicationQuit(); });
      },
      [](DataAsset& a) { GuardedCall("OnApplicationQuit", [&] { a.OnApplicationQuit(); }); });
  scenes_->DestroyAll();
  FlushDestroyed();
  resources_->DisableAll();
  const auto listeners = appListeners_;
  for (const auto& listener : listeners)
    GuardedCall("An application listener", [&] { listener.second(false, true); });
}

// Time facade.
namespace {
// Without an engine this falls back to a static FrameTime, so the Time getters can be called at
// any moment.
FrameTime& T() {
  static FrameTime none;
  return gCurrent ? gCurrent->time() : none;
}
}  // namespace

double Time::time() {
  return T().time;
}
float Time::deltaTime() {
  // Gives the fixed step inside FixedUpdate, so the same movement code works there and in Update.
  return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::smoothDeltaTime() {
  return T().smoothDeltaTime;
}
double Time::unscaledTime() {
  return T().unscaledTime;
}
float Time::unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
double Time::fixedTime() {
  return T().fixedTime;
}
float Time::fixedDeltaTime() {
  return T().fixedDeltaTime;
}
float Time::timeScale() {
  return T().timeScale;
}
void Time::SetTimeScale(float scale) {
  // A negative scale becomes zero. The new scale first shows in deltaTime at the next Step, since
  // this frame's value is already computed.
  T().timeScale = std::max(0.0f, scale);
}
int64_t Time::frameCount() {
  return T().frameCount;
}
double Time::realtimeSinceStartup() {
  return gCurrent ? gCurrent->realtimeSinceStartup() : 0.0;
}

}  // namespace engine
