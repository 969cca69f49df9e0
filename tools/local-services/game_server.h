// GameServer: the subset of the game server's HTTP API the game uses, answered the way the real
// server answers it (routes, status codes, error bodies, field names and omissions). It does no
// networking itself: Listener feeds it requests. Checks run in the real server's order: decoding
// (400), then credentials (401), then field validation (400), then the operation.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <string>

#include "tools/local-services/session_tokens.h"
#include "tools/local-services/store.h"

namespace local_services {

class GameServer {
 public:
  struct Settings {
    std::string serverKey;
    std::function<int64_t()> now;
  };

  GameServer(Settings settings, Store& store, SessionTokens& tokens)
      : settings_(std::move(settings)), store_(store), tokens_(tokens) {}

  /// Answers one request; never throws.
  void Handle(const httplib::Request& request, httplib::Response& response) const;

  /// Fills `response` with the error body {"code":..,"message":".."} for a gRPC code.
  static void Error(httplib::Response& response, int grpcCode, const std::string& message);

 private:
  void Route(const httplib::Request& request, httplib::Response& response) const;
  void AuthenticateDevice(const httplib::Request& request, httplib::Response& response) const;
  void RefreshSession(const httplib::Request& request, httplib::Response& response) const;
  void ReadObjects(const httplib::Request& request, httplib::Response& response) const;
  void WriteObjects(const httplib::Request& request, httplib::Response& response) const;
  void DeleteObjects(const httplib::Request& request, httplib::Response& response) const;
  void ListObjects(const httplib::Request& request, httplib::Response& response,
                   const std::string& collection, const std::string* pathUserId) const;

  /// Empty when the Basic server key is right, else the 401 message.
  std::string CheckServerKey(const httplib::Request& request) const;
  /// The caller's claims, or nothing after answering 401.
  std::optional<SessionClaims> CheckBearer(const httplib::Request& request,
                                           httplib::Response& response) const;

  const Settings settings_;
  Store& store_;
  SessionTokens& tokens_;
};

}  // namespace local_services
