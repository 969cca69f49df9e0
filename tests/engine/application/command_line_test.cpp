/*
 * Checks how engine::CommandLine turns argument lists into option values, flags, positionals and
 * error texts. Each test builds a fresh GameCommandLine(), parses into that object and then
 * queries it, so results are read only after Parse. One table-driven suite holds argument lists
 * that must parse cleanly, the other holds malformed ones with their exact messages. The single
 * tests after them cover partial failure, typed getters, repeated parsing, help layout and
 * re-registration.
 */
#include "engine/application/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::CommandLine;
using engine::CommandLineOption;
using engine::CommandLineValue;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The game's own options, plus an integer one so that every value kind is covered.
CommandLine GameCommandLine() {
  // Registration order matters here: later tests expect "seconds" at index 0 and "content" at
  // index 1 of Options(), and five options in total.
  CommandLine commandLine;
  // The trailing {} leaves an option without a default, so GetString gives nullopt until a value
  // is parsed. Only "content" has a default.
  commandLine.AddOption(
      {"seconds", CommandLineValue::Double, "N", "Run N seconds, then quit.", {}});
  commandLine.AddOption({"content", CommandLineValue::String, "DIR", "Content root.", "content"});
  commandLine.AddOption(
      {"data-dir", CommandLineValue::String, "DIR", "Where prefs and saves are kept.", {}});
  commandLine.AddOption({"count", CommandLineValue::Int, "K", "How many.", {}});
  // A None option takes no value, so its value name is empty and its help line shows just
  // "--help".
  commandLine.AddOption({"help", CommandLineValue::None, "", "Show this help and exit.", {}});
  return commandLine;
}

// One argument list that must parse without errors, with the state expected afterwards.
struct ParseCase {
  std::string label;
  std::vector<std::string> arguments;
  // Only the names listed here are looked up, so an option left out of the map is not checked for
  // its value.
  std::map<std::string, std::optional<std::string>> strings;  // name -> GetString
  // This list has to be complete: the test walks every registered option and expects Has to be
  // false for names missing here.
  std::vector<std::string> given;                             // names for which Has is true
  std::vector<std::string> positional;
  // GoogleTest finds this friend by argument-dependent lookup and prints the label in place of the
  // struct's contents.
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.label; }
};

class CommandLineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, RecordsValuesFlagsAndPositionals) {
  const ParseCase& c = GetParam();
  CommandLine commandLine = GameCommandLine();
  EXPECT_TRUE(commandLine.Parse(c.arguments));
  EXPECT_THAT(commandLine.Errors(), IsEmpty());
  for (const auto& [name, expected] : c.strings)
    EXPECT_EQ(commandLine.GetString(name), expected) << name;
  // Looping over the registered options, not over c.given, also catches an option that is wrongly
  // marked as given.
  for (const CommandLineOption& option : commandLine.Options()) {
    const bool expected = std::find(c.given.begin(), c.given.end(), option.name) != c.given.end();
    EXPECT_EQ(commandLine.Has(option.name), expected) << option.name;
  }
  // The comparison is ordered, so positionals must keep their order from the command line.
  EXPECT_THAT(commandLine.Positional(), ElementsAreArray(c.positional));
}

// With no arguments "content" still reads as its default, yet Has stays false, because a default
// does not count as given. "--content=a=b" splits at the first equals sign only and yields "a=b".
// A value written as "--content=" is an empty string that overrides the default. A lone "-" is a
// positional, and after "--" even "--seconds" and "-h" are positionals, although "-h" before it
// would be an error.
INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineParse,
    testing::Values(
        ParseCase{"Nothing",
                  {},
                  {{"content", "content"}, {"data-dir", std::nullopt}, {"seconds", std::nullopt}},
                  {},
                  {}},
        ParseCase{"SpaceValue", {"--seconds", "5"}, {{"seconds", "5"}}, {"seconds"}, {}},
        ParseCase{"EqualsValue", {"--seconds=2.5"}, {{"seconds", "2.5"}}, {"seconds"}, {}},
        ParseCase{
            "OnlyFirstEqualsSplits", {"--content=a=b"}, {{"content", "a=b"}}, {"content"}, {}},
        ParseCase{"EmptyValueWithEquals", {"--content="}, {{"content", ""}}, {"content"}, {}},
        ParseCase{
            "NegativeNumberIsAValue", {"--seconds", "-5"}, {{"seconds", "-5"}}, {"seconds"}, {}},
        ParseCase{"ValueWithSpaces",
                  {"--data-dir", "/home/a b/c"},
                  {{"data-dir", "/home/a b/c"}},
                  {"data-dir"},
                  {}},
        ParseCase{"LastValueWins",
                  {"--seconds", "1", "--seconds=2"},
                  {{"seconds", "2"}},
                  {"seconds"},
                  {}},
        ParseCase{"Flag", {"--help"}, {{"help", ""}}, {"help"}, {}},
        ParseCase{"PositionalsAroundOptions",
                  {"one", "--help", "two", "-", "--count", "3"},
                  {{"count", "3"}},
                  {"help", "count"},
                  {"one", "two", "-"}},
        ParseCase{"DoubleDashEndsOptions",
                  {"--help", "--", "--seconds", "x", "-h"},
                  {{"seconds", std::nullopt}},
                  {"help"},
                  {"--seconds", "x", "-h"}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.label; });

// One argument list that Parse must refuse, with the messages it must leave behind.
struct ErrorCase {
  std::string label;
  std::vector<std::string> arguments;
  // Complete message texts in the order of the arguments; an extra, missing or reordered message
  // fails the case.
  std::vector<std::string> errors;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.label; }
};

class CommandLineErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrors, ReportsEveryProblem) {
  const ErrorCase& c = GetParam();
  CommandLine commandLine = GameCommandLine();
  EXPECT_FALSE(commandLine.Parse(c.arguments));
  EXPECT_THAT(commandLine.Errors(), ElementsAreArray(c.errors));
}

// 2147483648 is one more than the largest 32-bit signed integer, so it is refused instead of
// wrapping. "--help" after "--content" is not taken as its value, whereas "-5" after "--seconds"
// is accepted in the suite above. In "AllReported" parsing goes on after each problem, and "x" is
// used up as the value of "--seconds", so three arguments give three messages.
INSTANTIATE_TEST_SUITE_P(
    Malformed, CommandLineErrors,
    testing::Values(
        ErrorCase{"UnknownOption", {"--bogus"}, {"unknown option --bogus"}},
        ErrorCase{"UnknownOptionWithValue", {"--bogus=1"}, {"unknown option --bogus"}},
        ErrorCase{"SingleDash", {"-h"}, {"unknown option -h (options start with --)"}},
        ErrorCase{"NotANumber", {"--seconds", "abc"}, {"--seconds: \"abc\" is not a number"}},
        ErrorCase{
            "CommaIsNotADecimalPoint", {"--seconds=1,5"}, {"--seconds: \"1,5\" is not a number"}},
        ErrorCase{"TrailingGarbage", {"--seconds", "5s"}, {"--seconds: \"5s\" is not a number"}},
        ErrorCase{"FractionForInt", {"--count", "1.5"}, {"--count: \"1.5\" is not an integer"}},
        ErrorCase{
            "IntOverflow", {"--count=2147483648"}, {"--count: \"2147483648\" is not an integer"}},
        ErrorCase{"MissingValueAtEnd", {"--seconds"}, {"--seconds needs a value (N)"}},
        ErrorCase{"OptionIsNotAValue", {"--content", "--help"}, {"--content needs a value (DIR)"}},
        ErrorCase{"FlagWithValue", {"--help=yes"}, {"--help takes no value"}},
        ErrorCase{"AllReported",
                  {"--bogus", "--seconds", "x", "--count=y"},
                  {"unknown option --bogus", "--seconds: \"x\" is not a number",
                   "--count: \"y\" is not an integer"}}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.label; });

// A failed Parse still leaves usable results: "abc" is dropped, "--content" finds no value, and
// the "--help" that follows it is still recorded as a flag.
TEST(CommandLine, BadValueIsNotRecordedButTheRestIs) {
  CommandLine commandLine = GameCommandLine();
  EXPECT_FALSE(
      commandLine.Parse(std::vector<std::string>{"--seconds", "abc", "--content", "--help"}));
  EXPECT_FALSE(commandLine.Has("seconds"));
  EXPECT_EQ(commandLine.GetDouble("seconds"), std::nullopt);
  EXPECT_EQ(commandLine.GetString("content"), "content");  // the default; no value was taken
  EXPECT_TRUE(commandLine.Has("help"));
}

TEST(CommandLine, TypedGettersParseInvariantValues) {
  CommandLine commandLine = GameCommandLine();
  // ASSERT stops the test here, since the getters below mean nothing if parsing failed.
  ASSERT_TRUE(
      commandLine.Parse(std::vector<std::string>{"--seconds", " 1.5e1 ", "--count", "-42"}));
  // Spaces around the number are allowed and the exponent is applied: 1.5e1 is 1.5 times 10, which
  // is 15.
  EXPECT_EQ(commandLine.GetDouble("seconds"), 15.0);
  EXPECT_EQ(commandLine.GetInt("count"), -42);
  // A string option read as a number: malformed is nullopt, not 0.
  EXPECT_EQ(commandLine.GetDouble("content"), std::nullopt);
  // Asking for a name that was never registered gives nullopt as well.
  EXPECT_EQ(commandLine.GetInt("unregistered"), std::nullopt);
}

TEST(CommandLine, ParseArgvSkipsProgramAndReplacesEarlierResult) {
  CommandLine commandLine = GameCommandLine();
  ASSERT_TRUE(commandLine.Parse(std::vector<std::string>{"--help", "left-over"}));
  // The count of 3 includes argv[0], the program name, which must not turn up as a positional.
  const char* argv[] = {"idle-tower", "--seconds", "3"};
  ASSERT_TRUE(commandLine.Parse(3, argv));
  // The second Parse starts from nothing, so neither the flag nor the positional of the first call
  // survives.
  EXPECT_FALSE(commandLine.Has("help"));
  EXPECT_THAT(commandLine.Positional(), IsEmpty());
  EXPECT_EQ(commandLine.GetDouble("seconds"), 3.0);
}

TEST(CommandLine, HelpListsEveryOptionAligned) {
  const CommandLine commandLine = GameCommandLine();
  const std::string help = commandLine.HelpText("idle-tower");
  std::istringstream lines(help);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "Usage: idle-tower [options]");

  std::vector<std::string> optionLines;
  // Usage and any other lines are skipped; only lines indented by two spaces and starting with
  // "--" describe options.
  while (std::getline(lines, line))
    if (line.starts_with("  --")) optionLines.push_back(line);
  // The sizes must match before the loop below uses one index for both lists.
  ASSERT_EQ(optionLines.size(), commandLine.Options().size());
  // The first option's description sets the column that all the other descriptions must share.
  const size_t column = optionLines[0].find("Run N seconds");
  ASSERT_NE(column, std::string::npos);
  for (size_t i = 0; i < optionLines.size(); ++i) {
    const CommandLineOption& option = commandLine.Options()[i];
    // For "seconds" this builds "  --seconds N", and for "help", which has no value name, "
    // --help".
    const std::string head =
        "  --" + option.name + (option.valueName.empty() ? "" : " " + option.valueName);
    // The added space makes sure the head ends there and does not run into the description.
    EXPECT_TRUE(optionLines[i].starts_with(head + " ")) << optionLines[i];
    EXPECT_EQ(optionLines[i].find(option.description), column) << optionLines[i];
  }
  EXPECT_THAT(optionLines[1], testing::EndsWith("(default: content)"));
}

TEST(CommandLine, RegisteringANameAgainReplacesIt) {
  CommandLine commandLine = GameCommandLine();
  // The new entry takes over the old one's place, so the count stays at five and index 0 now holds
  // the new description.
  commandLine.AddOption({"seconds", CommandLineValue::Int, "N", "Whole seconds.", "10"});
  ASSERT_EQ(commandLine.Options().size(), 5u);
  EXPECT_EQ(commandLine.Options()[0].description, "Whole seconds.");
  // 2.5 was valid while "seconds" was a Double; it fails now because the replacement is an Int.
  // The bad value is not kept, so GetInt falls back to the default "10".
  EXPECT_FALSE(commandLine.Parse(std::vector<std::string>{"--seconds=2.5"}));
  EXPECT_EQ(commandLine.GetInt("seconds"), 10);
}

}  // namespace
