/*
 * Sends each of a set of broken or mistyped bodies to each POST and PUT route of the game server,
 * with credentials the route accepts, and checks only the general shape of the answer.
 */
#include <gtest/gtest.h>

#include "tests/tools/local_services/services_fixture.h"

namespace local_services_test {
namespace {

class MalformedInputTest : public ServicesFixture {};

// Every route answers hostile input with JSON and a 200 or 4xx (some bodies are merely
// irrelevant to a route), never a crash or a 5xx.
TEST_F(MalformedInputTest, EveryRouteRefusesHostileBodies) {
  // A valid token lets the storage requests get past authentication to the handling of the body.
  const Session session = Login("device-hostile-1");
  // Covers wrong types at several depths, very deep nesting, bytes that are not UTF-8 and a lone
  // surrogate. In the long "value" case the body itself is valid, so the nesting is met only when
  // the inner text is parsed.
  const std::vector<std::string> bodies = {
      "null",
      "[]",
      "\"text\"",
      "{\"objects\":null,\"object_ids\":5}",
      "{\"objects\":[5]}",
      "{\"object_ids\":[[]]}",
      "{\"id\":\"device-hostile-1\",\"vars\":{\"a\":1}}",
      "{\"token\":{}}",
      std::string(5000, '{'),
      std::string(5000, '[') + std::string(5000, ']'),
      "{\"objects\":[{\"collection\":\"c\",\"key\":\"k\",\"value\":\"" + std::string(3000, '[') +
          "\"}]}",
      std::string("{\"id\":\"\xff\xfe\"}"),
      "{\"a\":\"\\ud800\"}",
  };
  struct Route {
    std::string method, path;
  };
  const std::vector<Route> routes = {
      {"POST", "/v2/account/authenticate/device"},
      {"POST", "/v2/account/session/refresh"},
      {"POST", "/v2/storage"},
      {"PUT", "/v2/storage"},
      {"PUT", "/v2/storage/delete"},
  };
  for (const Route& route : routes) {
    for (const std::string& body : bodies) {
      SCOPED_TRACE(route.method + " " + route.path + " " + body.substr(0, 60));
      // WithKey always sends POST, which fits the account routes listed here; one with another
      // method would need its own call.
      const bool basic = route.path.starts_with("/v2/account");
      const Reply reply = basic ? WithKey(route.path, body)
                                : WithToken(route.method, route.path, session.token, body);
      // A dropped connection leaves the status at 0, so it fails here too.
      EXPECT_TRUE(reply.status == 200 || (reply.status >= 400 && reply.status < 500))
          << reply.status << " " << reply.text;
      EXPECT_TRUE(reply.json.is_object()) << reply.text;
      EXPECT_TRUE(reply.status == 200 || reply.json.contains("code")) << reply.text;
    }
  }
  // Shows that the server still answers after all 65 requests.
  EXPECT_EQ(Game("GET", "/healthcheck").status, 200);
}

}  // namespace
}  // namespace local_services_test
