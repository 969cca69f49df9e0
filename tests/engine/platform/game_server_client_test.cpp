// The game-server client against a fake server over real HTTPS on 127.0.0.1: what it sends,
// how it reads replies, and how failures come out.
#include "engine/platform/game_server_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/web/web_service.h"
#include "tests/engine/platform/fake_game_server.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameServerClient;
using engine::GameServerError;
using engine::GameServerErrorKind;
using engine::GameSession;
using nlohmann::json;
using platform_test::FakeGameServer;
using platform_test::FakeReply;
using platform_test::SeenRequest;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kDeviceId = "device-7f3a9c1e2b";

/// Comes before the engine, so that the engine's web client closes its connections before the
/// server stops (which otherwise waits for them to idle out).
struct FakeFirst {
  FakeGameServer fake;
};

class GameServer : public FakeFirst, public testing_support::EngineFixture {
 protected:
  GameServer() { engine::Web()->SetCaFile(fake.CertificateFile()); }

  ~GameServer() override {
    for (const auto& line : log_.Lines()) {
      EXPECT_THAT(line.text, Not(HasSubstr(fake.token)));
      EXPECT_THAT(line.text, Not(HasSubstr(FakeGameServer::kServerKey)));
      EXPECT_THAT(line.text, Not(HasSubstr(kDeviceId)));
    }
  }

  engine::GameServerConfig Config(int timeoutSeconds = 5) const {
    return {"https", "127.0.0.1", fake.Port(), FakeGameServer::kServerKey, timeoutSeconds};
  }
  GameServerClient Client(int timeoutSeconds = 5) const {
    return GameServerClient(Config(timeoutSeconds), *engine::Web());
  }
  GameSession Session() const { return *GameSession::Restore(fake.token); }

  /// Frames with real waits in between until the task ends (bounded in wall-clock time).
  template <class T>
  bool Settle(const engine::Task<T>& task) {
    return PumpUntil([&] { return task.IsCompleted(); }, 15.0);
  }

  template <class T>
  auto Await(const engine::Task<T>& task) {
    EXPECT_TRUE(Settle(task)) << "the task did not end";
    return task.Result();
  }

  /// The task's GameServerError; a test failure when it ends otherwise.
  template <class T>
  GameServerError Failure(const engine::Task<T>& task) {
    EXPECT_TRUE(Settle(task)) << "the task did not end";
    try {
      task.Result();
      ADD_FAILURE() << "the task succeeded";
    } catch (const GameServerError& error) {
      ExpectNoSecrets(error);
      return error;
    } catch (const std::exception& other) {
      ADD_FAILURE() << "the task failed with another exception: " << other.what();
    }
    return GameServerError(GameServerErrorKind::InvalidReply, "none");
  }

  void ExpectNoSecrets(const GameServerError& error) const {
    for (const std::string& secret :
         {fake.token, fake.refreshToken, std::string(FakeGameServer::kServerKey),
          std::string(kDeviceId)}) {
      EXPECT_THAT(error.what(), Not(HasSubstr(secret)));
      EXPECT_THAT(error.ServerMessage(), Not(HasSubstr(secret)));
    }
  }

  SeenRequest OnlyRequest() const {
    const auto seen = fake.Seen();
    EXPECT_EQ(seen.size(), 1u);
    return seen.empty() ? SeenRequest{} : seen.front();
  }
};

json StoredObject(const std::string& key, json extra = json::object()) {
  json object{{"collection", "saves"},
              {"key", key},
              {"user_id", FakeGameServer::kUserId},
              {"value", R"({"money": 10})"},
              {"version", "5d41402abc4b2a76b9719d911017c592"},
              {"permission_read", 1},
              {"create_time", "2026-01-31T12:00:00Z"},
              {"update_time", "2026-02-01T08:30:00Z"}};
  object.update(extra);
  return object;
}

// --- Device authentication ------------------------------------------------------------------

TEST_F(GameServer, DeviceAuthenticationSendsTheServerKeyAndGivesTheSession) {
  const auto task = Client().AuthenticateDeviceAsync(kDeviceId);
  const GameSession session = Await(task);

  const SeenRequest seen = OnlyRequest();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/v2/account/authenticate/device");
  EXPECT_EQ(seen.Header("Authorization"), "Basic VGs1blQzQnlaV1JqV1E5eDo=");
  EXPECT_EQ(seen.Header("Content-Type"), "application/json");
  EXPECT_EQ(seen.params, (httplib::Params{{"create", "true"}}));
  EXPECT_EQ(seen.Json(), (json{{"id", kDeviceId}}));

  EXPECT_EQ(session.Token(), fake.token);
  EXPECT_EQ(session.RefreshToken(), fake.refreshToken);
  EXPECT_EQ(session.UserId(), FakeGameServer::kUserId);
  EXPECT_EQ(session.Username(), "QxWbTrEnAk");
  EXPECT_TRUE(session.Created());
  const std::chrono::system_clock::time_point exp{std::chrono::seconds(FakeGameServer::kExpiresAt)};
  EXPECT_EQ(session.ExpireTime(), exp);
  EXPECT_FALSE(session.HasExpired(exp - std::chrono::seconds(1)));
  EXPECT_TRUE(session.HasExpired(exp));
}

TEST_F(GameServer, DeviceAuthenticationPassesUsernameCreateAndVars) {
  fake.OnAuthenticate([this](const SeenRequest&) {
    return FakeReply{200, json{{"token", fake.token}, {"refresh_token", "r"}}.dump()};
  });
  const auto task =
      Client().AuthenticateDeviceAsync(kDeviceId, "Tower Fan&1", false, {{"platform", "linux"}});
  const GameSession session = Await(task);
  EXPECT_FALSE(session.Created());

  const SeenRequest seen = OnlyRequest();
  EXPECT_EQ(seen.params, (httplib::Params{{"create", "false"}, {"username", "Tower Fan&1"}}));
  EXPECT_EQ(seen.Json(), (json{{"id", kDeviceId}, {"vars", {{"platform", "linux"}}}}));
}

TEST_F(GameServer, AWrongServerKeyIsUnauthorized) {
  engine::GameServerConfig config = Config();
  config.serverKey = "WrongKey00000000";
  const GameServerClient client(config, *engine::Web());
  const auto task = client.AuthenticateDeviceAsync(kDeviceId);
  const GameServerError error = Failure(task);
  EXPECT_EQ(error.Kind(), GameServerErrorKind::Unauthorized);
  EXPECT_EQ(error.ServerMessage(), "Server key invalid");
  EXPECT_THAT(error.what(), Not(HasSubstr("WrongKey00000000")));
}

TEST_F(GameServer, ASignInReplyWithoutAReadableTokenIsInvalid) {
  for (const json& reply : {json::object(), json{{"token", "abc"}}, json{{"token", 5}},
                            json{{"token", fake.token}, {"created", "yes"}}}) {
    fake.OnAuthenticate([reply](const SeenRequest&) { return FakeReply{200, reply.dump()}; });
    const auto task = Client().AuthenticateDeviceAsync(kDeviceId);
    EXPECT_EQ(Failure(task).Kind(), GameServerErrorKind::InvalidReply) << reply.dump();
  }
}

// --- Listing --------------------------------------------------------------------------------

TEST_F(GameServer, ListingSendsTheBearerTokenUserIdAndLimit) {
  fake.OnList([](const SeenRequest&) {
    return FakeReply{200, json{{"objects", {StoredObject("global")}}}.dump()};
  });
  const auto task = Client().ListStorageObjectsAsync(Session(), "saves", FakeGameServer::kUserId);
  const engine::StorageObjectList page = Await(task);

  const SeenRequest seen = OnlyRequest();
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.path, "/v2/storage/saves");
  EXPECT_EQ(seen.Header("Authorization"), "Bearer " + fake.token);
  EXPECT_EQ(seen.params, (httplib::Params{{"limit", "100"}, {"user_id", FakeGameServer::kUserId}}));

  ASSERT_EQ(page.objects.size(), 1u);
  const engine::StorageObject& object = page.objects[0];
  EXPECT_EQ(object.collection, "saves");
  EXPECT_EQ(object.key, "global");
  EXPECT_EQ(object.userId, FakeGameServer::kUserId);
  EXPECT_EQ(object.value, R"({"money": 10})");
  EXPECT_EQ(object.version, "5d41402abc4b2a76b9719d911017c592");
  EXPECT_EQ(object.permissionRead, 1);
  EXPECT_EQ(object.permissionWrite, 0);  // omitted by the server as a zero value
  EXPECT_EQ(object.createTime, "2026-01-31T12:00:00Z");
  EXPECT_EQ(object.updateTime, "2026-02-01T08:30:00Z");
  EXPECT_EQ(page.cursor, "");
}

TEST_F(GameServer, AnEmptyListingIsAnEmptyObject) {
  const auto task = Client().ListStorageObjectsAsync(Session(), "saves", FakeGameServer::kUserId);
  const engine::StorageObjectList page = Await(task);
  EXPECT_TRUE(page.objects.empty());
  EXPECT_EQ(page.cursor, "");
}

TEST_F(GameServer, OddCollectionsUserIdsAndCursorsArriveIntact) {
  const std::string collection = "sa ves?#%&+\xc3\xa4";
  const std::string userId = "u&limit=1 x";
  const std::string cursor = "c+/=?&";
  const auto task = Client().ListStorageObjectsAsync(Session(), collection, userId, 7, cursor);
  Await(task);
  const SeenRequest seen = OnlyRequest();
  EXPECT_EQ(seen.path, "/v2/storage/" + collection);
  EXPECT_EQ(seen.params,
            (httplib::Params{{"cursor", cursor}, {"limit", "7"}, {"user_id", userId}}));
}

TEST_F(GameServer, ListingAllFollowsTheCursorToTheEnd) {
  fake.OnList([](const SeenRequest& seen) {
    const auto cursor = seen.params.find("cursor");
    const std::string at = cursor == seen.params.end() ? "" : cursor->second;
    if (at.empty())
      return FakeReply{
          200,
          json{{"objects", {StoredObject("a"), StoredObject("b")}}, {"cursor", "page2"}}.dump()};
    if (at == "page2")
      return FakeReply{200, json{{"objects", {StoredObject("c")}}, {"cursor", "page3"}}.dump()};
    return FakeReply{200, json{{"objects", {StoredObject("d")}}}.dump()};
  });
  const auto task =
      Client().ListAllStorageObjectsAsync(Session(), "saves", FakeGameServer::kUserId);
  const std::vector<engine::StorageObject> objects = Await(task);

  std::vector<std::string> keys;
  for (const auto& object : objects)
    keys.push_back(object.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "d"}));
  const auto seen = fake.Seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].params.count("cursor"), 0u);
  EXPECT_EQ(seen[1].params.find("cursor")->second, "page2");
  EXPECT_EQ(seen[2].params.find("cursor")->second, "page3");
  for (const auto& request : seen)
    EXPECT_EQ(request.params.find("limit")->second, "100");
}

TEST_F(GameServer, ListingAllStopsWhenTheServerRepeatsACursor) {
  fake.OnList([](const SeenRequest&) {
    return FakeReply{200, json{{"objects", {StoredObject("a")}}, {"cursor", "again"}}.dump()};
  });
  const auto task =
      Client().ListAllStorageObjectsAsync(Session(), "saves", FakeGameServer::kUserId);
  const GameServerError error = Failure(task);
  EXPECT_EQ(error.Kind(), GameServerErrorKind::InvalidReply);
  EXPECT_THAT(error.what(), HasSubstr("cursor"));
  EXPECT_EQ(fake.Seen().size(), 2u);
}

TEST_F(GameServer, ListingArgumentsOutsideTheApiAreRefusedBeforeSending) {
  const struct {
    const char* collection;
    const char* userId;
    int limit;
  } cases[] = {{"", FakeGameServer::kUserId, 100},
               {"saves", "", 100},
               {"saves", FakeGameServer::kUserId, 0},
               {"saves", FakeGameServer::kUserId, 101}};
  for (const auto& c : cases) {
    const auto task = Client().ListStorageObjectsAsync(Session(), c.collection, c.userId, c.limit);
    EXPECT_EQ(Failure(task).Kind(), GameServerErrorKind::InvalidRequest) << c.limit;
  }
  EXPECT_TRUE(fake.Seen().empty());
}

// --- Writing and deleting -------------------------------------------------------------------

TEST_F(GameServer, WritingSendsValuesAsJsonTextAndGivesTheAcks) {
  fake.OnWrite([](const SeenRequest&) {
    json ack{{"collection", "saves"},
             {"key", "global"},
             {"version", "0f1e2d3c4b5a69788796a5b4c3d2e1f0"},
             {"user_id", FakeGameServer::kUserId},
             {"create_time", "2026-01-31T12:00:00.123Z"},
             {"update_time", "2026-01-31T12:00:00.123Z"}};
    json old{{"collection", "saves"}, {"key", "Castle/../x y"}, {"version", "aa"}};
    return FakeReply{200, json{{"acks", {ack, old}}}.dump()};
  });
  std::vector<engine::StorageWrite> objects{
      {"saves", "global", R"({"boost": "Infinity", "n": [1, 2]})", std::nullopt, 1, 1},
      {"saves", "Castle/../x y", "{}", "*", 2, 0}};
  const auto task = Client().WriteStorageObjectsAsync(Session(), objects);
  const std::vector<engine::StorageWriteAck> acks = Await(task);

  const SeenRequest seen = OnlyRequest();
  EXPECT_EQ(seen.method, "PUT");
  EXPECT_EQ(seen.path, "/v2/storage");
  EXPECT_EQ(seen.Header("Authorization"), "Bearer " + fake.token);
  EXPECT_EQ(seen.Header("Content-Type"), "application/json");
  EXPECT_EQ(seen.Json(), (json{{"objects",
                                {{{"collection", "saves"},
                                  {"key", "global"},
                                  {"value", R"({"boost": "Infinity", "n": [1, 2]})"},
                                  {"permission_read", 1},
                                  {"permission_write", 1}},
                                 {{"collection", "saves"},
                                  {"key", "Castle/../x y"},
                                  {"value", "{}"},
                                  {"version", "*"},
                                  {"permission_read", 2},
                                  {"permission_write", 0}}}}}));

  ASSERT_EQ(acks.size(), 2u);
  EXPECT_EQ(acks[0].key, "global");
  EXPECT_EQ(acks[0].version, "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
  EXPECT_EQ(acks[0].userId, FakeGameServer::kUserId);
  EXPECT_EQ(acks[0].updateTime, "2026-01-31T12:00:00.123Z");
  EXPECT_EQ(acks[1].key, "Castle/../x y");
  EXPECT_EQ(acks[1].updateTime, "");  // servers before 3.18 send no times
}

TEST_F(GameServer, WritingNeedsOneAckPerObject) {
  const auto task =
      Client().WriteStorageObjectsAsync(Session(), {{"saves", "global", "{}", std::nullopt, 1, 1}});
  EXPECT_EQ(Failure(task).Kind(), GameServerErrorKind::InvalidReply);
}

TEST_F(GameServer, WritingRefusesValuesThatAreNotJsonObjectsBeforeSending) {
  for (const char* value : {"", "[1]", "3", "\"{}\"", "{\"a\": NaN}", "{\"a\": 1,}", "{", "{} x",
                            "{\"a\": \"\xff\"}"}) {
    const auto task = Client().WriteStorageObjectsAsync(
        Session(), {{"saves", "global", value, std::nullopt, 1, 1}});
    EXPECT_EQ(Failure(task).Kind(), GameServerErrorKind::InvalidRequest) << value;
  }
  const auto noKey =
      Client().WriteStorageObjectsAsync(Session(), {{"saves", "", "{}", std::nullopt, 1, 1}});
  EXPECT_EQ(Failure(noKey).Kind(), GameServerErrorKind::InvalidRequest);
  EXPECT_TRUE(fake.Seen().empty());
}

TEST_F(GameServer, DeletingPutsTheObjectIds) {
  const auto task = Client().DeleteStorageObjectsAsync(
      Session(),
      {{"saves", "global", ""}, {"saves", "Castle", "5d41402abc4b2a76b9719d911017c592"}});
  Await(task);
  const SeenRequest seen = OnlyRequest();
  EXPECT_EQ(seen.method, "PUT");
  EXPECT_EQ(seen.path, "/v2/storage/delete");
  EXPECT_EQ(seen.Header("Authorization"), "Bearer " + fake.token);
  EXPECT_EQ(seen.Json(), (json{{"object_ids",
                                {{{"collection", "saves"}, {"key", "global"}},
                                 {{"collection", "saves"},
                                  {"key", "Castle"},
                                  {"version", "5d41402abc4b2a76b9719d911017c592"}}}}}));
}

TEST_F(GameServer, AnExpiredOrForeignTokenIsUnauthorized) {
  const std::string other = platform_test::MakeJwt(
      {{"uid", FakeGameServer::kUserId}, {"exp", FakeGameServer::kExpiresAt}}, "otherkey");
  const auto task =
      Client().DeleteStorageObjectsAsync(*GameSession::Restore(other), {{"saves", "global", ""}});
  const GameServerError error = Failure(task);
  EXPECT_EQ(error.Kind(), GameServerErrorKind::Unauthorized);
  EXPECT_EQ(error.HttpStatus(), 401);
  EXPECT_EQ(error.GrpcCode(), 16);
  EXPECT_EQ(error.ServerMessage(), "Auth token invalid");
  EXPECT_THAT(error.what(), Not(HasSubstr(other)));
}

// --- Error replies --------------------------------------------------------------------------

struct ErrorCase {
  const char* name;
  FakeReply reply;
  GameServerErrorKind kind;
  long status;
  int code;
  const char* message;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

class GameServerErrors : public GameServer, public testing::WithParamInterface<ErrorCase> {};

TEST_P(GameServerErrors, MapToTheirKind) {
  const ErrorCase& c = GetParam();
  fake.OnList([&c](const SeenRequest&) { return c.reply; });
  const auto task = Client().ListStorageObjectsAsync(Session(), "saves", FakeGameServer::kUserId);
  const GameServerError error = Failure(task);
  EXPECT_EQ(error.Kind(), c.kind) << engine::GameServerErrorKindName(error.Kind());
  EXPECT_EQ(error.HttpStatus(), c.status);
  EXPECT_EQ(error.GrpcCode(), c.code);
  EXPECT_EQ(error.ServerMessage(), c.message);
  EXPECT_THAT(error.what(), HasSubstr("storage listing"));
  EXPECT_THAT(error.what(), HasSubstr(c.message));
}

const std::string kEcho = std::string("bad ") + "token <TOKEN> key " + FakeGameServer::kServerKey;

INSTANTIATE_TEST_SUITE_P(
    Platform, GameServerErrors,
    testing::Values(
        ErrorCase{"Unauthorized",
                  {401, R"({"code":16,"message":"Auth token invalid"})"},
                  GameServerErrorKind::Unauthorized,
                  401,
                  16,
                  "Auth token invalid"},
        ErrorCase{
            "BadRequest",
            {400, R"({"code":3,"message":"Invalid limit - limit must be between 1 and 100."})"},
            GameServerErrorKind::Server,
            400,
            3,
            "Invalid limit - limit must be between 1 and 100."},
        ErrorCase{"Internal",
                  {500, R"({"code":13,"message":"Error listing storage objects."})"},
                  GameServerErrorKind::Server,
                  500,
                  13,
                  "Error listing storage objects."},
        ErrorCase{"LegacyErrorField",
                  {404, R"({"code":5,"error":"Not Found","details":[]})"},
                  GameServerErrorKind::Server,
                  404,
                  5,
                  "Not Found"},
        ErrorCase{"MessageWinsOverError",
                  {409, R"({"error":"old","code":6,"message":"Username is already in use."})"},
                  GameServerErrorKind::Server,
                  409,
                  6,
                  "Username is already in use."},
        ErrorCase{"ProxyPage",
                  {502, "<html>Bad Gateway</html>"},
                  GameServerErrorKind::Server,
                  502,
                  0,
                  ""},
        ErrorCase{"GarbageBody", {200, "not json"}, GameServerErrorKind::InvalidReply, 200, 0, ""},
        ErrorCase{"ArrayBody", {200, "[]"}, GameServerErrorKind::InvalidReply, 200, 0, ""},
        ErrorCase{"ObjectsNotAnArray",
                  {200, R"({"objects":"x"})"},
                  GameServerErrorKind::InvalidReply,
                  200,
                  0,
                  ""},
        ErrorCase{"PermissionAsText",
                  {200, R"({"objects":[{"collection":"saves","key":"a","permission_read":"1"}]})"},
                  GameServerErrorKind::InvalidReply,
                  200,
                  0,
                  ""},
        ErrorCase{"PermissionOutOfRange",
                  {200, R"({"objects":[{"collection":"saves","key":"a","permission_write":2}]})"},
                  GameServerErrorKind::InvalidReply,
                  200,
                  0,
                  ""},
        ErrorCase{"ObjectWithoutKey",
                  {200, R"({"objects":[{"collection":"saves"}]})"},
                  GameServerErrorKind::InvalidReply,
                  200,
                  0,
                  ""},
        ErrorCase{"CursorANumber",
                  {200, R"({"cursor":3})"},
                  GameServerErrorKind::InvalidReply,
                  200,
                  0,
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameServer, SecretsEchoedByTheServerAreScrubbed) {
  fake.OnList([this](const SeenRequest&) {
    return FakeReply{
        400, json{{"code", 3},
                  {"message", "bad token " + fake.token + " key " + FakeGameServer::kServerKey}}
                 .dump()};
  });
  const auto task = Client().ListStorageObjectsAsync(Session(), "saves", FakeGameServer::kUserId);
  const GameServerError error = Failure(task);  // checks that no secret is left
  EXPECT_EQ(error.ServerMessage(), "bad token *** key ***");

  fake.OnAuthenticate([](const SeenRequest&) {
    return FakeReply{400,
                     json{{"code", 3}, {"message", std::string("bad id ") + kDeviceId}}.dump()};
  });
  const auto auth = Client().AuthenticateDeviceAsync(kDeviceId);
  EXPECT_EQ(Failure(auth).ServerMessage(), "bad id ***");
}

// --- Network failures -----------------------------------------------------------------------

TEST_F(GameServer, ARefusedConnectionIsANetworkFailure) {
  engine::GameServerConfig config = Config();
  config.port = testing_support::HttpServer::UnusedPort();
  const auto task = GameServerClient(config, *engine::Web()).AuthenticateDeviceAsync(kDeviceId);
  const GameServerError error = Failure(task);
  EXPECT_EQ(error.Kind(), GameServerErrorKind::Network);
  EXPECT_EQ(error.HttpStatus(), 0);
}

TEST_F(GameServer, AReplyLaterThanTheTimeOutIsANetworkFailure) {
  fake.OnList([this](const SeenRequest&) {
    fake.gate.Wait();
    return FakeReply{};
  });
  const auto task = Client(1).ListStorageObjectsAsync(Session(), "saves", FakeGameServer::kUserId);
  const GameServerError error = Failure(task);
  EXPECT_EQ(error.Kind(), GameServerErrorKind::Network);
  EXPECT_THAT(error.what(), HasSubstr("timed out"));
  fake.gate.Open();
}

TEST_F(GameServer, AnUntrustedCertificateIsANetworkFailure) {
  engine::Web()->SetCaFile({});
  const auto task = Client().AuthenticateDeviceAsync(kDeviceId);
  EXPECT_EQ(Failure(task).Kind(), GameServerErrorKind::Network);
  EXPECT_TRUE(fake.Seen().empty());
}

}  // namespace
