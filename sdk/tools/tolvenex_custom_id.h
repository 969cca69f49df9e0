// TolvenexCustomID: the settings asset ("TolvenexCustomID") of identifiers that override the
// token store's keys: one JSON object with "Facebook", "AppsFlyer", "AppsFlyerDev" (texts) and
// "MinLimitToPackRevenueForAmplitude", "PackRevenueForAmplitude" (whole numbers). A text that is
// not a JSON object counts as empty. Like the token store it is never logged.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"

namespace Tolvenex {

class TolvenexCustomID : public engine::DataAsset {
  ENGINE_TYPE(TolvenexCustomID, engine::DataAsset)
 public:
  static constexpr std::string_view kResourcePath = "TolvenexCustomID";

  std::string JsonString;

  template <class V>
  void Fields(V& v) {
    v("JsonString", JsonString);
  }

  static TolvenexCustomID& Instance();
  /// An empty one, held from now on.
  static TolvenexCustomID& CreateNewInstance();
  static void ResetInstance();
  void SetJSON(std::string json);
  /// The parsed object (parsed once; an empty object for an empty or unusable text).
  const nlohmann::json& GetJSONDict();

  std::string facebookKey() { return Text("Facebook"); }
  std::string appsFlyerKey() { return Text("AppsFlyer"); }
  std::string appsFlyerKeyDev() { return Text("AppsFlyerDev"); }
  int32_t MinLimitToPackRevenueForAmplitude() {
    return WholeNumber("MinLimitToPackRevenueForAmplitude", 0);
  }
  int32_t PackRevenueForAmplitude() { return WholeNumber("PackRevenueForAmplitude", 1); }

 private:
  std::string Text(std::string_view key);
  int32_t WholeNumber(std::string_view key, int32_t fallback);

  std::optional<nlohmann::json> jsonDictionary;
};

}  // namespace Tolvenex
