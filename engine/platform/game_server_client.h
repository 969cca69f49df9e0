// GameServerClient: the game server's HTTP API as tasks: device sign-in and the signed-in
// user's storage objects. Every task completes on the main thread, with the reply read
// strictly, or faults with a GameServerError whose kind tells the caller what to do
// (Unauthorized: sign in again; Network: try later). Nothing here logs, and no error message
// holds a token, the server key or a device id.
//
// Each operation copies what it needs when called, so the client object may go before its
// tasks end; the WebClient must outlive them (the engine's own does).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/game_server_config.h"
#include "engine/platform/game_server_error.h"
#include "engine/platform/game_session.h"
#include "engine/platform/storage_object.h"
#include "engine/platform/storage_object_id.h"
#include "engine/platform/storage_object_list.h"
#include "engine/platform/storage_write.h"
#include "engine/platform/storage_write_ack.h"
#include "engine/tasks/task.h"
#include "engine/web/web_client.h"

namespace engine {

class GameServerClient {
 public:
  using Vars = std::map<std::string, std::string>;

  /// Listings return at most this many objects per page (the server's limit).
  static constexpr int kMaxListLimit = 100;

  GameServerClient(GameServerConfig config, WebClient& web);

  const GameServerConfig& Config() const { return config_; }

  /// Signs the device in, creating its account when `create` is set and none exists. The
  /// username is used only when the account is created; the server makes one up when none is
  /// given. `vars` travel in the token.
  Task<GameSession> AuthenticateDeviceAsync(std::string deviceId,
                                            std::optional<std::string> username = std::nullopt,
                                            bool create = true, Vars vars = {}) const;

  /// One page of `userId`'s objects in `collection` that the session may read; pass the page's
  /// cursor back to get the next. `limit` is 1 to 100. Give the session's own user id to see
  /// its owner-only objects.
  Task<StorageObjectList> ListStorageObjectsAsync(
      GameSession session, std::string collection, std::string userId, int limit = kMaxListLimit,
      std::optional<std::string> cursor = std::nullopt) const;

  /// Every page of the listing, in the server's order. A server that hands out a cursor twice
  /// ends it with InvalidReply instead of looping.
  Task<std::vector<StorageObject>> ListAllStorageObjectsAsync(GameSession session,
                                                              std::string collection,
                                                              std::string userId) const;

  /// Writes the objects in one all-or-nothing batch; one ack per object, in their order.
  Task<std::vector<StorageWriteAck>> WriteStorageObjectsAsync(
      GameSession session, std::vector<StorageWrite> objects) const;

  /// Deletes the objects in one all-or-nothing batch; an object that does not exist fails it
  /// (Server, HTTP 400).
  Task<void> DeleteStorageObjectsAsync(GameSession session, std::vector<StorageObjectId> ids) const;

 private:
  GameServerConfig config_;
  WebClient* web_;
};

}  // namespace engine
