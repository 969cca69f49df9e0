#include <gtest/gtest.h>

#include <functional>

#include "tests/tools/local_services/services_fixture.h"

namespace local_services_test {
namespace {

using nlohmann::json;

class WebApiTest : public ServicesFixture {};

TEST_F(WebApiTest, TimestampFollowsTheClockUnlessFixed) {
  EXPECT_EQ(Web("/timestamp.php").text, std::to_string(now_.load()));
  Start([](local_services::Options& o) { o.fixedTimestamp = 1700000000; });
  EXPECT_EQ(Web("/timestamp.php").text, "1700000000");
  Start([](local_services::Options& o) { o.clockOffsetSec = 3600; });
  EXPECT_EQ(Web("/timestamp.php").text, std::to_string(now_.load() + 3600)) << "an hour ahead";
}

TEST_F(WebApiTest, RegionAnswer) {
  EXPECT_EQ(Web("/iseu.php").text, "0,US");
  // The configured text is returned as it is.
  Start([](local_services::Options& o) { o.isEuAnswer = "1,DE"; });
  EXPECT_EQ(Web("/iseu.php").text, "1,DE");
}

TEST_F(WebApiTest, CurrencyRates) {
  // Holds the whole query string, so it has to follow the path.
  const std::string key = "?access_key=0123456789abcdef0123456789abcdef&base=EUR";
  const Reply reply = Web("/currency/2026-12-26/" + key);
  ASSERT_EQ(reply.status, 200);
  EXPECT_EQ(reply.json["base"], "EUR");
  EXPECT_EQ(reply.json["date"], "2026-12-26");
  EXPECT_EQ(reply.json["rates"]["EUR"], 1.0);
  // A loose bound, so that the default rate may change.
  EXPECT_GT(reply.json["rates"]["USD"].get<double>(), 0.5);

  Start([](local_services::Options& o) { o.currencyRates = {{"EUR", 1.0}, {"USD", 2.0}}; });
  // Exact equality shows that configured rates replace the defaults and are not merged with them.
  EXPECT_EQ(Web("/currency/2026-12-26/" + key).json["rates"], (json{{"EUR", 1.0}, {"USD", 2.0}}));
  // Failures carry no "rates", so the game keeps the rates it has.
  for (const std::string& path :
       {std::string("/currency/2026-12-26/"), "/currency/yesterday/" + key}) {
    // One path lacks the access key; the other has a word where the date belongs.
    SCOPED_TRACE(path);
    const Reply failed = Web(path);
    EXPECT_EQ(failed.json["success"], false);
    EXPECT_FALSE(failed.json.contains("rates"));
  }
  EXPECT_EQ(Web("/nothing").status, 404);
}

TEST_F(WebApiTest, FaultsTheGameMeetsInTheRegionCheckAndTheRates) {
  const std::string rates = "/currency/2026-12-26/?access_key=0123456789abcdef0123456789abcdef";
  Start([](local_services::Options& o) { o.currencyRates = {{"EUR", 1.0}, {"USD", 2.5}}; });
  // Without a fault the rates are decimals, 1.0 for the euro itself.
  EXPECT_NE(Web(rates).text.find("\"EUR\":1.0"), std::string::npos);
  struct Case {
    const char* label;
    local_services::Fault fault;
    const char* path;
    int status;
    std::function<void(const Reply&)> check;
  };
  const Case cases[] = {
      {"empty region check",
       {.emptyBody = true},
       "/iseu.php",
       200,
       [](const Reply& r) { EXPECT_EQ(r.text, ""); }},
      {"region check error",
       {.errorStatus = 503},
       "/iseu.php",
       503,
       [](const Reply& r) { EXPECT_NE(r.text, "0,US"); }},
      {"empty rates",
       {.emptyBody = true},
       rates.c_str(),
       200,
       [](const Reply& r) { EXPECT_EQ(r.text, ""); }},
      {"rates error",
       {.errorStatus = 500},
       rates.c_str(),
       500,
       [](const Reply& r) { EXPECT_FALSE(r.json.contains("rates")); }},
      {"no rates",
       {.noRates = true},
       rates.c_str(),
       200,
       [](const Reply& r) {
         EXPECT_EQ(r.json["success"], true);
         EXPECT_FALSE(r.json.contains("rates"));
       }},
      {"whole-number rates",
       {.wholeNumberRates = true},
       rates.c_str(),
       200,
       [](const Reply& r) {
         EXPECT_TRUE(r.json["rates"]["EUR"].is_number_integer());
         EXPECT_NE(r.text.find("\"EUR\":1,"), std::string::npos) << r.text;
         EXPECT_EQ(r.json["rates"]["USD"], 2.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    services_->ClearFaults();
    services_->SetFault(local_services::Service::kWebApi, c.path[1] == 'i' ? "/iseu" : "/currency/",
                        c.fault);
    const Reply reply = Web(c.path);
    EXPECT_EQ(reply.status, c.status);
    c.check(reply);
  }
  // A fault on one route leaves the other alone.
  services_->ClearFaults();
  services_->SetFault(local_services::Service::kWebApi, "/currency/", {.emptyBody = true});
  EXPECT_EQ(Web("/iseu.php").text, "0,US");
}

}  // namespace
}  // namespace local_services_test
