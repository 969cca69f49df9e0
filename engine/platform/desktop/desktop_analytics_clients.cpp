#include "engine/platform/desktop/desktop_analytics_clients.h"

#include <type_traits>

#include "engine/core/engine.h"

namespace engine {

nlohmann::json AnalyticsValueJson(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>)
          return nullptr;
        else
          return v;
      },
      value);
}

nlohmann::json AnalyticsPropertiesJson(const AnalyticsProperties& properties) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [name, value] : properties)
    out[name] = AnalyticsValueJson(value);
  return out;
}

DesktopProductAnalytics::DesktopProductAnalytics(std::shared_ptr<CollectorUplink> uplink,
                                                 std::string deviceId)
    : uplink_(std::move(uplink)), deviceId_(std::move(deviceId)) {}

void DesktopProductAnalytics::Record(nlohmann::json entry) {
  // As the service's client: nothing before the start, nothing while opted out.
  if (!initialized_ || optOut_) return;
  entry["device"] = deviceId_;
  uplink_->Enqueue(std::move(entry));
}

bool DesktopProductAnalytics::Init(std::string_view apiKey) {
  if (apiKey.empty()) return false;
  initialized_ = true;
  return true;
}

void DesktopProductAnalytics::SetOptOut(bool optOut) {
  optOut_ = optOut;
  if (initialized_)
    uplink_->Enqueue({{"kind", "optOut"}, {"value", optOut}, {"device", deviceId_}});
}

void DesktopProductAnalytics::LogEvent(std::string_view name) {
  Record({{"kind", "logEvent"}, {"name", name}});
}

void DesktopProductAnalytics::LogEvent(std::string_view name,
                                       const AnalyticsProperties& properties) {
  Record(
      {{"kind", "logEvent"}, {"name", name}, {"properties", AnalyticsPropertiesJson(properties)}});
}

void DesktopProductAnalytics::SetUserProperty(std::string_view name, const AnalyticsValue& value) {
  Record({{"kind", "userProperty"}, {"name", name}, {"value", AnalyticsValueJson(value)}});
}

void DesktopProductAnalytics::SetUserProperties(const AnalyticsProperties& properties) {
  for (const auto& [name, value] : properties)
    SetUserProperty(name, value);
}

void DesktopProductAnalytics::AddToUserProperty(std::string_view name, int32_t amount) {
  Record({{"kind", "userPropertyAdd"}, {"name", name}, {"value", amount}});
}

void DesktopProductAnalytics::LogRevenue(const ProductAnalyticsRevenue& revenue) {
  Record({{"kind", "revenue"},
          {"name", revenue.productId},
          {"quantity", revenue.quantity},
          {"price", revenue.price},
          {"revenueType", revenue.revenueType},
          {"properties", AnalyticsPropertiesJson(revenue.properties)}});
}

DesktopAttribution::DesktopAttribution(std::shared_ptr<CollectorUplink> uplink)
    : uplink_(std::move(uplink)) {}

void DesktopAttribution::SetPreinstallAttribution(std::string_view mediaSource, std::string_view,
                                                  std::string_view) {
  uplink_->Enqueue({{"kind", "preinstall"}, {"name", mediaSource}});
}

bool DesktopAttribution::Init(std::string_view devKey, std::string_view appId) {
  if (devKey.empty() || appId.empty()) return false;
  initialized_ = true;
  uplink_->Enqueue({{"kind", "start"}, {"name", appId}});
  return true;
}

bool DesktopAttribution::SendEvent(std::string_view name,
                                   const std::map<std::string, std::string>& values) {
  if (!initialized_) return false;
  if (!trackingDisabled_)
    uplink_->Enqueue({{"kind", "event"}, {"name", name}, {"properties", values}});
  return true;
}

void DesktopAttribution::SetDisableDeviceTracking(bool disabled) {
  trackingDisabled_ = disabled;
}

bool DesktopAttribution::SetCustomerUserId(std::string_view id) {
  if (!initialized_) return false;
  uplink_->Enqueue({{"kind", "customerUserId"}, {"name", id}});
  return true;
}

DesktopSocial::DesktopSocial(std::shared_ptr<CollectorUplink> uplink)
    : uplink_(std::move(uplink)) {}

void DesktopSocial::Init(std::string_view appId, std::string_view,
                         std::function<void()> onInitialized) {
  Engine* running = Engine::Current();
  const bool ok = !appId.empty();
  auto finish = [this, alive = alive_, ok, onInitialized = std::move(onInitialized)] {
    if (!*alive) return;
    initialized_ = ok;
    if (onInitialized) onInitialized();
  };
  if (running)
    running->PostToMainThread(std::move(finish));
  else
    finish();
}

void DesktopSocial::ActivateApp() {
  if (initialized_) uplink_->Enqueue({{"kind", "activateApp"}});
}

bool DesktopSocial::LogAppEvent(std::string_view name, float valueToSum,
                                const AnalyticsProperties& parameters) {
  if (!initialized_) return false;
  uplink_->Enqueue({{"kind", "appEvent"},
                    {"name", name},
                    {"valueToSum", valueToSum},
                    {"properties", AnalyticsPropertiesJson(parameters)}});
  return true;
}

bool DesktopSocial::LogPurchase(double amount, std::string_view currency,
                                const AnalyticsProperties& parameters) {
  if (!initialized_) return false;
  uplink_->Enqueue({{"kind", "purchase"},
                    {"price", amount},
                    {"currency", currency},
                    {"properties", AnalyticsPropertiesJson(parameters)}});
  return true;
}

}  // namespace engine
