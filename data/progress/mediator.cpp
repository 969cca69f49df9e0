/*
 * Runs one coroutine per destination through two phases: it loads until a copy arrives and hands
 * it to the facade's AddState, then saves the current state once per period. Both phases sleep in
 * Wait, which Stop cuts short. The flag looping_ is read again after a load or a wait, because
 * Stop may have run while the coroutine was suspended. Once Stop has been called, Loop does
 * nothing.
 */
#include "data/progress/mediator.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "data/progress/progress.h"
#include "engine/log/describe_exception.h"
#include "engine/log/log.h"
#include "engine/tasks/delay.h"
#include "engine/tasks/task_canceled.h"

namespace Data::progress {

std::string_view SourceName(StateSource source) {
  return source == StateSource::Local ? "Local" : "Remote";
}

int64_t Mediator::NextRetryDelay(int64_t delayMs) {
  // 25600 doubles to 51200 and is cut to 30000, where the delay then stays.
  return std::min(delayMs * 2, kLongestRetryDelayMs);
}

void Mediator::Loop(Progress& progress) {
  if (stop_.IsCancellationRequested()) return;
  looping_ = true;
  // The coroutine keeps this mediator alive through its own shared_ptr; an object not owned by one
  // makes shared_from_this throw.
  loop_ = LoopAsync(shared_from_this(), engine::TaskOwner(progress), progress);
}

void Mediator::Stop() {
  looping_ = false;
  stop_.Cancel();
}

engine::Task<void> Mediator::LoopEnded() const {
  if (!loop_.IsValid()) co_return;
  try {
    co_await loop_;
  } catch (const engine::TaskCanceled&) {
    // The facade went first, which ended the loop.
  }
}

engine::Task<bool> Mediator::Wait(int64_t milliseconds) {
  try {
    co_await engine::Delay(milliseconds, stop_.Token());
  } catch (const engine::TaskCanceled&) {
    co_return false;
  }
  co_return looping_;
}

engine::Task<void> Mediator::LoopAsync(std::shared_ptr<Mediator> self, engine::TaskOwner,
                                       Progress& progress) {
  const std::string name(SourceName(self->Source()));
  int64_t retryDelay = kFirstRetryDelayMs;
  std::shared_ptr<State> loaded;
  while (!loaded) {
    // A catch block cannot contain co_await, so the failure is kept and the wait follows outside
    // it.
    std::exception_ptr failure;
    try {
      loaded = co_await self->Load();
    } catch (...) {
      failure = std::current_exception();
    }
    // Stopped while loading: whatever this load gave must not be merged.
    if (!self->looping_) co_return;
    if (failure)
      engine::Log::Error("Progress distributor for " + name +
                         " could not load: " + engine::DescribeException(failure));
    if (loaded) break;
    if (!co_await self->Wait(retryDelay)) co_return;
    retryDelay = NextRetryDelay(retryDelay);
  }
  progress.AddState(std::move(loaded));

  retryDelay = kFirstRetryDelayMs;
  while (self->looping_) {
    std::exception_ptr failure;
    try {
      // The shared pointer keeps this state alive if another one becomes current during the save.
      std::shared_ptr<State> current = progress.CurrentStateShared();
      if (self->overwritable_ && current) co_await self->Save(std::move(current));
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      engine::Log::Error("Progress distributor for " + name + " failed to save, retrying in " +
                         std::to_string(retryDelay) + " ms: " + engine::DescribeException(failure));
      if (!co_await self->Wait(retryDelay)) co_return;
      retryDelay = NextRetryDelay(retryDelay);
      continue;
    }
    // A round without an exception resets the delay, even when nothing was written.
    retryDelay = kFirstRetryDelayMs;
    if (!co_await self->Wait(self->SavePeriodMs())) co_return;
  }
}

}  // namespace Data::progress
