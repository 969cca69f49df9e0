// DeviceIdAuthenticator: signs this install in with its device identifier, creating the
// account on first use. The identifier is the account's credential: a random 128-bit value made
// once per install and kept in the secure store (mode 0600), never in plain preferences or logs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/user/i_authenticator.h"
#include "engine/platform/game_server_client.h"
#include "engine/platform/game_session.h"

namespace User {

class DeviceIdAuthenticator final
    : public IAuthenticator<std::optional<engine::GameSession>, engine::GameServerClient> {
 public:
  static constexpr std::string_view kDeviceIdKey = "User::DeviceId";

  /// This install's identifier (32 lowercase hexadecimal digits), made and stored on first use.
  static std::string DeviceId();

  engine::Task<std::optional<engine::GameSession>> AuthenticateAsync(
      engine::GameServerClient& client) override;
  std::string_view TypeName() const override { return "User.DeviceIdAuthenticator"; }
};

}  // namespace User
