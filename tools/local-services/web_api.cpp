#include "tools/local-services/web_api.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

namespace local_services {
namespace {

// "yyyy-MM-dd", digits only; the calendar itself is not checked.
bool IsDate(const std::string& text) {
  // The length test comes first, so the fixed positions exist. "2024-02-31" passes, "2024-2-3"
  // does not.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// The replace handler swaps invalid UTF-8 for the replacement character, where the default one
// would throw.
void Json(httplib::Response& response, int status, const nlohmann::json& body) {
  response.status = status;
  response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                       "application/json");
}

}  // namespace

void WebApi::Error(httplib::Response& response, int httpStatus, const std::string& message) {
  response.status = httpStatus;
  response.set_content(message, "text/plain");
}

void WebApi::Handle(const httplib::Request& request, httplib::Response& response) const {
  const std::string& path = request.path;
  if (request.method != "GET" && request.method != "HEAD") {
    return Error(response, 405, "Method Not Allowed");
  }
  if (path == "/timestamp.php") {
    // Zero counts as a pinned time; only a negative setting reads the clock.
    const int64_t now = settings_.fixedTimestamp >= 0 ? settings_.fixedTimestamp : settings_.now();
    response.set_content(std::to_string(now), "text/plain");
    return;
  }
  if (path == "/iseu.php") {
    response.set_content(settings_.isEuAnswer, "text/plain");
    return;
  }
  constexpr std::string_view kCurrency = "/currency/";
  if (path.starts_with(kCurrency)) {
    std::string date = path.substr(kCurrency.size());
    // One trailing slash is accepted, so "/currency/2024-01-05/" gives "2024-01-05". A further
    // slash inside, as in "/currency/a/b", falls through to the 404.
    if (date.ends_with('/')) date.pop_back();
    if (date.find('/') == std::string::npos) return Currency(request, response, date);
  }
  Error(response, 404, "Not Found");
}

void WebApi::Currency(const httplib::Request& request, httplib::Response& response,
                      const std::string& date) const {
  // Shaped like the rates service the maker proxies: failures are 200 with success false and no
  // "rates", which the game treats as "keep the rates you have".
  if (request.get_param_value("access_key").empty()) {
    return Json(response, 200,
                {{"success", false}, {"error", {{"code", 101}, {"type", "missing_access_key"}}}});
  }
  if (!IsDate(date)) {
    return Json(response, 200,
                {{"success", false}, {"error", {{"code", 302}, {"type", "invalid_date"}}}});
  }
  const std::string base = request.has_param("base") ? request.get_param_value("base") : "EUR";
  const auto baseRate = settings_.currencyRates.find(base);
  if (baseRate == settings_.currencyRates.end() || baseRate->second <= 0) {
    return Json(
        response, 200,
        {{"success", false}, {"error", {{"code", 201}, {"type", "invalid_base_currency"}}}});
  }
  const std::optional<Fault> fault =
      settings_.faults ? settings_.faults->Find(Service::kWebApi, request.path) : std::nullopt;
  nlohmann::json rates = nlohmann::json::object();
  for (const auto& [code, rate] : settings_.currencyRates) {
    const double value = rate / baseRate->second;
    if (fault && fault->wholeNumberRates && std::trunc(value) == value && std::fabs(value) < 9e15)
      rates[code] = static_cast<int64_t>(value);
    else
      rates[code] = value;
  }
  const int64_t now = settings_.fixedTimestamp >= 0 ? settings_.fixedTimestamp : settings_.now();
  nlohmann::json reply = {{"success", true},  {"historical", true}, {"date", date},
                          {"timestamp", now}, {"base", base},       {"rates", rates}};
  if (fault && fault->noRates) reply.erase("rates");
  Json(response, 200, reply);
}

}  // namespace local_services
