/*
 * Checks the two text passes that put quotes around bare Infinity, -Infinity and NaN and take them
 * off again. Engine JSON may contain these bare words while strict JSON forbids them, so the
 * passes translate between the two forms. The tests cover the round trip, strings and keys that
 * must stay intact, a whole object written and read back, and broken text.
 */
#include "foundation/json_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/json_utility.h"

namespace foundation_test {
namespace {

using Common::JSONHelper;

struct Boost {
  std::string name;
  double expiry = 0.0;
  std::vector<double> marks;
  template <class V>
  void Fields(V& v) {
    // The serializer's visitor gets each field by name here; a field left out would be neither
    // written nor read.
    v("name", name);
    v("expiry", expiry);
    v("marks", marks);
  }
};

struct Case {
  const char* bare;     // as the engine writes it
  const char* escaped;  // as the server keeps it
};

// Texts that differ only by the quoting of non-finite numbers: each escapes to the other and back.
constexpr Case kRoundTrips[] = {
    {R"({"expiry":Infinity})", R"({"expiry":"Infinity"})"},
    {R"({"a":-Infinity,"b":NaN})", R"({"a":"-Infinity","b":"NaN"})"},
    {R"([Infinity, -Infinity, NaN, 1.5])", R"(["Infinity", "-Infinity", "NaN", 1.5])"},
    {"{\n  \"t\": [\n    NaN\n  ]\n}", "{\n  \"t\": [\n    \"NaN\"\n  ]\n}"},
    {R"({"s":"x","v":Infinity})", R"({"s":"x","v":"Infinity"})"},
    {R"({"n":1e5,"m":-2})", R"({"n":1e5,"m":-2})"},
};

TEST(JSONHelper, EscapesBareSpecialsAndUnescapesThemBack) {
  for (const Case& c : kRoundTrips) {
    EXPECT_EQ(JSONHelper::EscapeSpecials(c.bare), c.escaped);
    EXPECT_EQ(JSONHelper::UnescapeSpecials(c.escaped), c.bare);
    EXPECT_EQ(JSONHelper::UnescapeSpecials(JSONHelper::EscapeSpecials(c.bare)), c.bare);
  }
}

// A quoted word is unescaped only as a value. In the key case "NaN" is the complete string, yet it
// keeps its quotes because it names a member.
TEST(JSONHelper, TextInsideStringsAndKeysIsNeverAltered) {
  // Strings that mention the words, keys that are the words, and escaped quotes inside strings.
  const char* texts[] = {
      R"({"name":"Infinity and beyond"})", R"({"name":"NaN-bread","tag":"-Infinity!"})",
      R"({"NaN":1,"Infinity":2})",         R"({"quote":"say \"NaN\" twice"})",
      R"({"path":"C:\\","v":"ok"})",
  };
  for (const char* text : texts) {
    EXPECT_EQ(JSONHelper::EscapeSpecials(text), text);
    EXPECT_EQ(JSONHelper::UnescapeSpecials(text), text);
  }
  // Only the bare token outside strings is quoted.
  EXPECT_EQ(JSONHelper::EscapeSpecials(R"({"NaN":NaN,"s":"NaN x"})"),
            R"({"NaN":"NaN","s":"NaN x"})");
}

TEST(JSONHelper, EscapedSaveIsPlainJsonAndReadsBackBitExact) {
  // The name is deliberately the text Infinity: once escaped, it looks the same as the infinite
  // expiry beside it. The name read back must still be that text.
  Boost boost{"Infinity",
              std::numeric_limits<double>::infinity(),
              {-std::numeric_limits<double>::infinity(), std::nan(""), 0.1}};
  const std::string written = engine::JsonUtility::ToJson(boost);

  const std::string sent = JSONHelper::EscapeSpecials(written);
  EXPECT_TRUE(nlohmann::json::accept(sent)) << sent;
  EXPECT_EQ(nlohmann::json::parse(sent).at("name"), "Infinity") << "a string value is kept";

  const std::string received = JSONHelper::UnescapeSpecials(sent);
  std::string error;
  const std::optional<Boost> read = engine::JsonUtility::FromJson<Boost>(received, &error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->name, "Infinity");
  EXPECT_EQ(read->expiry, std::numeric_limits<double>::infinity());
  ASSERT_EQ(read->marks.size(), 3u);
  EXPECT_EQ(read->marks[0], -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(read->marks[1]));
  EXPECT_EQ(read->marks[2], 0.1);
}

// A quote that is not closed leaves the word after it alone, and NaNo and xInfinity show that a
// word must stand by itself to count.
TEST(JSONHelper, MalformedTextIsPassedThroughUnchanged) {
  const char* texts[] = {"", R"({"open":"NaN)", R"("NaN)", "\"", "NaNo", "xInfinity"};
  for (const char* text : texts) {
    EXPECT_EQ(JSONHelper::EscapeSpecials(text), text);
    EXPECT_EQ(JSONHelper::UnescapeSpecials(text), text);
  }
}

}  // namespace
}  // namespace foundation_test
