/*
 * Drives two forms of downloadable table against a local HTTP server, and checks their text and
 * number parsing directly. The first form starts from its fetch setting as soon as it is added to
 * the resources and cuts each response on tabs; the older form waits for Init and chooses between
 * table and raw text by content type. Test tables record what OnData receives, while a listener
 * appends the readiness flag to ready_. Tests pump frames until the table is ready, then compare
 * flags, data and log lines.
 */
#include "foundation/remote/remote_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/type_registration.h"
#include "engine/web/web_service.h"
#include "foundation/remote/extensions_web.h"
#include "foundation/remote/tab_separated_table.h"
#include "foundation/remote/utils/remote_data.h"
#include "foundation/remote/utils/simple_tsv_remote_data.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/http_server.h"
#include "tests/support/temp_dir.h"

namespace remote_data_test {

using Common::TabSeparatedTable;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Keeps every table it is given, so a test can check both the content and that it arrived just
// once. The type passes itself to its base, which gives it its own AssetPath() and Instance().
class SheetTable : public Common::RemoteData<SheetTable> {
  ENGINE_TYPE(SheetTable, Common::RemoteData<SheetTable>)
 public:
  std::vector<TabSeparatedTable> received;
  void OnData(const TabSeparatedTable& table) override { received.push_back(table); }
};

class ThrowingTable : public Common::RemoteData<ThrowingTable> {
  ENGINE_TYPE(ThrowingTable, Common::RemoteData<ThrowingTable>)
 public:
  // Stands for a table that cannot interpret its data; the exception text must turn up in the
  // error log.
  void OnData(const TabSeparatedTable&) override { throw std::runtime_error("bad cell"); }
};

// Records the two overloads separately, so a test can see which of them a response was sent to.
class LegacyTable : public Tolvenex::Helpers::Utils::RemoteData {
  ENGINE_TYPE(LegacyTable, Tolvenex::Helpers::Utils::RemoteData)
 public:
  std::vector<TabSeparatedTable> tables;
  std::vector<std::string> texts;
  void OnData(const std::string& data) override { texts.push_back(data); }
  void OnData(const TabSeparatedTable& table) override { tables.push_back(table); }
};

namespace {

using Fetch = SheetTable::FetchBehaviour;

// --- Cutting the text ------------------------------------------------------------------------

struct ParseCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
  // must be unique in its suite.
  const char* name;
  std::string text;
  TabSeparatedTable rows;
};

class ParseTabSeparated : public ::testing::TestWithParam<ParseCase> {};

// Compares whole tables, so a missing or extra row or cell fails the case.
TEST_P(ParseTabSeparated, CutsRowsOnLineFeedsAndCellsOnTabs) {
  EXPECT_EQ(Common::ParseTabSeparated(GetParam().text), GetParam().rows);
}

// Whatever follows the last line feed is a row too, so "a\tb\n" gives a second row with one empty
// cell. Carriage returns go only from the end of a row: "a\r\r\nb\r" becomes a and b, while "a\rb"
// stays a single cell. Spaces are never trimmed.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseTabSeparated,
    ::testing::Values(ParseCase{"FinalLineFeedYieldsEmptyRow", "a\tb\n", {{"a", "b"}, {""}}},
                      ParseCase{"WindowsLineEndsLoseCarriageReturnsSpacesStay",
                                "k \tv\r\n x\t1 \r\n",
                                {{"k ", "v"}, {" x", "1 "}, {""}}},
                      ParseCase{"EveryEndingCarriageReturnGoes", "a\r\r\nb\r", {{"a"}, {"b"}}},
                      ParseCase{"InnerCarriageReturnStays", "a\rb", {{"a\rb"}}},
                      ParseCase{"EmptyCellsStay", "\t\t\n\tx", {{"", "", ""}, {"", "x"}}},
                      ParseCase{"EmptyLinesStay", "a\n\nb", {{"a"}, {""}, {"b"}}},
                      ParseCase{"EmptyTextIsOneEmptyCell", "", {{""}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Downloading -----------------------------------------------------------------------------

class RemoteTable : public testing_support::EngineFixture {
 protected:
  RemoteTable() { MainScene(); }
  // The engine goes first: its client's idle connections would hold the server's workers.
  ~RemoteTable() override {
    // Set before anything is torn down, so a handler still waiting in its loop answers soon
    // instead of sleeping out its full time.
    release_ = true;
    ResetEngine("content");
    server_.reset();
  }

  // The fixture owns the server; the reference holds until another Serve call or the destructor
  // replaces or drops it.
  testing_support::HttpServer& Serve(const testing_support::HttpServer::Setup& setup) {
    server_ = std::make_unique<testing_support::HttpServer>(setup);
    return *server_;
  }

  /// The information lines of one table, without those of the routine host.
  std::vector<std::string> InfoOf(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : log_.Texts(LogLevel::Info))
      if (line.starts_with(prefix)) lines.push_back(line);
    return lines;
  }

  /// Adds the table as the asset at its singleton path: it is enabled at once.
  SheetTable* AddTable(std::string url, Fetch fetch, int32_t timeout = 5) {
    auto table = std::make_unique<SheetTable>();
    table->dataURL = std::move(url);
    table->fetchBehaviour = fetch;
    table->timeout = timeout;
    // Attached before the table is added, because a table that does not download raises its
    // readiness during Add and a later listener would miss it. The settings above must be in place
    // by then for the same reason.
    table->OnDataReady.AddListener([this](bool withFetching) { ready_.push_back(withFetching); });
    // The resources take ownership; the pointer returned to the test is only for looking.
    return static_cast<SheetTable*>(
        Engine().resources().Add(SheetTable::AssetPath(), std::move(table)));
  }

  // One entry for each readiness event, in order, holding the flag the listener was given.
  std::vector<bool> ready_;
  std::atomic<bool> release_{false};  ///< Lets stalled handlers answer.
  std::unique_ptr<testing_support::HttpServer> server_;
};

TEST_F(RemoteTable, AutoDownloadsParsesAndBecomesReadyOnce) {
  testing_support::HttpServer& server = Serve([](httplib::Server& s) {
    // The content type plays no part.
    s.Get("/sheet", [](const httplib::Request&, httplib::Response& r) {
      // Mixes Windows line ends, a space before one of them and a final line feed, so the parsed
      // rows show that the space stays and an empty last row appears.
      r.set_content("key\tvalue\r\nprice\t1.5 \r\n", "text/html");
    });
  });
  SheetTable* table = AddTable(server.Url("/sheet"), Fetch::Auto);
  // Adding the table only starts the download; the result cannot arrive until frames are pumped.
  EXPECT_FALSE(table->IsReady());
  EXPECT_THAT(ready_, IsEmpty());

  ASSERT_TRUE(PumpUntil([&] { return table->IsReady(); }));
  // A single entry shows that the event was not repeated, and true that the data came in.
  EXPECT_THAT(ready_, ElementsAre(true));
  ASSERT_EQ(table->received.size(), 1u);
  EXPECT_EQ(table->received[0], (TabSeparatedTable{{"key", "value"}, {"price", "1.5 "}, {""}}));
  // The full list is compared in order, so an extra information line from the table fails the test
  // as well.
  EXPECT_THAT(InfoOf("SheetTable: "),
              ElementsAre("SheetTable: Auto-fetching", "SheetTable: Requesting data...",
                          "SheetTable: Response accepted", "SheetTable: Data is ready"));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
  // The routine ran on the persistent host, not on anything the scene owns.
  EXPECT_TRUE(Common::CoroutineBehaviour::IsInstanced());
  EXPECT_EQ(Common::CoroutineBehaviour::Instance()->gameObject().scene(),
            &Engine().scenes().persistentScene());
}

struct FailureCase {
  // Chooses how the address is built: Blank uses it as written, Served puts the test server's base
  // in front, and Refused ignores it and points at a port where nothing listens.
  enum class Target { Blank, Served, Refused };
  const char* name;
  Target target;
  const char* address;  ///< The blank address, or the served path.
  const char* warning;  ///< The whole warning, or its start when it ends in ": ".
};
using Target = FailureCase::Target;

// The fixture already derives from a test class, so the parameter comes in through the interface
// instead of TestWithParam.
class RemoteTableFailure : public RemoteTable, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteTableFailure, WarnsAndBecomesReadyWithoutDataAndWithFalse) {
  testing_support::HttpServer& server = Serve([this](httplib::Server& s) {
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
    s.Get("/stalled", [this](const httplib::Request&, httplib::Response& r) {
      // Waits up to 500 times 10 ms, about 5 seconds, well past the one-second timeout of the
      // table. The flag is atomic because the handler runs on a server thread while the test sets
      // it.
      for (int i = 0; i < 500 && !release_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      r.set_content("late\tcell", "text/plain");
    });
  });
  const FailureCase& c = GetParam();
  std::string url = c.address;
  if (c.target == Target::Served) url = server.Url(c.address);
  if (c.target == Target::Refused)
    url = "http://127.0.0.1:" + std::to_string(testing_support::HttpServer::UnusedPort()) + "/x";
  SheetTable* table = AddTable(url, Fetch::Auto, /*timeout=*/1);

  // The result is kept and checked later, because ASSERT_TRUE leaves the function on failure and
  // release_ would not be set here.
  const bool done = PumpUntil([&] { return table->IsReady(); });
  release_ = true;
  ASSERT_TRUE(done);
  // A failed download still ends in readiness, so whoever waits for the table is not left hanging;
  // the flag tells them there is no fresh data.
  EXPECT_THAT(ready_, ElementsAre(false));
  EXPECT_THAT(table->received, IsEmpty());
  const std::vector<std::string> warnings = log_.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  const std::string expected = c.warning;
  // These warnings end in the transport's own error text, which the case leaves open, so only the
  // fixed start is compared.
  if (expected.ends_with(": "))
    EXPECT_THAT(warnings[0], StartsWith(expected));
  else
    EXPECT_EQ(warnings[0], expected);
  EXPECT_FALSE(log_.Has(LogLevel::Info, "SheetTable: Data is ready"));
}

// An address of nothing but spaces, tabs and line ends counts as empty and gives the same warning
// as "". The 404 case shows that a completed response with an error status is a failure too.
INSTANTIATE_TEST_SUITE_P(
    Table, RemoteTableFailure,
    ::testing::Values(
        FailureCase{"EmptyAddress", Target::Blank, "", "SheetTable: Data URL is empty"},
        FailureCase{"BlankAddress", Target::Blank, " \t\r\n", "SheetTable: Data URL is empty"},
        FailureCase{"NotFound", Target::Served, "/missing",
                    "SheetTable: Request data error: HTTP/1.1 404 Not Found"},
        FailureCase{"ConnectionRefused", Target::Refused, "", "SheetTable: Request data error: "},
        FailureCase{"TimeOut", Target::Served, "/stalled", "SheetTable: Request data error: "}),
    [](const auto& info) { return std::string(info.param.name); });

class RemoteTableWithoutDownload : public RemoteTable,
                                   public ::testing::WithParamInterface<Fetch> {};

// Readiness is checked without pumping a frame, since these settings must finish inside Add. The
// flag is true although nothing was fetched: it reports the absence of a failure, not a download.
TEST_P(RemoteTableWithoutDownload, IsReadyAtOnceWithTrueAndSendsNothing) {
  testing_support::HttpServer& server = Serve([](httplib::Server& s) {
    s.Get("/sheet", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("a\tb", "text/plain");
    });
  });
  SheetTable* table = AddTable(server.Url("/sheet"), GetParam());
  EXPECT_TRUE(table->IsReady());
  EXPECT_THAT(ready_, ElementsAre(true));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "SheetTable: No auto-fetching"));
  // Gives a request sent by mistake some frames to start before the server's count is read.
  StepFrames(10);
  EXPECT_EQ(server.RequestCount(), 0u);
  EXPECT_THAT(table->received, IsEmpty());
}

// AutoIfDevelopmentBuild is expected to skip the download just like Manual, so this case relies on
// the tests not running as a development build.
INSTANTIATE_TEST_SUITE_P(Table, RemoteTableWithoutDownload,
                         ::testing::Values(Fetch::Manual, Fetch::AutoIfDevelopmentBuild),
                         [](const auto& info) {
                           return info.param == Fetch::Manual ? "Manual" : "AutoIfDevelopmentBuild";
                         });

TEST_F(RemoteTable, ReadinessIsRaisedOnceUntilDisabled) {
  SheetTable* table = AddTable("", Fetch::Manual);
  ASSERT_THAT(ready_, ElementsAre(true));
  // The table is already ready, so this call must neither raise the event again nor pass on its
  // different flag.
  table->MarkReady(false);
  EXPECT_THAT(ready_, ElementsAre(true));

  // Clears the readiness without raising an event; only after that can MarkReady raise one again.
  table->OnDisable();
  EXPECT_FALSE(table->IsReady());
  table->MarkReady(false);
  EXPECT_TRUE(table->IsReady());
  EXPECT_THAT(ready_, ElementsAre(true, false));
}

TEST_F(RemoteTable, ATableThatThrowsStillBecomesReadyWithFalse) {
  testing_support::HttpServer& server = Serve([](httplib::Server& s) {
    s.Get("/sheet", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("a\tb", "text/plain");
    });
  });
  // Built by hand because AddTable makes only SheetTable. The order is the same: address, setting
  // and listener first, then Add.
  auto made = std::make_unique<ThrowingTable>();
  made->dataURL = server.Url("/sheet");
  made->fetchBehaviour = ThrowingTable::FetchBehaviour::Auto;
  made->OnDataReady.AddListener([this](bool withFetching) { ready_.push_back(withFetching); });
  auto* table = static_cast<ThrowingTable*>(
      Engine().resources().Add(ThrowingTable::AssetPath(), std::move(made)));
  ASSERT_TRUE(PumpUntil([&] { return table->IsReady(); }));
  // The download itself succeeded, but data the table rejects counts as a failure, so the flag is
  // false.
  EXPECT_THAT(ready_, ElementsAre(false));
  EXPECT_TRUE(log_.Has(LogLevel::Error, "ThrowingTable: Data rejected: bad cell"));
}

TEST_F(RemoteTable, SingletonLoadsItsAssetFromContentAndDownloads) {
  // Started before the asset is written, because the file has to contain the server's address.
  testing_support::HttpServer& server = Serve([](httplib::Server& s) {
    s.Get("/links", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("site\thttps://example.org", "text/tab-separated-values");
    });
  });
  testing_support::TempDir content;
  // The folder and file name mirror the singleton's asset path below the content root.
  std::filesystem::create_directories(content / "resources/Test");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // engine reads it. The fetch setting is stored as a number, and 2 has to select the automatic
  // download for the wait below to succeed.
  std::ofstream(content / "resources/Test/SheetTable.json")
      << R"({"type": "Test.SheetTable", "dataURL": ")" << server.Url("/links")
      << R"(", "timeout": 3, "fetchBehaviour": 2})";
  // Points a new engine at the temporary content. The scene belonged to the old engine, so it is
  // requested again.
  ResetEngine(content.Path());
  MainScene();

  // Nothing was added by hand this time; the first access loads the asset from the file, and the
  // download starts from there.
  SheetTable* table = SheetTable::Instance();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->timeout, 3);
  ASSERT_TRUE(PumpUntil([&] { return table->IsReady(); }));
  ASSERT_EQ(table->received.size(), 1u);
  // The text has no final line feed, so there is no empty row after the only one.
  EXPECT_EQ(table->received[0], (TabSeparatedTable{{"site", "https://example.org"}}));
}

// --- The utility library's older form --------------------------------------------------------

class LegacyRemoteTable : public RemoteTable {
 protected:
  // Sets up any table of the older form. Adding it does not start a download, so a test can still
  // change its fields before calling Init.
  template <class T>
  T* AddLegacy(std::string url, typename T::FetchBehaviour fetch) {
    auto table = std::make_unique<T>();
    // The older form starts its log lines with the object's name instead of its type, hence
    // "Links: " in the expected texts.
    table->SetName("Links");
    table->dataUrl = std::move(url);
    table->fetchBehaviour = fetch;
    table->OnDataReady.AddListener([this](bool withFetching) { ready_.push_back(withFetching); });
    return static_cast<T*>(Engine().resources().Add("Test/Legacy", std::move(table)));
  }
};

using LegacyFetch = Tolvenex::Helpers::Utils::RemoteData::FetchBehaviour;

struct ContentTypeCase {
  const char* name;
  const char* contentType;
  const char* body;
  TabSeparatedTable table;  ///< Empty: the text goes to OnData(data).
};

class LegacyContentType : public LegacyRemoteTable,
                          public ::testing::WithParamInterface<ContentTypeCase> {};

// A case with an empty table expects the raw text, any other expects the parsed rows; in both, the
// other overload must stay unused.
TEST_P(LegacyContentType, TablesForCsvAndTsvTextOtherwise) {
  const ContentTypeCase& c = GetParam();
  testing_support::HttpServer& server = Serve([&](httplib::Server& s) {
    s.Get("/data", [&](const httplib::Request&, httplib::Response& r) {
      r.set_content(c.body, c.contentType);
    });
  });
  LegacyTable* table = AddLegacy<LegacyTable>(server.Url("/data"), LegacyFetch::Auto);
  // Even with automatic fetching set, some frames go by without a request, which shows that Init
  // is the real start.
  StepFrames(3);
  EXPECT_EQ(server.RequestCount(), 0u) << "nothing downloads before Init";
  EXPECT_FALSE(table->IsReady());

  table->Init();
  ASSERT_TRUE(PumpUntil([&] { return table->IsReady(); }));
  EXPECT_THAT(ready_, ElementsAre(true));
  if (c.table.empty()) {
    // The text arrives as sent, with its outer spaces and line feed.
    EXPECT_THAT(table->texts, ElementsAre(c.body));
    EXPECT_THAT(table->tables, IsEmpty());
  } else {
    EXPECT_THAT(table->texts, IsEmpty());
    EXPECT_THAT(table->tables, ElementsAre(c.table));
  }
  EXPECT_THAT(InfoOf("Links: "),
              ElementsAre("Links: Auto-fetching", "Links: Requesting data...",
                          "Links: Response is accepted", "Links: Data is ready"));
}

// Unlike the newer parser, this one trims cells: " a\tb \r\n" gives a and b. Trimming comes after
// cutting, so "c,d\t" keeps its empty second cell. CSV is cut on commas only, which leaves the tab
// inside "2\t3", and a charset after the type does not prevent the match.
INSTANTIATE_TEST_SUITE_P(
    Table, LegacyContentType,
    ::testing::Values(ContentTypeCase{"Tsv",
                                      "text/tab-separated-values",
                                      " a\tb \r\nc,d\t\r\n",
                                      {{"a", "b"}, {"c,d", ""}, {""}}},
                      ContentTypeCase{"Csv", "text/csv", "1,2\t3\n", {{"1", "2\t3"}, {""}}},
                      ContentTypeCase{
                          "CsvWithCharset", "text/csv; charset=utf-8", "x,y", {{"x", "y"}}},
                      ContentTypeCase{"Text", "text/plain", " a\tb \n", {}},
                      ContentTypeCase{"Json", "application/json", "{\"a\": 1}", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// One table is downloaded twice, first as tab-separated data and then as plain text, so that each
// of the two base handlers is reached once.
TEST_F(LegacyRemoteTable, BaseOnDataOnlyLogsThatNobodyReadsIt) {
  testing_support::HttpServer& server = Serve([](httplib::Server& s) {
    s.Get("/t", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("a\tb", "text/tab-separated-values");
    });
    s.Get("/s",
          [](const httplib::Request&, httplib::Response& r) { r.set_content("a", "text/plain"); });
  });
  using Tolvenex::Helpers::Utils::SimpleTSVRemoteData;
  auto* tsv = AddLegacy<SimpleTSVRemoteData>(server.Url("/t"), LegacyFetch::Auto);
  // Setting the debug address must not change which address DataURL() returns here.
  tsv->debugDataUrl = server.Url("/s");
  EXPECT_EQ(tsv->DataURL(), server.Url("/t"));
  tsv->Init();
  ASSERT_TRUE(PumpUntil([&] { return tsv->IsReady(); }));
  tsv->dataUrl = server.Url("/s");
  // Without clearing the flag, the wait below would end at once on the readiness of the first
  // download.
  tsv->SetIsReady(false);
  tsv->Init();
  ASSERT_TRUE(PumpUntil([&] { return tsv->IsReady(); }));
  EXPECT_THAT(log_.Texts(LogLevel::Error),
              ElementsAre("Links: Override OnData to interpret received table",
                          "Links: Override OnData to interpret received data"));
  // One request for each Init, so neither download was repeated.
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(LegacyRemoteTable, InitWithoutAutoMarksReadyOnceAndFailuresMarkFalse) {
  // No server is started: the first part never downloads, and the second has a blank address that
  // fails before any request.
  LegacyTable* manual = AddLegacy<LegacyTable>("http://127.0.0.1:1/x", LegacyFetch::Manual);
  manual->Init();
  // A second Init on a ready table does nothing, so there is one event and one information line in
  // total.
  manual->Init();
  EXPECT_THAT(ready_, ElementsAre(true));
  EXPECT_EQ(log_.Count(LogLevel::Info), 1u);
  EXPECT_TRUE(log_.Has(LogLevel::Info, "Links: No auto-fetching"));

  // Makes the table start again on the next Init, this time with an automatic fetch from an
  // address of two spaces, which ends in a warning and a false flag.
  manual->SetIsReady(false);
  manual->dataUrl = "  ";
  manual->fetchBehaviour = LegacyFetch::Auto;
  manual->Init();
  EXPECT_THAT(ready_, ElementsAre(true, false));
  EXPECT_TRUE(log_.Has(LogLevel::Warning, "Links: Data URL is empty"));
}

TEST_F(LegacyRemoteTable, GetContentTypeNeedsAFinishedDownload) {
  using Tolvenex::Helpers::Extensions::ExtensionsWeb;
  // Created but never sent, so there is no response whose content type could be read. Both this
  // and a null request give an empty string and an error that names the request.
  auto request = engine::WebRequest::Get("http://127.0.0.1:1/x");
  EXPECT_EQ(ExtensionsWeb::GetContentType(request.get()), "");
  EXPECT_EQ(ExtensionsWeb::GetContentType(nullptr), "");
  EXPECT_THAT(log_.Texts(LogLevel::Error),
              ElementsAre("GetContentType is not available in GET http://127.0.0.1:1/x",
                          "GetContentType is not available in null"));
}

struct IntCase {
  const char* text;
  int32_t value;
};

class LegacyTryGetInt : public ::testing::TestWithParam<IntCase> {};

// Minus one is the answer for any text that is not a whole number within 32 bits.
TEST_P(LegacyTryGetInt, ReadsAnyInvariantStyleElseMinusOne) {
  EXPECT_EQ(Tolvenex::Helpers::Utils::RemoteData::TryGetInt(GetParam().text), GetParam().value)
      << GetParam().text;
}

// Commas group digits here, so "1,000" is 1000, while brackets or a trailing minus make the number
// negative. A fraction passes only when it is zero: "3.00" is 3 but "1.5" fails. The value
// 2147483648 is one too large and fails. The smallest value is written as a subtraction because
// 2147483648 alone does not fit an int.
INSTANTIATE_TEST_SUITE_P(Table, LegacyTryGetInt,
                         ::testing::Values(IntCase{"42", 42}, IntCase{" -7 ", -7},
                                           IntCase{"1,000", 1000}, IntCase{"(5)", -5},
                                           IntCase{"5-", -5}, IntCase{"1e3", 1000},
                                           IntCase{"3.00", 3}, IntCase{"+2147483647", 2147483647},
                                           IntCase{"-2147483648", -2147483647 - 1},
                                           IntCase{"2147483648", -1}, IntCase{"1.5", -1},
                                           IntCase{"abc", -1}, IntCase{"", -1}, IntCase{"--1", -1},
                                           IntCase{"NaN", -1}, IntCase{"1 2", -1}));

struct DoubleCase {
  const char* text;
  double value;
};

class LegacyTryGetDouble : public ::testing::TestWithParam<DoubleCase> {};

// Here a comma is a decimal point, not a group separator as in TryGetInt.
TEST_P(LegacyTryGetDouble, ReadsCommasAsPointsElseMinusOne) {
  EXPECT_DOUBLE_EQ(Tolvenex::Helpers::Utils::RemoteData::TryGetDouble(GetParam().text),
                   GetParam().value)
      << GetParam().text;
}

// "1,5" is read as 1.5, but "1,000.5" turns into a text with two points and fails. Brackets negate
// and an exponent is allowed: -2.25e1 is -22.5.
INSTANTIATE_TEST_SUITE_P(Table, LegacyTryGetDouble,
                         ::testing::Values(DoubleCase{"1.5", 1.5}, DoubleCase{"1,5", 1.5},
                                           DoubleCase{" -2.25e1 ", -22.5}, DoubleCase{"(3)", -3},
                                           DoubleCase{".5", 0.5}, DoubleCase{"1,000.5", -1},
                                           DoubleCase{"x", -1}, DoubleCase{"", -1}));

// Takes row then column, both counted from zero, and prints a spreadsheet address followed by the
// raw indices. Row 2 and column 1 give B3, a column of -1 becomes a star in both places, and after
// Z at 25 the letters go on with AA at 26.
TEST(LegacyTableAddress, GivesColumnLetterRowNumberAndIndices) {
  using Tolvenex::Helpers::Utils::RemoteData;
  EXPECT_EQ(RemoteData::GetTableAddress(2, 1), "B3~(2,1)");
  EXPECT_EQ(RemoteData::GetTableAddress(0, 0), "A1~(0,0)");
  EXPECT_EQ(RemoteData::GetTableAddress(2, -1), "*3~(2,*)");
  EXPECT_EQ(RemoteData::GetTableAddress(9, 25), "Z10~(9,25)");
  EXPECT_EQ(RemoteData::GetTableAddress(0, 26), "AA1~(0,26)");
}

}  // namespace
}  // namespace remote_data_test

// The name is the one the JSON asset of the singleton test gives as its type, so both have to
// change together.
ENGINE_REGISTER_TYPE(remote_data_test::SheetTable, "Test.SheetTable")
ENGINE_REGISTER_TYPE(remote_data_test::ThrowingTable, "Test.ThrowingTable")
ENGINE_REGISTER_TYPE(remote_data_test::LegacyTable, "Test.LegacyTable")
