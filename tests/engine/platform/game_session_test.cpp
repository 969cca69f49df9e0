// Sessions read from real HS256-shaped tokens, and the tokens they refuse.
#include "engine/platform/game_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/platform/base64.h"
#include "tests/engine/platform/fake_game_server.h"

namespace {

using engine::GameSession;
using platform_test::MakeJwt;
using std::chrono::seconds;
using Clock = std::chrono::system_clock;

constexpr std::int64_t kIat = 1798380000;
constexpr std::int64_t kExp = kIat + 60;

nlohmann::json Claims() {
  return {{"tid", "0b9d5e57-3f0c-4bb5-a7f4-7d3a8a1c2e90"},
          {"uid", "6a2e4c1d-8f3b-4e27-9c5a-0b1d2e3f4a5b"},
          {"usn", "QxWbTrEnAk"},
          {"vrs", {{"platform", "linux"}}},
          {"exp", kExp},
          {"iat", kIat}};
}

TEST(GameSession, RestoreReadsTheClaims) {
  const std::string token = MakeJwt(Claims());
  const auto session = GameSession::Restore(token);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->Token(), token);
  EXPECT_EQ(session->RefreshToken(), "");
  EXPECT_EQ(session->UserId(), "6a2e4c1d-8f3b-4e27-9c5a-0b1d2e3f4a5b");
  EXPECT_EQ(session->Username(), "QxWbTrEnAk");
  EXPECT_EQ(session->Vars(), (std::map<std::string, std::string>{{"platform", "linux"}}));
  EXPECT_EQ(session->ExpireTime(), Clock::time_point(seconds(kExp)));
  EXPECT_EQ(session->IssueTime(), Clock::time_point(seconds(kIat)));
  EXPECT_FALSE(session->Created());
}

TEST(GameSession, FromTokensKeepsTheRefreshTokenAndCreatedFlag) {
  const auto session = GameSession::FromTokens(MakeJwt(Claims()), "refresh", true);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->RefreshToken(), "refresh");
  EXPECT_TRUE(session->Created());
}

TEST(GameSession, ExpiresAtTheExpiryClaimWithoutLeeway) {
  const auto session = GameSession::Restore(MakeJwt(Claims()));
  ASSERT_TRUE(session);
  const Clock::time_point exp{seconds(kExp)};
  EXPECT_FALSE(session->HasExpired(Clock::time_point(seconds(kIat))));
  EXPECT_FALSE(session->HasExpired(exp - std::chrono::milliseconds(1)));
  EXPECT_TRUE(session->HasExpired(exp));
  EXPECT_TRUE(session->HasExpired(exp + seconds(1)));
}

TEST(GameSession, OptionalClaimsMayBeAbsent) {
  const auto session =
      GameSession::Restore(MakeJwt({{"uid", "6a2e4c1d-8f3b-4e27-9c5a-0b1d2e3f4a5b"}, {"exp", 5}}));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->Username(), "");
  EXPECT_TRUE(session->Vars().empty());
  EXPECT_EQ(session->IssueTime(), Clock::time_point());
}

std::string WithPayload(const std::string& payloadJson) {
  return engine::Base64UrlEncode(R"({"alg":"HS256","typ":"JWT"})") + "." +
         engine::Base64UrlEncode(payloadJson) + ".c2ln";
}

nlohmann::json Changed(const char* claim, nlohmann::json value) {
  nlohmann::json claims = Claims();
  if (value.is_discarded())
    claims.erase(claim);
  else
    claims[claim] = std::move(value);
  return claims;
}

TEST(GameSession, MalformedTokensRestoreNothing) {
  const std::string good = MakeJwt(Claims());
  const std::string header = good.substr(0, good.find('.'));
  const nlohmann::json absent = nlohmann::json::value_t::discarded;
  const struct {
    const char* name;
    std::string token;
  } cases[] = {
      {"empty", ""},
      {"white space", "   "},
      {"one segment", "abc"},
      {"two segments", good.substr(0, good.rfind('.'))},
      {"four segments", good + ".xyz"},
      {"empty signature", good.substr(0, good.rfind('.') + 1)},
      {"padded signature", WithPayload(Claims().dump()) + "=="},
      {"standard alphabet", header + ".+/+/." + "c2ln"},
      {"payload not JSON", WithPayload("not json")},
      {"payload an array", WithPayload("[1,2]")},
      {"header not JSON", engine::Base64UrlEncode("nope") + good.substr(good.find('.'))},
      {"no uid", MakeJwt(Changed("uid", absent))},
      {"empty uid", MakeJwt(Changed("uid", ""))},
      {"numeric uid", MakeJwt(Changed("uid", 7))},
      {"no exp", MakeJwt(Changed("exp", absent))},
      {"exp as text", MakeJwt(Changed("exp", "1798380060"))},
      {"fractional exp", MakeJwt(Changed("exp", 1798380060.5))},
      {"exp far beyond", MakeJwt(Changed("exp", std::int64_t{1} << 62))},
      {"iat as text", MakeJwt(Changed("iat", "x"))},
      {"username a number", MakeJwt(Changed("usn", 3))},
      {"vars an array", MakeJwt(Changed("vrs", {1, 2}))},
      {"var not a string", MakeJwt(Changed("vrs", {{"a", 1}}))},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(GameSession::Restore(c.token).has_value()) << c.name;
}

}  // namespace
