// SocialClient: the social service's client (app activation, app events and purchases). Init
// completes later: `onInitialized` runs on the main thread once the client knows whether it
// started. Calls the client refuses (before it started) return false.
//
// One client per engine (InstalledClient), installed by the app. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/analytics_value.h"
#include "engine/platform/installed_client.h"

namespace engine {

class SocialClient : public InstalledClient<SocialClient> {
 public:
  virtual ~SocialClient() = default;

  virtual bool IsInitialized() const = 0;
  virtual void Init(std::string_view appId, std::string_view locale,
                    std::function<void()> onInitialized) = 0;
  virtual void ActivateApp() = 0;
  virtual bool LogAppEvent(std::string_view name, float valueToSum,
                           const AnalyticsProperties& parameters) = 0;
  virtual bool LogPurchase(double amount, std::string_view currency,
                           const AnalyticsProperties& parameters) = 0;
};

}  // namespace engine
