// The desktop stand-ins of the product-analytics, attribution and social clients: each turns its
// calls into entries for the test collector (CollectorUplink), so that what the game reports can
// be read back with `local-services --dump-analytics`. None of them blocks the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/analytics_value.h"
#include "engine/platform/attribution_client.h"
#include "engine/platform/desktop/collector_uplink.h"
#include "engine/platform/product_analytics_client.h"
#include "engine/platform/social_client.h"

namespace engine {

/// The value as JSON (null, bool, number or text).
nlohmann::json AnalyticsValueJson(const AnalyticsValue& value);
nlohmann::json AnalyticsPropertiesJson(const AnalyticsProperties& properties);

class DesktopProductAnalytics final : public ProductAnalyticsClient {
 public:
  DesktopProductAnalytics(std::shared_ptr<CollectorUplink> uplink, std::string deviceId);

  void SetTrackSessionEvents(bool) override {}
  bool Init(std::string_view apiKey) override;
  bool IsInitialized() const override { return initialized_; }
  void SetOptOut(bool optOut) override;
  void SetLogging(bool) override {}
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const AnalyticsProperties& properties) override;
  void SetUserProperty(std::string_view name, const AnalyticsValue& value) override;
  void SetUserProperties(const AnalyticsProperties& properties) override;
  void AddToUserProperty(std::string_view name, int32_t amount) override;
  void LogRevenue(const ProductAnalyticsRevenue& revenue) override;
  std::string DeviceId() const override { return deviceId_; }

 private:
  void Record(nlohmann::json entry);
  std::shared_ptr<CollectorUplink> uplink_;
  std::string deviceId_;
  bool initialized_ = false;
  bool optOut_ = false;
};

class DesktopAttribution final : public AttributionClient {
 public:
  explicit DesktopAttribution(std::shared_ptr<CollectorUplink> uplink);

  void SetIsDebug(bool) override {}
  void SetPreinstallAttribution(std::string_view mediaSource, std::string_view campaign,
                                std::string_view siteId) override;
  bool Init(std::string_view devKey, std::string_view appId) override;
  bool IsInitialized() const override { return initialized_; }
  bool SendEvent(std::string_view name, const std::map<std::string, std::string>& values) override;
  void SetDisableDeviceTracking(bool disabled) override;
  bool SetCustomerUserId(std::string_view id) override;

 private:
  std::shared_ptr<CollectorUplink> uplink_;
  bool initialized_ = false;
  bool trackingDisabled_ = false;
};

class DesktopSocial final : public SocialClient {
 public:
  explicit DesktopSocial(std::shared_ptr<CollectorUplink> uplink);

  bool IsInitialized() const override { return initialized_; }
  /// Completes in the next frame, on the main thread, as the service's client does.
  void Init(std::string_view appId, std::string_view locale,
            std::function<void()> onInitialized) override;
  void ActivateApp() override;
  bool LogAppEvent(std::string_view name, float valueToSum,
                   const AnalyticsProperties& parameters) override;
  bool LogPurchase(double amount, std::string_view currency,
                   const AnalyticsProperties& parameters) override;

 private:
  std::shared_ptr<CollectorUplink> uplink_;
  bool initialized_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~DesktopSocial() override { *alive_ = false; }
};

}  // namespace engine
