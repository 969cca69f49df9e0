// Base64 forms and URL path segments, against known vectors.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/platform/base64.h"
#include "engine/platform/url_path_segment_private.h"

namespace {

// The input is a std::string, not a char pointer, because one case contains a zero byte and needs
// its explicit length.
struct Base64Case {
  std::string bytes;
  const char* standard;
  const char* urlSafe;
};

TEST(Base64, EncodesKnownVectorsAndUrlFormRoundTrips) {
  const Base64Case cases[] = {
      {"", "", ""},
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {"defaultkey:", "ZGVmYXVsdGtleTo=", "ZGVmYXVsdGtleTo"},
      {std::string("\xfb\xff\xbf", 3), "+/+/", "-_-_"},
      {std::string("\0\x01", 2), "AAE=", "AAE"},
  };
  // The three bytes fb ff bf split into the 6-bit values 62, 63, 62, 63, the two digits in which
  // the alphabets differ.
  for (const Base64Case& c : cases) {
    EXPECT_EQ(engine::Base64Encode(c.bytes), c.standard);
    EXPECT_EQ(engine::Base64UrlEncode(c.bytes), c.urlSafe);
    EXPECT_EQ(engine::Base64UrlDecode(c.urlSafe), c.bytes) << c.urlSafe;
  }
}

TEST(Base64, UrlDecodingRefusesWhatIsNotUnpaddedUrlSafe) {
  // Refused are padding, the standard alphabet, white space, foreign characters and impossible
  // lengths: "Z" and "Zm9vY" leave one digit over, too few bits for a byte.
  for (const char* text :
       {"Zg==", "Zm8=", "+/+/", "Zm 9v", "Z", "Zm9vY", "Zm9v\n", "Zm9v.", "\xc3\xa4"}) {
    EXPECT_EQ(engine::Base64UrlDecode(text), std::nullopt) << text;
  }
}

TEST(UrlPathSegment, KeepsUnreservedAndEncodesEverythingElse) {
  // Dots are unreserved, yet ".." is escaped, since as a whole segment it would mean the parent.
  const std::pair<std::string, std::string> cases[] = {
      {"saves", "saves"},
      {"A-z_0~9", "A-z_0~9"},
      {"a/b", "a%2Fb"},
      {"..", "%2E%2E"},
      {"a b?c#d%e&f+g", "a%20b%3Fc%23d%25e%26f%2Bg"},
      {"\xc3\xa4", "%C3%A4"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases)
    EXPECT_EQ(engine::EncodeUrlPathSegment(text), encoded) << text;
}

}  // namespace
