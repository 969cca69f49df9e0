// AttributionClient: the attribution service's client (install attribution and in-app events).
// Events are queued and delivered in the background; calls never block. A call the client
// refuses (an event or customer identifier before it started) returns false, as the service's
// own client fails such calls.
//
// One client per engine (InstalledClient), installed by the app. Main thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/platform/installed_client.h"

namespace engine {

class AttributionClient : public InstalledClient<AttributionClient> {
 public:
  virtual ~AttributionClient() = default;

  virtual void SetIsDebug(bool debug) = 0;
  /// Marks the install as coming from `mediaSource` (an existing user updating the app).
  virtual void SetPreinstallAttribution(std::string_view mediaSource, std::string_view campaign,
                                        std::string_view siteId) = 0;
  /// Starts the client; false when it cannot start.
  virtual bool Init(std::string_view devKey, std::string_view appId) = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool SendEvent(std::string_view name,
                         const std::map<std::string, std::string>& values) = 0;
  virtual void SetDisableDeviceTracking(bool disabled) = 0;
  virtual bool SetCustomerUserId(std::string_view id) = 0;
};

}  // namespace engine
