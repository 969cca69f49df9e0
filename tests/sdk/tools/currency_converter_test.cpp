// The currency converter against the maker's web API as the local services serve it on
// 127.0.0.1, with the faults a real rates service shows.
#include "sdk/tools/currency_converter.h"

#include <gtest/gtest.h>

#include "tests/sdk/sdk_fixture.h"
#include "tools/local-services/local_services.h"

namespace {

using local_services::Fault;
using Tolvenex::CurrencyConverter;

class CurrencyConverterTest : public sdk_test::SdkFixture {
 protected:
  CurrencyConverterTest() {
    local_services::Options options = local_services::Options::Ephemeral(state_.Path());
    options.currencyRates = {{"EUR", 1.0}, {"USD", 1.1}, {"JPY", 160.0}};
    std::string error;
    services_ = local_services::LocalServices::Start(std::move(options), &error);
    EXPECT_NE(services_, nullptr) << error;
    if (services_) UseApiHost("http://127.0.0.1:" + std::to_string(services_->WebApiPort()));
  }

  /// One request for yesterday's rates as Init sends it, read by the converter, to its end.
  void LoadRates() {
    bool done = false;
    Tolvenex::WWWLoader::Load(CurrencyConverter::RequestUrl("2026-12-31"), 20.0f,
                              [&](const Tolvenex::WWWLoaderResult& result) {
                                CurrencyConverter::ParseResult(result);
                                done = true;
                              });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }

  void Fail(Fault fault) {
    services_->ClearFaults();
    services_->SetFault(local_services::Service::kWebApi, "/currency/", fault);
  }

  testing_support::TempDir state_;
  std::unique_ptr<local_services::LocalServices> services_;
};

TEST_F(CurrencyConverterTest, InitLoadsYesterdaysRatesAndConverts) {
  ASSERT_NE(services_, nullptr);
  EXPECT_EQ(CurrencyConverter::ConvertToUSD("EUR", 10), 0);  // before the reply
  CurrencyConverter::Init();
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Info, "LOADING: CurrencyConverter for date "));
  ASSERT_TRUE(PumpUntil([] { return CurrencyConverter::currencyValues().has_value(); }));
  EXPECT_DOUBLE_EQ(CurrencyConverter::ConvertToUSD("EUR", 10), 11.0);
  EXPECT_DOUBLE_EQ(CurrencyConverter::ConvertToUSD("eur", 10), 11.0);
  EXPECT_DOUBLE_EQ(CurrencyConverter::ConvertToUSD("USD", 7.5), 7.5);
  EXPECT_DOUBLE_EQ(CurrencyConverter::ConvertToUSD("JPY", 1600), 11.0);
  EXPECT_EQ(CurrencyConverter::ConvertToUSD("XYZ", 10), 0);
}

TEST_F(CurrencyConverterTest, AFaultyReplyKeepsTheRatesThereWere) {
  ASSERT_NE(services_, nullptr);
  struct Case {
    const char* label;
    Fault fault;
  };
  const Case cases[] = {
      {"empty body", {.emptyBody = true}},
      {"error status", {.errorStatus = 500}},
      {"no rates", {.noRates = true}},
      {"not JSON", {.garbage = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // With nothing read yet, nothing converts.
    CurrencyConverter::currencyValues().reset();
    Fail(c.fault);
    LoadRates();
    EXPECT_FALSE(CurrencyConverter::currencyValues().has_value());
    EXPECT_EQ(CurrencyConverter::ConvertToUSD("EUR", 10), 0);
    // Rates read before stay.
    services_->ClearFaults();
    LoadRates();
    ASSERT_TRUE(CurrencyConverter::currencyValues().has_value());
    Fail(c.fault);
    LoadRates();
    EXPECT_DOUBLE_EQ(CurrencyConverter::ConvertToUSD("EUR", 10), 11.0);
  }
}

TEST_F(CurrencyConverterTest, WholeNumberRatesConvertLikeAnyOther) {
  ASSERT_NE(services_, nullptr);
  Fail({.wholeNumberRates = true});
  LoadRates();
  ASSERT_TRUE(CurrencyConverter::currencyValues().has_value());
  // "EUR": 1 and "JPY": 160 come as whole numbers.
  EXPECT_DOUBLE_EQ(CurrencyConverter::ConvertToUSD("EUR", 10), 11.0);
  EXPECT_DOUBLE_EQ(CurrencyConverter::ConvertToUSD("JPY", 1600), 11.0);
}

}  // namespace
