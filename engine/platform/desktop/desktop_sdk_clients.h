// InstallDesktopSdkClients: installs the desktop stand-ins of the SDK's platform clients (the
// maker's Android library, the product-analytics, attribution, social and advert-mediation
// clients) on the maker's web API at `host`, where tools/local-services keeps its advert server
// and test collector. Each analytics client posts to the collector under its own name.
#pragma once

#include <optional>
#include <string>

namespace engine {

class Engine;

void InstallDesktopSdkClients(Engine& engine, const std::string& host,
                              const std::optional<std::string>& simCountry,
                              const std::string& deviceId);

}  // namespace engine
