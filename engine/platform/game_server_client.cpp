/*
 * Runs device login and storage operations against a game server over HTTP with JSON bodies. Each
 * public method passes copies of its settings to a coroutine, which checks the arguments, builds a
 * request and hands it to Roundtrip together with a reader for the reply. Readers report a wrong
 * reply by throwing BadShape, which Roundtrip turns into a GameServerError; the other failures
 * raised here are built by Call::Fail directly, which also removes secrets from the texts. The
 * WebClient is held by plain pointer, so it has to outlive any operation that still has a request
 * to send.
 */
#include "engine/platform/game_server_client.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/platform/base64.h"
#include "engine/platform/url_path_segment_private.h"
#include "engine/tasks/task_completion_source.h"
#include "engine/web/web_form.h"
#include "engine/web/web_request.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr const char* kJson = "application/json";

/// One operation in flight: what it is called in messages, and the secrets that its messages
/// must never show, even when the server echoes them.
struct Call {
  // Goes into the message without scrubbing, so it must be fixed text and hold no caller data.
  std::string name;
  std::vector<std::string> secrets;

  // Replaces each secret in turn by three stars: with the secret "abc", "id abc!" becomes "id
  // ***!".
  std::string Scrub(std::string text) const {
    for (const std::string& secret : secrets) {
      // An empty secret matches at every position, so the loop below would insert stars without
      // end.
      if (secret.empty()) continue;
      // The search goes on behind the three stars just written; otherwise a secret that is itself
      // made of stars would be found again forever.
      for (auto at = text.find(secret); at != text.npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
    }
    return text;
  }

  GameServerError Fail(GameServerErrorKind kind, const std::string& detail, long status = 0,
                       int code = 0, const std::string& serverMessage = {}) const {
    // The server's message is scrubbed on its own as well, because the error carries it separately
    // from the detail text.
    return GameServerError(kind, "Game server " + name + " failed: " + Scrub(detail), status, code,
                           Scrub(serverMessage));
  }
};

/// The reply did not have the promised shape; turned into InvalidReply by the operation.
struct BadShape {
  std::string what;
};

// --- Reading replies ---------------------------------------------------------------------

const Json* Member(const Json& object, const char* name) {
  // The pointer leads into `object` and is good only while that lives unchanged. A member that is
  // present but null is not absent: it comes back as a pointer to a JSON null, which the typed
  // readers reject.
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// An absent member reads as empty text, so a caller that requires a value has to test for empty
// itself; a member of another type throws.
std::string ReadString(const Json& object, const char* name) {
  const Json* value = Member(object, name);
  if (!value) return {};
  if (!value->is_string()) throw BadShape{std::string("\"") + name + "\" is not a string"};
  return value->get<std::string>();
}

// An absent member gives 0 without the range check, so 0 should be a sensible value for the
// caller. A fraction such as 1.0 is not an integer here and throws.
int ReadInt(const Json& object, const char* name, int low, int high) {
  const Json* value = Member(object, name);
  if (!value) return 0;
  if (!value->is_number_integer())
    throw BadShape{std::string("\"") + name + "\" is not an integer"};
  // Read as 64 bits and compared before narrowing, so that a number too big for int is refused
  // instead of being cut down into the range.
  const auto number = value->get<std::int64_t>();
  if (number < low || number > high)
    throw BadShape{std::string("\"") + name + "\" is out of range"};
  return static_cast<int>(number);
}

bool ReadBool(const Json& object, const char* name) {
  const Json* value = Member(object, name);
  if (!value) return false;
  if (!value->is_boolean()) throw BadShape{std::string("\"") + name + "\" is not a boolean"};
  return value->get<bool>();
}

/// The members of an array of objects; an absent array is empty.
std::vector<const Json*> ReadObjects(const Json& object, const char* name) {
  // The pointers lead into `object`, so the caller must keep that alive while using them.
  std::vector<const Json*> items;
  const Json* value = Member(object, name);
  if (!value) return items;
  if (!value->is_array()) throw BadShape{std::string("\"") + name + "\" is not an array"};
  for (const Json& item : *value) {
    if (!item.is_object())
      throw BadShape{std::string("an item of \"") + name + "\" is not an object"};
    items.push_back(&item);
  }
  return items;
}

// Only the collection and key are required. Other absent texts stay empty and absent permissions
// become 0, while a permission_read of 3 is refused, its range being 0 to 2.
StorageObject ReadStorageObject(const Json& json) {
  StorageObject object;
  object.collection = ReadString(json, "collection");
  object.key = ReadString(json, "key");
  object.userId = ReadString(json, "user_id");
  object.value = ReadString(json, "value");
  object.version = ReadString(json, "version");
  object.permissionRead = ReadInt(json, "permission_read", 0, 2);
  object.permissionWrite = ReadInt(json, "permission_write", 0, 1);
  object.createTime = ReadString(json, "create_time");
  object.updateTime = ReadString(json, "update_time");
  if (object.collection.empty() || object.key.empty())
    throw BadShape{"an object has no collection or key"};
  return object;
}

StorageObjectList ReadStorageObjectList(const Json& json) {
  StorageObjectList list;
  for (const Json* item : ReadObjects(json, "objects"))
    list.objects.push_back(ReadStorageObject(*item));
  // An absent cursor reads as empty, which ListAll takes as the sign of the last page.
  list.cursor = ReadString(json, "cursor");
  return list;
}

// Requires no member: what is absent stays empty, and Write goes by the number of acks.
StorageWriteAck ReadAck(const Json& json) {
  StorageWriteAck ack;
  ack.collection = ReadString(json, "collection");
  ack.key = ReadString(json, "key");
  ack.version = ReadString(json, "version");
  ack.userId = ReadString(json, "user_id");
  ack.createTime = ReadString(json, "create_time");
  ack.updateTime = ReadString(json, "update_time");
  return ack;
}

/// Turns a finished request into the reply's JSON object, or throws the matching error.
Json ReadReply(const WebRequest& done, const Call& call) {
  const long status = done.ResponseCode();
  switch (done.Result()) {
    case WebResult::Success:
      break;
    // The server answered with an error status. Its body is used as far as it can be understood,
    // and the error is thrown in any case.
    case WebResult::ProtocolError: {
      int code = 0;
      std::string message;
      // With exceptions off, text that is not JSON gives a discarded value, for which is_object is
      // false. An HTML error page thus still ends as a plain "HTTP 502".
      const Json body = Json::parse(done.Text(), nullptr, false);
      if (body.is_object()) {
        if (const Json* c = Member(body, "code"); c && c->is_number_integer()) code = c->get<int>();
        // Servers before grpc-gateway v2 name the text "error".
        for (const char* name : {"message", "error"}) {
          const Json* m = Member(body, name);
          if (m && m->is_string() && !m->get_ref<const std::string&>().empty()) {
            message = m->get<std::string>();
            break;
          }
        }
      }
      // Built up from what is known, for example "HTTP 404, code 5: not found"; a code of 0 or an
      // empty message is left out.
      std::string detail = "HTTP " + std::to_string(status);
      if (code != 0) detail += ", code " + std::to_string(code);
      if (!message.empty()) detail += ": " + message;
      // Only 401 gets a kind of its own, so that callers can tell a refused login or session from
      // other server errors.
      const auto kind =
          status == 401 ? GameServerErrorKind::Unauthorized : GameServerErrorKind::Server;
      throw call.Fail(kind, detail, status, code, message);
    }
    case WebResult::ConnectionError:
      // No status is passed on, since no response came; it stays 0.
      throw call.Fail(GameServerErrorKind::Network, "no response (" + done.Error() + ")");
    case WebResult::DataProcessingError:
    case WebResult::InProgress:
      // An unfinished request is treated as a failed one too, so its text is not read as a reply.
      throw call.Fail(GameServerErrorKind::InvalidReply,
                      "the reply could not be taken (" + done.Error() + ")", status);
  }
  // A success status is not enough: an empty body or a JSON array fails here, which lets the
  // readers rely on being given an object.
  Json body = Json::parse(done.Text(), nullptr, false);
  if (!body.is_object())
    throw call.Fail(GameServerErrorKind::InvalidReply, "the reply is not a JSON object", status);
  return body;
}

// --- Building requests -------------------------------------------------------------------

std::string BaseUrl(const GameServerConfig& config) {
  // An IPv6 literal needs brackets in a URL.
  const bool bracket = config.host.find(':') != std::string::npos && !config.host.starts_with('[');
  // A host that already starts with a bracket is left alone, so it does not get a second pair.
  return config.scheme + "://" + (bracket ? "[" + config.host + "]" : config.host) + ":" +
         std::to_string(config.port);
}

/// Visible ASCII only: anything else cannot go into a header as it is.
bool IsHeaderSafe(std::string_view text) {
  // Spaces, line breaks and other control characters are refused. So are bytes above 0x7F, whether
  // char is signed (then they are negative, below the space) or unsigned (then above '~'). Empty
  // text fails as well.
  for (const char c : text)
    if (c <= ' ' || c > '~') return false;
  return !text.empty();
}

// Callers run this while building the request, so an unusable token fails as InvalidRequest before
// anything is sent.
std::string BearerOf(const GameSession& session, const Call& call) {
  if (!IsHeaderSafe(session.Token()))
    throw call.Fail(GameServerErrorKind::InvalidRequest, "the session token cannot be sent");
  return "Bearer " + session.Token();
}

/// The body as text; caller data that is not UTF-8 cannot be sent as JSON.
std::string Dump(const Json& body, const Call& call) {
  try {
    // By default dump throws on bytes that are not UTF-8 instead of replacing them.
    return body.dump();
  } catch (const Json::exception&) {
    throw call.Fail(GameServerErrorKind::InvalidRequest, "a text of the request is not UTF-8");
  }
}

// The path and query are appended as they are, so callers must have encoded them. Without a body
// no content type is given either, as for the GET of a listing.
std::shared_ptr<WebRequest> NewRequest(const GameServerConfig& config, std::string method,
                                       const std::string& pathAndQuery,
                                       const std::string& authorization,
                                       std::optional<std::string> body) {
  auto request = std::make_shared<WebRequest>(std::move(method), BaseUrl(config) + pathAndQuery);
  request->SetRequestHeader("Authorization", authorization);
  request->SetRequestHeader("Accept", kJson);
  if (body) request->SetBody(std::move(*body), kJson);
  request->SetTimeout(config.timeoutSeconds);
  return request;
}

/// Sends on `web`; the task completes with the request once it is done, whatever its outcome.
Task<std::shared_ptr<WebRequest>> Exchange(WebClient& web, std::shared_ptr<WebRequest> request) {
  TaskCompletionSource<std::shared_ptr<WebRequest>> done;
  // Weak: the request holds this callback, and the client keeps it alive until it has run.
  std::weak_ptr<WebRequest> weak = request;
  // Registered before Send, so that the request cannot finish unnoticed. Should the request be
  // gone by then, the lock gives null, which Roundtrip reports as dropped.
  request->OnDone([done, weak](WebRequest&) mutable { done.SetResult(weak.lock()); });
  web.Send(request);
  return done.GetTask();
}

/// Sends, awaits and reads the reply with `read`; every failure becomes the call's
/// GameServerError. `read` throws BadShape for a reply that is not what the API promises.
template <class T>
Task<T> Roundtrip(WebClient* web, std::shared_ptr<WebRequest> request, Call call,
                  std::function<T(const Json&)> read) {
  auto sent = Exchange(*web, std::move(request));
  // Held here until the end, because the reply text is read from it and the catch below still asks
  // for its status.
  const std::shared_ptr<WebRequest> done = co_await sent;
  if (!done) throw call.Fail(GameServerErrorKind::Network, "the request was dropped");
  // Stays outside the try: ReadReply throws finished GameServerErrors, while only the reader's
  // BadShape needs converting.
  const Json reply = ReadReply(*done, call);
  try {
    co_return read(reply);
  } catch (const BadShape& bad) {
    throw call.Fail(GameServerErrorKind::InvalidReply, bad.what, done->ResponseCode());
  }
}

// --- Operations --------------------------------------------------------------------------
// Coroutines with everything by value, so that they never reach back into the client.

Task<GameSession> Authenticate(GameServerConfig config, WebClient* web, std::string deviceId,
                               std::optional<std::string> username, bool create,
                               GameServerClient::Vars vars) {
  // The device id counts as a secret beside the server key, since here it is what identifies the
  // player.
  const Call call{"device authentication", {config.serverKey, deviceId}};
  // The nested braces make an object, not an array: a pair that starts with a text becomes a
  // member, here {"id": ...}.
  Json body{{"id", deviceId}};
  if (!vars.empty()) body["vars"] = vars;
  WebForm query{{"create", create ? "true" : "false"}};
  if (username) query.AddField("username", *username);
  // HTTP Basic credentials are a user name and password joined by a colon; the server key is the
  // name and the password is empty, hence the colon at the end.
  auto request = NewRequest(config, "POST", "/v2/account/authenticate/device?" + query.Encode(),
                            "Basic " + Base64Encode(config.serverKey + ":"), Dump(body, call));
  // Spelled out as std::function because Roundtrip deduces its result type from it, which it could
  // not do from a bare lambda.
  std::function<GameSession(const Json&)> read = [](const Json& json) {
    const std::string token = ReadString(json, "token");
    std::optional<GameSession> session = GameSession::FromTokens(
        token, ReadString(json, "refresh_token"), ReadBool(json, "created"));
    // An absent token has been read as empty text by now, so it too is left to FromTokens to
    // refuse.
    if (!session) throw BadShape{"the reply holds no readable session token"};
    return std::move(*session);
  };
  auto reply = Roundtrip(web, std::move(request), call, std::move(read));
  co_return co_await reply;
}

// Fetches one page. The arguments are checked before a request is built, so a bad one costs no
// round trip.
Task<StorageObjectList> ListPage(GameServerConfig config, WebClient* web, GameSession session,
                                 std::string collection, std::string userId, int limit,
                                 std::optional<std::string> cursor) {
  const Call call{"storage listing", {session.Token(), session.RefreshToken(), config.serverKey}};
  if (collection.empty() || userId.empty())
    throw call.Fail(GameServerErrorKind::InvalidRequest, "the collection and user id must be set");
  if (limit < 1 || limit > GameServerClient::kMaxListLimit)
    throw call.Fail(GameServerErrorKind::InvalidRequest, "the limit must be 1 to 100");
  WebForm query{{"user_id", userId}, {"limit", std::to_string(limit)}};
  // An empty cursor counts as none, which asks for the first page.
  if (cursor && !cursor->empty()) query.AddField("cursor", *cursor);
  // The collection is encoded as a single path segment, so that a slash inside its name does not
  // split the path; the query values are encoded by the form.
  auto request = NewRequest(
      config, "GET", "/v2/storage/" + EncodeUrlPathSegment(collection) + "?" + query.Encode(),
      BearerOf(session, call), std::nullopt);
  auto reply = Roundtrip<StorageObjectList>(web, std::move(request), call, ReadStorageObjectList);
  co_return co_await reply;
}

// Fetches page after page and joins them in the order received: pages with the cursors "a", "b"
// and "" take three requests. A failure on any page fails the whole listing, and the objects
// gathered so far are lost.
Task<std::vector<StorageObject>> ListAll(GameServerConfig config, WebClient* web,
                                         GameSession session, std::string collection,
                                         std::string userId) {
  std::vector<StorageObject> objects;
  std::set<std::string> seen;
  std::optional<std::string> cursor;
  while (true) {
    // The session, collection and user id are copied for each page instead of moved, because the
    // next round needs them again.
    auto next =
        ListPage(config, web, session, collection, userId, GameServerClient::kMaxListLimit, cursor);
    StorageObjectList page = co_await next;
    for (StorageObject& object : page.objects)
      objects.push_back(std::move(object));
    if (page.cursor.empty()) break;
    // Compares with all earlier cursors, not just the last, so a longer cycle is caught too: "a",
    // "b", "a" stops at the third page.
    if (!seen.insert(page.cursor).second) {
      // The message is fixed text, so there are no secrets to list.
      const Call call{"storage listing", {}};
      throw call.Fail(GameServerErrorKind::InvalidReply,
                      "the server gave the same cursor twice; the listing would never end");
    }
    // Moving is fine at this point, since the set has taken its own copy of the cursor.
    cursor = std::move(page.cursor);
  }
  co_return objects;
}

// Checks the objects while building the body, so one bad object stops the whole write before
// anything is sent. An empty list is still sent, and then expects zero acks.
Task<std::vector<StorageWriteAck>> Write(GameServerConfig config, WebClient* web,
                                         GameSession session, std::vector<StorageWrite> objects) {
  const Call call{"storage write", {session.Token(), session.RefreshToken(), config.serverKey}};
  Json items = Json::array();
  for (const StorageWrite& object : objects) {
    if (object.collection.empty() || object.key.empty())
      throw call.Fail(GameServerErrorKind::InvalidRequest,
                      "every object needs a collection and a key");
    // accept comes first because parse would throw its own exception on malformed text. Values
    // such as 5 or [1] are valid JSON but are refused, as only an object will do.
    if (!Json::accept(object.value) || !Json::parse(object.value).is_object())
      throw call.Fail(
          GameServerErrorKind::InvalidRequest,
          "the value of " + object.collection + "/" + object.key + " is not JSON object text");
    // The value travels as a string holding JSON, not as a nested object: {"hp":1} is sent as
    // "{\"hp\":1}".
    Json item{{"collection", object.collection},
              {"key", object.key},
              {"value", object.value},
              {"permission_read", object.permissionRead},
              {"permission_write", object.permissionWrite}};
    // An unset version and an empty one are treated alike: the member is left out.
    if (object.version && !object.version->empty()) item["version"] = *object.version;
    items.push_back(std::move(item));
  }
  const Json body{{"objects", std::move(items)}};
  auto request =
      NewRequest(config, "PUT", "/v2/storage", BearerOf(session, call), Dump(body, call));
  const std::size_t count = objects.size();
  std::function<std::vector<StorageWriteAck>(const Json&)> read = [count](const Json& json) {
    std::vector<StorageWriteAck> acks;
    for (const Json* item : ReadObjects(json, "acks"))
      acks.push_back(ReadAck(*item));
    // Callers can count on one ack per object they passed. Two acks for three objects fail as
    // InvalidReply, which does not prove that nothing was written, since the server had already
    // reported success.
    if (acks.size() != count)
      throw BadShape{std::to_string(acks.size()) + " acks for " + std::to_string(count) +
                     " objects"};
    return acks;
  };
  auto reply = Roundtrip(web, std::move(request), call, std::move(read));
  co_return co_await reply;
}

// Follows the same course as Write, with every id checked before the request goes out, but no acks
// come back to be counted.
Task<void> Delete(GameServerConfig config, WebClient* web, GameSession session,
                  std::vector<StorageObjectId> ids) {
  const Call call{"storage delete", {session.Token(), session.RefreshToken(), config.serverKey}};
  Json items = Json::array();
  for (const StorageObjectId& id : ids) {
    if (id.collection.empty() || id.key.empty())
      throw call.Fail(GameServerErrorKind::InvalidRequest,
                      "every object needs a collection and a key");
    Json item{{"collection", id.collection}, {"key", id.key}};
    // Here the version is a plain string, so empty is the only way to say that none is given.
    if (!id.version.empty()) item["version"] = id.version;
    items.push_back(std::move(item));
  }
  const Json body{{"object_ids", std::move(items)}};
  auto request =
      NewRequest(config, "PUT", "/v2/storage/delete", BearerOf(session, call), Dump(body, call));
  // The reply is "{}"; only its being a JSON object is checked.
  std::function<bool(const Json&)> read = [](const Json&) { return true; };
  auto reply = Roundtrip(web, std::move(request), call, std::move(read));
  // The value is dropped, yet the await is needed: it passes on a failure of the round trip and
  // keeps this task open until the reply is in.
  co_await reply;
}

}  // namespace

GameServerClient::GameServerClient(GameServerConfig config, WebClient& web)
    : config_(std::move(config)), web_(&web) {}

Task<GameSession> GameServerClient::AuthenticateDeviceAsync(std::string deviceId,
                                                            std::optional<std::string> username,
                                                            bool create, Vars vars) const {
  // config_ is copied into the coroutine, so this client may be destroyed while the operation
  // runs; only the WebClient has to stay.
  return Authenticate(config_, web_, std::move(deviceId), std::move(username), create,
                      std::move(vars));
}

Task<StorageObjectList> GameServerClient::ListStorageObjectsAsync(
    GameSession session, std::string collection, std::string userId, int limit,
    std::optional<std::string> cursor) const {
  return ListPage(config_, web_, std::move(session), std::move(collection), std::move(userId),
                  limit, std::move(cursor));
}

Task<std::vector<StorageObject>> GameServerClient::ListAllStorageObjectsAsync(
    GameSession session, std::string collection, std::string userId) const {
  return ListAll(config_, web_, std::move(session), std::move(collection), std::move(userId));
}

Task<std::vector<StorageWriteAck>> GameServerClient::WriteStorageObjectsAsync(
    GameSession session, std::vector<StorageWrite> objects) const {
  return Write(config_, web_, std::move(session), std::move(objects));
}

Task<void> GameServerClient::DeleteStorageObjectsAsync(GameSession session,
                                                       std::vector<StorageObjectId> ids) const {
  return Delete(config_, web_, std::move(session), std::move(ids));
}

}  // namespace engine
