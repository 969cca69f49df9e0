#include "tools/local-services/game_server.h"

#include <ctime>
#include <exception>
#include <string_view>
#include <vector>

#include "tools/local-services/codec.h"
#include "tools/local-services/crypto.h"
#include "tools/local-services/json_fields.h"

namespace local_services {
namespace {

using nlohmann::json;

// gRPC codes the API answers with.
constexpr int kInvalidArgument = 3;
constexpr int kNotFound = 5;
constexpr int kAlreadyExists = 6;
constexpr int kUnimplemented = 12;
constexpr int kInternal = 13;
constexpr int kUnauthenticated = 16;

// Owner that ReadObjects looks up when an id names no user.
constexpr std::string_view kSystemUserId = "00000000-0000-0000-0000-000000000000";
constexpr const char* kBadCollectionOrKey =
    "Invalid collection or key value supplied. They must be set.";
constexpr const char* kBadUserId = "Invalid user ID - make sure user ID is a valid UUID.";

// The database column is this wide, and its text cannot hold NUL: either is bad input.
constexpr const char* kLongCollectionOrKey =
    "Invalid collection or key value supplied. They must be at most 128 bytes, without NUL.";

bool UnstorableName(std::string_view name) {
  return name.size() > 128 || name.find('\0') != std::string_view::npos;
}

// Several codes may share a status: 3 and 9 both give 400. A code without a case, such as
// kInternal (13), gives 500.
int HttpStatus(int grpcCode) {
  switch (grpcCode) {
    case 0:
      return 200;
    case 1:
      return 499;
    case 3:
      return 400;
    case 4:
      return 504;
    case 5:
      return 404;
    case 6:
      return 409;
    case 7:
      return 403;
    case 8:
      return 429;
    case 9:
      return 400;
    case 12:
      return 501;
    case 14:
      return 503;
    case 16:
      return 401;
    default:
      return 500;
  }
}

void Reply(httplib::Response& response, const json& body) {
  response.status = 200;
  response.set_header("Cache-Control", "no-store, no-cache, must-revalidate");
  // The replace handler writes U+FFFD for invalid UTF-8 where the default would throw, so text
  // with bad bytes still gets a reply.
  response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                       "application/json");
}

std::string Rfc3339(int64_t seconds) {
  const std::time_t time = std::time_t(seconds);
  std::tm utc{};
  // gmtime_r fills a local struct, so requests on different threads do not share a static buffer.
  // An input of 0 gives 1970-01-01T00:00:00Z.
  gmtime_r(&time, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Shared by reads and listings. Write acks are built separately, without the value and
// permissions.
json ObjectJson(const StorageObject& object) {
  json out = {{"collection", object.collection},
              {"key", object.key},
              {"user_id", object.userId},
              {"value", object.value},
              {"version", object.version},
              {"create_time", Rfc3339(object.createTime)},
              {"update_time", Rfc3339(object.updateTime)}};
  // Zero values are left out, as the real server's JSON marshalling does.
  if (object.permissionRead != 0) out["permission_read"] = object.permissionRead;
  if (object.permissionWrite != 0) out["permission_write"] = object.permissionWrite;
  return out;
}

// Go's strconv.ParseBool spellings.
std::optional<bool> ParseBool(const std::string& text) {
  // The match is exact: "yes" or an empty string gives nullopt, which AuthenticateDevice answers
  // with a 400.
  for (const char* yes : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == yes) return true;
  }
  for (const char* no : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == no) return false;
  }
  return std::nullopt;
}

// Works on bytes, so multi-byte UTF-8 passes. Without the unsigned cast, bytes from 0x80 up would
// be negative where char is signed and would count as control characters.
bool HasSpaceOrControl(std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return true;
  }
  return false;
}

// Differs from HasSpaceOrControl only in letting 0x20 through.
bool HasControl(std::string_view text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

std::string RandomUsername() {
  static constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string name;
  // Each random byte picks one letter by its remainder: byte 53 gives 53 % 52 = 1, the letter b.
  for (char byte : RandomBytes(10))
    name += kLetters[static_cast<unsigned char>(byte) % 52];
  return name;
}

// The objects array of a body (under either spelling); each element must be an object.
bool ReadObjectArray(const json& body, std::string_view snakeName, std::vector<json>* out,
                     std::string* error) {
  const json* field = nullptr;
  if (!FindField(body, snakeName, &field, error)) return false;
  // A missing field is a success that adds nothing, so a request without the list behaves like one
  // with an empty list.
  if (!field) return true;
  if (!field->is_array()) {
    *error = "proto: invalid value for list field " + std::string(snakeName);
    return false;
  }
  for (const json& element : *field) {
    if (!element.is_object()) {
      *error = "proto: invalid value for message field " + std::string(snakeName);
      return false;
    }
    // Elements are copied, so they do not depend on `body`. After a bad element `out` still holds
    // the ones before it; callers answer 400 and drop them.
    out->push_back(element);
  }
  return true;
}

// Query parameters under either spelling; the last value wins when repeated.
std::optional<std::string> QueryParam(const httplib::Request& request, const char* snake,
                                      const char* camel) {
  // The camel spelling is tried first and so wins when both are present: ?userId=b&user_id=a gives
  // b.
  for (const char* name : {camel, snake}) {
    if (request.has_param(name)) {
      return request.get_param_value(name, request.get_param_value_count(name) - 1);
    }
  }
  return std::nullopt;
}

// The r, k and u values say where the next page resumes, while c and o tie the cursor to its
// collection and owner. DecodeCursor must be changed together with this. The base64url form fits
// in a query string.
std::string EncodeCursor(const std::string& collection, const std::string& owner,
                         const StorageObject& last) {
  const json cursor = {{"c", collection},
                       {"o", owner},
                       {"r", last.permissionRead},
                       {"k", last.key},
                       {"u", last.userId}};
  return Base64UrlEncode(cursor.dump(-1, ' ', false, json::error_handler_t::replace));
}

std::optional<ListPosition> DecodeCursor(const std::string& text, const std::string& collection,
                                         const std::string& owner) {
  const auto bytes = Base64UrlDecode(text);
  if (!bytes) return std::nullopt;
  // The last argument turns parse exceptions off. Bad text then gives a discarded value, which the
  // is_object test rejects.
  const json cursor = json::parse(*bytes, nullptr, false);
  if (!cursor.is_object()) return std::nullopt;
  const auto c = cursor.find("c"), o = cursor.find("o"), r = cursor.find("r"), k = cursor.find("k"),
             u = cursor.find("u");
  const auto end = cursor.end();
  // Presence is tested before type because end() must not be dereferenced, and the type tests keep
  // the get calls below from throwing.
  if (c == end || o == end || r == end || k == end || u == end || !c->is_string() ||
      !o->is_string() || !r->is_number_integer() || !k->is_string() || !u->is_string()) {
    return std::nullopt;
  }
  // A cursor only continues the listing it came from.
  if (*c != collection || *o != owner) return std::nullopt;
  // The order is read permission, key, user id, the same three values EncodeCursor took from the
  // last row.
  return ListPosition{r->get<int>(), k->get<std::string>(), u->get<std::string>()};
}

void TokenReply(httplib::Response& response, const TokenPair& pair, bool created) {
  json body = {{"token", pair.token}, {"refresh_token", pair.refreshToken}};
  // Sent only when true, so a client must read its absence as an existing account.
  if (created) body["created"] = true;
  Reply(response, body);
}

}  // namespace

void GameServer::Error(httplib::Response& response, int grpcCode, const std::string& message) {
  response.status = HttpStatus(grpcCode);
  response.set_header("Cache-Control", "no-store, no-cache, must-revalidate");
  // HTTP requires this header on a 401; it carries the same message as the body.
  if (grpcCode == kUnauthenticated) response.set_header("WWW-Authenticate", message);
  const json body = {{"code", grpcCode}, {"message", message}};
  response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                       "application/json");
}

void GameServer::Handle(const httplib::Request& request, httplib::Response& response) const {
  try {
    Route(request, response);
  } catch (const std::exception&) {
    // Every input path is meant to be handled above; this keeps a missed one from killing the
    // server thread.
    response = httplib::Response();
    // Works on the fresh response assigned above, so headers or a body set before the throw do not
    // end up in this 500.
    Error(response, kInternal, "Internal server error.");
  }
}

void GameServer::Route(const httplib::Request& request, httplib::Response& response) const {
  const std::string& path = request.path;
  const std::string& method = request.method;
  // HEAD is routed like GET, so it runs the same handlers, including ListObjects.
  const bool get = method == "GET" || method == "HEAD";
  // Runs the handler if the method fits the path. Otherwise it answers kUnimplemented, which
  // HttpStatus turns into 501 rather than 405.
  const auto only = [&](bool allowed, auto&& handler) {
    if (allowed) {
      handler();
    } else {
      Error(response, kUnimplemented, "Method Not Allowed");
    }
  };
  if (path == "/") {
    return only(get, [&] {
      response.status = 200;
      response.set_content("", "text/plain");
    });
  }
  if (path == "/healthcheck") return only(get, [&] { Reply(response, json::object()); });
  if (path == "/v2/account/authenticate/device") {
    return only(method == "POST", [&] { AuthenticateDevice(request, response); });
  }
  if (path == "/v2/account/session/refresh") {
    return only(method == "POST", [&] { RefreshSession(request, response); });
  }
  if (path == "/v2/storage") {
    // On this path POST reads, since the ids travel in the body, and PUT writes. Other methods get
    // 501.
    if (method == "POST") return ReadObjects(request, response);
    return only(method == "PUT", [&] { WriteObjects(request, response); });
  }
  // Must stay ahead of the prefix match below. With another method the path falls through, so GET
  // /v2/storage/delete lists a collection named "delete".
  if (path == "/v2/storage/delete" && method == "PUT") return DeleteObjects(request, response);
  constexpr std::string_view kStoragePrefix = "/v2/storage/";
  if (path.starts_with(kStoragePrefix)) {
    const std::string rest = path.substr(kStoragePrefix.size());
    // A rest of "saves/abc" gives collection "saves" and user "abc". Without a slash, find returns
    // npos and substr takes the whole rest. "saves/", "/abc" and "a/b/c" are not well formed and
    // end in the 404 below.
    const std::size_t slash = rest.find('/');
    const std::string collection = rest.substr(0, slash);
    const std::string userId = slash == std::string::npos ? "" : rest.substr(slash + 1);
    const bool wellFormed =
        !collection.empty() &&
        (slash == std::string::npos || (!userId.empty() && userId.find('/') == std::string::npos));
    if (wellFormed) {
      return only(get, [&] {
        // Null tells ListObjects that the path names no user, which leaves the choice to the query
        // parameter.
        ListObjects(request, response, collection, slash == std::string::npos ? nullptr : &userId);
      });
    }
  }
  Error(response, kNotFound, "Not Found");
}

std::string GameServer::CheckServerKey(const httplib::Request& request) const {
  const std::size_t headers = request.get_header_value_count("Authorization");
  if (headers == 0) return "Server key required";
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kPrefix = "Basic ";
  // A repeated Authorization header is refused instead of one of its values being picked.
  if (headers > 1 || !header.starts_with(kPrefix)) return "Server key invalid";
  const auto decoded = Base64Decode(std::string_view(header).substr(kPrefix.size()));
  if (!decoded) return "Server key invalid";
  // Basic credentials have the form name:password. The key is the part before the first colon and
  // what follows is ignored, so "abc:xyz" compares "abc". Text with no colon is invalid.
  const std::size_t colon = decoded->find(':');
  if (colon == std::string::npos ||
      !ConstantTimeEquals(std::string_view(*decoded).substr(0, colon), settings_.serverKey)) {
    return "Server key invalid";
  }
  return "";
}

std::optional<SessionClaims> GameServer::CheckBearer(const httplib::Request& request,
                                                     httplib::Response& response) const {
  const std::size_t headers = request.get_header_value_count("Authorization");
  if (headers == 0) {
    Error(response, kUnauthenticated, "Auth token required");
    return std::nullopt;
  }
  const std::string header = request.get_header_value("Authorization");
  constexpr std::string_view kPrefix = "Bearer ";
  std::optional<SessionClaims> claims;
  if (headers == 1 && header.starts_with(kPrefix)) {
    claims =
        tokens_.VerifySession(std::string_view(header).substr(kPrefix.size()), settings_.now());
  }
  // A well signed token of a user this server does not know (another setup's, or one made
  // with a leaked key) is no session here, and nothing may be written in that user's name.
  Account account;
  if (claims && store_.FindAccount(claims->userId, &account) != StoreResult::kOk) claims.reset();
  if (!claims) Error(response, kUnauthenticated, "Auth token invalid");
  return claims;
}

void GameServer::AuthenticateDevice(const httplib::Request& request,
                                    httplib::Response& response) const {
  // An unknown device gets an account unless the request says create=false.
  bool create = true;
  if (const auto text = QueryParam(request, "create", "create")) {
    const auto parsed = ParseBool(*text);
    if (!parsed) {
      return Error(response, kInvalidArgument,
                   "strconv.ParseBool: parsing \"" + *text + "\": invalid syntax");
    }
    create = *parsed;
  }
  const std::string username = QueryParam(request, "username", "username").value_or("");
  std::string error;
  const auto body = ParseBody(request.body, &error);
  std::string deviceId;
  std::map<std::string, std::string> vars;
  // The body is tested first because the later operands dereference it. Evaluation stops at the
  // first failure, so `error` describes that one.
  if (!body || !ReadString(*body, "id", &deviceId, &error) ||
      !ReadStringMap(*body, "vars", &vars, &error)) {
    return Error(response, kInvalidArgument, error);
  }
  if (const std::string denied = CheckServerKey(request); !denied.empty()) {
    return Error(response, kUnauthenticated, denied);
  }
  if (deviceId.empty()) return Error(response, kInvalidArgument, "Device ID is required.");
  if (HasSpaceOrControl(deviceId)) {
    return Error(response, kInvalidArgument,
                 "Device ID invalid, no spaces or control characters allowed.");
  }
  // Counts bytes, not characters; 10 and 128 are both accepted.
  if (deviceId.size() < 10 || deviceId.size() > 128) {
    return Error(response, kInvalidArgument, "Device ID invalid, must be 10-128 bytes.");
  }
  // An empty username passes this check and the next, and later leads to a generated name.
  if (HasControl(username) || username.find("[]") != std::string::npos) {
    return Error(response, kInvalidArgument,
                 "Username invalid, no spaces or control characters allowed.");
  }
  if (username.size() > 128) {
    return Error(response, kInvalidArgument, "Username invalid, must be 1-128 bytes.");
  }

  // The clock is read once so that a new account and its tokens carry the same time.
  const int64_t now = settings_.now();
  Account account;
  StoreResult found = store_.FindDevice(deviceId, &account);
  bool created = false;
  // `found` is reused for the result of the creation, so the check after this block covers a
  // failed lookup and a failed creation alike.
  if (found == StoreResult::kNotFound) {
    if (!create) return Error(response, kNotFound, "User account not found.");
    // The username parameter is used only for a new account. For a known device the tokens carry
    // the name that FindDevice returned.
    account = Account{RandomUuid(), username.empty() ? RandomUsername() : username, now};
    found = store_.CreateDeviceAccount(deviceId, account);
    if (found == StoreResult::kAlreadyExists) {
      return Error(response, kAlreadyExists, "Username is already in use.");
    }
    created = found == StoreResult::kOk;
  }
  if (found != StoreResult::kOk) {
    return Error(response, kInternal, "Error finding or creating user account.");
  }
  // A login starts a new session, so both times are `now`. RefreshSession passes the issue time of
  // the old claims in the first of these two places.
  TokenReply(response, tokens_.Issue(account.userId, account.username, vars, now, now), created);
}

void GameServer::RefreshSession(const httplib::Request& request,
                                httplib::Response& response) const {
  std::string error;
  const auto body = ParseBody(request.body, &error);
  std::string token;
  // Optional because an absent "vars" and an empty one mean different things; `givenVars` alone
  // cannot tell them apart, hence the extra FindField call below.
  std::optional<std::map<std::string, std::string>> vars;
  std::map<std::string, std::string> givenVars;
  const json* varsField = nullptr;
  if (!body || !ReadString(*body, "token", &token, &error) ||
      !ReadStringMap(*body, "vars", &givenVars, &error) ||
      !FindField(*body, "vars", &varsField, &error)) {
    return Error(response, kInvalidArgument, error);
  }
  if (varsField) vars = givenVars;
  if (const std::string denied = CheckServerKey(request); !denied.empty()) {
    return Error(response, kUnauthenticated, denied);
  }
  if (token.empty()) return Error(response, kInvalidArgument, "Refresh token is required.");
  const int64_t now = settings_.now();
  // Comes before the account lookup because the user id is known only from the claims in the
  // token.
  const auto claims = tokens_.ConsumeRefresh(token, now);
  if (!claims) return Error(response, kUnauthenticated, "Refresh token invalid or expired.");
  Account account;
  const StoreResult found = store_.FindAccount(claims->userId, &account);
  if (found == StoreResult::kNotFound) return Error(response, kNotFound, "User account not found.");
  if (found != StoreResult::kOk) return Error(response, kInternal, "Error finding user account.");
  // The name is read afresh from the account. If the old vars were {"a":"1"}, a request without
  // "vars" keeps them, while one with "vars":{} issues tokens with none.
  TokenReply(response,
             tokens_.Issue(account.userId, account.username, vars ? *vars : claims->vars,
                           claims->issuedAt, now),
             false);
}

void GameServer::ReadObjects(const httplib::Request& request, httplib::Response& response) const {
  std::string error;
  const auto body = ParseBody(request.body, &error);
  std::vector<json> ids;
  struct Id {
    std::string collection, key, userId;
  };
  std::vector<Id> wanted;
  if (!body || !ReadObjectArray(*body, "object_ids", &ids, &error)) {
    return Error(response, kInvalidArgument, error);
  }
  for (const json& id : ids) {
    Id entry;
    if (!ReadString(id, "collection", &entry.collection, &error) ||
        !ReadString(id, "key", &entry.key, &error) ||
        !ReadString(id, "user_id", &entry.userId, &error)) {
      return Error(response, kInvalidArgument, error);
    }
    wanted.push_back(std::move(entry));
  }
  const auto caller = CheckBearer(request, response);
  if (!caller) return;
  for (Id& id : wanted) {
    if (id.collection.empty() || id.key.empty()) {
      return Error(response, kInvalidArgument, kBadCollectionOrKey);
    }
    if (UnstorableName(id.collection) || UnstorableName(id.key)) {
      return Error(response, kInvalidArgument, kLongCollectionOrKey);
    }
    if (id.userId.empty()) {
      id.userId = kSystemUserId;
    } else if (!IsUuid(id.userId)) {
      return Error(response, kInvalidArgument, kBadUserId);
    }
  }
  json objects = json::array();
  for (const Id& id : wanted) {
    std::optional<StorageObject> object;
    if (store_.Read(id.collection, id.key, id.userId, &object) != StoreResult::kOk) {
      return Error(response, kInternal, "Error reading storage objects.");
    }
    const bool readable =
        object && (object->permissionRead == 2 ||
                   (object->permissionRead == 1 && object->userId == caller->userId));
    if (readable) objects.push_back(ObjectJson(*object));
  }
  json out = json::object();
  if (!objects.empty()) out["objects"] = std::move(objects);
  Reply(response, out);
}

void GameServer::WriteObjects(const httplib::Request& request, httplib::Response& response) const {
  std::string error;
  const auto body = ParseBody(request.body, &error);
  std::vector<json> objects;
  if (!body || !ReadObjectArray(*body, "objects", &objects, &error)) {
    return Error(response, kInvalidArgument, error);
  }
  struct Decoded {
    std::string collection, key, value, version;
    std::optional<int64_t> read, write;
  };
  std::vector<Decoded> decoded;
  for (const json& object : objects) {
    Decoded entry;
    if (!ReadString(object, "collection", &entry.collection, &error) ||
        !ReadString(object, "key", &entry.key, &error) ||
        !ReadString(object, "value", &entry.value, &error) ||
        !ReadString(object, "version", &entry.version, &error) ||
        !ReadInt(object, "permission_read", &entry.read, &error) ||
        !ReadInt(object, "permission_write", &entry.write, &error)) {
      return Error(response, kInvalidArgument, error);
    }
    decoded.push_back(std::move(entry));
  }
  const auto caller = CheckBearer(request, response);
  if (!caller) return;
  if (decoded.empty()) return Reply(response, json::object());

  std::vector<ObjectWrite> writes;
  for (const Decoded& entry : decoded) {
    if (entry.collection.empty() || entry.key.empty() || entry.value.empty()) {
      return Error(response, kInvalidArgument, kBadCollectionOrKey);
    }
    if (entry.read && (*entry.read < 0 || *entry.read > 2)) {
      return Error(response, kInvalidArgument,
                   "Invalid Read permission supplied. It must be either 0, 1 or 2.");
    }
    if (entry.write && (*entry.write < 0 || *entry.write > 1)) {
      return Error(response, kInvalidArgument,
                   "Invalid Write permission supplied. It must be either 0 or 1.");
    }
    json value;
    if (!ParseObjectText(entry.value, &value)) {
      return Error(response, kInvalidArgument, "Value must be a JSON object.");
    }
    // The database column is this wide, and its text cannot hold NUL: bad input, not a fault
    // of the server.
    if (UnstorableName(entry.collection) || UnstorableName(entry.key)) {
      return Error(response, kInvalidArgument, kLongCollectionOrKey);
    }
    if (HoldsNul(value)) {
      return Error(response, kInvalidArgument, "Value must not hold NUL characters.");
    }
    writes.push_back(ObjectWrite{entry.collection, entry.key, Reserialise(value),
                                 Md5Hex(entry.value), entry.version, int(entry.read.value_or(1)),
                                 int(entry.write.value_or(1))});
  }
  std::vector<StorageObject> written;
  switch (store_.Write(caller->userId, writes, settings_.now(), &written)) {
    case StoreResult::kOk:
      break;
    case StoreResult::kVersionRejected:
      return Error(response, kInvalidArgument, "Storage write rejected - version check failed.");
    case StoreResult::kPermissionDenied:
      return Error(response, kInvalidArgument, "Storage write rejected - permission denied.");
    default:
      return Error(response, kInternal, "Error writing storage objects.");
  }
  json acks = json::array();
  for (const StorageObject& object : written) {
    acks.push_back({{"collection", object.collection},
                    {"key", object.key},
                    {"version", object.version},
                    {"user_id", object.userId},
                    {"create_time", Rfc3339(object.createTime)},
                    {"update_time", Rfc3339(object.updateTime)}});
  }
  Reply(response, {{"acks", acks}});
}

void GameServer::DeleteObjects(const httplib::Request& request, httplib::Response& response) const {
  std::string error;
  const auto body = ParseBody(request.body, &error);
  std::vector<json> ids;
  if (!body || !ReadObjectArray(*body, "object_ids", &ids, &error)) {
    return Error(response, kInvalidArgument, error);
  }
  std::vector<ObjectDelete> deletes;
  for (const json& id : ids) {
    ObjectDelete entry;
    if (!ReadString(id, "collection", &entry.collection, &error) ||
        !ReadString(id, "key", &entry.key, &error) ||
        !ReadString(id, "version", &entry.version, &error)) {
      return Error(response, kInvalidArgument, error);
    }
    deletes.push_back(std::move(entry));
  }
  const auto caller = CheckBearer(request, response);
  if (!caller) return;
  for (const ObjectDelete& entry : deletes) {
    if (entry.collection.empty() || entry.key.empty()) {
      return Error(response, kInvalidArgument, kBadCollectionOrKey);
    }
    if (UnstorableName(entry.collection) || UnstorableName(entry.key)) {
      return Error(response, kInvalidArgument, kLongCollectionOrKey);
    }
  }
  switch (store_.Delete(caller->userId, deletes)) {
    case StoreResult::kOk:
      return Reply(response, json::object());
    case StoreResult::kDeleteRejected:
      return Error(response, kInvalidArgument,
                   "Storage delete rejected - not found, version check failed, or permission "
                   "denied.");
    default:
      return Error(response, kInternal, "Error deleting storage objects.");
  }
}

void GameServer::ListObjects(const httplib::Request& request, httplib::Response& response,
                             const std::string& collection, const std::string* pathUserId) const {
  std::optional<int64_t> limit;
  if (const auto text = QueryParam(request, "limit", "limit")) {
    std::string error;
    const json holder = {{"limit", *text}};
    if (!ReadInt(holder, "limit", &limit, &error)) {
      return Error(response, kInvalidArgument, error);
    }
  }
  std::string userId = QueryParam(request, "user_id", "userId").value_or("");
  if (pathUserId) userId = *pathUserId;
  const std::string cursorText = QueryParam(request, "cursor", "cursor").value_or("");

  const auto caller = CheckBearer(request, response);
  if (!caller) return;
  if (limit && (*limit < 1 || *limit > 100)) {
    return Error(response, kInvalidArgument, "Invalid limit - limit must be between 1 and 100.");
  }
  if (!userId.empty() && !IsUuid(userId)) return Error(response, kInvalidArgument, kBadUserId);
  if (UnstorableName(collection)) return Error(response, kInvalidArgument, kLongCollectionOrKey);

  Store::ListQuery query;
  query.collection = collection;
  query.ownerId = userId;
  // Owners see their private objects too; everyone else sees public ones only.
  query.minimumRead = userId == caller->userId ? 1 : 2;
  query.limit = int(limit.value_or(1));
  if (!cursorText.empty()) {
    query.after = DecodeCursor(cursorText, collection, userId);
    if (!query.after) return Error(response, kInvalidArgument, "Malformed cursor was used.");
  }
  std::vector<StorageObject> found;
  if (store_.List(query, &found) != StoreResult::kOk) {
    return Error(response, kInternal, "Error listing storage objects.");
  }
  const bool more = int(found.size()) > query.limit;
  if (more) found.resize(std::size_t(query.limit));
  json out = json::object();
  if (!found.empty()) {
    json objects = json::array();
    for (const StorageObject& object : found)
      objects.push_back(ObjectJson(object));
    out["objects"] = std::move(objects);
  }
  if (more) out["cursor"] = EncodeCursor(collection, userId, found.back());
  Reply(response, out);
}

}  // namespace local_services
