/*
 * Keeps one game-server session and runs the storage requests through it. GetSaves, SetSave and
 * DeleteSaves hand a lambda to Authorized, which gets a session from CheckSession, runs the lambda
 * and repeats it once after a refusal. CheckSession tries memory, then the stored token, then
 * SignIn. Exceptions travel up to the three public save operations, which log them and answer with
 * a failure value.
 */
#include "data/user/user_controller.h"

#include <algorithm>
#include <exception>

#include "data/user/device_id_authenticator.h"
#include "engine/application/invariant_number.h"
#include "engine/io/secure_store.h"
#include "engine/io/storage.h"
#include "engine/log/describe_exception.h"
#include "engine/log/log.h"
#include "engine/platform/rfc3339_time.h"
#include "engine/web/web_service.h"
#include "foundation/json_helper.h"

ENGINE_REGISTER_TYPE(User::UserController, "User.UserController")

namespace User {

namespace {

using engine::GameServerError;
using engine::GameServerErrorKind;

}  // namespace

void UserController::OnEnable() {
  Super::OnEnable();
  engine::GameServerConfig config;
  config.scheme = scheme;
  config.host = host;
  config.port = port;
  config.serverKey = serverKey;
  config.timeoutSeconds = timeoutSeconds;
  // The client gets a copy of the settings, so later changes to the fields do not reach it until
  // OnEnable runs again.
  client_ = std::make_unique<engine::GameServerClient>(std::move(config), *engine::Web());
  authenticator_ = std::make_unique<DeviceIdAuthenticator>();
}

engine::Task<bool> UserController::CheckSession() {
  using std::chrono::system_clock;
  // The margin of one second keeps a request from starting on a session about to run out: with 0.5
  // seconds left, the check goes on to the stored token. This early return also skips the token
  // write and the event below.
  if (session_ && !session_->HasExpired(system_clock::now() + std::chrono::seconds(1)))
    co_return true;
  engine::SecureStore& secure = engine::Storage::Secure();
  if (const auto stored = secure.Get(keyAuthToken);
      stored && !engine::TrimAsciiWhiteSpace(*stored).empty())
    session_ = Session::Restore(*stored);
  if ((!session_ || session_->HasExpired(system_clock::now())) && authenticator_) co_await SignIn();
  if (session_) {
    secure.Set(keyAuthToken, session_->Token());
    OnUserInfoAvailabled.Invoke(UserInfo());
  } else {
    // Without a session the stored token is of no use, and removing it keeps the next check from
    // restoring it.
    secure.Delete(keyAuthToken);
  }
  co_return session_.has_value();
}

engine::Task<void> UserController::SignIn() {
  // Checks that need a sign-in at the same moment share one, so a burst of writes after the
  // session expired makes one request, not one each.
  if (!signIn_.IsValid() || signIn_.IsCompleted()) signIn_ = Authenticate();
  // The local copy holds on to this sign-in even if signIn_ has been replaced by a later one
  // before this coroutine resumes.
  engine::Task<void> pending = signIn_;
  co_await pending;
}

engine::Task<void> UserController::Authenticate() {
  const std::string name(authenticator_->TypeName());
  engine::Log::Info("User authentication via " + name + " started");
  std::optional<Session> signedIn = co_await authenticator_->AuthenticateAsync(*client_);
  // Reached only when the authenticator did not throw; after an exception session_ keeps its
  // former value.
  session_ = std::move(signedIn);
  engine::Log::Info("User authentication via " + name + " finished with " +
                    (session_ ? session_->UserId() : std::string("none")));
}

// Both copies have to go: with the token left in the store, the next CheckSession would restore
// the very session the server refused.
void UserController::ForgetSession() {
  session_.reset();
  engine::Storage::Secure().Delete(keyAuthToken);
}

// Both arguments are references held across suspensions, so the caller must keep them alive until
// the task completes. The callers here do so by awaiting it at once with locals of their own
// coroutine.
template <class T, class Operation>
engine::Task<bool> UserController::Authorized(const Operation& operation, T& result) {
  for (int attempt = 0;; ++attempt) {
    if (!co_await CheckSession()) co_return false;
    bool refused = false;
    try {
      result = co_await operation(*session_);
      co_return true;
    } catch (const GameServerError& error) {
      // Only a refusal on attempt 0 is retried. If the server also refuses the session obtained
      // for attempt 1, the exception goes to the caller, which rules out an endless round of
      // sign-ins.
      if (error.Kind() != GameServerErrorKind::Unauthorized || attempt > 0) throw;
      refused = true;
    }
    // The flag takes the refusal out of the handler, since the next round awaits CheckSession and
    // co_await is not allowed inside a catch block.
    if (refused) {
      engine::Log::Warning("User session was refused by the server; signing in again");
      ForgetSession();
    }
  }
}

// Rethrows the stored exception to get its type back. The pointer must not be null, as rethrowing
// a null one is undefined; the callers pass what they have just caught.
void UserController::LogFailure(std::string_view what, std::exception_ptr failure) {
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const GameServerError& error) {
    const std::string line = "User " + std::string(what) + " failed: " + error.what();
    if (error.Kind() == GameServerErrorKind::Network)
      engine::Log::Warning(line);
    else
      engine::Log::Exception(line);
  } catch (...) {
    engine::Log::Exception("User " + std::string(what) +
                           " failed: " + engine::DescribeException(std::current_exception()));
  }
}

engine::Task<std::vector<engine::StorageObject>> UserController::ListSaves(
    const Session& session) const {
  return client_->ListAllStorageObjectsAsync(session, std::string(collectionSaves),
                                             session.UserId());
}

engine::Task<UserController::Saves> UserController::GetSaves() {
  std::exception_ptr failure;
  try {
    auto list = [this](const Session& session) { return ListSaves(session); };
    std::vector<engine::StorageObject> objects;
    // No session leaves `read` false, which RemoteMediator::Load turns into a null state. An empty
    // listing instead gives `read` true with no slots and the minimum time.
    if (!co_await Authorized(list, objects)) co_return Saves{};
    Saves saves;
    saves.read = true;
    for (const engine::StorageObject& object : objects) {
      saves.slots.emplace_back(object.key, Common::JSONHelper::UnescapeSpecials(object.value));
      // A time that cannot be parsed counts as the minimum and so never raises the result. Objects
      // updated at 10:00 and 12:00 give 12:00.
      const auto updated = engine::ParseRfc3339(object.updateTime).value_or(TimePoint::min());
      saves.changeTime = std::max(saves.changeTime, updated);
    }
    co_return saves;
  } catch (...) {
    failure = std::current_exception();
  }
  LogFailure("saves listing", failure);
  co_return Saves{};
}

engine::Task<bool> UserController::SetSave(std::string slotName, std::string slotJson) {
  std::exception_ptr failure;
  try {
    engine::StorageWrite object;
    object.collection = collectionSaves;
    object.key = std::move(slotName);
    object.value = Common::JSONHelper::EscapeSpecials(slotJson);
    object.permissionRead = 1;
    object.permissionWrite = 1;
    // The object is captured by value and copied into each request, not moved, because Authorized
    // may call this lambda a second time.
    auto write = [this, object](const Session& session) {
      return client_->WriteStorageObjectsAsync(session, {object});
    };
    std::vector<engine::StorageWriteAck> acks;
    co_return co_await Authorized(write, acks);
  } catch (...) {
    failure = std::current_exception();
  }
  LogFailure("save writing", failure);
  co_return false;
}

engine::Task<bool> UserController::DeleteSaves() {
  std::exception_ptr failure;
  try {
    auto list = [this](const Session& session) { return ListSaves(session); };
    std::vector<engine::StorageObject> objects;
    if (!co_await Authorized(list, objects)) co_return false;
    std::vector<engine::StorageObjectId> ids;
    for (const engine::StorageObject& object : objects)
      ids.push_back({std::string(collectionSaves), object.key, {}});
    // With nothing to delete no delete request is sent, and the answer is just whether a session
    // can be had.
    if (ids.empty()) co_return co_await CheckSession();
    // Returns a bool because Authorized needs a value to assign to its result. The coroutine reads
    // its captures through the lambda object, so `remove` has to outlive the await below.
    auto remove = [this, ids](const Session& session) -> engine::Task<bool> {
      co_await client_->DeleteStorageObjectsAsync(session, ids);
      co_return true;
    };
    bool deleted = false;
    co_return co_await Authorized(remove, deleted);
  } catch (...) {
    failure = std::current_exception();
  }
  LogFailure("saves deletion", failure);
  co_return false;
}

}  // namespace User
