// The running engine's web client, pumped in every frame's routine phase, and the awaitable that
// lets a routine send a request and go on once it is done.
#pragma once

#include <coroutine>
#include <memory>

#include "engine/core/routine.h"
#include "engine/tasks/task.h"
#include "engine/web/web_client.h"
#include "engine/web/web_request.h"

namespace engine {

/// The running engine's client (made on first use); null without a running engine.
WebClient* Web();

/// `co_await SendWebRequest{request};` in a routine: sends it on the engine's client, resumes in
/// the routine phase after it is done. The request stays alive while it is awaited.
struct SendWebRequest {
  // A constructor, not an aggregate: g++ 12 destroys aggregate awaitables twice.
  explicit SendWebRequest(std::shared_ptr<WebRequest> r) : request(std::move(r)) {}
  std::shared_ptr<WebRequest> request;

  bool await_ready() const { return !request || request->IsDone(); }
  bool await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const {}
};

/// Sends the request on the engine's client; the task completes with it once it is done
/// (whatever its result), continuing on the main thread.
Task<std::shared_ptr<WebRequest>> SendAsync(std::shared_ptr<WebRequest> request);

}  // namespace engine
