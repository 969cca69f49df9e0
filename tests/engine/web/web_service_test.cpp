/*
 * Checks that engine coroutines can wait for web requests, against a loopback server. One test
 * awaits from a component's routine, which stores the body and the frame it resumed in; the other
 * awaits from a task, which reports the status code. Both start the work first and then pump the
 * engine until it finishes, since nothing completes without frames running.
 */
#include "engine/web/web_service.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/type_registration.h"
#include "engine/tasks/task.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_server.h"

namespace web_test {

class Fetcher : public engine::Behaviour {
  ENGINE_TYPE(Fetcher, engine::Behaviour)
 public:
  // Stays negative until the routine has resumed, which is what the test polls for.
  int64_t frameDone = -1;
  std::string body;
  // Takes the address by value, so the coroutine keeps its own copy while suspended.
  engine::Routine Fetch(std::string url) {
    auto request = engine::WebRequest::Get(std::move(url));
    co_await engine::SendWebRequest{request};
    frameDone = engine::Time::frameCount();
    body = request->Text();
  }
};

namespace {

class WebService : public testing_support::EngineFixture {
 protected:
};

TEST_F(WebService, ARoutineAwaitsARequestAndResumesInALaterFrame) {
  testing_support::HttpServer server([](httplib::Server& s) {
    s.Get("/hello",
          [](const httplib::Request&, httplib::Response& r) { r.set_content("hi", "text/plain"); });
  });
  MainScene();
  auto* fetcher = engine::GameObject::Create("F").AddComponent<Fetcher>();
  fetcher->StartCoroutine(fetcher->Fetch(server.Url("/hello")));
  ASSERT_TRUE(PumpUntil([&] { return fetcher->frameDone >= 0; }));
  EXPECT_EQ(fetcher->body, "hi");
  EXPECT_GE(fetcher->frameDone, 1);
}

TEST_F(WebService, ATaskAwaitsARequest) {
  testing_support::HttpServer server([](httplib::Server& s) {
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
  });
  std::string outcome;
  // The lambda captures nothing; its state lives in the parameters. The string behind out must
  // outlive the task.
  auto fetch = [](std::string url, std::string& out) -> engine::Task<void> {
    auto done = co_await engine::SendAsync(engine::WebRequest::Get(std::move(url)));
    out = std::to_string(done->ResponseCode());
  };
  auto task = fetch(server.Url("/missing"), outcome);
  ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); }));
  EXPECT_EQ(outcome, "404");
}

}  // namespace
}  // namespace web_test

ENGINE_REGISTER_TYPE(web_test::Fetcher, "Test.Fetcher")
