// TolvenexAds: the bridge to the maker's Android library (class "com.tolvenex.sdk.TolvApplication")
// on the SDK object: start-up, events, referrer and user identifiers. A call that throws on the
// Java side, or finds no bridge at all, is logged and answers as if the library said nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/type_registration.h"
#include "engine/platform/android_bridge.h"

namespace Tolvenex {

class TolvenexAds : public engine::Behaviour {
  ENGINE_TYPE(TolvenexAds, engine::Behaviour)
 public:
  static constexpr const char* kClassName = "com.tolvenex.sdk.TolvApplication";

  /// Starts the library; reports the consent pages shown in this run once it started.
  void Init(bool isPersonalizedEnabled);
  /// "logEvent" with one to five texts.
  static void SendEvent(const std::vector<std::string>& texts);
  std::optional<std::string> GetReferrer();
  std::optional<std::string> GetUserIds();

  /// A call on the library's class; a missing bridge counts as a throwing call.
  static engine::JavaCallResult Call(std::string_view method,
                                     const std::vector<engine::JavaValue>& args);
  /// The current activity, or null when there is no bridge.
  static engine::JavaValue Activity();
};

}  // namespace Tolvenex
