#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "tests/tools/local_services/services_fixture.h"

namespace local_services_test {
namespace {

// A TCP connection that never sends a byte: neither a TLS handshake nor a request.
class IdleConnection {
 public:
  explicit IdleConnection(int port) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ =
        fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~IdleConnection() {
    if (fd_ >= 0) close(fd_);
  }
  IdleConnection(IdleConnection&& other) noexcept : fd_(other.fd_), connected_(other.connected_) {
    other.fd_ = -1;
  }
  IdleConnection(const IdleConnection&) = delete;
  IdleConnection& operator=(const IdleConnection&) = delete;

  bool connected() const { return connected_; }
  /// False once the server has closed its end.
  bool Open() const {
    char byte;
    const ssize_t got = recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::vector<IdleConnection> OpenIdle(int port, int count) {
  std::vector<IdleConnection> connections;
  for (int i = 0; i < count; ++i) {
    connections.emplace_back(port);
    EXPECT_TRUE(connections.back().connected());
  }
  return connections;
}

class ConnectionsTest : public ServicesFixture {};

// Each end of every connection is a descriptor of this process: room for a few thousand.
int RoomForConnections(int wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 64;
  const rlim_t needed = rlim_t(wanted) * 4 + 256;
  if (limit.rlim_cur < needed) {
    limit.rlim_cur = std::min(needed, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  return int(std::min<rlim_t>(rlim_t(wanted), (limit.rlim_cur - 256) / 4));
}

// Connections that hold a worker without ever speaking must not starve real clients: both
// services answer while every idle connection is still held open, however many there are (a
// fixed pool of workers made 200 of them cost 10 s).
TEST_F(ConnectionsTest, IdleConnectionsDoNotStarveRequests) {
  const int count = RoomForConnections(500);
  ASSERT_GE(count, 200);
  const auto idleGame = OpenIdle(services_->GameServerPort(), count);
  const auto idleWeb = OpenIdle(services_->WebApiPort(), count);

  EXPECT_EQ(Game("GET", "/healthcheck").status, 200);
  EXPECT_EQ(Web("/timestamp.php").status, 200);
  const Session session = Login("device-beside-idle-1");
  EXPECT_FALSE(session.token.empty());

  for (const auto* idle : {&idleGame, &idleWeb}) {
    int open = 0;
    for (const IdleConnection& connection : *idle)
      open += connection.Open() ? 1 : 0;
    EXPECT_EQ(open, count) << "the answers waited for idle connections to be dropped";
  }
}

// A connection that never completes its handshake or its next request is closed by the server.
TEST_F(ConnectionsTest, IdleConnectionsAreClosedAfterTheTimeOut) {
  Start([](local_services::Options& options) { options.idleTimeoutMs = 200; });
  const auto idle = OpenIdle(services_->GameServerPort(), 1);
  const auto idleWeb = OpenIdle(services_->WebApiPort(), 1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((idle[0].Open() || idleWeb[0].Open()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(idle[0].Open());
  EXPECT_FALSE(idleWeb[0].Open());
  EXPECT_EQ(Game("GET", "/healthcheck").status, 200);
}

}  // namespace
}  // namespace local_services_test
