// The issue reporter's drafts as the mail handler gets them: one "mailto:" argument handed to
// the system's opener, read back and taken apart as a mail program would.
#include "sdk/tools/report_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include "engine/application/application.h"
#include "engine/application/system_info.h"
#include "engine/platform/base64.h"
#include "tests/sdk/sdk_fixture.h"
#include "tests/support/file_text.h"
#include "tests/support/recording_opener.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Tolvenex::ReportController;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding; none when a '%' is not followed by two capital hex digits or a byte is
// left unescaped that a mail program would read as part of the link's syntax.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '&' || c == '#' || c == '?' || c == '=' || c == '+' || c == ' ' || c == '\n') {
      return std::nullopt;
    } else {
      out += c;
    }
  }
  return out;
}

struct Draft {
  std::string address;
  std::map<std::string, std::string> fields;  // subject and body, unescaped
};

// Splits "mailto:ADDRESS?subject=...&body=..." as RFC 6068 reads it.
std::optional<Draft> ReadDraft(const std::string& link) {
  if (!link.starts_with("mailto:")) return std::nullopt;
  const size_t query = link.find('?');
  if (query == std::string::npos) return std::nullopt;
  Draft draft;
  draft.address = link.substr(7, query - 7);
  std::string_view rest = std::string_view(link).substr(query + 1);
  while (!rest.empty()) {
    const size_t end = rest.find('&');
    const std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const size_t equals = field.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    auto value = Unescape(field.substr(equals + 1));
    if (!value) return std::nullopt;
    draft.fields[std::string(field.substr(0, equals))] = *value;
  }
  return draft;
}

class ReportControllerTest : public sdk_test::SdkFixture {
 protected:
  ReportControllerTest() {
    engine::Application::ResetInstance(
        {"com.tolvenex.idletower", "Idle Tower", "Tolvenex", "1.4.2"});
    std::ofstream(dir_ / "opener.sh") << testing_support::kRecordingOpener;
    std::filesystem::create_directory(dir_ / "out");
    engine::Application::Instance().SetUrlOpener(
        {"sh", (dir_ / "opener.sh").string(), (dir_ / "out").string()});
  }
  ~ReportControllerTest() override { engine::Application::ResetInstance(); }

  /// The one argument the opener was started with.
  std::string Opened() {
    const auto done = dir_ / "out" / "done";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(done) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(testing_support::ReadFileText(done / "count"), "1");
    return testing_support::ReadFileText(done / "arg1");
  }

  static std::string Platform() { return engine::Application::Instance().PlatformName(); }

  testing_support::TempDir dir_;
};

TEST_F(ReportControllerTest, FeedbackOpensACompleteDraft) {
  ASSERT_TRUE(ReportController::SendFeedback("The mill is great", "[global, {\"money\":5}]"));
  const auto draft = ReadDraft(Opened());
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->address, "support@tolvenex.example");
  EXPECT_EQ(draft->fields.size(), 2u);
  EXPECT_EQ(draft->fields.at("subject"),
            "What can we improve?  \u2014 com.tolvenex.idletower  " + Platform() + " \u2014 1.4.2");
  const std::string body = draft->fields.at("body");
  const std::string shortInfo =
      "ShortInfo: \nApp: Idle Tower \nPlatform: " + Platform() + " \nVersion: 1.4.2\n\n";
  EXPECT_EQ(ReportController::ShortInfo(), shortInfo);
  const std::string marker(ReportController::kMarker);
  EXPECT_EQ(body, shortInfo + "The mill is great \n \n \n \n\n" + marker +
                      engine::Base64Encode("[global, {\"money\":5}]") + "\n\n" +
                      engine::Base64Encode(ReportController::DeviceText()) + "\n" + marker);
}

TEST_F(ReportControllerTest, SupportOpensACompleteDraft) {
  ASSERT_TRUE(ReportController::ContactSupport("I lost my castle", "userid=42"));
  const auto draft = ReadDraft(Opened());
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->fields.at("subject"),
            "Support \u2014 com.tolvenex.idletower  " + Platform() + " \u2014 1.4.2");
  const std::string marker(ReportController::kMarker);
  EXPECT_EQ(draft->fields.at("body"),
            ReportController::ShortInfo() + "\nMessage:\nI lost my castle\n\n\n" + marker +
                engine::Base64Encode("userid=42") + "\n\n" +
                engine::Base64Encode(ReportController::DeviceText()) + "\n" + marker);
}

TEST_F(ReportControllerTest, NoCharacterOfTheMessageOrTheDataCutsOrChangesTheDraft) {
  struct Case {
    const char* message;
    const char* data;
  };
  const Case cases[] = {
      {"", ""},
      {"a & b", "&body=forged"},
      {"#1 fan", "x#y"},
      {"100% sure?", "?subject=forged"},
      {"two\nlines\n", "k=v; a+b c"},
      {"caf\xC3\xA9 \xF0\x9F\x8F\xB0", ""},
  };
  for (const Case& c : cases) {
    for (bool support : {false, true}) {
      const std::string link =
          support ? ReportController::SupportLink(c.message, c.data)
                  : ReportController::FeedbackLink(
                        c.message,
                        std::span(reinterpret_cast<const uint8_t*>(c.data), std::strlen(c.data)));
      const auto draft = ReadDraft(link);
      ASSERT_TRUE(draft) << link;
      EXPECT_EQ(draft->fields.size(), 2u) << link;
      const std::string& body = draft->fields.at("body");
      const std::string expectedStart =
          ReportController::ShortInfo() + (support ? "\nMessage:\n" : "") + c.message;
      EXPECT_THAT(body, StartsWith(expectedStart)) << link;
      EXPECT_THAT(body, HasSubstr(engine::Base64Encode(c.data)));
      // Line breaks of the body show as %0A in the link.
      EXPECT_EQ(link.find('\n'), std::string::npos);
      EXPECT_THAT(link, HasSubstr("ShortInfo%3A%20%0AApp"));
    }
  }
}

TEST_F(ReportControllerTest, DataOutsideAsciiBecomesQuestionMarksBeforeBase64) {
  EXPECT_EQ(ReportController::AsciiBytes("caf\xC3\xA9 \xF0\x9F\x8F\xB0!"), "caf? ?!");
  ASSERT_TRUE(ReportController::SendFeedback("", "\xD0\xB1\xD0\xB0\xD1\x88\xD0\xBD\xD1\x8F"));
  const auto draft = ReadDraft(Opened());
  ASSERT_TRUE(draft);
  EXPECT_THAT(draft->fields.at("body"), HasSubstr(engine::Base64Encode("?????")));
  // Bytes given as bytes are kept as they are.
  const uint8_t raw[] = {0xFF, 0x00, 0x80};
  const auto bytes = ReadDraft(ReportController::FeedbackLink("", raw));
  ASSERT_TRUE(bytes);
  EXPECT_THAT(bytes->fields.at("body"),
              HasSubstr(engine::Base64Encode(std::string("\xFF\x00\x80", 3))));
}

TEST_F(ReportControllerTest, TheDeviceBlockDescribesThisMachine) {
  const engine::SystemInfoValues system = engine::SystemInfo::Values();
  const std::string device = ReportController::DeviceText();
  EXPECT_THAT(device, StartsWith("\ngraphicsMemorySize: "));
  EXPECT_THAT(device, HasSubstr("\nprocessorCount: " + std::to_string(system.processorCount) +
                                "\ndeviceModel: " + system.deviceModel +
                                "\ndeviceName: " + system.deviceName + "\n"));
  EXPECT_THAT(device, HasSubstr("\nsystemMemorySize: " + std::to_string(system.systemMemorySize)));
  EXPECT_THAT(device, HasSubstr("\noperatingSystem: Linux "));
  // No product-analytics client is installed here: its identifier is empty.
  EXPECT_THAT(device, testing::EndsWith("\nAmplitude device id "));
}

TEST_F(ReportControllerTest, ADraftThatCannotBeOpenedSaysSo) {
  engine::Application::Instance().SetUrlOpener({(dir_ / "missing-opener").string()});
  EXPECT_FALSE(ReportController::ContactSupport("hello", ""));
  EXPECT_TRUE(log_.HasPart(engine::LogLevel::Error, "OpenURL: "));
}

}  // namespace
