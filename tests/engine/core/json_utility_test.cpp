/*
 * Pins down the JSON text that records are turned into and the rules for reading it back. The
 * sample records list their members in a Fields template, and that one list drives both writing
 * and reading, so a member left out of it takes part in neither. Round trips compare whole
 * records, golden texts fix the exact layout, and tables of bad input check the error message and
 * that the target record stays as it was. The last part specializes JsonFieldCodec for a type
 * without Fields, which looks names up in a context handed to the JsonReader.
 */
#include "engine/core/json_utility.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::JsonReader;
using engine::JsonText;
using engine::JsonUtility;

// Enums travel as their underlying integer, so Blue is written as -7 and the text "Blue" is
// refused. A negative value here and one above 127 in Size exercise a signed and an unsigned
// underlying type.
enum class Color : int32_t { Red = 1, Green = 2, Blue = -7 };
enum class Size : uint8_t { Small = 0, Large = 200 };

// With no members the record still writes as {}, and reading still demands an object, so null is
// refused.
struct Empty {
  template <class V>
  void Fields(V&) {}
  bool operator==(const Empty&) const = default;
};

struct Item {
  std::string id;
  int32_t count = 0;
  // The visitor gets a name together with a reference to the member, which lets the same template
  // serve writing and reading. The order of the calls is the order in the written text; reading
  // goes by name.
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("count", count);
  }
  bool operator==(const Item&) const = default;
};

struct Base {
  int32_t version = 1;
  template <class V>
  void Fields(V& v) {
    v("version", version);
  }
  bool operator==(const Base&) const = default;
};

// Every built-in field kind, base class first.
struct Everything : Base {
  bool flag = false;
  int8_t i8 = 0;
  uint8_t u8 = 0;
  int16_t i16 = 0;
  uint16_t u16 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::string text;
  Color color = Color::Red;
  Size size = Size::Small;
  Item item;
  Empty empty;
  std::vector<Item> items;
  std::vector<double> numbers;
  std::vector<std::vector<int32_t>> grid;
  // vector<bool> packs its elements and hands out proxies instead of bool references, so list code
  // that binds a bool& to an element can't handle it. This member keeps that case covered.
  std::vector<bool> bits;
  std::vector<std::string> names;

  template <class V>
  void Fields(V& v) {
    // The qualified call is needed because this Fields hides the inherited one; a plain Fields(v)
    // would call itself without end. Standing first, it puts version ahead of the derived members.
    Base::Fields(v);
    v("flag", flag);
    v("i8", i8);
    v("u8", u8);
    v("i16", i16);
    v("u16", u16);
    v("i32", i32);
    v("u32", u32);
    v("i64", i64);
    v("u64", u64);
    v("f", f);
    v("d", d);
    v("text", text);
    v("color", color);
    v("size", size);
    v("item", item);
    v("empty", empty);
    v("items", items);
    v("numbers", numbers);
    v("grid", grid);
    v("bits", bits);
    v("names", names);
  }
  // Compares the Base part and then the members. A new member that Filled sets but Fields omits
  // therefore makes the round trip fail.
  bool operator==(const Everything&) const = default;
};

// Gives the members values unlike their defaults and favours the ends of the integer ranges, where
// a wrong width or sign would show. The bad-input test compares a record against a second call, so
// the result must be the same each time.
Everything Filled() {
  Everything e;
  e.version = 7;
  e.flag = true;
  e.i8 = -128;
  e.u8 = 255;
  e.i16 = -32768;
  e.u16 = 65535;
  e.i32 = std::numeric_limits<int32_t>::min();
  e.u32 = std::numeric_limits<uint32_t>::max();
  e.i64 = std::numeric_limits<int64_t>::min();
  e.u64 = std::numeric_limits<uint64_t>::max();
  e.f = 0.1f;
  e.d = 0.1;
  // Covers characters that need escaping (tab, quote, backslash) and UTF-8 sequences of two and
  // four bytes, which must pass through unchanged.
  e.text = "tab\t \"quoted\" \\ caf\xC3\xA9 \xF0\x9F\x8F\xB0";
  e.color = Color::Blue;
  e.size = Size::Large;
  e.item = {"gem", 3};
  e.items = {{"a", 1}, {"b", -2}};
  e.numbers = {1.5, -2.0, 1e300};
  // The empty row in the middle has to come back as a row of its own; dropping it would leave two
  // rows instead of three.
  e.grid = {{1, 2}, {}, {3}};
  e.bits = {true, false, true};
  e.names = {"", "x"};
  return e;
}

TEST(JsonUtilityRoundTrip, EveryFieldKindReadsBackEqual) {
  // Both layouts must give the same record, so the whitespace added by the pretty form may not
  // affect reading.
  for (const bool pretty : {false, true}) {
    const Everything original = Filled();
    const std::string text = JsonUtility::ToJson(original, pretty);
    std::string error;
    const std::optional<Everything> read = JsonUtility::FromJson<Everything>(text, &error);
    // ASSERT leaves the test here, since dereferencing an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(read.has_value()) << error << "\n" << text;
    EXPECT_EQ(*read, original) << text;
  }
}

TEST(JsonUtilityRoundTrip, NumbersAreBitExact) {
  // Values that are hard to print and parse exactly, among them the smallest denormal 5e-324 and a
  // negative zero. 9007199254740993.0 is 2^53 + 1, which no double can hold, so the literal is
  // already 9007199254740992 before any JSON is written.
  const double doubles[] = {0.1,
                            1e300,
                            5e-324,
                            -0.0,
                            1.0 / 3.0,
                            9007199254740993.0,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::min(),
                            1e23,
                            -123456.789e-200};
  for (const double value : doubles) {
    Everything e;
    e.d = value;
    const std::string text = JsonUtility::ToJson(e);
    const auto read = JsonUtility::FromJson<Everything>(text);
    ASSERT_TRUE(read.has_value()) << text;
    // Bits are compared because == treats -0.0 and 0.0 as equal and would let a lost sign pass.
    EXPECT_EQ(std::bit_cast<uint64_t>(read->d), std::bit_cast<uint64_t>(value)) << text;
  }
  // 7.038531e-26 is the one float (with its negation) that rounding via double gets wrong.
  const float floats[] = {0.1f,
                          -0.0f,
                          1.0f / 3.0f,
                          7.038531e-26f,
                          -7.038531e-26f,
                          16777216.0f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min()};
  for (const float value : floats) {
    Everything e;
    e.f = value;
    const std::string text = JsonUtility::ToJson(e);
    const auto read = JsonUtility::FromJson<Everything>(text);
    ASSERT_TRUE(read.has_value()) << text;
    EXPECT_EQ(std::bit_cast<uint32_t>(read->f), std::bit_cast<uint32_t>(value)) << text;
  }
  Everything e;
  // 2^53 + 1 and 2^63 + 1 don't fit a double exactly. If 64-bit integers took a detour through
  // double, both would come back one too low.
  e.i64 = (int64_t{1} << 53) + 1;
  e.u64 = (uint64_t{1} << 63) + 1;
  const auto read = JsonUtility::FromJson<Everything>(JsonUtility::ToJson(e));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->i64, e.i64);
  EXPECT_EQ(read->u64, e.u64);
}

// Base first, nested records and lists, an empty list and an empty record.
struct Slot : Base {
  std::string name;
  Color color = Color::Green;
  double progress = 0;
  Item best;
  std::vector<Item> items;
  std::vector<double> levels;
  std::vector<int32_t> none;
  Empty nothing;

  template <class V>
  void Fields(V& v) {
    Base::Fields(v);
    v("name", name);
    v("color", color);
    v("progress", progress);
    v("best", best);
    v("items", items);
    v("levels", levels);
    v("none", none);
    v("nothing", nothing);
  }
};

// Feeds both golden tests, so a change here must be carried into the compact and the pretty text
// alike.
Slot GoldenSlot() {
  Slot slot;
  slot.version = 3;
  slot.name = "North \"tower\"";
  slot.color = Color::Blue;
  slot.progress = 0.25;
  slot.best = {"a", 2};
  slot.items = {{"b", 1}, {"c", -4}};
  // A whole number such as -2.0 is written as -2, but -0.0 keeps its fraction, because a bare -0
  // could be read as the integer 0 and lose its sign. HUGE_VAL is infinity and comes out as a bare
  // word, which standard JSON doesn't have.
  slot.levels = {1.5, -2.0, -0.0, HUGE_VAL};
  return slot;
}

TEST(JsonUtilityWrite, CompactGolden) {
  EXPECT_EQ(JsonUtility::ToJson(GoldenSlot()),
            R"({"version":3,"name":"North \"tower\"","color":-7,"progress":0.25,)"
            R"("best":{"id":"a","count":2},"items":[{"id":"b","count":1},{"id":"c","count":-4}],)"
            R"("levels":[1.5,-2,-0.0,Infinity],"none":[],"nothing":{}})");
}

// The pretty form indents by four spaces a level and gives list elements their own lines, while an
// empty list or record stays on one line as [] or {}. The raw string holds its line breaks and
// spaces literally, so reindenting this source would break the match.
TEST(JsonUtilityWrite, PrettyGolden) {
  EXPECT_EQ(JsonUtility::ToJson(GoldenSlot(), true),
            R"({
    "version": 3,
    "name": "North \"tower\"",
    "color": -7,
    "progress": 0.25,
    "best": {
        "id": "a",
        "count": 2
    },
    "items": [
        {
            "id": "b",
            "count": 1
        },
        {
            "id": "c",
            "count": -4
        }
    ],
    "levels": [
        1.5,
        -2,
        -0.0,
        Infinity
    ],
    "none": [],
    "nothing": {}
})");
}

TEST(JsonUtilityWrite, StringsAreEscapedAndValidUtf8) {
  struct Case {
    std::string value;
    // The expected JSON literal with its surrounding quotes, spliced into the text of an Item
    // below.
    std::string json;
  };
  const Case cases[] = {
      {"plain /", R"("plain /")"},
      {"\"\\", R"("\"\\")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x01\x1f\x7f", 3) + std::string(1, '\0'), "\"\\u0001\\u001f\x7f\\u0000\""},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xB0",
       "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xB0\""},
      // A stray continuation byte, a truncated sequence, an overlong form and a surrogate.
      {"a\x80z \xE2\x82 \xC0\xAF \xED\xA0\x80",
       "\"a\xEF\xBF\xBDz \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD "
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    Item item{c.value, 0};
    const std::string text = JsonUtility::ToJson(item);
    EXPECT_EQ(text, R"({"id":)" + c.json + R"(,"count":0})");
    // Checks just that the text parses; bytes replaced while writing can't be turned back into the
    // original value.
    EXPECT_TRUE(JsonUtility::FromJson<Item>(text).has_value()) << text;
  }
}

TEST(JsonUtilityNonFinite, WrittenBareAndReadBareOrQuoted) {
  Everything e;
  e.d = -HUGE_VAL;
  e.f = std::numeric_limits<float>::quiet_NaN();
  e.numbers = {HUGE_VAL, std::nan("")};
  const std::string text = JsonUtility::ToJson(e);
  // Fields visits f right before d, so the two members stand side by side and one search covers
  // both.
  EXPECT_NE(text.find(R"("f":NaN,"d":-Infinity)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("numbers":[Infinity,NaN])"), std::string::npos) << text;

  struct Case {
    std::string value;
    double expected;
  };
  // The values are raw JSON tokens: the quoted forms carry their own quotes, and the last case
  // brings whitespace on both sides.
  const Case cases[] = {{"Infinity", HUGE_VAL},        {"-Infinity", -HUGE_VAL},
                        {"NaN", std::nan("")},         {R"("Infinity")", HUGE_VAL},
                        {R"("-Infinity")", -HUGE_VAL}, {R"("NaN")", std::nan("")},
                        {" \n\t-Infinity ", -HUGE_VAL}};
  for (const Case& c : cases) {
    // Puts the same token into a float, a double and a list element; the first case gives
    // {"f":Infinity,"d":Infinity,"numbers":[Infinity]}.
    const std::string json =
        R"({"f":)" + c.value + R"(,"d":)" + c.value + R"(,"numbers":[)" + c.value + "]}";
    std::string error;
    const auto read = JsonUtility::FromJson<Everything>(json, &error);
    ASSERT_TRUE(read.has_value()) << json << ": " << error;
    ASSERT_EQ(read->numbers.size(), 1u);
    for (const double got : {static_cast<double>(read->f), read->d, read->numbers[0]}) {
      // NaN is unequal to itself, so EXPECT_EQ could not succeed for it.
      if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(got)) << json;
      } else {
        EXPECT_EQ(got, c.expected) << json;
      }
    }
  }
}

TEST(JsonUtilityNonFinite, StringsHoldingTheWordsStayText) {
  Everything e;
  e.text = "Infinity";
  // The words must survive inside strings, which depends on finding where a string really ends.
  // The last name is written as "NaN\\": its closing quote follows two backslashes, which form one
  // escaped backslash, so the quote isn't escaped.
  e.names = {"NaN", "-Infinity", "\"NaN\" and \\\"Infinity", "NaN\\"};
  const auto read = JsonUtility::FromJson<Everything>(JsonUtility::ToJson(e));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->text, e.text);
  EXPECT_EQ(read->names, e.names);
}

TEST(JsonText, QuotesOnlyBareTokensOutsideStrings) {
  struct Case {
    std::string text;
    // An empty optional means that nothing was quoted, not that the text is valid: the
    // unterminated string in the last case gives it too.
    std::optional<std::string> quoted;
  };
  // A word counts when it stands alone as a value, so NaNa, xInfinity and +Infinity are left as
  // they are. The minus sign of -Infinity goes inside the quotes, and spacing around the tokens is
  // kept.
  const Case cases[] = {
      {R"({"a":1,"b":"Infinity NaN"})", std::nullopt},
      {R"({"a\"NaN":"\\","b":[]})", std::nullopt},
      {R"({"a":NaNa,"b":xInfinity,"c":+Infinity})", std::nullopt},
      {R"({"a":NaN})", R"({"a":"NaN"})"},
      {R"([Infinity,-Infinity, NaN])", R"(["Infinity","-Infinity", "NaN"])"},
      {R"({"s":"\\",  "x":-Infinity})", R"({"s":"\\",  "x":"-Infinity"})"},
      {R"({"s":"\"NaN\"","x":NaN})", R"({"s":"\"NaN\"","x":"NaN"})"},
      {R"({"open":"NaN)", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JsonText::QuoteNonFinite(c.text), c.quoted) << c.text;
}

TEST(JsonUtilityRead, MatchesByNameIgnoresUnknownKeepsAbsent) {
  Everything e = Filled();
  Everything expected = e;
  // The members come in another order than in Fields, and "unknown" holds a nested object that the
  // default mode has to skip as a whole.
  const std::string text = R"({"names":["z"],"unknown":{"deep":[1,2]},"item":{"count":9},"i32":-5,)"
                           R"("version":8,"items":[{"id":"only"}],"bits":[]})";
  std::string error;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(text, e, &error)) << error;
  expected.names = {"z"};
  expected.item.count = 9;  // a nested record keeps its absent members
  expected.i32 = -5;
  expected.version = 8;
  expected.items = {{"only", 0}};  // a list is replaced whole, elements start from defaults
  expected.bits = {};
  EXPECT_EQ(e, expected);
  EXPECT_TRUE(error.empty());
}

TEST(JsonUtilityRead, IntegersAcceptIntegralFloats) {
  // What counts is the value and not the notation: 2.55e2 is 255, a whole number that just fits
  // uint8_t.
  const auto read = JsonUtility::FromJson<Everything>(R"({"i32":3.0,"i64":-1e3,"u8":2.55e2})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->i32, 3);
  EXPECT_EQ(read->i64, -1000);
  EXPECT_EQ(read->u8, 255);
}

TEST(JsonUtilityRead, BadInputChangesNothingAndNamesThePath) {
  struct Case {
    const char* text;
    const char* error;  // a prefix for parse errors
  };
  // Several cases put a good member before the bad one; applying members while reading would leave
  // version at 2 instead of the 7 from Filled. An integer token beyond the range, such as
  // 9223372036854775808 for i64, reports the range, whereas 1e300 is reported as not being an
  // integer.
  const Case cases[] = {
      {"", "parse error at line 1, column 1"},
      {R"({"version":2,"items":[{"id":"a")", "parse error"},
      {R"({"version":2} trailing)", "parse error"},
      {R"({"version":2,"text":Inf})", "parse error"},
      {"[1,2]", "expected object"},
      {"null", "expected object"},
      {R"({"version":2,"items":[{"id":"a"},{"id":"b","count":"3"}]})",
       "items[1].count: expected integer"},
      {R"({"grid":[[1],[2,3.5]]})", "grid[1][1]: expected integer"},
      {R"({"i8":128})", "i8: integer out of range (-128..127)"},
      {R"({"u8":-1})", "u8: integer out of range (0..255)"},
      {R"({"u64":-1})", "u64: integer out of range (0..18446744073709551615)"},
      {R"({"i64":9223372036854775808})",
       "i64: integer out of range (-9223372036854775808..9223372036854775807)"},
      {R"({"i64":1e300})", "i64: expected integer"},
      {R"({"i32":2.5})", "i32: expected integer"},
      {R"({"i32":Infinity})", "i32: expected integer"},
      {R"({"color":"Blue"})", "color: expected integer"},
      {R"({"d":null})", "d: expected number"},
      {R"({"d":"1.5"})", "d: expected number"},
      {R"({"f":1e39})", "f: number out of range for float"},
      {R"({"flag":1})", "flag: expected boolean"},
      {R"({"text":5})", "text: expected string"},
      {R"({"items":{}})", "items: expected list"},
      {R"({"item":[]})", "item: expected object"},
      {R"({"empty":null})", "empty: expected object"},
  };
  for (const Case& c : cases) {
    Everything record = Filled();
    std::string error;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(c.text, record, &error)) << c.text;
    EXPECT_EQ(record, Filled()) << c.text;
    EXPECT_TRUE(error.starts_with(c.error)) << c.text << " gave: " << error;
    // The same input must also fail when FromJson builds the record itself, here without passing
    // an error string.
    EXPECT_FALSE(JsonUtility::FromJson<Everything>(c.text).has_value()) << c.text;
  }
}

TEST(JsonReaderStrict, RejectsUnknownMembersAtTheirPath) {
  const std::string text = R"({"version":2,"items":[{"id":"a","extra":1}]})";
  Everything record = Filled();
  // Passing true makes unknown members an error; the reader built without arguments further down
  // accepts the same text.
  JsonReader strict(true);
  EXPECT_FALSE(strict.ReadText(text, record));
  EXPECT_EQ(strict.Error(), "items[0].extra: unknown member");
  EXPECT_EQ(record, Filled());

  // Reuses the reader that has just failed: a successful read must clear the old error.
  EXPECT_TRUE(strict.ReadText(R"({"version":2,"items":[{"id":"a"}]})", record));
  EXPECT_TRUE(strict.Error().empty());
  EXPECT_EQ(record.version, 2);

  JsonReader lenient;
  EXPECT_TRUE(lenient.ReadText(text, record));
}

// A type read through the extension point: a name resolved through the caller's context.
struct Handle {
  // Handle has no Fields template, so it is written and read through the JsonFieldCodec
  // specialization below.
  int32_t id = 0;
  bool operator==(const Handle&) const = default;
};

// Maps the names used in the text to the ids stored in a Handle. Deriving from JsonReader::Context
// lets the codec get back to it from the reader's context pointer.
struct Registry : JsonReader::Context {
  std::map<std::string, int32_t> ids;
};

}  // namespace

// The unnamed namespace is closed first because a specialization can't be declared inside it. This
// has to come before the code that writes or reads a Handle, or the general template would be
// instantiated for it.
template <>
struct engine::JsonFieldCodec<Handle> {
  // Writes the id as a number, whereas Read takes a name to look up, so the test checks the two
  // directions with separate texts.
  static void Write(JsonWriter& writer, const Handle& handle) {
    writer.BeginObject();
    writer.Key("ref");
    writer.Int(handle.id);
    writer.EndObject();
  }

  static bool Read(JsonReader& reader, const nlohmann::json& value, Handle& handle) {
    // dynamic_cast gives null both for a missing context and for one of another type, so a single
    // check covers both.
    const auto* registry = dynamic_cast<const Registry*>(reader.UserContext());
    if (registry == nullptr) return reader.Fail("handles need a registry");
    // The order matters: nlohmann's operator[] on a const value requires the key to exist, so
    // contains has to run before it.
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
      return reader.Fail("expected {\"ref\": name}");
    }
    const auto found = registry->ids.find(value["ref"].get<std::string>());
    if (found == registry->ids.end()) return reader.Fail("unknown reference");
    // Checks run on each call, but the handle is changed only while the reader is applying.
    // Assigning without this test would alter the record even when a later member turns out to be
    // bad.
    if (reader.Applying()) handle.id = found->second;
    return true;
  }
};

namespace {

// Holds the custom type both directly and in a list, so the list code has to go through the
// specialization too.
struct Linked {
  Handle owner;
  std::vector<Handle> targets;
  template <class V>
  void Fields(V& v) {
    v("owner", owner);
    v("targets", targets);
  }
  bool operator==(const Linked&) const = default;
};

TEST(JsonFieldCodecExtension, CustomCodecWritesReadsAndFailsWithPath) {
  EXPECT_EQ(JsonUtility::ToJson(Linked{{4}, {{5}}}),
            R"({"owner":{"ref":4},"targets":[{"ref":5}]})");

  Registry registry;
  registry.ids = {{"north", 1}, {"south", 2}};
  JsonReader reader(false, &registry);
  Linked linked;
  ASSERT_TRUE(reader.ReadText(R"({"owner":{"ref":"south"},"targets":[{"ref":"north"}]})", linked))
      << reader.Error();
  EXPECT_EQ(linked, (Linked{{2}, {{1}}}));

  // "north" resolves for the owner and the first target, but "west" isn't registered. The whole
  // read fails, and linked keeps the ids 2 and 1 from the read before.
  EXPECT_FALSE(reader.ReadText(
      R"({"owner":{"ref":"north"},"targets":[{"ref":"north"},{"ref":"west"}]})", linked));
  EXPECT_EQ(reader.Error(), "targets[1]: unknown reference");
  EXPECT_EQ(linked, (Linked{{2}, {{1}}}));

  JsonReader withoutContext;
  EXPECT_FALSE(withoutContext.ReadText(R"({"owner":{"ref":"north"}})", linked));
  EXPECT_EQ(withoutContext.Error(), "owner: handles need a registry");
}

}  // namespace
