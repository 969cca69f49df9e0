#include "sdk/analytics/dummy_analytics.h"

#include "engine/log/log.h"

namespace Tolvenex {

void DummyAnalytics::SetUserProperties(const Properties&) {
  engine::Log::Info("Analytics SetUserProperties");
}

void DummyAnalytics::SetUserProperty(const std::string&, const PropertyValue&) {
  engine::Log::Info("Analytics SetUserProperty");
}

void DummyAnalytics::SetCustomerUserID(const std::string&) {
  engine::Log::Info("Analytics SetCustomerUserID");
}

void DummyAnalytics::SendEvent(const std::string& p1) {
  engine::Log::Info("Analytics sendEvent " + p1);
}

void DummyAnalytics::SendEvent(const std::string& p1, const Properties&) {
  engine::Log::Info("Analytics sendEvent " + p1);
}

void DummyAnalytics::SendTexts(const std::string& p1, const std::vector<std::string>& params) {
  std::string line = "Analytics sendEvent " + p1;
  for (const std::string& p : params)
    line += ", " + p;
  engine::Log::Info(line);
}

}  // namespace Tolvenex
