// UserController: the player's account on the game server, where the save slots are kept as
// owner-only storage objects in the collection "saves". It signs the device in (creating the
// account on first use), keeps the session and its token (in the secure store, never in plain
// preferences or logs), renews it when it expires or when the server no longer accepts it, and
// lists, writes and deletes the save objects. Every operation answers none or false on failure
// and logs it: a warning for a network failure, an exception line for anything else.
//
// Settings (User/UserController): scheme, host, port, server key and the request time-out.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/user/i_authenticator.h"
#include "data/user/i_user_info.h"
#include "data/user/nakama_user_info.h"
#include "engine/core/event.h"
#include "engine/core/type_registration.h"
#include "engine/platform/game_server_client.h"
#include "engine/platform/game_server_error.h"
#include "engine/platform/game_session.h"
#include "engine/tasks/task.h"
#include "foundation/singletons/singleton_scriptable_object.h"

namespace User {

class UserController
    : public Tolvenex::Helpers::Singletons::SingletonScriptableObject<UserController> {
  ENGINE_TYPE(UserController,
              Tolvenex::Helpers::Singletons::SingletonScriptableObject<UserController>)
 public:
  using Session = engine::GameSession;
  using Authenticator = IAuthenticator<std::optional<Session>, engine::GameServerClient>;
  using TimePoint = std::chrono::system_clock::time_point;
  using SlotText = std::pair<std::string, std::string>;

  /// The stored slots and the latest of their update times; when reading failed, `read` is
  /// false (none) and the time the minimum.
  struct Saves {
    bool read = false;
    std::vector<SlotText> slots;
    TimePoint changeTime = TimePoint::min();
  };

  static constexpr std::string_view keyAuthToken = "UserController::AuthToken";
  static constexpr std::string_view collectionSaves = "saves";

  std::string scheme = "https";
  std::string host;
  int32_t port = 7355;
  /// The game's key for the server (a setting, not a secret of the player; never logged).
  std::string serverKey;
  int32_t timeoutSeconds = 10;

  template <class V>
  void Fields(V& v) {
    v("scheme", scheme);
    v("host", host);
    v("port", port);
    v("serverKey", serverKey);
    v("timeoutSeconds", timeoutSeconds);
  }

  /// Raised whenever a session check that had to restore or sign in ends with a session.
  engine::TypedEvent<const IUserInfo&> OnUserInfoAvailabled;

  /// Makes the client from the settings and the device-id authenticator.
  void OnEnable() override;

  /// A new view of the current user (none signed in: an empty id).
  virtual NakamaUserInfo UserInfo() const { return NakamaUserInfo(session_); }

  /// Makes sure a usable session exists: the one in memory while it has more than a second
  /// left, else the stored one, else a new sign-in. A failed sign-in fails the task.
  engine::Task<bool> CheckSession();
  /// The user's stored slots in the server's order, with Infinity/NaN as bare tokens again.
  engine::Task<Saves> GetSaves();
  /// Writes one slot; true once the server acknowledged it.
  engine::Task<bool> SetSave(std::string slotName, std::string slotJson);
  /// Deletes every stored slot; true when the delete completed.
  engine::Task<bool> DeleteSaves();

  void SetAuthenticator(std::unique_ptr<Authenticator> authenticator) {
    authenticator_ = std::move(authenticator);
  }
  const std::optional<Session>& CurrentSession() const { return session_; }
  engine::GameServerClient* Client() const { return client_.get(); }

 private:
  /// Runs `operation` with a usable session into `result`; when the server refuses the session,
  /// forgets it and signs in once more. False when no session could be had. Failures propagate.
  template <class T, class Operation>
  engine::Task<bool> Authorized(const Operation& operation, T& result);
  /// Every object of the session's own "saves", across pages.
  engine::Task<std::vector<engine::StorageObject>> ListSaves(const Session& session) const;
  engine::Task<void> SignIn();
  engine::Task<void> Authenticate();
  void ForgetSession();
  static void LogFailure(std::string_view what, std::exception_ptr failure);

  std::unique_ptr<engine::GameServerClient> client_;
  std::unique_ptr<Authenticator> authenticator_;
  std::optional<Session> session_;
  engine::Task<void> signIn_;  // shared by checks that need a sign-in at the same time
};

}  // namespace User
