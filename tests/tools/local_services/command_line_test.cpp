#include "tools/local-services/command_line.h"

#include <gtest/gtest.h>

namespace local_services_test {
namespace {

using local_services::CommandLine;
using local_services::ParseCommandLine;
using local_services::Service;

TEST(CommandLineTest, DefaultsAndStateDirectory) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine(
      {"--state-dir", "build/ls", "--game-port", "0", "--token-expiry", "5", "--ready-file", "r"},
      &line, &error))
      << error;
  EXPECT_EQ(line.options.databaseFile, "build/ls/local-services.sqlite3");
  EXPECT_EQ(line.options.tlsDirectory, "build/ls/tls");
  EXPECT_EQ(line.options.gameServerPort, 0);
  EXPECT_EQ(line.options.webApiPort, 7356);
  EXPECT_EQ(line.options.tokenExpirySec, 5);
  EXPECT_EQ(line.options.serverKey, "idletowerdevkey1");
  EXPECT_EQ(line.readyFile, "r");
  EXPECT_EQ(line.options.clockOffsetSec, 0);
  ASSERT_TRUE(ParseCommandLine({"--clock-offset", "3600"}, &line, &error)) << error;
  EXPECT_EQ(line.options.clockOffsetSec, 3600);
  ASSERT_TRUE(ParseCommandLine({"--clock-offset", "-60"}, &line, &error)) << error;
  EXPECT_EQ(line.options.clockOffsetSec, -60);
}

TEST(CommandLineTest, Faults) {
  CommandLine line;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--fault", "game:/v2/storage:status=500,delay=20", "--fault",
                                "web::garbage", "--refuse", "web"},
                               &line, &error))
      << error;
  ASSERT_EQ(line.options.faults.size(), 2u);
  EXPECT_EQ(line.options.faults[0].service, Service::kGameServer);
  EXPECT_EQ(line.options.faults[0].routePrefix, "/v2/storage");
  EXPECT_EQ(line.options.faults[0].fault.errorStatus, 500);
  EXPECT_EQ(line.options.faults[0].fault.delayMs, 20);
  EXPECT_EQ(line.options.faults[1].service, Service::kWebApi);
  EXPECT_EQ(line.options.faults[1].routePrefix, "");
  EXPECT_TRUE(line.options.faults[1].fault.garbage);
  EXPECT_TRUE(line.options.refuseWebApi);
  EXPECT_FALSE(line.options.refuseGameServer);

  ASSERT_TRUE(ParseCommandLine(
      {"--fault", "web:/currency/:norates,wholerates", "--fault", "web:/iseu.php:empty"}, &line,
      &error))
      << error;
  ASSERT_EQ(line.options.faults.size(), 2u);
  EXPECT_TRUE(line.options.faults[0].fault.noRates);
  EXPECT_TRUE(line.options.faults[0].fault.wholeNumberRates);
  EXPECT_FALSE(line.options.faults[0].fault.emptyBody);
  EXPECT_TRUE(line.options.faults[1].fault.emptyBody);
}

TEST(CommandLineTest, BadArgumentsAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--game-port", "70000"},
      {"--game-port"},
      {"--token-expiry", "0"},
      {"--clock-offset", "1h"},
      {"--clock-offset", "999999999999"},
      {"--fault", "game"},
      {"--fault", "db::garbage"},
      {"--fault", "game::explode"},
      {"--fault", "game::status=200"},
      {"--rate", "USD"},
      {"--refuse", "all"},
      {"--unknown", "1"},
      {"stray"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments[0] + (arguments.size() > 1 ? " " + arguments[1] : ""));
    CommandLine line;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(arguments, &line, &error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace local_services_test
