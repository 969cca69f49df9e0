// Outcomes of requests against real loopback servers and files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/web/web_form.h"
#include "engine/web/web_request.h"
#include "tests/engine/web/web_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_certificate.h"

namespace {

using engine::WebForm;
using engine::WebRequest;
using engine::WebResult;
using testing::HasSubstr;
using testing_support::HttpServer;
using web_test::PumpUntilDone;
using web_test::WebFixture;
using WebHttp = WebFixture;

// Drives the client on the test's own thread until the request is done, for at most the ten
// seconds PumpUntilDone allows by default. The checks are non-fatal, so the request comes back
// even after a failure and the caller's own checks still run. It returns the pointer it was given,
// so a factory call can be nested in it.
std::shared_ptr<WebRequest> SendAndWait(engine::WebClient& client,
                                        std::shared_ptr<WebRequest> request) {
  EXPECT_TRUE(client.Send(request));
  EXPECT_TRUE(PumpUntilDone(client, *request)) << request->Url() << " did not complete";
  return request;
}

// --- Responses ------------------------------------------------------------------------------

struct ResponseCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold only
  // letters and digits.
  const char* name;
  const char* path;
  WebResult result;
  // The status of the last response received. It is expected even when the request fails, such as
  // 302 for a redirect that is not followed further.
  long code;
  const char* body;
  const char* error;  // a part of the error text; "" means the error is empty
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const ResponseCase& c, std::ostream* os) {
  *os << c.name;
}

// Each case constructs the fixture anew, so it has its own server, client and record of received
// data.
class Responses : public WebFixture, public testing::WithParamInterface<ResponseCase> {};

TEST_P(Responses, EndAsExpected) {
  const ResponseCase& c = GetParam();
  const auto request = SendAndWait(client, WebRequest::Get(Url(c.path)));
  EXPECT_EQ(request->Result(), c.result) << engine::WebResultName(request->Result());
  EXPECT_EQ(request->ResponseCode(), c.code);
  EXPECT_EQ(request->Text(), c.body);
  // An empty text needs its own check, because HasSubstr("") matches every string and would let an
  // unexpected error pass.
  if (*c.error == '\0')
    EXPECT_EQ(request->Error(), "");
  else
    EXPECT_THAT(request->Error(), HasSubstr(c.error));
}

// An HTTP error status gives ProtocolError but keeps the body, while a redirect to a file: address
// gives ConnectionError, although a 302 did arrive. The loop ends as a ProtocolError with the
// status of its last redirect and no body.
INSTANTIATE_TEST_SUITE_P(
    Web, Responses,
    testing::Values(
        ResponseCase{"Ok", "/ok", WebResult::Success, 200, "hello", ""},
        ResponseCase{"NotFoundKeepsBody", "/missing", WebResult::ProtocolError, 404,
                     "no such thing", "HTTP/1.1 404 Not Found"},
        ResponseCase{"ServerError", "/fail", WebResult::ProtocolError, 500, "broken", "500"},
        ResponseCase{"RedirectFollowed", "/redirect", WebResult::Success, 200, "hello", ""},
        ResponseCase{"RedirectLoopEnds", "/loop", WebResult::ProtocolError, 302, "", "redirects"},
        ResponseCase{"NoRedirectOntoDisk", "/to-file", WebResult::ConnectionError, 302, "",
                     "file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lookup ignores case for names the server sent in another spelling: X-Token is found as x-token
// and as X-TOKEN.
TEST_F(WebHttp, ResponseHeadersAreLookedUpIgnoringCase) {
  const auto request = SendAndWait(client, WebRequest::Get(Url("/ok")));
  EXPECT_EQ(request->GetResponseHeader("x-token"), "abc");
  EXPECT_EQ(request->GetResponseHeader("X-TOKEN"), "abc");
  EXPECT_EQ(request->GetResponseHeader("Content-Type"), "text/plain");
  // The route adds X-Multi twice, and both values come back as one string, joined by a comma and a
  // space in the order sent.
  EXPECT_EQ(request->GetResponseHeader("x-multi"), "one, two");
  // A header that was not sent gives nullopt, which keeps it apart from one sent with an empty
  // value.
  EXPECT_EQ(request->GetResponseHeader("X-Absent"), std::nullopt);
}

// The first response carries X-Hop and Location, the second X-Token. Headers gathered from the
// first must be dropped when the second arrives, or the last two checks fail.
TEST_F(WebHttp, OnlyTheFinalResponseOfARedirectGivesHeaders) {
  const auto request = SendAndWait(client, WebRequest::Get(Url("/redirect")));
  EXPECT_EQ(request->GetResponseHeader("X-Token"), "abc");
  EXPECT_EQ(request->GetResponseHeader("X-Hop"), std::nullopt);
  EXPECT_EQ(request->GetResponseHeader("Location"), std::nullopt);
}

// --- Connection errors ----------------------------------------------------------------------

struct ConnectionCase {
  const char* name;
  // A function rather than a string, because the cases are built without a fixture and the
  // server's port is known only once it runs.
  std::function<std::string(const HttpServer&)> url;
  // Passed to SetTimeout, in seconds. Refused uses 0, the value a new request already has, so only
  // the pump's own limit bounds that case.
  int timeout;
  const char* error;
};
void PrintTo(const ConnectionCase& c, std::ostream* os) {
  *os << c.name;
}

// The timed-out case leaves a handler waiting at the gate. The fixture's destructor opens the gate
// before its members go, so the server can stop without waiting out the gate's limit.
class ConnectionErrors : public WebFixture, public testing::WithParamInterface<ConnectionCase> {};

// Whatever the cause, the outcome has the same shape: ConnectionError, an error text that names
// the cause, and an empty body.
TEST_P(ConnectionErrors, EndAsConnectionErrorWithoutBody) {
  const ConnectionCase& c = GetParam();
  auto request = WebRequest::Get(c.url(server));
  request->SetTimeout(c.timeout);
  SendAndWait(client, request);
  EXPECT_EQ(request->Result(), WebResult::ConnectionError) << request->Error();
  EXPECT_THAT(request->Error(), HasSubstr(c.error));
  EXPECT_EQ(request->Text(), "");
}

// Takes a server it ignores so that it fits the url field. The case depends on nothing listening
// on the returned port.
std::string Unused(const HttpServer&) {
  return "http://127.0.0.1:" + std::to_string(HttpServer::UnusedPort()) + "/";
}

INSTANTIATE_TEST_SUITE_P(
    Web, ConnectionErrors,
    testing::Values(ConnectionCase{"Refused", Unused, 0, "onnect"},
                    // The handler waits at the gate far longer than the one-second limit.
                    ConnectionCase{"TimedOut", [](const HttpServer& s) { return s.Url("/wait"); },
                                   1, "timed out"},
                    ConnectionCase{"TlsToPlainServer",
                                   [](const HttpServer& s) {
                                     // The port is that of the plain HTTP server, so the TCP
                                     // connection succeeds and the TLS handshake is what fails.
                                     return "https://127.0.0.1:" + std::to_string(s.Port()) + "/ok";
                                   },
                                   5, "SSL"},
                    ConnectionCase{"SchemeNotAllowed",
                                   [](const HttpServer& s) {
                                     // The port has a live listener, so the failure must come from
                                     // the scheme and not from a closed port. The expected error
                                     // text names ftp.
                                     return "ftp://127.0.0.1:" + std::to_string(s.Port()) + "/";
                                   },
                                   5, "ftp"},
                    ConnectionCase{"MalformedUrl",
                                   [](const HttpServer&) { return std::string("http://"); }, 5,
                                   "URL"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Trusted certificates --------------------------------------------------------------------

class WebTls : public testing::Test {
 protected:
  // Takes the client as a parameter so that one test can compare two clients against the same
  // server. The five-second timeout is shorter than the pump's ten, so a stalled handshake ends as
  // a failed request with an error text.
  std::shared_ptr<WebRequest> Fetch(engine::WebClient& tlsClient) {
    auto request = WebRequest::Get(server.Url("/ok"));
    request->SetTimeout(5);
    return SendAndWait(tlsClient, request);
  }

  // The order of these members matters: the certificate is written into this directory, and the
  // server is then built with it. Destruction runs in reverse, so the directory goes last.
  testing_support::TempDir dir;
  HttpServer::Tls tls = testing_support::WriteTestCertificate(dir.Path());
  HttpServer server{[](httplib::Server& s) {
                      s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
                        res.set_content("secret", "text/plain");
                      });
                    },
                    tls};
  // Declared after the server so that it is destroyed first and its connections close before the
  // server stops.
  engine::WebClient client;
};

// A count of zero shows that the handshake failed before the request was sent, so neither its path
// nor its headers reached the server.
TEST_F(WebTls, UntrustedCertificateIsRefusedBeforeAnyRequest) {
  const auto request = Fetch(client);
  EXPECT_EQ(request->Result(), WebResult::ConnectionError);
  EXPECT_THAT(request->Error(), HasSubstr("certificate"));
  EXPECT_EQ(request->Text(), "");
  EXPECT_EQ(server.RequestCount(), 0u);
}

// Trust belongs to the client that was given the file. The count stays at 1 because only the first
// fetch gets as far as a handler.
TEST_F(WebTls, ACaFileMakesItsCertificateTrustedForThatClientOnly) {
  client.SetCaFile(tls.certificate);
  EXPECT_EQ(client.CaFile(), tls.certificate);
  const auto trusted = Fetch(client);
  EXPECT_EQ(trusted->Result(), WebResult::Success) << trusted->Error();
  EXPECT_EQ(trusted->Text(), "secret");

  // Has no CA file set, so the certificate just accepted by the fixture's client is still unknown
  // to it.
  engine::WebClient other;
  EXPECT_EQ(Fetch(other)->Result(), WebResult::ConnectionError);
  EXPECT_EQ(server.RequestCount(), 1u);
}

// The file is never created. Setting the path is not where the failure shows: the request made
// afterwards ends as a ConnectionError, and nothing reaches the server.
TEST_F(WebTls, AnUnreadableCaFileFailsTlsRequests) {
  client.SetCaFile(dir / "absent.pem");
  const auto request = Fetch(client);
  EXPECT_EQ(request->Result(), WebResult::ConnectionError);
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(WebTls, TheTrustedCertificatesAreReadOnceAndKeptForNewConnections) {
  const auto file = dir / "trusted.pem";
  std::filesystem::copy_file(tls.certificate, file);
  client.SetCaFile(file);
  ASSERT_EQ(Fetch(client)->Result(), WebResult::Success);

  // A second server is a second connection; the file is gone, the store built from it is not.
  std::filesystem::remove(file);
  HttpServer second{[](httplib::Server& s) {
                      s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
                        res.set_content("again", "text/plain");
                      });
                    },
                    tls};
  auto request = WebRequest::Get(second.Url("/ok"));
  request->SetTimeout(5);
  SendAndWait(client, request);
  EXPECT_EQ(request->Result(), WebResult::Success) << request->Error();
  EXPECT_EQ(request->Text(), "again");
}

// The same unreadable file that makes an https request fail must not matter here, since plain HTTP
// checks no certificate. The test needs a second server because the fixture's speaks only TLS.
TEST_F(WebTls, TheCaFileDoesNotAffectPlainHttp) {
  HttpServer plain([](httplib::Server& s) {
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("open", "text/plain");
    });
  });
  // A client of its own, declared after the server, so that its connection closes first.
  engine::WebClient plainClient;
  plainClient.SetCaFile(dir / "absent.pem");
  const auto request = SendAndWait(plainClient, WebRequest::Get(plain.Url("/ok")));
  EXPECT_EQ(request->Result(), WebResult::Success) << request->Error();
}

// --- Maximum body size ----------------------------------------------------------------------

struct BodySizeCase {
  const char* name;
  const char* path;
  // In bytes, and inclusive: a body of exactly this size is accepted. Zero means no limit, as the
  // NoLimit case shows with 300000 bytes.
  std::size_t limit;
  WebResult result;
  // The size of the text left on the request. It is 0 for a refused body, because the part already
  // received is not kept.
  std::size_t bodySize;
};
void PrintTo(const BodySizeCase& c, std::ostream* os) {
  *os << c.name;
}

class BodySizes : public WebFixture, public testing::WithParamInterface<BodySizeCase> {};

// The limit is set before sending. Going over it gives DataProcessingError with a fixed text,
// unlike the network failures above.
TEST_P(BodySizes, OverTheLimitIsRefused) {
  const BodySizeCase& c = GetParam();
  auto request = WebRequest::Get(Url(c.path));
  request->SetMaxBodySize(c.limit);
  SendAndWait(client, request);
  EXPECT_EQ(request->Result(), c.result) << request->Error();
  EXPECT_EQ(request->Text().size(), c.bodySize);
  EXPECT_EQ(request->Error(), c.result == WebResult::Success ? "" : "body too large");
}

// A declared body of 1001 bytes can be refused by its length, but a chunked one has to be counted
// as it arrives. With /chunked/5001 the server sends five chunks of 1000 and one of a single byte,
// and that last byte crosses the limit. The endless route sends 16 KiB chunks, so four fill the 64
// KiB limit exactly and the fifth goes over it.
INSTANTIATE_TEST_SUITE_P(
    Web, BodySizes,
    testing::Values(
        BodySizeCase{"DeclaredAtTheLimit", "/bytes/1000", 1000, WebResult::Success, 1000},
        BodySizeCase{"DeclaredOverTheLimit", "/bytes/1001", 1000, WebResult::DataProcessingError,
                     0},
        BodySizeCase{"ChunkedAtTheLimit", "/chunked/5000", 5000, WebResult::Success, 5000},
        BodySizeCase{"ChunkedOverTheLimit", "/chunked/5001", 5000, WebResult::DataProcessingError,
                     0},
        BodySizeCase{"NoLimit", "/chunked/300000", 0, WebResult::Success, 300000},
        BodySizeCase{"EndlessStream", "/endless", 64 * 1024, WebResult::DataProcessingError, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Methods and bodies ---------------------------------------------------------------------

using Fields = std::map<std::string, std::string>;

struct MethodCase {
  const char* name;
  // Builds the request once the fixture knows its address, and leaves each case free to choose a
  // factory or set things afterwards.
  std::function<std::shared_ptr<WebRequest>(const std::string& url)> make;
  const char* method;
  std::string body;
  const char* contentType;
  Fields params;  // decoded form fields
  // Headers that must arrive, each exactly once. Others that the client library adds are not
  // compared.
  Fields headers;
};
void PrintTo(const MethodCase& c, std::ostream* os) {
  *os << c.name;
}

class Methods : public WebFixture, public testing::WithParamInterface<MethodCase> {};

// Compares what the echo route recorded with the case. The result check is fatal, because after a
// failed request the record would be empty and the later failures would only hide the cause.
TEST_P(Methods, ServerReceivesMethodBodyAndHeaders) {
  const MethodCase& c = GetParam();
  const auto request = SendAndWait(client, c.make(Url("/echo")));
  ASSERT_EQ(request->Result(), WebResult::Success) << request->Error();
  EXPECT_EQ(request->Text(), "echoed");
  // The handler stores its record before it sets the response, so the record is complete once the
  // client has the answer. The copy is taken under the lock.
  const web_test::Received got = LastReceived();
  EXPECT_EQ(got.method, c.method);
  EXPECT_EQ(got.body, c.body);
  EXPECT_EQ(got.contentType, c.contentType);
  // The server's parameters are a multimap and this is a map, so repeated field names would
  // collapse into one. The cases use distinct names.
  const Fields params(got.params.begin(), got.params.end());
  EXPECT_EQ(params, c.params);
  for (const auto& [name, value] : c.headers) {
    EXPECT_EQ(got.headers.count(name), 1u) << name;
    const auto found = got.headers.find(name);
    // The count check above is non-fatal, so a missing header gets this far and must not be
    // dereferenced.
    EXPECT_EQ(found == got.headers.end() ? "" : found->second, value) << name;
  }
  // libcurl adds "Expect: 100-continue" to large uploads and then waits for the server's interim
  // answer. PostLargeBody is the case that would show it.
  EXPECT_EQ(got.headers.count("Expect"), 0u);
}

// Changes the request in place and returns the same pointer, so a case can wrap its factory call
// in one expression.
std::shared_ptr<WebRequest> WithHeaders(std::shared_ptr<WebRequest> request) {
  request->SetRequestHeader("X-Api-Key", "k-1");
  request->SetRequestHeader("Authorization", "Bearer t0ken");
  return request;
}

const std::string kJson = R"({"name":"tower","floors":[1,2,3]})";
// Large enough that libcurl would otherwise ask for "100 Continue".
const std::string kLargeJson = "[" + std::string(200000, ' ') + "]";

// An empty content type must arrive as no Content-Type at all, although libcurl on its own labels
// a POST body as a form.
INSTANTIATE_TEST_SUITE_P(
    Web, Methods,
    testing::Values(
        MethodCase{"GetWithHeaders",
                   [](const std::string& url) { return WithHeaders(WebRequest::Get(url)); },
                   "GET",
                   "",
                   "",
                   {},
                   {{"X-Api-Key", "k-1"}, {"Authorization", "Bearer t0ken"}}},
        MethodCase{"PostForm",
                   [](const std::string& url) {
                     // Spaces become %20 and not a plus sign, and the literal plus becomes %2B.
                     // The letter ü is encoded as its two UTF-8 bytes, %C3%BC. The server's
                     // decoded fields must equal the originals, including the empty one.
                     return WebRequest::Post(
                         url, WebForm{{"name", "Ann Lee"}, {"note", "1&2=3+4 %ü"}, {"empty", ""}});
                   },
                   "POST",
                   "name=Ann%20Lee&note=1%262%3D3%2B4%20%25%C3%BC&empty=",
                   "application/x-www-form-urlencoded",
                   {{"name", "Ann Lee"}, {"note", "1&2=3+4 %ü"}, {"empty", ""}},
                   {}},
        MethodCase{"PostJsonWithHeaders",
                   [](const std::string& url) {
                     return WithHeaders(WebRequest::Post(url, kJson, "application/json"));
                   },
                   "POST",
                   kJson,
                   "application/json",
                   {},
                   {{"X-Api-Key", "k-1"}, {"Authorization", "Bearer t0ken"}}},
        MethodCase{"PostLargeBody",
                   [](const std::string& url) {
                     // The body is 200002 bytes: two brackets around 200000 spaces.
                     return WebRequest::Post(url, kLargeJson, "application/json");
                   },
                   "POST",
                   kLargeJson,
                   "application/json",
                   {},
                   {}},
        MethodCase{"PostWithoutContentType",
                   [](const std::string& url) { return WebRequest::Post(url, "raw", ""); },
                   "POST",
                   "raw",
                   "",
                   {},
                   {}},
        MethodCase{"ContentTypeHeaderWins",
                   [](const std::string& url) {
                     // The content type given with the body is text/plain, and a header set later
                     // in lower case replaces it.
                     auto request = WebRequest::Post(url, "<a/>", "text/plain");
                     request->SetRequestHeader("content-type", "application/xml");
                     return request;
                   },
                   "POST",
                   "<a/>",
                   "application/xml",
                   {},
                   {}},
        MethodCase{
            "Put",
            [](const std::string& url) { return WebRequest::Put(url, kJson, "application/json"); },
            "PUT",
            kJson,
            "application/json",
            {},
            {}},
        MethodCase{"Patch",
                   [](const std::string& url) {
                     // Goes through the general factory, which takes the method as text, and
                     // attaches the body in a separate step.
                     auto request = WebRequest::Create("PATCH", url);
                     request->SetBody("{}", "application/json");
                     return request;
                   },
                   "PATCH",
                   "{}",
                   "application/json",
                   {},
                   {}},
        MethodCase{"Delete",
                   [](const std::string& url) { return WebRequest::Delete(url); },
                   "DELETE",
                   "",
                   "",
                   {},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- file:// ---------------------------------------------------------------------------------

struct FileCase {
  const char* name;
  // Being optional keeps an empty file, which succeeds with no bytes, apart from a missing one,
  // which fails.
  std::optional<std::string> content;  // none: the file does not exist
  WebResult result;
};
void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class Files : public testing::TestWithParam<FileCase> {};

// No server is involved, so the response code stays 0 even on success.
TEST_P(Files, AreServedFromDisk) {
  const FileCase& c = GetParam();
  testing_support::TempDir dir;
  const auto path = dir / "data.bin";
  // Binary mode keeps line ends as they are on every platform. The stream is a temporary, so it is
  // flushed and closed at the end of this statement, before the request reads the file.
  if (c.content) std::ofstream(path, std::ios::binary) << *c.content;
  engine::WebClient client;
  const auto request = SendAndWait(client, WebRequest::Get("file://" + path.string()));
  EXPECT_EQ(request->Result(), c.result) << request->Error();
  EXPECT_EQ(request->ResponseCode(), 0);
  if (c.content) {
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), *c.content);
    // Data() is checked as well as Text(), byte for byte, so zero bytes and values above 127 must
    // survive in both.
    const std::vector<std::uint8_t> expected(c.content->begin(), c.content->end());
    EXPECT_EQ(std::vector<std::uint8_t>(request->Data().begin(), request->Data().end()), expected);
  } else {
    // The error has to name the path, so that a reader can tell which file is absent.
    EXPECT_THAT(request->Error(), HasSubstr(path.string()));
    EXPECT_EQ(request->Text(), "");
  }
}

// The explicit length of 8 is needed because the content starts with a zero byte, where a plain C
// string would end. The space after \x80 also ends that escape, since the following "e" is a hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Web, Files,
    testing::Values(FileCase{"Text", "a\tb\nc\td\n", WebResult::Success},
                    FileCase{"Bytes", std::string("\0\x01\xff\x80 end", 8), WebResult::Success},
                    FileCase{"Empty", "", WebResult::Success},
                    FileCase{"Missing", std::nullopt, WebResult::ConnectionError}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
