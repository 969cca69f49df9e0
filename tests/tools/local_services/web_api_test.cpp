/*
 * Checks the plain HTTP endpoints, first with the default options and then after a restart with
 * one option changed.
 */
#include <gtest/gtest.h>

#include "tests/tools/local_services/services_fixture.h"

namespace local_services_test {
namespace {

using nlohmann::json;

class WebApiTest : public ServicesFixture {};

TEST_F(WebApiTest, TimestampFollowsTheClockUnlessFixed) {
  // The test clock stands still between the two reads, so an exact match is possible.
  EXPECT_EQ(Web("/timestamp.php").text, std::to_string(now_.load()));
  Start([](local_services::Options& o) { o.fixedTimestamp = 1700000000; });
  EXPECT_EQ(Web("/timestamp.php").text, "1700000000");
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

}  // namespace
}  // namespace local_services_test
