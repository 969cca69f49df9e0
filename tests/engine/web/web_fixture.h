// WebFixture: a loopback server with the routes the web tests share, and a client. The server
// records what the last request to /echo carried, and /wait holds its handler at the gate,
// which the fixture opens before the server stops.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>

#include "engine/web/web_client.h"
#include "tests/engine/web/web_test_helpers.h"
#include "tests/support/http_server.h"

namespace web_test {

/// What the server saw of a request to /echo.
struct Received {
  std::string method;
  std::string body;
  std::string contentType;
  httplib::Headers headers;
  httplib::Params params;
  int remotePort = 0;  ///< The client's end of the connection.
};

class WebFixture : public ::testing::Test {
 protected:
  ~WebFixture() override { gate.Open(); }

  Received LastReceived() {
    std::lock_guard lock(mutex);
    return received;
  }

  std::string Url(const std::string& path) const { return server.Url(path); }

  Gate gate;
  std::mutex mutex;
  Received received;
  testing_support::HttpServer server{[this](httplib::Server& s) { Routes(s); }};
  engine::WebClient client;

 private:
  void Routes(httplib::Server& s) {
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Token", "abc");
      res.set_header("X-Multi", "one");
      res.set_header("X-Multi", "two");
      res.set_content("hello", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    s.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Hop", "first");
      res.set_redirect("/ok");
    });
    s.Get("/loop",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    s.Get("/wait", [this](const httplib::Request&, httplib::Response& res) {
      gate.Wait();
      res.set_content("late", "text/plain");
    });
    s.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.matches[1].str(), "text/plain");
    });
    // A body with a declared length.
    s.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.matches[1].str()), 'x'), "text/plain");
    });
    // A chunked body: no length is declared, so only the received bytes can be counted.
    s.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1].str());
      res.set_chunked_content_provider(
          "text/plain", [total](size_t offset, httplib::DataSink& sink) {
            const std::string chunk(std::min<size_t>(1000, total - offset), 'y');
            if (!sink.write(chunk.data(), chunk.size())) return false;
            if (offset + chunk.size() >= total) sink.done();
            return true;
          });
    });
    // Streams until the client goes away (bounded, so a client that keeps reading ends too).
    s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        static const std::string chunk(16 * 1024, 'z');
        if (offset >= (size_t{256} << 20)) {
          sink.done();
          return true;
        }
        return sink.write(chunk.data(), chunk.size());
      });
    });
    const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex);
        received = {req.method,  req.body,   req.get_header_value("Content-Type"),
                    req.headers, req.params, req.remote_port};
      }
      res.set_content("echoed", "text/plain");
    };
    s.Get("/echo", echo);
    s.Post("/echo", echo);
    s.Put("/echo", echo);
    s.Patch("/echo", echo);
    s.Delete("/echo", echo);
  }
};

}  // namespace web_test
