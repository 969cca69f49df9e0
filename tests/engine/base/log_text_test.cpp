/*
 * Pins down how raw text is escaped for the log. The table compares the result of LogText with the
 * exact expected spelling, and the last test sends one string through Log to both a capture and a
 * file.
 */
#include "engine/log/log_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/log.h"
#include "tests/support/file_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::LogText;
using namespace std::string_literals;

struct Case {
  const char* name;
  std::string raw;
  std::string logged;
};

class LogTextCases : public testing::TestWithParam<Case> {};

TEST_P(LogTextCases, EscapesWhatIsNotPrintableUtf8) {
  EXPECT_EQ(LogText(GetParam().raw), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LogTextCases,
    testing::Values(Case{"Plain", "Loaded scene \"Boot\" \\ 3", "Loaded scene \"Boot\" \\ 3"},
                    Case{"ValidUtf8", "Привет, 塔 🏰", "Привет, 塔 🏰"},
                    Case{"LineBreaksAndTabs", "a\nb\r\tc", "a\\nb\\r\\tc"},
                    Case{"OtherControls", "nul\0esc\x1b[31mdel\x7f"s,
                         "nul\\x00esc\\x1b[31mdel\\x7f"},
                    Case{"C1Controls", "next\xc2\x85line", "next\\u0085line"},
                    Case{"StrayBytes", "\xff\xfe{}", "\\xff\\xfe{}"},
                    Case{"TruncatedSequence", "ab\xe5\xa1", "ab\\xe5\\xa1"},
                    Case{"Overlong", "\xc0\xaf", "\\xc0\\xaf"},
                    Case{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                    Case{"AboveUnicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                    Case{"ContinuationWithoutLead", "a\x80z", "a\\x80z"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a file or a reply holds reaches every output escaped: the hook and the log file.
TEST(LogText, EveryLogLineIsEscaped) {
  testing_support::TempDir dir;
  testing_support::LogCapture capture(engine::LogLevel::Exception);
  ASSERT_TRUE(engine::Log::SetFile(dir / "game.log"));
  engine::Log::Warning("bad value \"\xff\" in\nprefs.json");
  // The empty path replaces game.log as the target before the file is read back.
  engine::Log::SetFile({});
  EXPECT_TRUE(capture.Has(engine::LogLevel::Warning, "bad value \"\\xff\" in\\nprefs.json"));
  EXPECT_EQ(testing_support::ReadFileText(dir / "game.log"),
            "[Warning] bad value \"\\xff\" in\\nprefs.json\n");
}

}  // namespace
