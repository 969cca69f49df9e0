// GameServerConfig: where the game server is and how to talk to it. The server key is a setting
// of the game, never a value built into code, and a secret that is never logged.
#pragma once

#include <string>

namespace engine {

struct GameServerConfig {
  std::string scheme = "https";
  std::string host;
  int port = 7355;
  std::string serverKey;
  /// Whole-request limit; 0 means none.
  int timeoutSeconds = 10;
};

}  // namespace engine
