// ProductAnalyticsClient: the product-analytics service's client (events, user properties,
// revenue, opt-out). It queues what it is given and delivers it in the background: no call
// blocks. Calls before Init are dropped, as the service's own client drops them.
//
// One client per engine (InstalledClient), installed by the app. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/analytics_value.h"
#include "engine/platform/installed_client.h"

namespace engine {

struct ProductAnalyticsRevenue {
  std::string productId;
  int32_t quantity = 1;
  double price = 0;
  std::string receipt;
  std::string signature;
  std::string revenueType;  ///< "ads", "inapp" or empty for none.
  AnalyticsProperties properties;
};

class ProductAnalyticsClient : public InstalledClient<ProductAnalyticsClient> {
 public:
  virtual ~ProductAnalyticsClient() = default;

  /// Whether the client adds session start and end events of its own.
  virtual void SetTrackSessionEvents(bool track) = 0;
  /// Starts the client with the service's API key; false when it cannot start.
  virtual bool Init(std::string_view apiKey) = 0;
  virtual bool IsInitialized() const = 0;
  /// While opted out nothing is recorded.
  virtual void SetOptOut(bool optOut) = 0;
  virtual void SetLogging(bool enabled) = 0;

  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, const AnalyticsProperties& properties) = 0;
  virtual void SetUserProperty(std::string_view name, const AnalyticsValue& value) = 0;
  virtual void SetUserProperties(const AnalyticsProperties& properties) = 0;
  /// Adds `amount` to a numeric user property (the service's "add" operation).
  virtual void AddToUserProperty(std::string_view name, int32_t amount) = 0;
  virtual void LogRevenue(const ProductAnalyticsRevenue& revenue) = 0;
  /// The identifier the service knows this device by.
  virtual std::string DeviceId() const = 0;
};

}  // namespace engine
