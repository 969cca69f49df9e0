/*
 * Checks that doubles are written and read in one fixed text form, whatever locale the thread
 * uses. Tables list texts that must parse, texts that must be refused and the exact output for
 * chosen values. A round-trip test then feeds FormatInvariant's output to ParseDoubleInvariant
 * over many bit patterns, and the last test repeats a few checks under a decimal-comma locale.
 * Results are compared by bits where the sign of zero or the last digit matters.
 */
#include "engine/application/invariant_number.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

using engine::FormatInvariant;
using engine::ParseDoubleInvariant;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct ParseCase {
  std::string text;
  double expected;
  // PrintToString quotes and escapes the text, so tabs and line ends in a case stay visible in the
  // test output.
  friend void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
  }
};

class ParseDoubleInvariantAccepts : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDoubleInvariantAccepts, ReadsTheValueExactly) {
  const std::optional<double> value = ParseDoubleInvariant(GetParam().text);
  // Must come before the dereference below, because reading an empty optional is undefined.
  ASSERT_TRUE(value.has_value()) << GetParam().text;
  // Comparing bits tells -0.0 from 0.0, which the == operator treats as equal; "-0" has to keep
  // its sign.
  EXPECT_EQ(std::bit_cast<uint64_t>(*value), std::bit_cast<uint64_t>(GetParam().expected))
      << GetParam().text << " gave " << *value;
}

// "12.5e308" is 1.25e309, above the largest double of about 1.8e308, so it becomes infinity.
// "0.0001e-320" is 1e-324, less than half of the smallest positive double, so it rounds to zero.
// "0e99999" stays zero however large its exponent is.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDoubleInvariantAccepts,
    testing::Values(ParseCase{"0", 0.0}, ParseCase{"-0", -0.0}, ParseCase{"1.5", 1.5},
                    ParseCase{"0.1", 0.1}, ParseCase{" 2.5 ", 2.5}, ParseCase{"\t-3\r\n", -3.0},
                    ParseCase{"+4", 4.0}, ParseCase{"1e3", 1000.0}, ParseCase{"1E-2", 0.01},
                    ParseCase{"-1.5e+2", -150.0}, ParseCase{".5", 0.5}, ParseCase{"5.", 5.0},
                    ParseCase{"007", 7.0},
                    ParseCase{"123456789012345678901234567890", 1.2345678901234568e29},
                    ParseCase{"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
                    ParseCase{"1.7976931348623157e308", std::numeric_limits<double>::max()},
                    ParseCase{"Infinity", kInf}, ParseCase{"-Infinity", -kInf},
                    ParseCase{"+Infinity", kInf}, ParseCase{" infinity ", kInf},
                    // Beyond double's range: rounded as IEEE says, not refused.
                    ParseCase{"1e400", kInf}, ParseCase{"-1e400", -kInf},
                    ParseCase{"12.5e308", kInf}, ParseCase{"1e-400", 0.0},
                    ParseCase{"-1e-400", -0.0}, ParseCase{"0.0001e-320", 0.0},
                    ParseCase{"0e99999", 0.0}));

// NaN is unequal even to itself, so these texts cannot go through the table and are checked with
// isnan.
TEST(ParseDoubleInvariant, AcceptsNotANumber) {
  for (const char* text : {"NaN", "nan", "-NaN", " NaN\t"}) {
    const std::optional<double> value = ParseDoubleInvariant(text);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_TRUE(std::isnan(*value)) << text;
  }
}

class ParseDoubleInvariantRejects : public testing::TestWithParam<std::string> {};

TEST_P(ParseDoubleInvariantRejects, Garbage) {
  EXPECT_EQ(ParseDoubleInvariant(GetParam()), std::nullopt) << GetParam();
}

// "inf", "nan(1)" and "0x10" are forms that strtod would accept, but they are refused here. The
// last case passes its length explicitly so that the NUL after "1" is part of the string; without
// it the text would be a valid "1".
INSTANTIATE_TEST_SUITE_P(Texts, ParseDoubleInvariantRejects,
                         testing::Values("", "   ", "abc", "1,5", "1,000", "1.2.3", "--1", "+-1",
                                         "-+1", "1e", "1e+", "e5", ".", "-", "0x10", "inf", "-inf",
                                         "nan(1)", "Infinityx", "1 2", "1_000", "5s", "1e5.5",
                                         "\xD9\xA1",  // ARABIC-INDIC DIGIT ONE
                                         std::string("1\0", 2)));

struct FormatCase {
  double value;
  std::string expected;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.expected; }
};

class FormatInvariantWrites : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatInvariantWrites, ShortestRoundTripText) {
  EXPECT_EQ(FormatInvariant(GetParam().value), GetParam().expected);
}

// Plain digits are used up to 1e14 and down to 0.0001; 1e15 and 0.00001 switch to an exponent. The
// exponent has a sign and at least two digits, hence "1E-05" but "1E+100". Negative zero keeps its
// minus.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatInvariantWrites,
    testing::Values(FormatCase{0.0, "0"}, FormatCase{-0.0, "-0"}, FormatCase{1.0, "1"},
                    FormatCase{0.1, "0.1"}, FormatCase{-2.25, "-2.25"}, FormatCase{100.0, "100"},
                    FormatCase{1.0 / 3.0, "0.3333333333333333"},
                    FormatCase{123456789012345.0, "123456789012345"},
                    FormatCase{1e14, "100000000000000"}, FormatCase{1e15, "1E+15"},
                    FormatCase{1234567890123456.0, "1.234567890123456E+15"},
                    FormatCase{0.0001, "0.0001"}, FormatCase{0.00012, "0.00012"},
                    FormatCase{0.00001, "1E-05"}, FormatCase{-1.5e-7, "-1.5E-07"},
                    FormatCase{1e100, "1E+100"},
                    FormatCase{std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
                    FormatCase{std::numeric_limits<double>::denorm_min(), "5E-324"},
                    FormatCase{kInf, "Infinity"}, FormatCase{-kInf, "-Infinity"},
                    FormatCase{std::numeric_limits<double>::quiet_NaN(), "NaN"}));

TEST(FormatInvariant, EveryFiniteValueReadsBackBitExact) {
  // Bit patterns spread over every exponent, sign and mantissa (a fixed LCG, so it repeats).
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps modulo 2 to the 64th by definition, so the sequence is the same on
    // every platform.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double value = std::bit_cast<double>(state);
    // Infinities and NaNs are skipped; the many NaN patterns share one text and could not come
    // back bit for bit.
    if (!std::isfinite(value)) continue;
    const std::string text = FormatInvariant(value);
    const std::optional<double> back = ParseDoubleInvariant(text);
    ASSERT_TRUE(back.has_value()) << text;
    // state is the bit pattern that value was made from, so it serves directly as the expected
    // result.
    ASSERT_EQ(std::bit_cast<uint64_t>(*back), state) << text;
  }
}

TEST(InvariantNumber, IgnoresTheCLocale) {
  // The thread's locale is what strtod and printf would read; a decimal comma there must not
  // change anything.
  locale_t comma = nullptr;
  // newlocale returns null for a locale that is not installed, so the loop stops at the first one
  // available.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
    if ((comma = ::newlocale(LC_ALL_MASK, name, nullptr)) != nullptr) break;
  if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // uselocale changes only the calling thread and returns the locale used before. That one has to
  // be put back before comma is freed, because a locale still in use must not be freed.
  const locale_t previous = ::uselocale(comma);
  EXPECT_EQ(FormatInvariant(1.5), "1.5");
  EXPECT_EQ(ParseDoubleInvariant("1.5"), 1.5);
  EXPECT_EQ(ParseDoubleInvariant("1,5"), std::nullopt);
  ::uselocale(previous);
  ::freelocale(comma);
}

}  // namespace
