// TolvenexIDSettings: the settings asset ("TolvenexIDSettings") holding the token store's JSON
// text. Instance loads it on first use and, when the resources hold none, makes an empty one.
// The text holds keys: it is never logged, only that it was set and its length.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/data_asset.h"
#include "engine/core/type_registration.h"

namespace Tolvenex {

class TolvenexIDSettings : public engine::DataAsset {
  ENGINE_TYPE(TolvenexIDSettings, engine::DataAsset)
 public:
  static constexpr std::string_view kResourcePath = "TolvenexIDSettings";

  std::string JsonString;
  bool logging = false;

  template <class V>
  void Fields(V& v) {
    v("JsonString", JsonString);
    v("logging", logging);
  }

  static TolvenexIDSettings& Instance();
  /// Drops the held instance; the next Instance loads again.
  static void ResetInstance();
  void SetJSON(std::string json);
  bool Logging() const { return logging; }
  void SetLogging(bool value) { logging = value; }
};

}  // namespace Tolvenex
