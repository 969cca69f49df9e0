/*
 * Checks how a table of named links is filled and how a link is opened. Rows come from the list
 * stored in the asset or from a sheet, handed over directly or downloaded; a sheet that arrives
 * replaces the stored list, and a failed download leaves it in place. Tests either add a table in
 * code or write an asset and restart the engine, then pump frames until the table is ready.
 * Opening is checked with a recording script that runs as a separate process and leaves its
 * arguments in files.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "data/content/links/urls_dictionary.h"
#include "engine/application/application.h"
#include "engine/core/resources.h"
#include "engine/web/web_service.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/recording_opener.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Data::Links::UrlsDictionary;
using engine::LogLevel;
using testing::ElementsAre;
using testing::Pair;

using NamedUrl = UrlsDictionary::NamedUrl;

class LinksTest : public testing_support::EngineFixture {
 protected:
  LinksTest() { MainScene(); }

  /// A table made in code, at its singleton path, enabled without a download.
  UrlsDictionary* AddTable(std::vector<NamedUrl> stored) {
    // The rows are set before the table is handed to the resources, so they are already there when
    // it is enabled. The resources then own the table, and the returned pointer is just borrowed.
    auto table = std::make_unique<UrlsDictionary>();
    table->serializedInfo = std::move(stored);
    return static_cast<UrlsDictionary*>(
        Engine().resources().Add(UrlsDictionary::AssetPath(), std::move(table)));
  }
};

// The first row is the header and gives no link. Names and addresses are trimmed, so " discord \t"
// becomes "discord", and cells after the second are ignored.
TEST_F(LinksTest, SheetRowsBecomeLinksAndBadRowsAreLoggedAndSkipped) {
  UrlsDictionary* links = AddTable({{"old", "https://old.example/"}});
  links->OnData({{"name", "url"},
                 {"store", "https://one.example/"},
                 {" discord \t", " https://discord.example/ ", "ignored"},
                 {"store", "https://two.example/"},
                 {"blank", "   "},
                 {"nameOnly"},
                 {"  ", "https://nameless.example/"},
                 {""}});

  // The list keeps both rows named store, in sheet order; the repeat is resolved in the lookup map
  // alone.
  EXPECT_THAT(links->serializedInfo, ElementsAre(NamedUrl{"store", "https://one.example/"},
                                                 NamedUrl{"discord", "https://discord.example/"},
                                                 NamedUrl{"store", "https://two.example/"}));
  // The sheet replaced the stored list, and a later row of a name wins.
  EXPECT_THAT(links->All(), ElementsAre(Pair("discord", "https://discord.example/"),
                                        Pair("store", "https://two.example/")));
  EXPECT_EQ((*links)["store"], "https://two.example/");
  // A name dropped by the sheet and a name never known both give an empty string.
  EXPECT_EQ((*links)["old"], "");
  EXPECT_EQ((*links)["nowhere"], "");
  // Each position appears in sheet form and as zero-based row and column: row index 4, column 1 is
  // B5. A missing second cell counts as an empty value, and a row without a name is reported once,
  // whatever its address holds.
  EXPECT_THAT(log_.Texts(LogLevel::Warning),
              ElementsAre("[UrlsDictionary] Empty value '' at B5 (4,1)",
                          "[UrlsDictionary] Empty value '' at B6 (5,1)",
                          "[UrlsDictionary] Empty token '' at A7 (6,0)",
                          "[UrlsDictionary] Empty token '' at A8 (7,0)"));
}

// The lookup works without a sheet, and the repeated name takes its last address.
TEST_F(LinksTest, StoredLinksAreUsableAtOnceAndALaterNameWins) {
  UrlsDictionary* links = AddTable({{"store", "https://a.example/"},
                                    {"channel", "https://c.example/"},
                                    {"store", "https://b.example/"}});
  EXPECT_TRUE(links->IsReady());
  EXPECT_EQ((*links)["store"], "https://b.example/");
  EXPECT_EQ(links->All().size(), 2u);

  links->serializedInfo = {{"docs", "https://d.example/"}};
  // Rebuilds the map from the list just assigned. Earlier names have to disappear, not merge with
  // the new ones.
  links->Refill();
  EXPECT_THAT(links->All(), ElementsAre(Pair("docs", "https://d.example/")));
}

// --- Downloading the sheet from the content folder -------------------------------------------

class LinksSheet : public LinksTest {
 protected:
  // Writes the table asset, and the sheet unless it is null, then restarts the engine. The sheet
  // goes into the content root beside the resources folder, which is where a relative file address
  // is resolved. A null sheet makes the download fail.
  void WriteContent(const std::string& dataUrl, const char* sheet) {
    const fs::path asset = dir_ / "resources" / "Data" / "Links" / "UrlsDictionary.json";
    fs::create_directories(asset.parent_path());
    std::ofstream(asset) << R"({"type": "Data.Links.UrlsDictionary", "dataURL": ")" << dataUrl
                         << R"(", "fetchBehaviour": 2, "serializedInfo": [)"
                         << R"({"Name": "store", "URL": "https://stored.example/"}]})";
    if (sheet) std::ofstream(dir_ / "links.tsv") << sheet;
    // The restart replaces the engine set up by the base constructor, so the main scene is asked
    // for again. Both files have to be written by now.
    ResetEngine(dir_.Path());
    MainScene();
  }

  testing_support::TempDir dir_;
};

TEST_F(LinksSheet, ARelativeFileAddressIsReadFromTheContentRoot) {
  WriteContent("file:links.tsv", "Name\tURL\nstore\thttps://sheet.example/\n");
  UrlsDictionary* links = UrlsDictionary::Instance();
  ASSERT_NE(links, nullptr);
  // The relative address has been expanded to an absolute one on load, so it no longer depends on
  // the working directory.
  EXPECT_EQ(links->dataURL,
            "file://" + (fs::absolute(dir_.Path()) / "links.tsv").lexically_normal().string());
  // Before the download ends, the stored links stand.
  EXPECT_EQ((*links)["store"], "https://stored.example/");

  ASSERT_TRUE(PumpUntil([&] { return links->IsReady(); }));
  EXPECT_EQ((*links)["store"], "https://sheet.example/");
  // The sheet ends in a line feed: its last, empty line is reported.
  EXPECT_THAT(log_.Texts(LogLevel::Warning),
              ElementsAre("[UrlsDictionary] Empty token '' at A3 (2,0)"));
}

// Ready means that the attempt has ended, not that it succeeded: the table becomes ready here too,
// with a warning and its stored rows.
TEST_F(LinksSheet, AFailedDownloadKeepsTheStoredLinks) {
  WriteContent("file:links.tsv", nullptr);
  UrlsDictionary* links = UrlsDictionary::Instance();
  ASSERT_NE(links, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return links->IsReady(); }));
  EXPECT_TRUE(log_.HasPart(LogLevel::Warning, "UrlsDictionary: Request data error: "));
  EXPECT_EQ((*links)["store"], "https://stored.example/");
}

TEST_F(LinksTest, TheDefaultContentFetchesItsSheetAndKeepsEveryStoredName) {
  ResetEngine("content");
  MainScene();
  UrlsDictionary* links = UrlsDictionary::Instance();
  ASSERT_NE(links, nullptr);
  // The names are copied before any frame is pumped, because the downloaded sheet replaces
  // serializedInfo.
  std::vector<std::string> stored;
  for (const NamedUrl& link : links->serializedInfo)
    stored.push_back(link.Name);
  ASSERT_TRUE(PumpUntil([&] { return links->IsReady(); }));
  EXPECT_TRUE(log_.Has(LogLevel::Info, "UrlsDictionary: Data is ready"));
  // Empty cells are logged as warnings, so this also requires a sheet without blank rows, a
  // trailing one included.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0u);
  for (const std::string& name : stored)
    EXPECT_NE((*links)[name], "") << name;
}

// --- Opening ----------------------------------------------------------------------------------

using testing_support::kRecordingOpener;

// Replaces the application's opener with a script that records its arguments under the temporary
// directory.
class LinksOpen : public LinksTest {
 protected:
  LinksOpen() {
    // Starts from a fresh application, so no opener set by an earlier test is left.
    engine::Application::ResetInstance();
    std::ofstream(dir_ / "opener.sh") << kRecordingOpener;
    fs::create_directory(dir_ / "out");
    // The script is passed to sh, so it needs no execute permission. Its first argument is the
    // output folder, and the address to open follows.
    engine::Application::Instance().SetUrlOpener(
        {"sh", (dir_ / "opener.sh").string(), (dir_ / "out").string()});
  }
  // Drops the opener that points into the temporary directory. This body runs before dir_ is
  // destroyed.
  ~LinksOpen() override { engine::Application::ResetInstance(); }

  // The opener is a separate process, so its end is seen by polling every 5 ms for its "done"
  // folder. Gives false after 5 seconds, so a script that never runs fails the test instead of
  // hanging it.
  bool WaitForOpener() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(dir_ / "out" / "done")) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  testing_support::TempDir dir_;
};

TEST_F(LinksOpen, ALinkOpensItsAddressAsTheOpenersOneArgument) {
  // Holds a quote, spaces, semicolons and a command substitution. If a shell parsed it, the
  // address would be split or changed, or a file named pwned would appear.
  const std::string url = "https://example.com/?q='a b';touch pwned;$(id)";
  UrlsDictionary* links = AddTable({{"store", url}});
  ASSERT_TRUE(links->Open("store"));
  ASSERT_TRUE(WaitForOpener()) << "the opener never finished";
  EXPECT_EQ(testing_support::ReadFileText(dir_ / "out" / "done" / "count"), "1");
  EXPECT_EQ(testing_support::ReadFileText(dir_ / "out" / "done" / "arg1"), url);
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(LinksOpen, ANameWithoutAnAddressOpensNothing) {
  // An opener that cannot start: any attempt to start it fails, and is logged, before Open
  // returns, so no waiting is needed to see that none was made.
  engine::Application::Instance().SetUrlOpener({(dir_ / "no-such-opener").string()});
  UrlsDictionary* links = AddTable({{"store", "https://example.com/"}});
  EXPECT_FALSE(links->Open("channel"));
  EXPECT_TRUE(log_.Has(LogLevel::Warning, "UrlsDictionary: No address for link 'channel'"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
  // The counterpart to the check above: with the same opener, a known name does log an error,
  // which shows that the earlier count of zero means no start was tried.
  EXPECT_FALSE(links->Open("store"));
  EXPECT_TRUE(log_.HasPart(LogLevel::Error, "OpenURL: could not start "));
}

}  // namespace
