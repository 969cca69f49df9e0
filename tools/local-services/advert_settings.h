// AdvertSettings: how the advert server answers (its fill rate, latency, failures, expiry and
// the adverts' length and revenue).
#pragma once

namespace local_services {

struct AdvertSettings {
  double fillRate = 1.0;  ///< 0..1: the share of requests that get an advert
  int latencyMs = 0;      ///< wait before answering
  int errorStatus = 0;    ///< when non-zero, every request fails with it
  double expiresInSeconds = 3600;
  double durationSeconds = 5;  ///< how long an advert plays
  double revenue = 0.0125;     ///< publisher revenue of one impression, USD
};

}  // namespace local_services
