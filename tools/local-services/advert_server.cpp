#include "tools/local-services/advert_server.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

namespace local_services {

void AdvertServer::SetSettings(const Settings& settings) {
  std::lock_guard lock(mutex_);
  settings_ = settings;
}

AdvertServer::Settings AdvertServer::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

bool AdvertServer::Handle(const httplib::Request& request, httplib::Response& response) {
  if (request.path != "/ads/request") return false;
  Settings s;
  bool filled = false;
  {
    std::lock_guard lock(mutex_);
    s = settings_;
    filled = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < s.fillRate;
  }
  if (s.latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(s.latencyMs));
  const std::string unit = request.get_param_value("unit");
  const std::string format = request.get_param_value("format");
  if (request.method != "GET") {
    response.status = 405;
    response.set_content("Method Not Allowed", "text/plain");
  } else if (s.errorStatus != 0) {
    response.status = s.errorStatus;
    response.set_content("advert server failure", "text/plain");
  } else if (unit.empty() || (format != "interstitial" && format != "rewarded")) {
    response.status = 400;
    response.set_content("unit and format (interstitial or rewarded) are required", "text/plain");
  } else if (!filled) {
    response.status = 204;
  } else {
    const uint64_t id = ++served_;
    const bool rewarded = format == "rewarded";
    const nlohmann::json impression = {
        {"adunit_id", unit},
        {"adunit_format", rewarded ? "Rewarded Video" : "Fullscreen"},
        {"network_name", "LocalAds"},
        {"currency", "USD"},
        {"publisher_revenue", s.revenue},
        {"id", std::to_string(id)}};
    const nlohmann::json advert = {{"id", std::to_string(id)},
                                   {"unit", unit},
                                   {"format", format},
                                   {"title", rewarded ? "Castle Builders: raise your own keep!"
                                                      : "Sky Harbour: sail the clouds"},
                                   {"durationSeconds", s.durationSeconds},
                                   {"expiresInSeconds", s.expiresInSeconds},
                                   {"impression", impression}};
    response.set_content(advert.dump(), "application/json");
  }
  return true;
}

}  // namespace local_services
