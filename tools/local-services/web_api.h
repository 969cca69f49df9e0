// WebApi: the maker's small web API the game calls over plain HTTP: the time of day, the region
// check and yesterday's currency rates. Answers come from the settings, so tests can pin them.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "tools/local-services/fault_table.h"

namespace local_services {

class WebApi {
 public:
  struct Settings {
    std::function<int64_t()> now;
    /// Answer of /timestamp.php; `now` when negative.
    int64_t fixedTimestamp = -1;
    std::string isEuAnswer;
    std::map<std::string, double> currencyRates;
    /// The injected faults; the currency route reads its own ones (no rates, whole numbers).
    const FaultTable* faults = nullptr;
  };

  explicit WebApi(Settings settings) : settings_(std::move(settings)) {}

  /// Answers one request; never throws.
  void Handle(const httplib::Request& request, httplib::Response& response) const;
  /// A plain-text error answer.
  static void Error(httplib::Response& response, int httpStatus, const std::string& message);

 private:
  void Currency(const httplib::Request& request, httplib::Response& response,
                const std::string& date) const;

  const Settings settings_;
};

}  // namespace local_services
