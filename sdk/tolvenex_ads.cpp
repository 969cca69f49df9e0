#include "sdk/tolvenex_ads.h"

#include "engine/log/log.h"
#include "sdk/consent/tolvenex_consent_dialog.h"
#include "sdk/tolvenex_locator.h"

namespace Tolvenex {

engine::JavaCallResult TolvenexAds::Call(std::string_view method,
                                         const std::vector<engine::JavaValue>& args) {
  engine::AndroidBridge* bridge = engine::AndroidBridge::Current();
  if (!bridge) {
    engine::JavaCallResult none;
    none.threw = true;
    none.stackTrace = "java.lang.ClassNotFoundException: " + std::string(kClassName);
    return none;
  }
  engine::JavaCallResult result = bridge->CallStatic(kClassName, method, args);
  if (result.threw) engine::Log::Error(result.stackTrace);
  return result;
}

engine::JavaValue TolvenexAds::Activity() {
  engine::AndroidBridge* bridge = engine::AndroidBridge::Current();
  if (!bridge) return {};
  return bridge->CurrentActivity();
}

void TolvenexAds::Init(bool isPersonalizedEnabled) {
  const std::optional<std::string> country = TolvenexLocator::UserPrivacyData().country();
  engine::JavaValue countryArg;
  if (country && !country->empty()) countryArg = *country;
  const bool started =
      Call("init", {Activity(), std::string(), false, isPersonalizedEnabled, countryArg}).AsBool();
  engine::Log::Info(std::string("TX SDK Init res = ") + (started ? "True" : "False"));
  if (!TolvenexConsentDialog::IsFirstTimeReceived()) return;
  const std::string variant = TolvenexConsentDialog::PersonalizationVariantName();
  const std::string source = TolvenexConsentDialog::CountrySource();
  if (TolvenexConsentDialog::ConsentDialogShown()) {
    engine::Log::Info("Send show_pers");
    if (started) SendEvent({"show_pers", variant, source});
  }
  if (started) SendEvent({isPersonalizedEnabled ? "enable_pers" : "disable_pers", variant, source});
}

void TolvenexAds::SendEvent(const std::vector<std::string>& texts) {
  std::vector<engine::JavaValue> args(texts.begin(), texts.end());
  Call("logEvent", args);
}

std::optional<std::string> TolvenexAds::GetReferrer() {
  const engine::JavaCallResult result = Call("getReferrer", {});
  if (const std::string* text = result.AsString()) return *text;
  return std::nullopt;
}

std::optional<std::string> TolvenexAds::GetUserIds() {
  const engine::JavaCallResult result = Call("getUser", {});
  if (const std::string* text = result.AsString()) return *text;
  return std::nullopt;
}

}  // namespace Tolvenex

ENGINE_REGISTER_TYPE(Tolvenex::TolvenexAds, "Tolvenex.TolvenexAds")
