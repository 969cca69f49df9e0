// GameServerError: the one failure of every game-server operation, with a kind that says what
// the caller should do about it. Its message names the operation and what went wrong, and never
// holds a token, the server key or a device id (server texts are scrubbed of them too).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

enum class GameServerErrorKind {
  Network,         ///< No complete response: refused, time-out, TLS or certificate failure.
  Unauthorized,    ///< HTTP 401: the token is invalid or expired, or the server key is wrong;
                   ///< sign in again.
  Server,          ///< Any other error status; see HttpStatus, GrpcCode and ServerMessage.
  InvalidReply,    ///< A reply that is not what the API promises (garbage, wrong shape).
  InvalidRequest,  ///< Refused before sending: the caller's data cannot make a valid request.
};

/// "Network", "Unauthorized", "Server", "InvalidReply", "InvalidRequest".
std::string_view GameServerErrorKindName(GameServerErrorKind kind);

class GameServerError : public std::runtime_error {
 public:
  GameServerError(GameServerErrorKind kind, const std::string& message, long httpStatus = 0,
                  int grpcCode = 0, std::string serverMessage = {});

  GameServerErrorKind Kind() const { return kind_; }
  /// The HTTP status of the reply (also of an invalid one); 0 when none arrived.
  long HttpStatus() const { return httpStatus_; }
  /// The reply's gRPC status code ("code"); 0 when it gave none.
  int GrpcCode() const { return grpcCode_; }
  /// The reply's "message" (or the older "error"); empty when it gave none.
  const std::string& ServerMessage() const { return serverMessage_; }

 private:
  GameServerErrorKind kind_;
  long httpStatus_;
  int grpcCode_;
  std::string serverMessage_;
};

}  // namespace engine
