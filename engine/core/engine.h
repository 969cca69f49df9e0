// Engine: owns the scenes, resources, routines and time, and runs one frame per Step in a fixed
// order (see docs/ARCHITECTURE.md, "One frame"). One engine runs at a time; game code reaches
// it through Engine::Current() and the static facades (Time, GameObject::Find, ...).
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/behaviour_list.h"
#include "engine/core/object_id.h"
#include "engine/core/time.h"
#include "engine/time/clock.h"

namespace engine {

class Behaviour;
class DataAsset;
class Object;
class InvokeQueue;
class Resources;
class RoutineScheduler;
class SceneManager;

class Engine {
 public:
  struct Options {
    std::filesystem::path contentRoot = "content";
  };

  explicit Engine(std::unique_ptr<Clock> clock);
  Engine(std::unique_ptr<Clock> clock, Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine; null when none exists.
  static Engine* Current();
  /// Set first thing when quitting begins, before any OnApplicationQuit; it stays set until the
  /// next engine is created (tests run many engines in one process).
  static bool IsQuitting();

  /// Runs one frame of `deltaSeconds` (the clock advances by it when it is a manual clock).
  void Step(double deltaSeconds);
  bool InFrame() const { return inFrame_; }

  /// Application events: broadcast to every active and enabled behaviour, then to data assets.
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  bool paused() const { return paused_; }
  bool focused() const { return focused_; }
  /// Sets the quitting flag, sends OnApplicationQuit, destroys every scene, disables data assets.
  void Quit();
  bool hasQuit() const { return quit_; }

  /// Thread-safe: `call` runs on the main thread in the next frame's routine phase.
  void PostToMainThread(std::function<void()> call);
  /// As above, bound to `owner` (alive when posting): dropped if it has been freed by then.
  void PostToMainThread(const Object& owner, std::function<void()> call);
  /// Runs every frame in the routine phase, after routines and delayed calls (web pumps, tasks).
  int AddFrameHook(std::function<void()> hook);
  /// Runs every frame last, after the destruction and any scene load, so that what it brings up
  /// to date (the UI's layout and meshes) is what gets drawn; the renderer changes nothing.
  int AddPreRenderHook(std::function<void()> hook);
  /// Removes a frame or pre-render hook.
  void RemoveFrameHook(int id);
  /// Called for pause (true), resume (false) and quit, after the behaviours and assets.
  using AppListener = std::function<void(bool paused, bool quitting)>;
  int AddApplicationListener(AppListener listener);

  /// The engine's instance of a service type (web client, preferences, ...), made on first
  /// use with `make` and kept until the engine ends: after the scenes, in reverse order of
  /// creation, before the data assets.
  template <class T, class Make>
  T& Service(Make&& make) {
    return Service<T>(&ServiceKey<T>::key, std::forward<Make>(make));
  }
  template <class T>
  T* FindService() {
    return FindService<T>(&ServiceKey<T>::key);
  }
  /// As above, one instance per `key` (an address that names it) rather than per type.
  template <class T, class Make>
  T& Service(const void* key, Make&& make) {
    if (T* found = FindService<T>(key)) return *found;
    std::shared_ptr<T> created = make();
    T& result = *created;
    services_.emplace_back(key, std::move(created));
    return result;
  }
  template <class T>
  T* FindService(const void* key) {
    for (auto& [held, service] : services_)
      if (held == key) return static_cast<T*>(service.get());
    return nullptr;
  }

  Clock& clock() { return *clock_; }
  FrameTime& time() { return time_; }
  double realtimeSinceStartup() const { return clock_->MonotonicSeconds() - startMonotonic_; }
  SceneManager& scenes() { return *scenes_; }
  Resources& resources() { return *resources_; }
  /// Engine-internal (declared in a private header): game code uses Behaviour's routine calls.
  RoutineScheduler& routines() { return *routines_; }
  const std::filesystem::path& contentRoot() const { return options_.contentRoot; }

 private:
  friend class ObjectLifecycle;
  friend class Behaviour;
  friend class Resources;

  void RunFixedSteps();
  void RunStarts();
  void RunInvokes();
  void RunPosted();
  struct Hook;
  void RunHooks(std::deque<Hook>& hooks);
  void FlushDestroyed();
  void BroadcastApplication(const std::function<void(Behaviour&)>& toBehaviour,
                            const std::function<void(DataAsset&)>& toAsset);

  std::unique_ptr<Clock> clock_;
  Options options_;
  FrameTime time_;
  double startMonotonic_ = 0.0;
  double fixedAccumulator_ = 0.0;
  bool inFrame_ = false;
  bool paused_ = false;
  bool focused_ = true;
  bool quit_ = false;

  BehaviourList updates_, lateUpdates_, fixedUpdates_;
  std::vector<ObjectId> pendingStarts_;
  std::vector<ObjectId> destroyQueue_;
  std::unique_ptr<InvokeQueue> invokes_;
  std::mutex postedMutex_;
  struct Posted {
    ObjectId owner;  ///< Null for none.
    std::function<void()> call;
  };
  std::vector<Posted> posted_;
  struct Hook {
    int id;
    std::function<void()> call;
    bool removed = false;  // kept until the hooks are not running: one may remove itself
  };
  // A deque: hooks added while the hooks run do not move the one running.
  std::deque<Hook> hooks_, preRenderHooks_;
  bool runningHooks_ = false;
  std::vector<std::pair<int, AppListener>> appListeners_;
  int nextHookId_ = 1;

  template <class T>
  struct ServiceKey {
    static inline const char key = 0;
  };
  std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;

  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<SceneManager> scenes_;
};

}  // namespace engine
