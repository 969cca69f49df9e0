#include "tools/local-services/analytics_collector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using local_services::AnalyticsCollector;

struct BatchCase {
  const char* name;
  std::string body;
  int status;
};

class CollectorBatches : public testing::TestWithParam<BatchCase> {};

TEST_P(CollectorBatches, TakeOnlyWellFormedBatchesUpToTheLimit) {
  std::string error;
  auto collector = AnalyticsCollector::Open({}, &error);
  ASSERT_NE(collector, nullptr) << error;
  httplib::Request request;
  request.method = "POST";
  request.path = "/analytics/batch";
  request.body = GetParam().body;
  httplib::Response response;
  ASSERT_TRUE(collector->Handle(request, response));
  EXPECT_EQ(response.status, GetParam().status) << response.body;
  EXPECT_EQ(collector->Dump().size(), GetParam().status == 200 ? 2u : 0u);
  if (GetParam().status == 400) {
    EXPECT_FALSE(response.body.empty());
  }
}

std::string Entries(size_t count) {
  std::string list;
  for (size_t i = 0; i < count; ++i)
    list += std::string(i ? "," : "") + R"({"kind":"logEvent"})";
  return R"({"client":"amplitude","entries":[)" + list + "]}";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CollectorBatches,
    testing::Values(
        BatchCase{
            "WellFormed",
            R"({"client":"tolvenex","entries":[{"kind":"logEvent","name":"show_pers"},{"kind":"x"}]})",
            200},
        BatchCase{"NotJson", "{client", 400}, BatchCase{"NoClient", R"({"entries":[]})", 400},
        BatchCase{"EntriesNotAList", R"({"client":"a","entries":{}})", 400},
        BatchCase{"EntryWithoutKind", R"({"client":"a","entries":[{"name":"x"}]})", 400},
        BatchCase{"NameNotText", R"({"client":"a","entries":[{"kind":"k","name":3}]})", 400},
        BatchCase{"TooManyEntries", Entries(AnalyticsCollector::kMaxEntries + 1), 400},
        BatchCase{"TooLarge",
                  R"({"client":"a","entries":[{"kind":"k","pad":")" +
                      std::string(AnalyticsCollector::kMaxBodyBytes, 'x') + "\"}]}",
                  400}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collector, KeepsEntriesAcrossReopeningItsFile) {
  const std::filesystem::path file = testing::TempDir() + "/collector-reopen.sqlite3";
  std::filesystem::remove(file);
  std::string error;
  {
    auto collector = AnalyticsCollector::Open(file, &error);
    httplib::Request request;
    request.method = "POST";
    request.path = "/analytics/batch";
    request.body =
        R"({"client":"amplitude","entries":[{"kind":"userProperty","name":"session_id","value":1}]})";
    httplib::Response response;
    collector->Handle(request, response);
    ASSERT_EQ(response.status, 200);
  }
  auto reopened = AnalyticsCollector::Open(file, &error);
  ASSERT_EQ(reopened->Dump().size(), 1u);
  EXPECT_NE(reopened->Dump()[0].find("\"name\":\"session_id\""), std::string::npos);
  std::filesystem::remove(file);
}

}  // namespace
