// GameSession: a signed-in user of the game server, read from the session token (a JWT) on the
// device. The token's signature cannot be checked here, so its claims serve only to know who the
// user is and when to sign in again; the server stays the judge of validity. A session's tokens
// are secrets: nothing here logs them, and nothing should print them.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameSession {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  /// A session from a stored token, without asking the server; none when the token is not a
  /// JWT whose payload has a user id ("uid") and an integer expiry ("exp"), or when any claim we
  /// read has the wrong type. Never logs.
  static std::optional<GameSession> Restore(std::string_view token);
  /// As `Restore`, for the tokens of a sign-in reply.
  static std::optional<GameSession> FromTokens(std::string_view token,
                                               std::string_view refreshToken, bool created);

  const std::string& Token() const { return token_; }
  /// Empty for a restored session.
  const std::string& RefreshToken() const { return refreshToken_; }
  const std::string& UserId() const { return userId_; }
  /// Empty when the token names none.
  const std::string& Username() const { return username_; }
  /// The variables the token carries ("vrs").
  const std::map<std::string, std::string>& Vars() const { return vars_; }
  /// When the server stops accepting the token ("exp").
  TimePoint ExpireTime() const { return expireTime_; }
  /// When the user first signed in for this chain of tokens ("iat"; the epoch when absent).
  TimePoint IssueTime() const { return issueTime_; }
  /// True when the sign-in that made it also created the account.
  bool Created() const { return created_; }

  /// True from the expiry on: the server accepts a token only while now < exp.
  bool HasExpired(TimePoint at) const { return at >= expireTime_; }

 private:
  GameSession() = default;

  std::string token_;
  std::string refreshToken_;
  std::string userId_;
  std::string username_;
  std::map<std::string, std::string> vars_;
  TimePoint expireTime_{};
  TimePoint issueTime_{};
  bool created_ = false;
};

}  // namespace engine
