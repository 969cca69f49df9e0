/*
 * Holds the out-of-line parts of the error type: the text goes to std::runtime_error, while kind,
 * statuses and server text stay separate for callers to branch on.
 */
#include "engine/platform/game_server_error.h"

#include <utility>

namespace engine {

std::string_view GameServerErrorKindName(GameServerErrorKind kind) {
  switch (kind) {
    case GameServerErrorKind::Network:
      return "Network";
    case GameServerErrorKind::Unauthorized:
      return "Unauthorized";
    case GameServerErrorKind::Server:
      return "Server";
    case GameServerErrorKind::InvalidReply:
      return "InvalidReply";
    case GameServerErrorKind::InvalidRequest:
      return "InvalidRequest";
  }
  // Reached only by a value outside the enumerators; leaving out a default lets compilers warn
  // about an unhandled kind.
  return "Unknown";
}

GameServerError::GameServerError(GameServerErrorKind kind, const std::string& message,
                                 long httpStatus, int grpcCode, std::string serverMessage)
    : std::runtime_error(message),
      kind_(kind),
      httpStatus_(httpStatus),
      grpcCode_(grpcCode),
      serverMessage_(std::move(serverMessage)) {}

}  // namespace engine
