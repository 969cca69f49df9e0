// FakeGameServer: the few game-server routes the client uses, over HTTPS on 127.0.0.1 with the
// test certificate. It checks credentials as the real server does (exact Basic server key on
// sign-in, exact Bearer token elsewhere, 401 otherwise), records every request, and answers
// through per-route handlers that tests replace.
#pragma once

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/web/web_test_helpers.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

namespace platform_test {

/// A JWT shaped as the server makes them (HS256 header, unpadded base64url segments, a 32-byte
/// signature that depends on `key`).
std::string MakeJwt(const nlohmann::json& claims, const std::string& key = "defaultencryptionkey");

/// What the server saw of one request (path and parameters decoded).
struct SeenRequest {
  std::string method;
  std::string path;
  httplib::Params params;
  httplib::Headers headers;
  std::string body;

  std::string Header(const std::string& name) const;
  /// The body parsed; null when it is not JSON.
  nlohmann::json Json() const;
};

struct FakeReply {
  int status = 200;
  std::string body = "{}";
};

class FakeGameServer {
 public:
  using Handler = std::function<FakeReply(const SeenRequest&)>;

  static constexpr const char* kServerKey = "Tk5nT3ByZWRjWQ9x";
  static constexpr const char* kUserId = "6a2e4c1d-8f3b-4e27-9c5a-0b1d2e3f4a5b";
  static constexpr std::int64_t kIssuedAt = 1798380000;  // 2026-12-27T14:00:00Z
  static constexpr std::int64_t kExpiresAt = kIssuedAt + 60;

  FakeGameServer();
  ~FakeGameServer();

  int Port() const { return server_.Port(); }
  const std::filesystem::path& CertificateFile() const { return tls_.certificate; }
  std::vector<SeenRequest> Seen() const;

  /// The session token it issues and accepts, and the refresh token that goes with it.
  const std::string token;
  const std::string refreshToken;

  // Replies of the routes after the credential check; they run on server threads.
  void OnAuthenticate(Handler handler) { Set(authenticate_, std::move(handler)); }
  void OnList(Handler handler) { Set(list_, std::move(handler)); }
  void OnWrite(Handler handler) { Set(write_, std::move(handler)); }
  void OnDelete(Handler handler) { Set(delete_, std::move(handler)); }

  /// Handlers may wait here; it opens when the server goes.
  web_test::Gate gate;

 private:
  void Set(Handler& slot, Handler handler);
  void Route(httplib::Server& s);
  void Answer(const httplib::Request& req, httplib::Response& res, bool basic, Handler& slot);

  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  Handler authenticate_;
  Handler list_;
  Handler write_;
  Handler delete_;
  testing_support::TempDir dir_;
  testing_support::HttpServer::Tls tls_;
  testing_support::HttpServer server_;
};

}  // namespace platform_test
