// IUserInfo: who the signed-in player is, for analytics and feedback.
#pragma once

#include <optional>
#include <string>

namespace User {

class IUserInfo {
 public:
  virtual ~IUserInfo() = default;
  /// The user's id on the game server; none while nobody is signed in.
  virtual std::optional<std::string> Id() const = 0;
};

}  // namespace User
