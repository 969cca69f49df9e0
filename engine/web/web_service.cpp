/*
 * Gives access to the engine's web client and two ways to wait for a request: SendWebRequest
 * suspends a routine that polls IsDone, while SendAsync completes a task from the request's
 * callback. Both skip the send for a request already sent, so one in flight can still be awaited.
 */
#include "engine/web/web_service.h"

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/tasks/task_completion_source.h"

namespace engine {

WebClient* Web() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  return &engine->Service<WebClient>([engine] {
    auto client = std::make_shared<WebClient>();
    WebClient* pumped = client.get();
    // The hook holds a raw pointer and does not own the client, so it must not run after the
    // client is gone.
    engine->AddFrameHook([pumped] { pumped->Pump(); });
    return client;
  });
}

bool SendWebRequest::await_suspend(std::coroutine_handle<> h) const {
  WebClient* client = Web();
  if (!client) {
    Log::Error("A web request was awaited without a running engine.");
    return false;
  }
  if (!request->IsSent()) client->Send(request);
  // Returning false resumes the routine at once instead of suspending it.
  if (request->IsDone()) return false;
  // The polling lambda owns this copy, which keeps the request alive during the wait.
  std::shared_ptr<WebRequest> r = request;
  return detail::SuspendRoutine(h, {RoutineWait::Kind::Until, 0.0, [r] { return r->IsDone(); }});
}

Task<std::shared_ptr<WebRequest>> SendAsync(std::shared_ptr<WebRequest> request) {
  TaskCompletionSource<std::shared_ptr<WebRequest>> done;
  WebClient* client = Web();
  if (!client) {
    // The failure travels in the task, so it surfaces where the task is awaited.
    done.SetException(std::make_exception_ptr(
        std::logic_error("a web request was sent without a running engine")));
    return done.GetTask();
  }
  // Weak: the request holds this callback, and the client keeps it alive until it has run.
  std::weak_ptr<WebRequest> weak = request;
  request->OnDone([done, weak](WebRequest&) mutable { done.SetResult(weak.lock()); });
  if (!request->IsSent()) client->Send(request);
  return done.GetTask();
}

}  // namespace engine
