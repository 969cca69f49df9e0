// TokenInformation: the token store read from TolvenexIDSettings' JSON: shared tokens under
// "params" and one entry per store build under "platforms". A token is looked up by its name in
// lower case, first in the Google Play entry, then in "params"; found values come back as text,
// trimmed. Without a readable store every token is empty, which the SDK reads as "not
// configured". TolvenexIDChecker reads the store on the first lookup and keeps it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/tools/token_type.h"

namespace Tolvenex {

/// One store build's entry of the token store.
class BundleData {
 public:
  enum class Platform : int32_t { Unknown = 0, GooglePlay = 1, AppStore = 2, Amazon = 3 };

  explicit BundleData(const nlohmann::json& data);

  std::string Bundle;
  std::string PlatformName;
  Platform PlatformType = Platform::Unknown;
  nlohmann::json Tokens = nlohmann::json::object();

  /// Only the Google Play build's tokens are used here.
  bool IsCurrentPlatform() const { return PlatformType == Platform::GooglePlay; }

 private:
  void DeterminePlatform();
};

class TokenInformation {
 public:
  /// The store of TolvenexIDSettings' text; null (logged) when it is empty or unusable.
  static std::unique_ptr<TokenInformation> Read();
  /// Null for a text that is not an object or holds "error".
  static std::unique_ptr<TokenInformation> ParseJSON(const std::string& json);

  /// The store held for the running engine (null until read, or when unreadable).
  static TokenInformation* CurrentInstance();
  static void SetCurrentInstance(std::unique_ptr<TokenInformation> store);

  /// The first Google Play entry, reading the store first when none is held; null when none.
  static const BundleData* GetBundleData();
  static std::string GetTokenByName(std::string_view name);
  static std::string GetTokenByName(TokenType type);

  nlohmann::json JSON;
  std::vector<BundleData> Data;
  nlohmann::json Params = nlohmann::json::object();
};

class TolvenexIDChecker {
 public:
  static constexpr std::string_view LocalTokenStoragePath = "Resources/TolvenexIDSettings";

  static void InitializeLocalTokenStorage();
  static std::string GetTokenByName(std::string_view name) {
    return TokenInformation::GetTokenByName(name);
  }
  static std::string GetTokenByType(TokenType type) {
    return TokenInformation::GetTokenByName(type);
  }
};

}  // namespace Tolvenex
