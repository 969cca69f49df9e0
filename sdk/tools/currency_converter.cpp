#include "sdk/tools/currency_converter.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "foundation/localisation/unicode_text.h"
#include "sdk/tools/per_engine.h"
#include "sdk/tools/tolvenex_settings.h"

namespace Tolvenex {

namespace {

struct Rates {
  std::optional<std::map<std::string, double>> values;
};

std::string YesterdayLocal() {
  engine::Engine* running = engine::Engine::Current();
  if (!running) return {};
  const double local = running->clock().UnixSeconds() + running->clock().LocalOffsetSeconds();
  const auto days = std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds(std::chrono::seconds(static_cast<int64_t>(local))));
  const std::chrono::year_month_day date{days - std::chrono::days(1)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace

std::optional<std::map<std::string, double>>& CurrencyConverter::currencyValues() {
  return PerEngine<Rates>().values;
}

std::string CurrencyConverter::RequestUrl(const std::string& yesterday) {
  const TolvenexSettings& settings = TolvenexSettings::Instance();
  return settings.apiHost + "/currency/" + yesterday +
         "/?access_key=" + settings.currencyAccessKey + "&base=EUR";
}

void CurrencyConverter::Init() {
  const std::string date = YesterdayLocal();
  engine::Log::Info("LOADING: CurrencyConverter for date " + date);
  WWWLoader::Load(RequestUrl(date), 20.0f, &CurrencyConverter::ParseResult);
}

void CurrencyConverter::ParseResult(const WWWLoaderResult& result) {
  if (result.Status == WWWLoaderResultStatus::Fail) return;
  const nlohmann::json reply = nlohmann::json::parse(result.Result, nullptr, false);
  if (!reply.is_object()) return;
  const auto rates = reply.find("rates");
  if (rates == reply.end()) return;
  if (!rates->is_object()) {
    currencyValues().reset();
    return;
  }
  std::map<std::string, double> values;
  // Whole-number rates (1 for the euro itself) are rates like any other.
  for (const auto& [code, rate] : rates->items())
    if (rate.is_number()) values[code] = rate.get<double>();
  currencyValues() = std::move(values);
}

double CurrencyConverter::ConvertToUSD(const std::string& currencyCode, double price) {
  const auto& values = currencyValues();
  if (!values) return 0;
  const std::string code = Common::UnicodeText::ToUpper(currencyCode);
  const auto rate = values->find(code);
  const auto usd = values->find("USD");
  if (rate == values->end() || usd == values->end() || rate->second == 0) return 0;
  return usd->second * (price / rate->second);
}

}  // namespace Tolvenex
