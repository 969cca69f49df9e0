/*
 * Checks the failures that can be injected into the running services: error statuses, garbage
 * bodies, delays and refused connections. Faults are set per service and route prefix, through
 * SetFault or through the options at start, and the tests then look at what ordinary requests get
 * back. The values in a Fault are, in order, the delay in milliseconds, the error status and the
 * garbage flag, with 0 or false leaving that effect out.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "tests/tools/local_services/services_fixture.h"

namespace local_services_test {
namespace {

using local_services::Fault;
using local_services::Service;
using nlohmann::json;

class FaultsTest : public ServicesFixture {};

TEST_F(FaultsTest, ErrorAndGarbageAnswersPerRoutePrefix) {
  const Session session = Login("device-faults-01");
  const std::string list = "/v2/storage/saves?user_id=" + session.userId;
  // Both game server prefixes match the list route, but only the shorter one matches a PUT to
  // /v2/storage. That request gets the 503 and the list gets the garbage.
  services_->SetFault(Service::kGameServer, "/v2/storage", Fault{0, 503, false});
  services_->SetFault(Service::kGameServer, "/v2/storage/saves", Fault{0, 0, true});
  services_->SetFault(Service::kWebApi, "", Fault{0, 500, false});

  const Reply error = WithToken("PUT", "/v2/storage", session.token, "{}");
  EXPECT_EQ(error.status, 503);
  EXPECT_EQ(error.json, (json{{"code", 14}, {"message", "Injected failure"}}));
  // The longest prefix wins.
  const Reply garbage = WithToken("GET", list, session.token);
  EXPECT_EQ(garbage.status, 200);
  EXPECT_EQ(garbage.text, local_services::kGarbageBody);
  // A discarded value is how nlohmann::json marks text that did not parse without throwing.
  EXPECT_TRUE(garbage.json.is_discarded());
  // Other routes are untouched.
  EXPECT_EQ(Game("GET", "/healthcheck").status, 200);
  EXPECT_EQ(Web("/timestamp.php").status, 500);

  services_->ClearFaults();
  // The token from before the faults still works, so clearing them leaves the session alone.
  EXPECT_EQ(WithToken("GET", list, session.token).status, 200);
  EXPECT_EQ(Web("/timestamp.php").status, 200);
}

TEST_F(FaultsTest, FaultsFromTheOptionsApplyAtStart) {
  Start([](local_services::Options& o) {
    o.faults.push_back({Service::kGameServer, "/healthcheck", Fault{0, 429, false}});
  });
  EXPECT_EQ(Game("GET", "/healthcheck").status, 429);
}

TEST_F(FaultsTest, RefusedConnectionsResumeOnTheSamePort) {
  // The ports are noted before refusing starts, because clients that hold the old address must be
  // able to reconnect afterwards.
  const int gamePort = services_->GameServerPort();
  const int webPort = services_->WebApiPort();
  std::string error;
  ASSERT_TRUE(services_->SetRefusing(Service::kGameServer, true, &error));
  ASSERT_TRUE(services_->SetRefusing(Service::kWebApi, true, &error));
  // Status 0 means that no HTTP answer arrived at all, unlike an injected error, which has a real
  // status.
  EXPECT_EQ(Game("GET", "/healthcheck").status, 0);
  EXPECT_EQ(Web("/timestamp.php").status, 0);
  ASSERT_TRUE(services_->SetRefusing(Service::kGameServer, false, &error)) << error;
  ASSERT_TRUE(services_->SetRefusing(Service::kWebApi, false, &error)) << error;
  EXPECT_EQ(services_->GameServerPort(), gamePort);
  EXPECT_EQ(services_->WebApiPort(), webPort);
  EXPECT_EQ(Game("GET", "/healthcheck").status, 200);
  EXPECT_EQ(Web("/timestamp.php").status, 200);
}

TEST_F(FaultsTest, DelayedAnswersAreTheRealOnesOrTheInjectedError) {
  struct Case {
    Fault fault;
    int status;
    std::string body;
  };
  const std::vector<Case> cases = {
      {Fault{150, 0, false}, 200, "0,US"},
      {Fault{150, 500, false}, 500, "Injected failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The second round sets the same service and prefix again and so replaces the first fault: the
    // real answer \"0,US\" gives way to the 500.
    services_->SetFault(Service::kWebApi, "/iseu.php", c.fault);
    const auto start = std::chrono::steady_clock::now();
    const Reply reply = Web("/iseu.php");
    // A lower bound only: the answer cannot come before the delay.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.text, c.body);
  }
}

}  // namespace
}  // namespace local_services_test
