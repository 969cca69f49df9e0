// DesktopAndroidBridge: the desktop stand-in of the maker's Android library's static calls:
// "init" answers true, "logEvent" goes to the test collector, "getReferrer" answers the
// configured referrer, "getUser" the device's identifier, "isAllowedPersonalization" 0 (nothing
// is saved outside the game) and "getCountry" the SIM country, which a desktop has none of unless
// one is given (the app's --sim-country). Other classes and methods throw, as on a device
// without them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/android_bridge.h"
#include "engine/platform/desktop/collector_uplink.h"

namespace engine {

class DesktopAndroidBridge final : public AndroidBridge {
 public:
  struct Settings {
    std::optional<std::string> simCountry;
    std::string referrer = "utm_source=desktop";
    std::string deviceId;
  };

  DesktopAndroidBridge(std::shared_ptr<CollectorUplink> uplink, Settings settings);

  JavaObject CurrentActivity() override { return {"com.tolvenex.player.PlayerActivity", 1}; }
  JavaCallResult CallStatic(std::string_view className, std::string_view method,
                            const std::vector<JavaValue>& args) override;

 private:
  std::shared_ptr<CollectorUplink> uplink_;
  Settings settings_;
};

}  // namespace engine
