/*
 * Issues and checks pairs of HS256 JSON Web Tokens, one for the session and one for refreshing it.
 * Both tokens of a pair carry the same token id but are signed with separate keys, and Verify does
 * the checks common to both kinds. VerifySession and ConsumeRefresh then consult their own
 * revocation set, so using up a refresh token leaves its session token valid. The id sets are
 * guarded by one mutex, while signing and signature checks run outside it.
 */
#include "tools/local-services/session_tokens.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "tools/local-services/codec.h"
#include "tools/local-services/crypto.h"

namespace local_services {
namespace {

constexpr std::string_view kHeader = R"({"alg":"HS256","typ":"JWT"})";

// Writes the claims that Verify reads back, so a key renamed here must be renamed there too. vrs
// is left out when there are no vars, and Verify accepts its absence.
std::string Payload(const SessionClaims& claims) {
  // Insertion order is the order the real server writes the claims in.
  nlohmann::ordered_json payload;
  payload["tid"] = claims.tokenId;
  payload["uid"] = claims.userId;
  payload["usn"] = claims.username;
  if (!claims.vars.empty()) payload["vrs"] = claims.vars;
  payload["exp"] = claims.expiresAt;
  payload["iat"] = claims.issuedAt;
  return payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// The signature covers the two encoded segments with the dot between them, not the raw JSON.
std::string SessionTokens::Sign(std::string_view payload, std::string_view key) {
  const std::string signingInput = Base64UrlEncode(kHeader) + "." + Base64UrlEncode(payload);
  return signingInput + "." + Base64UrlEncode(HmacSha256(key, signingInput));
}

TokenPair SessionTokens::Issue(const std::string& userId, const std::string& username,
                               const std::map<std::string, std::string>& vars, int64_t issuedAt,
                               int64_t now) {
  // Expiry counts from now, while issuedAt is only recorded. With now 1000 and a tokenExpirySec of
  // 60, exp is 1060 whatever issuedAt says.
  SessionClaims claims{RandomUuid(), userId, username, vars, now + settings_.tokenExpirySec,
                       issuedAt};
  TokenPair pair;
  pair.token = Sign(Payload(claims), settings_.encryptionKey);
  // Only the expiry changes between the two tokens; keeping the token id is what lets one entry in
  // issued_ stand for both.
  claims.expiresAt = now + settings_.refreshTokenExpirySec;
  pair.refreshToken = Sign(Payload(claims), settings_.refreshEncryptionKey);
  std::lock_guard lock(mutex_);
  // RevokeAll can reach only ids recorded here.
  issued_.insert(claims.tokenId);
  return pair;
}

std::optional<SessionClaims> SessionTokens::VerifySession(std::string_view token,
                                                          int64_t now) const {
  auto claims = Verify(token, settings_.encryptionKey, now);
  if (!claims) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (revokedSessions_.contains(claims->tokenId)) return std::nullopt;
  return claims;
}

// A refresh token works once. Verification comes first, so a forged or expired token never adds an
// id to the set.
std::optional<SessionClaims> SessionTokens::ConsumeRefresh(std::string_view token, int64_t now) {
  auto claims = Verify(token, settings_.refreshEncryptionKey, now);
  if (!claims) return std::nullopt;
  std::lock_guard lock(mutex_);
  // Inserting is both the test and the mark: it fails if the id was already used or revoked. Doing
  // both in one step under the lock means that of two simultaneous calls with the same token only
  // one succeeds.
  if (!revokedRefresh_.insert(claims->tokenId).second) return std::nullopt;
  return claims;
}

// Each id goes into both sets because either token of the pair may still be in use. Clearing
// issued_ afterwards keeps the next call from copying the same ids again.
void SessionTokens::RevokeAll() {
  std::lock_guard lock(mutex_);
  revokedSessions_.insert(issued_.begin(), issued_.end());
  revokedRefresh_.insert(issued_.begin(), issued_.end());
  issued_.clear();
}

std::optional<SessionClaims> SessionTokens::Verify(std::string_view token, std::string_view key,
                                                   int64_t now) const {
  const std::size_t first = token.find('.');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = token.find('.', first + 1);
  // Exactly two dots are required, giving three segments; a third dot is refused.
  if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view signingInput = token.substr(0, second);
  const auto signature = Base64UrlDecode(token.substr(second + 1));
  // The HMAC is computed over the text as received, and nothing in the header or payload is parsed
  // until it matches.
  if (!signature || !ConstantTimeEquals(*signature, HmacSha256(key, signingInput))) {
    return std::nullopt;
  }
  const auto header = Base64UrlDecode(token.substr(0, first));
  const auto payload = Base64UrlDecode(token.substr(first + 1, second - first - 1));
  if (!header || !payload) return std::nullopt;
  const auto headerJson = nlohmann::json::parse(*header, nullptr, false);
  // A failed parse yields a discarded value, which is not an object, so this covers broken JSON
  // too. The object test must come first because value() throws on other types. A missing alg
  // becomes null and does not match.
  if (!headerJson.is_object() || headerJson.value("alg", nlohmann::json()) != "HS256") {
    return std::nullopt;
  }
  const auto json = nlohmann::json::parse(*payload, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  // Missing claims read as null, so the type checks below reject an absent required claim without
  // a separate test.
  const auto field = [&json](const char* name) {
    auto it = json.find(name);
    return it == json.end() ? nlohmann::json() : *it;
  };
  const auto tid = field("tid"), uid = field("uid"), usn = field("usn"), exp = field("exp"),
             iat = field("iat"), vrs = field("vrs");
  // exp and iat must be JSON integers, so 1060.0 is refused. vrs alone may be missing or null,
  // which leaves vars empty.
  if (!tid.is_string() || !uid.is_string() || !usn.is_string() || !exp.is_number_integer() ||
      !iat.is_number_integer() || !(vrs.is_null() || vrs.is_object())) {
    return std::nullopt;
  }
  SessionClaims claims;
  claims.tokenId = tid.get<std::string>();
  claims.userId = uid.get<std::string>();
  claims.username = usn.get<std::string>();
  claims.expiresAt = exp.get<int64_t>();
  claims.issuedAt = iat.get<int64_t>();
  if (vrs.is_object()) {
    for (const auto& [name, value] : vrs.items()) {
      // One value that is not a string refuses the whole token rather than dropping that entry.
      if (!value.is_string()) return std::nullopt;
      claims.vars[name] = value.get<std::string>();
    }
  }
  // No leeway: a token is dead from its expiry second on.
  if (now >= claims.expiresAt || !IsUuid(claims.userId)) return std::nullopt;
  return claims;
}

}  // namespace local_services
