// A request's own rules, before and without any network.
#include "engine/web/web_request.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/web/web_form.h"
#include "tests/support/log_capture.h"

namespace {

using engine::LogLevel;
using engine::WebForm;
using engine::WebRequest;
using engine::WebResult;
using testing_support::LogCapture;

struct HeaderCase {
  const char* name;
  const char* value;
  // Decides all three expectations: the return value, whether the header is stored, and whether an
  // error is logged.
  bool accepted;
};
void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name << ": " << c.value;
}

class RequestHeaders : public testing::TestWithParam<HeaderCase> {};

// The capture has to exist before the header is set, to see the error. A refused header returns
// false, leaves the list empty and logs exactly one error.
TEST_P(RequestHeaders, OnlyWellFormedHeadersAreKept) {
  LogCapture capture(LogLevel::Exception);
  const HeaderCase& c = GetParam();
  auto request = WebRequest::Get("http://127.0.0.1/");
  EXPECT_EQ(request->SetRequestHeader(c.name, c.value), c.accepted);
  EXPECT_EQ(request->RequestHeaders().size(), c.accepted ? 1u : 0u);
  EXPECT_EQ(capture.Count(LogLevel::Error), c.accepted ? 0u : 1u);
}

// A name must not be empty or hold a colon, space or line break. A value may be empty or have
// outer spaces, but no line break: "v\r\nX-Other: 1" would go out as two headers. The cases have
// no name generator, since X-Injected appears twice and test names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Web, RequestHeaders,
    testing::Values(HeaderCase{"X-Api-Key", "k-1", true}, HeaderCase{"X-Empty", "", true},
                    HeaderCase{"X-Spaced", " a b ", true}, HeaderCase{"", "v", false},
                    HeaderCase{"X-Bad:Name", "v", false}, HeaderCase{"X Bad", "v", false},
                    HeaderCase{"X-Injected", "v\r\nX-Other: 1", false},
                    HeaderCase{"X-Injected", "v\nX-Other: 1", false},
                    HeaderCase{"X-Line\r\nBreak", "v", false}));

// The replaced header keeps its first position and its first spelling; only the value changes.
TEST(WebRequest, SettingAHeaderAgainReplacesItWhateverTheCase) {
  auto request = WebRequest::Get("http://127.0.0.1/");
  request->SetRequestHeader("X-Key", "one");
  request->SetRequestHeader("Accept", "text/plain");
  request->SetRequestHeader("x-key", "two");
  const std::vector<WebRequest::Header> expected = {{"X-Key", "two"}, {"Accept", "text/plain"}};
  EXPECT_EQ(request->RequestHeaders(), expected);
  EXPECT_EQ(request->GetRequestHeader("X-KEY"), "two");
}

// The host is never contacted, because nothing is sent. The last two checks pin the defaults: 0
// for both the timeout and the body limit.
TEST(WebRequest, ConstructorsSetMethodBodyAndContentType) {
  const auto get = WebRequest::Get("http://h/");
  EXPECT_EQ(get->Method(), "GET");
  EXPECT_FALSE(get->HasBody());
  const auto form = WebRequest::Post("http://h/", WebForm{{"a", "1"}});
  EXPECT_EQ(form->Method(), "POST");
  EXPECT_EQ(form->Body(), "a=1");
  EXPECT_EQ(form->ContentType(), "application/x-www-form-urlencoded");
  const auto put = WebRequest::Put("http://h/", "{}", "application/json");
  EXPECT_EQ(put->Method(), "PUT");
  EXPECT_EQ(put->Body(), "{}");
  EXPECT_EQ(put->ContentType(), "application/json");
  EXPECT_EQ(WebRequest::Delete("http://h/")->Method(), "DELETE");
  EXPECT_EQ(get->Timeout(), 0);
  EXPECT_EQ(get->MaxBodySize(), 0u);
}

// The refused value leaves the earlier 3 in place, and only that second call logs an error.
TEST(WebRequest, NegativeTimeoutIsRefused) {
  LogCapture capture(LogLevel::Exception);
  auto request = WebRequest::Get("http://h/");
  EXPECT_TRUE(request->SetTimeout(3));
  EXPECT_FALSE(request->SetTimeout(-1));
  EXPECT_EQ(request->Timeout(), 3);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

// No client is pumped here, so Abort itself must finish the request and run the callback before it
// returns.
TEST(WebRequest, AbortBeforeSendingCompletesAtOnce) {
  auto request = WebRequest::Get("http://h/");
  std::vector<WebResult> seen;
  request->OnDone([&](WebRequest& done) { seen.push_back(done.Result()); });
  request->Abort();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Result(), WebResult::ConnectionError);
  EXPECT_EQ(request->Error(), "aborted");
  EXPECT_EQ(request->ResponseCode(), 0);
  EXPECT_EQ(seen, std::vector<WebResult>{WebResult::ConnectionError});
  // A second abort on a finished request must not call the callback again.
  request->Abort();
  EXPECT_EQ(seen.size(), 1u);
}

struct FormCase {
  // Behaves as an ordered list of pairs, not a map: a repeated name is kept.
  WebForm form;
  const char* encoded;
};
void PrintTo(const FormCase& c, std::ostream* os) {
  *os << c.encoded;
}

class FormEncoding : public testing::TestWithParam<FormCase> {};

// Only letters, digits and the characters - . _ ~ stay as they are, in names as well as values.
TEST_P(FormEncoding, PercentEncodesAllButUnreserved) {
  EXPECT_EQ(GetParam().form.Encode(), GetParam().encoded);
}

// Encoding works byte by byte, so \xC3\xBC/% becomes %C3%BC%2F%25. An empty form gives an empty
// string, and an empty value still gets its equals sign, as in "b=".
INSTANTIATE_TEST_SUITE_P(Web, FormEncoding,
                         testing::Values(FormCase{{}, ""}, FormCase{{{"a", "b"}}, "a=b"},
                                         FormCase{{{"a", "1"}, {"a", "2"}, {"b", ""}},
                                                  "a=1&a=2&b="},
                                         FormCase{{{"x y", "1&2=3+4"}}, "x%20y=1%262%3D3%2B4"},
                                         FormCase{{{"keep", "AZaz09-._~"}}, "keep=AZaz09-._~"},
                                         FormCase{{{"utf", "\xC3\xBC/%"}}, "utf=%C3%BC%2F%25"}));

}  // namespace
