// CurrencyConverter: store prices in US dollars, from yesterday's rates against the euro that
// the maker's web API gives ("/currency/<yyyy-MM-dd>/?access_key=...&base=EUR"). Init runs once
// as the application loads; until a usable reply arrives every conversion gives 0.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "sdk/tools/www_loader.h"

namespace Tolvenex {

class CurrencyConverter {
 public:
  static void Init();
  static void ParseResult(const WWWLoaderResult& result);
  /// The price in US dollars; 0 when it cannot be converted.
  static double ConvertToUSD(const std::string& currencyCode, double price);
  /// The rates read, by upper-case code; absent until a reply has been read.
  static std::optional<std::map<std::string, double>>& currencyValues();
  /// The request's link for the day before `localDate` ("yyyy-MM-dd" of today).
  static std::string RequestUrl(const std::string& yesterday);
};

}  // namespace Tolvenex
