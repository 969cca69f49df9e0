/*
 * Plays a game backend for the platform tests: it gives out tokens, records requests and answers
 * them through handlers that a test can replace. Route binds each path to a handler slot, and
 * Answer does the shared work: record the request, check its Authorization header, then call the
 * handler. The test and the server's threads share the record and the slots, so mutex_ guards
 * both.
 */
#include "tests/engine/platform/fake_game_server.h"

#include <functional>

#include "engine/platform/base64.h"
#include "tests/support/test_certificate.h"

namespace platform_test {
namespace {

nlohmann::json Claims() {
  return {{"tid", "0b9d5e57-3f0c-4bb5-a7f4-7d3a8a1c2e90"},
          {"uid", FakeGameServer::kUserId},
          {"usn", "QxWbTrEnAk"},
          {"exp", FakeGameServer::kExpiresAt},
          {"iat", FakeGameServer::kIssuedAt}};
}

}  // namespace

std::string MakeJwt(const nlohmann::json& claims, const std::string& key) {
  const std::string signingInput = engine::Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." +
                                   engine::Base64UrlEncode(claims.dump());
  // 32 bytes that depend on the key and the signed text, as an HMAC-SHA256 would: the client
  // never checks them, and the tests link no crypto library.
  std::string mac;
  // Each round adds the bytes of one hash, low byte first, until there are 32: four rounds where
  // size_t has 8 bytes. std::hash may give other values in another run, so a token cannot be
  // compared with a fixed text.
  for (int round = 0; mac.size() < 32; ++round) {
    const std::size_t word = std::hash<std::string>{}(key + std::to_string(round) + signingInput);
    for (std::size_t i = 0; i < sizeof(word) && mac.size() < 32; ++i)
      mac += static_cast<char>((word >> (8 * i)) & 0xFF);
  }
  return signingInput + "." + engine::Base64UrlEncode(mac);
}

std::string SeenRequest::Header(const std::string& name) const {
  const auto it = headers.find(name);
  return it == headers.end() ? std::string() : it->second;
}

nlohmann::json SeenRequest::Json() const {
  // A body that is not valid JSON gives a discarded value instead of an exception.
  return nlohmann::json::parse(body, nullptr, false);
}

FakeGameServer::FakeGameServer()
    : token(MakeJwt(Claims())),
      refreshToken(MakeJwt(Claims(), "defaultrefreshencryptionkey")),
      tls_(testing_support::WriteTestCertificate(dir_.Path())),
      server_([this](httplib::Server& s) { Route(s); }, tls_) {
  OnAuthenticate([this](const SeenRequest&) {
    return FakeReply{
        200, nlohmann::json{{"created", true}, {"token", token}, {"refresh_token", refreshToken}}
                 .dump()};
  });
  OnList([](const SeenRequest&) { return FakeReply{}; });
  OnWrite([](const SeenRequest&) { return FakeReply{}; });
  OnDelete([](const SeenRequest&) { return FakeReply{}; });
}

FakeGameServer::~FakeGameServer() {
  // This body runs before any member is destroyed, so a handler still waiting on the gate is let
  // go before server_ is torn down.
  gate.Open();
}

std::vector<SeenRequest> FakeGameServer::Seen() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

void FakeGameServer::Set(Handler& slot, Handler handler) {
  std::lock_guard lock(mutex_);
  slot = std::move(handler);
}

void FakeGameServer::Route(httplib::Server& s) {
  s.Post("/v2/account/authenticate/device",
         [this](const auto& req, auto& res) { Answer(req, res, true, authenticate_); });
  s.Get(R"(/v2/storage/(.*))",
        [this](const auto& req, auto& res) { Answer(req, res, false, list_); });
  s.Put("/v2/storage", [this](const auto& req, auto& res) { Answer(req, res, false, write_); });
  s.Put("/v2/storage/delete",
        [this](const auto& req, auto& res) { Answer(req, res, false, delete_); });
}

void FakeGameServer::Answer(const httplib::Request& req, httplib::Response& res, bool basic,
                            Handler& slot) {
  const SeenRequest seen{req.method, req.path, req.params, req.headers, req.body};
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the header is checked, so refused requests show up in Seen() too.
    seen_.push_back(seen);
    // Copied under the lock but called after its release, so a handler can wait or call Seen()
    // without a deadlock. A handler set in the meantime applies from the next request on.
    handler = slot;
  }
  // base64("Tk5nT3ByZWRjWQ9x:"), worked out independently of the code under test.
  const std::string expected = basic ? "Basic VGs1blQzQnlaV1JqV1E5eDo=" : "Bearer " + token;
  const auto range = req.headers.equal_range("Authorization");
  // Exactly one header must be there: none, or two of which one is right, gets a 401 and the
  // handler does not run.
  const bool one = range.first != range.second && std::next(range.first) == range.second;
  if (!one || range.first->second != expected) {
    const char* message = basic ? "Server key invalid" : "Auth token invalid";
    res.status = 401;
    res.set_header("WWW-Authenticate", message);
    res.set_content(nlohmann::json{{"code", 16}, {"message", message}}.dump(), "application/json");
    return;
  }
  const FakeReply reply = handler(seen);
  res.status = reply.status;
  res.set_content(reply.body, "application/json");
}

}  // namespace platform_test
