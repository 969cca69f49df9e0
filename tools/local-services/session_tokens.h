// SessionTokens: issues and checks the HS256 session and refresh tokens. Both tokens of a pair
// share a token id (tid) and carry the same claims; they are signed with different keys, so one
// never passes as the other. A refresh rotates the pair and retires the old refresh token;
// RevokeAll retires every token issued so far, as a logout of every session would.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace local_services {

struct SessionClaims {
  std::string tokenId;
  std::string userId;
  std::string username;
  std::map<std::string, std::string> vars;
  int64_t expiresAt = 0;
  int64_t issuedAt = 0;
};

struct TokenPair {
  std::string token;
  std::string refreshToken;
};

class SessionTokens {
 public:
  struct Settings {
    std::string encryptionKey;
    std::string refreshEncryptionKey;
    int64_t tokenExpirySec = 60;
    int64_t refreshTokenExpirySec = 3600;
  };

  explicit SessionTokens(Settings settings) : settings_(std::move(settings)) {}

  /// A new pair with a fresh token id; `issuedAt` is the original authentication time.
  TokenPair Issue(const std::string& userId, const std::string& username,
                  const std::map<std::string, std::string>& vars, int64_t issuedAt, int64_t now);
  /// The claims of a valid, unexpired, unrevoked session token.
  std::optional<SessionClaims> VerifySession(std::string_view token, int64_t now) const;
  /// The claims of a valid refresh token, which is retired (a refresh token works once).
  std::optional<SessionClaims> ConsumeRefresh(std::string_view token, int64_t now);
  void RevokeAll();

  /// Signs `payload` (JSON text) as an HS256 JWT with `key`.
  static std::string Sign(std::string_view payload, std::string_view key);

 private:
  std::optional<SessionClaims> Verify(std::string_view token, std::string_view key,
                                      int64_t now) const;

  const Settings settings_;
  mutable std::mutex mutex_;
  std::set<std::string> issued_;
  std::set<std::string> revokedSessions_;
  std::set<std::string> revokedRefresh_;
};

}  // namespace local_services
