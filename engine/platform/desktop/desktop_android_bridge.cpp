#include "engine/platform/desktop/desktop_android_bridge.h"

namespace engine {

DesktopAndroidBridge::DesktopAndroidBridge(std::shared_ptr<CollectorUplink> uplink,
                                           Settings settings)
    : uplink_(std::move(uplink)), settings_(std::move(settings)) {}

JavaCallResult DesktopAndroidBridge::CallStatic(std::string_view className, std::string_view method,
                                                const std::vector<JavaValue>& args) {
  JavaCallResult result;
  if (className != "com.tolvenex.sdk.TolvApplication") {
    result.threw = true;
    result.stackTrace = "java.lang.ClassNotFoundException: " + std::string(className);
    return result;
  }
  if (method == "init") {
    result.value = true;
  } else if (method == "logEvent") {
    nlohmann::json texts = nlohmann::json::array();
    for (const JavaValue& arg : args)
      if (const auto* text = std::get_if<std::string>(&arg)) texts.push_back(*text);
    uplink_->Enqueue({{"kind", "logEvent"},
                      {"name", texts.empty() ? "" : texts[0]},
                      {"texts", texts},
                      {"device", settings_.deviceId}});
  } else if (method == "getReferrer") {
    result.value = settings_.referrer;
  } else if (method == "getUser") {
    result.value = nlohmann::json{{"device", settings_.deviceId}}.dump();
  } else if (method == "isAllowedPersonalization") {
    result.value = int32_t{0};
  } else if (method == "getCountry") {
    if (settings_.simCountry) result.value = *settings_.simCountry;
  } else {
    result.threw = true;
    result.stackTrace = "java.lang.NoSuchMethodError: " + std::string(method);
  }
  return result;
}

}  // namespace engine
