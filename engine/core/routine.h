// Routine: a step-wise routine as a C++20 coroutine, owned by the behaviour that started it.
// A routine's first step runs inside StartCoroutine; each co_await of a wait below suspends it
// until the frame phase that wait names. Awaiting another Routine runs it to its end first.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class RoutineScheduler;

namespace detail {
/// A routine waiting for the next frame: the queue entry carries what resuming it needs.
struct FrameWait {
  std::coroutine_handle<> leaf;
  uint32_t index;
  uint32_t generation;
};
/// The routine running on this thread, set by the scheduler around every resumption.
struct RunningRoutine {
  RunningRoutine* outer = nullptr;  ///< The routine whose step started this one, if any.
  RoutineScheduler* scheduler = nullptr;
  /// Set by a step that ends waiting for the next frame; the scheduler queues it once the step
  /// is back, so the routine itself does no more than this store.
  std::coroutine_handle<> nextFrameLeaf;
  uint32_t index = 0;
  uint32_t generation = 0;
  bool finished = false;       ///< The routine's outermost coroutine ran to its end.
  bool stopRequested = false;  ///< Stopped during its step; ended once the step is back.
};
inline thread_local RunningRoutine* tRunningRoutine = nullptr;

/// Routine frames come from size-class slabs: started and ended often, resumed every frame, they
/// stay close together in memory. Main thread only, like routines themselves.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;
}  // namespace detail

/// Handle of a started routine, for StopCoroutine. Reads as stopped once the routine ended.
struct Coroutine {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
  bool operator==(const Coroutine&) const = default;
};

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) const noexcept {
      auto next = h.promise().continuation;
      if (next) return next;
      // The outermost routine ended; its scheduler frees it once control is back.
      if (detail::tRunningRoutine) detail::tRunningRoutine->finished = true;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    static void* operator new(std::size_t size) { return detail::AllocateRoutineFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      detail::FreeRoutineFrame(frame, size);
    }

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }

  /// Awaiting a routine runs it inside the awaiting one; its exceptions reach the awaiter.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  Awaiter operator co_await() & { return Awaiter{handle_}; }
  Awaiter operator co_await() && { return Awaiter{handle_}; }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, SecondsRealtime, Until, EndOfFrame, FixedUpdate };
  Kind kind = Kind::NextFrame;
  double until = 0.0;               ///< For Seconds (scaled time) and SecondsRealtime.
  std::function<bool()> predicate;  ///< For Until.
};

namespace detail {
/// Suspends the running routine on `wait`; false (resume at once) when no routine is running.
bool SuspendRoutine(std::coroutine_handle<> leaf, RoutineWait&& wait);
/// The same for waits without a condition: nothing is allocated or moved (the frame's hot path).
bool SuspendRoutineOn(std::coroutine_handle<> leaf, RoutineWait::Kind kind, double until);
double RoutineScaledTime();
double RoutineRealtime();
}  // namespace detail

/// Resumes in the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) const {
    // The frame's hot path: one store; the scheduler queues the routine when the step is back.
    detail::RunningRoutine* running = detail::tRunningRoutine;
    if (!running) [[unlikely]]
      return detail::SuspendRoutineOn(h, RoutineWait::Kind::NextFrame, 0.0);
    running->nextFrameLeaf = h;
    return true;
  }
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled time have passed, no earlier than the next frame.
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) const {
    return detail::SuspendRoutineOn(h, RoutineWait::Kind::Seconds,
                                    detail::RoutineScaledTime() + seconds);
  }
  void await_resume() const noexcept {}
};

/// As WaitForSeconds, in real time: unaffected by the time scale.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) const {
    return detail::SuspendRoutineOn(h, RoutineWait::Kind::SecondsRealtime,
                                    detail::RoutineRealtime() + seconds);
  }
  void await_resume() const noexcept {}
};

/// Goes on at once when the predicate holds; else checks it in each later frame's routine phase.
// Waits with members that own resources have constructors: g++ 12 destroys an aggregate
// temporary awaited in place (`co_await Wait{...}`) twice.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  bool await_suspend(std::coroutine_handle<> h) {
    return detail::SuspendRoutine(h, {RoutineWait::Kind::Until, 0.0, std::move(predicate)});
  }
  void await_resume() const noexcept {}
};

/// Goes on at once when the predicate fails; else waits until it does.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return !predicate(); }
  bool await_suspend(std::coroutine_handle<> h) {
    return detail::SuspendRoutine(
        h, {RoutineWait::Kind::Until, 0.0, [p = std::move(predicate)] { return !p(); }});
  }
  void await_resume() const noexcept {}
};

/// Resumes after LateUpdate of this frame, before destruction.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) const {
    return detail::SuspendRoutineOn(h, RoutineWait::Kind::EndOfFrame, 0.0);
  }
  void await_resume() const noexcept {}
};

/// Resumes after the FixedUpdate of the next fixed step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h) const {
    return detail::SuspendRoutineOn(h, RoutineWait::Kind::FixedUpdate, 0.0);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
