// AdvertServer: the stand-in of the advert-mediation service's network side. GET
// /ads/request?unit=U&format=interstitial|rewarded answers one advert as JSON (id, unit, format,
// title, durationSeconds, expiresInSeconds and the impression the client reports, with its
// revenue), or 204 when the fill rate says there is none. Latency, failures (an error status),
// fill rate and expiry are settable while it runs, like the other faults.
#pragma once

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <random>
#include <string>

#include "tools/local-services/advert_settings.h"

namespace local_services {

class AdvertServer {
 public:
  using Settings = AdvertSettings;

  explicit AdvertServer(Settings settings) : settings_(settings) {}

  void SetSettings(const Settings& settings);
  Settings settings() const;
  /// True when the request was for the advert server (and is answered).
  bool Handle(const httplib::Request& request, httplib::Response& response);

 private:
  mutable std::mutex mutex_;
  Settings settings_;
  std::mt19937 random_{12345};
  std::atomic<uint64_t> served_{0};
};

}  // namespace local_services
