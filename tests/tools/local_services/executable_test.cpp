/*
 * Starts the built local-services program as a child process and uses it as a client would: it
 * reads the ready line, takes the ports from it, sends a request to each service and then stops
 * the child with SIGTERM. The steps depend on each other, since the ports are known only from that
 * line and the certificate is read from the state directory the child was given.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace local_services_test {
namespace {

// The executable sits in the build tree next to this test's: <build>/tools/local-services/.
std::filesystem::path Executable() {
  // On Linux this link names the running test binary. Going up twice turns <build>/tests/x into
  // <build>.
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  return self.parent_path().parent_path() / "tools" / "local-services" / "local-services";
}

TEST(ExecutableTest, AnnouncesReadinessServesAndStopsOnSigterm) {
  if (!std::filesystem::exists(Executable())) GTEST_SKIP() << "build the local-services target";
  testing_support::TempDir dir;
  // Port 0 lets the system pick free ports, so a running instance does not clash. The program path
  // is repeated as the first argument because the list is the child's whole argv.
  testing_support::ChildProcess child(
      Executable(),
      {Executable().string(), "--state-dir", (dir / "state").string(), "--game-port", "0",
       "--web-port", "0", "--ready-file", (dir / "ready").string()},
      dir / "stderr.txt");
  ASSERT_TRUE(child.Started());
  const auto line = child.ReadLine(20000);
  ASSERT_TRUE(line) << "no ready line";
  std::smatch match;
  // The two groups capture the ports. The match holds iterators into *line, so line must outlive
  // each use of match.
  ASSERT_TRUE(std::regex_match(*line, match,
                               std::regex("Local services ready: game server "
                                          "https://127\\.0\\.0\\.1:([0-9]+), web API "
                                          "http://127\\.0\\.0\\.1:([0-9]+)")))
      << *line;
  std::ifstream ready(dir / "ready");
  std::string readyLine;
  std::getline(ready, readyLine);
  EXPECT_EQ(readyLine, *line);

  httplib::SSLClient game("127.0.0.1", std::stoi(match[1]));
  game.set_ca_cert_path((dir / "state" / "tls" / "cert.pem").c_str());
  game.enable_server_certificate_verification(true);
  const auto health = game.Get("/healthcheck");
  // The result is empty when the connection or the TLS check fails, so it is asserted before being
  // dereferenced.
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  httplib::Client web("127.0.0.1", std::stoi(match[2]));
  const auto time = web.Get("/timestamp.php");
  ASSERT_TRUE(time);
  EXPECT_EQ(time->status, 200);
  EXPECT_TRUE(std::filesystem::exists(dir / "state" / "local-services.sqlite3"));

  const int status = child.Kill(SIGTERM);
  // A process killed by the signal itself would fail here; the child has to handle SIGTERM and
  // exit with 0.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "ready"));
  // One short line per request, without bodies or credentials.
  std::ifstream log(dir / "stderr.txt");
  const std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(text.find("GET /healthcheck 200"), std::string::npos) << text;
}

}  // namespace
}  // namespace local_services_test
