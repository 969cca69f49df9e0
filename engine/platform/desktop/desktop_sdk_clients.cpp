#include "engine/platform/desktop/desktop_sdk_clients.h"

#include <memory>

#include "engine/platform/desktop/collector_uplink.h"
#include "engine/platform/desktop/desktop_ad_mediation_client.h"
#include "engine/platform/desktop/desktop_analytics_clients.h"
#include "engine/platform/desktop/desktop_android_bridge.h"

namespace engine {

void InstallDesktopSdkClients(Engine& engine, const std::string& host,
                              const std::optional<std::string>& simCountry,
                              const std::string& deviceId) {
  const std::string collector = host + "/analytics/batch";
  auto uplink = [&](const char* client) {
    return std::make_shared<CollectorUplink>(collector, client);
  };
  AndroidBridge::Install(
      engine, std::make_unique<DesktopAndroidBridge>(
                  uplink("tolvenex"),
                  DesktopAndroidBridge::Settings{simCountry, "utm_source=desktop", deviceId}));
  ProductAnalyticsClient::Install(
      engine, std::make_unique<DesktopProductAnalytics>(uplink("amplitude"), deviceId));
  AttributionClient::Install(engine, std::make_unique<DesktopAttribution>(uplink("appsflyer")));
  SocialClient::Install(engine, std::make_unique<DesktopSocial>(uplink("facebook")));
  AdMediationClient::Install(engine, std::make_unique<DesktopAdMediationClient>(host));
}

}  // namespace engine
