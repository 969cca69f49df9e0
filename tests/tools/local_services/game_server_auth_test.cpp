#include <gtest/gtest.h>

#include "tests/support/file_text.h"
#include "tests/tools/local_services/services_fixture.h"
#include "tools/local-services/codec.h"
#include "tools/local-services/crypto.h"
#include "tools/local-services/session_tokens.h"

namespace local_services_test {
namespace {

using local_services::Base64Encode;
using nlohmann::json;

constexpr const char* kAuthPath = "/v2/account/authenticate/device";
// At 17 bytes without spaces it meets the device ID rules, so tests that use it fail only for the
// reason they set up.
constexpr const char* kDevice = "device-0123456789";

class GameServerAuthTest : public ServicesFixture {};

// Error bodies must hold exactly code and message, as an extra field would break the comparison.
// For a 401 the message is repeated in the WWW-Authenticate header. The ASSERT leaves only this
// helper, so the calling test goes on.
void ExpectError(const Reply& reply, int status, int code, const std::string& message) {
  EXPECT_EQ(reply.status, status) << reply.text;
  EXPECT_EQ(reply.json, (json{{"code", code}, {"message", message}})) << reply.text;
  if (status == 401) {
    auto header = reply.headers.find("WWW-Authenticate");
    ASSERT_NE(header, reply.headers.end());
    EXPECT_EQ(header->second, message);
  }
}

TEST_F(GameServerAuthTest, ServerKeyRules) {
  const std::string body = json{{"id", kDevice}}.dump();
  struct Case {
    const char* name;
    httplib::Headers headers;
    std::string message;
  };
  // The key travels as the user name of Basic credentials, that is the Base64 form of \"key:\".
  // Sending no header gives \"required\", while a header that is present but unusable gives
  // \"invalid\". Headers is a multimap, so the last case really sends two Authorization lines, and
  // these are refused although both are correct.
  const std::vector<Case> cases = {
      {"no header", {}, "Server key required"},
      {"wrong key",
       {{"Authorization", "Basic " + Base64Encode("otherkey:")}},
       "Server key invalid"},
      {"no colon", {{"Authorization", "Basic " + Base64Encode(kServerKey)}}, "Server key invalid"},
      {"bad base64", {{"Authorization", "Basic !!!"}}, "Server key invalid"},
      {"lower-case scheme",
       {{"Authorization", "basic " + Base64Encode(std::string(kServerKey) + ":")}},
       "Server key invalid"},
      {"bearer instead", {{"Authorization", "Bearer abc"}}, "Server key invalid"},
      {"two headers",
       {{"Authorization", "Basic " + Base64Encode(std::string(kServerKey) + ":")},
        {"Authorization", "Basic " + Base64Encode(std::string(kServerKey) + ":")}},
       "Server key invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectError(Game("POST", kAuthPath, body, c.headers), 401, 16, c.message);
  }
  // The password part is ignored.
  EXPECT_EQ(WithKey(kAuthPath, body, std::string(kServerKey) + ":anything").status, 200);
}

TEST_F(GameServerAuthTest, BearerRules) {
  const Session session = Login(kDevice);
  const std::string path = "/v2/storage/saves?user_id=" + session.userId;
  struct Case {
    const char* name;
    httplib::Headers headers;
    std::string message;
  };
  // The match is strict about the scheme's case and the single space. The refresh token is a
  // well-formed JWT but is signed with another key, so it cannot stand in for an access token. The
  // tampered case only lengthens the signature.
  const std::vector<Case> cases = {
      {"no header", {}, "Auth token required"},
      {"basic instead", {{"Authorization", "Basic " + Base64Encode("a:")}}, "Auth token invalid"},
      {"two spaces", {{"Authorization", "Bearer  " + session.token}}, "Auth token invalid"},
      {"lower-case scheme", {{"Authorization", "bearer " + session.token}}, "Auth token invalid"},
      {"refresh token",
       {{"Authorization", "Bearer " + session.refreshToken}},
       "Auth token invalid"},
      {"tampered", {{"Authorization", "Bearer " + session.token + "x"}}, "Auth token invalid"},
      {"garbage", {{"Authorization", "Bearer a.b.c"}}, "Auth token invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectError(Game("GET", path, "", c.headers), 401, 16, c.message);
  }
  // The untouched token still works after the refused requests, so the failures above come from
  // the headers and not from the path or the session.
  EXPECT_EQ(WithToken("GET", path, session.token).status, 200);
}

TEST_F(GameServerAuthTest, DecodingComesBeforeCredentialsAndValidationAfter) {
  // Malformed JSON is a 400 even without credentials.
  EXPECT_EQ(Game("POST", kAuthPath, "{\"id\":").status, 400);
  // The id has the wrong JSON type, which already fails while decoding. The next request fails the
  // same way on a query value that is not a boolean.
  EXPECT_EQ(Game("POST", kAuthPath, "{\"id\": 5}").status, 400);
  EXPECT_EQ(Game("POST", std::string(kAuthPath) + "?create=maybe", "{}").status, 400);
  // A bad id without credentials is a 401: the id is checked after the key.
  ExpectError(Game("POST", kAuthPath, "{\"id\":\"short\"}"), 401, 16, "Server key required");
}

TEST_F(GameServerAuthTest, DeviceIdRules) {
  struct Case {
    std::string body;
    std::string message;
  };
  // Each bad id breaks one rule at a time: the one with spaces has 17 bytes, so its length is
  // fine, and \"short\" has 5 bytes but no space. In the raw string \\t stays a JSON escape, and
  // the server's parser turns it into a real tab.
  const std::vector<Case> cases = {
      {"{}", "Device ID is required."},
      {"", "Device ID is required."},
      {R"({"id":""})", "Device ID is required."},
      {R"({"id":"has a space 12345"})",
       "Device ID invalid, no spaces or control characters allowed."},
      {R"({"id":"tab\there012345"})",
       "Device ID invalid, no spaces or control characters allowed."},
      {R"({"id":"short"})", "Device ID invalid, must be 10-128 bytes."},
      {json{{"id", std::string(129, 'a')}}.dump(), "Device ID invalid, must be 10-128 bytes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ExpectError(WithKey(kAuthPath, c.body), 400, 3, c.message);
  }
  // Both ends of the range are accepted: 10 and 128 bytes pass, while 129 failed above.
  EXPECT_EQ(WithKey(kAuthPath, json{{"id", std::string(10, 'a')}}.dump()).status, 200);
  EXPECT_EQ(WithKey(kAuthPath, json{{"id", std::string(128, 'b')}}.dump()).status, 200);
}

TEST_F(GameServerAuthTest, SameDeviceSameAccountCreatedOnlyFirst) {
  // The unknown field must be ignored and not turned into a decoding error.
  const std::string body = json{{"id", kDevice}, {"unknownField", 1}}.dump();
  const Reply first = WithKey(kAuthPath, body);
  const Reply second = WithKey(kAuthPath, body);
  ASSERT_EQ(first.status, 200);
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(first.json.value("created", false), true);
  // The field is left out for an existing account, not sent as false.
  EXPECT_FALSE(second.json.contains("created"));
  // Segment 1 is the JWT payload, counting the header as 0.
  const json claims = DecodeSegment(first.json["token"], 1);
  EXPECT_EQ(claims["uid"], DecodeSegment(second.json["token"], 1)["uid"]);
  EXPECT_EQ(claims["usn"], DecodeSegment(second.json["token"], 1)["usn"]);
  const std::string uid = claims["uid"];
  EXPECT_TRUE(local_services::IsUuid(uid));
  // In the 8-4-4-4-12 layout the dashes before it are at 8 and 13, so index 14 holds the version
  // digit, here that of a random UUID.
  EXPECT_EQ(uid[14], '4');
  EXPECT_EQ(uid, [&] {
    std::string lower = uid;
    for (char& c : lower)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower;
  }());
  const std::string usn = claims["usn"];
  // No username was given, so this one was generated by the server.
  EXPECT_EQ(usn.size(), 10u);
  // Another device is another account.
  EXPECT_NE(Login("device-other-123").userId, uid);
}

TEST_F(GameServerAuthTest, CreateFalseAndUsernames) {
  const std::string body = json{{"id", kDevice}}.dump();
  // The refused attempts come first and use the same device. Had either created an account, the
  // later request with username=Builder would find it and the name would not be taken over.
  ExpectError(WithKey(std::string(kAuthPath) + "?create=false", body), 404, 5,
              "User account not found.");
  EXPECT_EQ(WithKey(std::string(kAuthPath) + "?create=0", body).status, 404);
  const Reply named = WithKey(std::string(kAuthPath) + "?create=t&username=Builder", body);
  ASSERT_EQ(named.status, 200);
  EXPECT_EQ(DecodeSegment(named.json["token"], 1)["usn"], "Builder");
  // An existing account keeps its name; a taken name refuses creation.
  const Reply again = WithKey(std::string(kAuthPath) + "?username=Other", body);
  EXPECT_EQ(DecodeSegment(again.json["token"], 1)["usn"], "Builder");
  // The name belongs to the first device, so another device cannot create an account with it.
  ExpectError(
      WithKey(std::string(kAuthPath) + "?username=Builder", json{{"id", "device-second-1"}}.dump()),
      409, 6, "Username is already in use.");
  // The query decodes to a[]b, so square brackets are refused too, under the message about spaces
  // and control characters.
  ExpectError(WithKey(std::string(kAuthPath) + "?username=a%5B%5Db",
                      json{{"id", "device-second-1"}}.dump()),
              400, 3, "Username invalid, no spaces or control characters allowed.");
  ExpectError(WithKey(std::string(kAuthPath) + "?username=" + std::string(129, 'n'),
                      json{{"id", "device-second-1"}}.dump()),
              400, 3, "Username invalid, must be 1-128 bytes.");
}

TEST_F(GameServerAuthTest, TokensAreSignedJwtsWithTheClaimsInOrder) {
  Start([](local_services::Options& options) {
    options.encryptionKey = "session-key";
    options.refreshEncryptionKey = "refresh-key";
  });
  const Reply reply = WithKey(kAuthPath, json{{"id", kDevice}, {"vars", {{"k", "v"}}}}.dump());
  ASSERT_EQ(reply.status, 200);
  struct Case {
    std::string token;
    std::string key;
    int64_t lifetime;
  };
  for (const Case& c : {Case{reply.json["token"], "session-key", 60},
                        Case{reply.json["refresh_token"], "refresh-key", 3600}}) {
    const std::size_t lastDot = c.token.rfind('.');
    const std::string signingInput = c.token.substr(0, lastDot);
    EXPECT_EQ(c.token.find('='), std::string::npos);
    EXPECT_EQ(c.token.substr(lastDot + 1),
              local_services::Base64UrlEncode(local_services::HmacSha256(c.key, signingInput)));
    EXPECT_EQ(*local_services::Base64UrlDecode(c.token.substr(0, c.token.find('.'))),
              R"({"alg":"HS256","typ":"JWT"})");
    const auto payload = local_services::Base64UrlDecode(
        c.token.substr(c.token.find('.') + 1, lastDot - c.token.find('.') - 1));
    const nlohmann::ordered_json claims = nlohmann::ordered_json::parse(*payload);
    std::vector<std::string> names;
    for (const auto& item : claims.items())
      names.push_back(item.key());
    EXPECT_EQ(names, (std::vector<std::string>{"tid", "uid", "usn", "vrs", "exp", "iat"}));
    EXPECT_EQ(claims["vrs"], (nlohmann::ordered_json{{"k", "v"}}));
    EXPECT_EQ(claims["iat"], now_.load());
    EXPECT_EQ(claims["exp"], now_.load() + c.lifetime);
  }
  EXPECT_EQ(DecodeSegment(reply.json["token"], 1)["tid"],
            DecodeSegment(reply.json["refresh_token"], 1)["tid"]);
  // Without vars the claim is left out.
  EXPECT_FALSE(DecodeSegment(Login("device-novars-1").token, 1).contains("vrs"));
}

// A session token for `userId`, signed with `key`, valid for the next minute.
std::string ForgedToken(const std::string& userId, const std::string& key, int64_t now) {
  const json claims = {{"tid", local_services::RandomUuid()},
                       {"uid", userId},
                       {"usn", "someone"},
                       {"exp", now + 60},
                       {"iat", now}};
  return local_services::SessionTokens::Sign(claims.dump(), key);
}

// No key is built in: each state directory signs with keys of its own, kept (0600) so that
// its tokens outlive a restart, and a token signed with the old default key is refused.
TEST_F(GameServerAuthTest, SigningKeysBelongToTheStateDirectory) {
  const auto use = [this](const std::string& name) {
    Start([this, name](local_services::Options& options) {
      options.databaseFile = dir_ / "accounts.sqlite3";
      options.signingKeysFile = dir_ / name;
    });
  };
  use("keys-a.json");
  const Session session = Login(kDevice);
  const std::string path = "/v2/storage/saves?user_id=" + session.userId;
  const json kept = json::parse(testing_support::ReadFileText(dir_ / "keys-a.json"));
  EXPECT_EQ(kept["encryption_key"].get<std::string>().size(), 64u);
  EXPECT_NE(kept["encryption_key"], kept["refresh_encryption_key"]);
  EXPECT_EQ(std::filesystem::status(dir_ / "keys-a.json").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ExpectError(WithToken("GET", path, ForgedToken(session.userId, "defaultencryptionkey", now_)),
              401, 16, "Auth token invalid");

  use("keys-a.json");
  EXPECT_EQ(WithToken("GET", path, session.token).status, 200);
  use("keys-b.json");
  ExpectError(WithToken("GET", path, session.token), 401, 16, "Auth token invalid");
}

// A well signed token of a user the server never made (a leaked key, another setup's user)
// reads nothing and writes nothing in that name.
TEST_F(GameServerAuthTest, TokensOfUnknownUsersAreRefused) {
  Start([](local_services::Options& options) {
    options.encryptionKey = "session-key";
    options.refreshEncryptionKey = "refresh-key";
  });
  const Session known = Login(kDevice);
  const std::string stranger = local_services::RandomUuid();
  const std::string token = ForgedToken(stranger, "session-key", now_);
  ExpectError(WithToken("GET", "/v2/storage/saves?user_id=" + stranger, token), 401, 16,
              "Auth token invalid");
  const json write = {{"objects", {{{"collection", "saves"}, {"key", "k"}, {"value", "{}"}}}}};
  ExpectError(WithToken("PUT", "/v2/storage", token, write.dump()), 401, 16, "Auth token invalid");
  EXPECT_EQ(WithToken("GET", "/v2/storage/saves?user_id=" + known.userId,
                      ForgedToken(known.userId, "session-key", now_))
                .status,
            200);
  const Reply listed = WithToken("GET", "/v2/storage/saves/" + stranger + "?limit=10", known.token);
  EXPECT_EQ(listed.json.value("objects", json::array()).size(), 0u) << listed.text;
}

TEST_F(GameServerAuthTest, ExpiryAndRefresh) {
  Start([](local_services::Options& o) { o.tokenExpirySec = 1; });
  // Taken after the restart and before Login, this is the second in which the tokens are issued.
  // The expected times below are counted from it.
  const int64_t start = now_.load();
  const Session session = Login(kDevice);
  const std::string path = "/v2/storage/saves?user_id=" + session.userId;
  EXPECT_EQ(WithToken("GET", path, session.token).status, 200);
  now_ = start + 1;  // no leeway: dead from the expiry second on
  ExpectError(WithToken("GET", path, session.token), 401, 16, "Auth token invalid");

  const Reply refreshed =
      WithKey("/v2/account/session/refresh", json{{"token", session.refreshToken}}.dump());
  ASSERT_EQ(refreshed.status, 200) << refreshed.text;
  EXPECT_FALSE(refreshed.json.contains("created"));
  const json claims = DecodeSegment(refreshed.json["token"], 1);
  // A refresh keeps the first sign-in's issue time but counts the expiry from now. With the clock
  // at start + 1 and a lifetime of 1, exp is start + 2 while iat stays at start.
  EXPECT_EQ(claims["iat"], start);
  EXPECT_EQ(claims["exp"], start + 2);
  EXPECT_EQ(claims["uid"], session.userId);
  EXPECT_NE(refreshed.json["refresh_token"], session.refreshToken);
  EXPECT_EQ(WithToken("GET", path, refreshed.json["token"]).status, 200);
  // A refresh token works once; the newest one is the one to keep.
  ExpectError(WithKey("/v2/account/session/refresh", json{{"token", session.refreshToken}}.dump()),
              401, 16, "Refresh token invalid or expired.");
}

TEST_F(GameServerAuthTest, RefreshErrors) {
  const Session session = Login(kDevice);
  const std::string path = "/v2/account/session/refresh";
  ExpectError(WithKey(path, "{}"), 400, 3, "Refresh token is required.");
  // An access token is not accepted in place of a refresh token, the reverse of the case in
  // BearerRules.
  ExpectError(WithKey(path, json{{"token", session.token}}.dump()), 401, 16,
              "Refresh token invalid or expired.");
  ExpectError(Game("POST", path, json{{"token", session.refreshToken}}.dump()), 401, 16,
              "Server key required");
  // Refreshing needs the server key, and a valid access token in the header does not replace it.
  ExpectError(Game("POST", path, json{{"token", session.refreshToken}}.dump(),
                   {{"Authorization", "Bearer " + session.token}}),
              401, 16, "Server key invalid");
  // This moves the clock exactly to the refresh token's expiry, where it is already dead: as with
  // access tokens, the last good second is the one before.
  now_ += 3600;
  ExpectError(WithKey(path, json{{"token", session.refreshToken}}.dump()), 401, 16,
              "Refresh token invalid or expired.");
}

TEST_F(GameServerAuthTest, RevokedSessionsAreInvalid) {
  const Session session = Login(kDevice);
  // The clock does not move, so the two refusals below come from the revocation and not from
  // expiry.
  services_->RevokeSessions();
  ExpectError(WithToken("GET", "/v2/storage/saves?user_id=" + session.userId, session.token), 401,
              16, "Auth token invalid");
  ExpectError(WithKey("/v2/account/session/refresh", json{{"token", session.refreshToken}}.dump()),
              401, 16, "Refresh token invalid or expired.");
  // Revoking ends sessions but keeps accounts: the same device gets the same user ID back. The new
  // token works although it is issued in the same second as the revoked one.
  const Session again = Login(kDevice);
  EXPECT_EQ(again.userId, session.userId);
  EXPECT_EQ(WithToken("GET", "/v2/storage/saves?user_id=" + again.userId, again.token).status, 200);
}

TEST_F(GameServerAuthTest, RoutesAndHealth) {
  const Reply health = Game("GET", "/healthcheck");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.text, "{}");
  EXPECT_EQ(Game("GET", "/").status, 200);
  struct Case {
    std::string method, path;
    int status, code;
    std::string message;
  };
  // A path that no route matches gives 404, while a known path with another method gives 501. The
  // requests carry no credentials, so routing is decided before the key or token is looked at.
  const std::vector<Case> cases = {
      {"GET", "/v2/nothing", 404, 5, "Not Found"},
      {"GET", "/v2/storage/a/b/c", 404, 5, "Not Found"},
      {"GET", kAuthPath, 501, 12, "Method Not Allowed"},
      {"DELETE", "/v2/storage", 501, 12, "Method Not Allowed"},
      {"POST", "/v2/storage/delete", 501, 12, "Method Not Allowed"},
      {"PUT", "/v2/storage/saves", 501, 12, "Method Not Allowed"},
      {"POST", "/healthcheck", 501, 12, "Method Not Allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path);
    ExpectError(Game(c.method, c.path, "{}"), c.status, c.code, c.message);
  }
}

TEST_F(GameServerAuthTest, OversizedBodyIsBadInput) {
  // The JSON around the id adds 9 bytes, so the body comes to 262153 bytes, just over 256 KiB.
  const std::string body = json{{"id", std::string(262144, 'x')}}.dump();
  const Reply reply = WithKey(kAuthPath, body);
  EXPECT_EQ(reply.status, 400) << reply.text;
  // The default of 0 makes an error body without a code fail the comparison instead of throwing.
  EXPECT_EQ(reply.json.value("code", 0), 3);
}

}  // namespace
}  // namespace local_services_test
