// Delay: a task that completes after a span of the engine's real time (realtimeSinceStartup:
// unscaled, so the time scale does not stretch it). It is checked in each frame's routine
// phase and completes in the first frame whose real time has reached its start plus the span;
// a manual clock moves only between frames, so nothing sleeps and a test decides when it is
// due. A span of 0 or less is complete at once. Canceling the token completes it as canceled
// (awaiters get TaskCanceled); with a token already canceled it is canceled at once. Without an
// engine it fails with std::logic_error.
#pragma once

#include <cstdint>

#include "engine/tasks/cancellation_token.h"
#include "engine/tasks/task.h"

namespace engine {

Task<void> Delay(int64_t milliseconds, CancellationToken token = {});

}  // namespace engine
