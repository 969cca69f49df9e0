/*
 * Splits a token at its dots, checks the three parts and copies the payload's claims into a
 * session. Checks run before the session is handed out, so a caller gets a complete one or
 * nullopt. Malformed base64 or JSON takes the nullopt path too, not an exception.
 */
#include "engine/platform/game_session.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/platform/base64.h"

namespace engine {
namespace {

/// The decoded JSON object of one token segment, or null.
nlohmann::json DecodeSegment(std::string_view segment) {
  if (segment.empty()) return nullptr;
  const std::optional<std::string> text = Base64UrlDecode(segment);
  if (!text) return nullptr;
  // With exceptions off, bad JSON yields a discarded value, so the object test refuses garbage as
  // well as arrays and numbers.
  nlohmann::json value = nlohmann::json::parse(*text, nullptr, false);
  if (!value.is_object()) return nullptr;
  return value;
}

std::optional<GameSession::TimePoint> ReadTime(const nlohmann::json& claim) {
  // A number written as 1.5 or 1e9 parses as floating point and is refused.
  if (!claim.is_number_integer()) return std::nullopt;
  const auto seconds = claim.get<std::int64_t>();
  // Beyond this a time_point in nanoseconds overflows.
  constexpr std::int64_t kLimit = std::int64_t{1} << 32;
  // At the limit, 4294967296 s is about 4.29e18 ns, below the 9.22e18 a signed 64-bit count holds.
  if (seconds < -kLimit || seconds > kLimit) return std::nullopt;
  return GameSession::TimePoint(std::chrono::seconds(seconds));
}

}  // namespace

std::optional<GameSession> GameSession::Restore(std::string_view token) {
  return FromTokens(token, {}, false);
}

std::optional<GameSession> GameSession::FromTokens(std::string_view token,
                                                   std::string_view refreshToken, bool created) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  // Stopping at four segments is enough to refuse a token with too many dots: "a.b.c.d.e" stops
  // after "d", and "a.b." gives an empty third segment.
  while (segments.size() < 4) {
    const std::size_t dot = token.find('.', start);
    segments.push_back(token.substr(start, dot == token.npos ? token.npos : dot - start));
    if (dot == token.npos) break;
    start = dot + 1;
  }
  if (segments.size() != 3 || segments[2].empty() || !Base64UrlDecode(segments[2]))
    return std::nullopt;
  // The header need only be a JSON object; its contents are not used.
  if (DecodeSegment(segments[0]).is_null()) return std::nullopt;
  const nlohmann::json claims = DecodeSegment(segments[1]);
  if (claims.is_null()) return std::nullopt;

  GameSession session;
  const auto uid = claims.find("uid");
  if (uid == claims.end() || !uid->is_string() || uid->get_ref<const std::string&>().empty())
    return std::nullopt;
  session.userId_ = uid->get<std::string>();

  const auto exp = claims.find("exp");
  if (exp == claims.end()) return std::nullopt;
  const auto expireTime = ReadTime(*exp);
  if (!expireTime) return std::nullopt;
  session.expireTime_ = *expireTime;

  // An absent optional claim keeps the member's default, but a present one of the wrong type
  // refuses the whole token.
  if (const auto iat = claims.find("iat"); iat != claims.end()) {
    const auto issueTime = ReadTime(*iat);
    if (!issueTime) return std::nullopt;
    session.issueTime_ = *issueTime;
  }
  if (const auto usn = claims.find("usn"); usn != claims.end()) {
    if (!usn->is_string()) return std::nullopt;
    session.username_ = usn->get<std::string>();
  }
  if (const auto vrs = claims.find("vrs"); vrs != claims.end()) {
    if (!vrs->is_object()) return std::nullopt;
    for (const auto& [name, value] : vrs->items()) {
      if (!value.is_string()) return std::nullopt;
      session.vars_.emplace(name, value.get<std::string>());
    }
  }
  session.token_ = token;
  session.refreshToken_ = refreshToken;
  session.created_ = created;
  return session;
}

}  // namespace engine
