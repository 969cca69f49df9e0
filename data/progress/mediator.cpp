#include "data/progress/mediator.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "data/progress/progress.h"
#include "engine/log/describe_exception.h"
#include "engine/log/log.h"
#include "engine/tasks/delay.h"

namespace Data::progress {

std::string_view SourceName(StateSource source) {
  return source == StateSource::Local ? "Local" : "Remote";
}

int64_t Mediator::NextRetryDelay(int64_t delayMs) {
  return std::min(delayMs * 2, kLongestRetryDelayMs);
}

void Mediator::Loop(Progress& progress) {
  IsLooping = true;
  LoopTask = LoopAsync(shared_from_this(), engine::Ref<Progress>(progress));
}

engine::Task<void> Mediator::LoopAsync(std::shared_ptr<Mediator> self,
                                       engine::Ref<Progress> progress) {
  const std::string name(SourceName(self->Source()));
  int64_t retryDelay = kFirstRetryDelayMs;
  std::shared_ptr<State> loaded;
  while (!loaded) {
    std::exception_ptr failure;
    try {
      loaded = co_await self->Load();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!progress) co_return;
    if (failure)
      engine::Log::Error("Progress distributor for " + name +
                         " could not load: " + engine::DescribeException(failure));
    if (loaded) break;
    co_await engine::Delay(retryDelay);
    retryDelay = NextRetryDelay(retryDelay);
  }
  if (!progress) co_return;
  progress->AddState(std::move(loaded));

  retryDelay = kFirstRetryDelayMs;
  while (self->IsLooping) {
    std::exception_ptr failure;
    try {
      std::shared_ptr<State> current = progress ? progress->CurrentStateShared() : nullptr;
      if (self->IsOverwritable && current) co_await self->Save(std::move(current));
    } catch (...) {
      failure = std::current_exception();
    }
    if (!progress) co_return;
    if (failure) {
      engine::Log::Error("Progress distributor for " + name + " failed to save, retrying in " +
                         std::to_string(retryDelay) + " ms: " + engine::DescribeException(failure));
      co_await engine::Delay(retryDelay);
      retryDelay = NextRetryDelay(retryDelay);
      continue;
    }
    retryDelay = kFirstRetryDelayMs;
    co_await engine::Delay(self->SavePeriodMs());
  }
}

}  // namespace Data::progress
