#include "platform/net/ping.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/log.h"
#include "testing/pump.h"

namespace tess::net {
namespace {

using namespace std::chrono_literals;

// Waits (with a deadline) for the attempt to end.
bool finishes(const Ping& ping) {
  return tess::testing::pumpUntil([&] { return ping.isDone(); }, 10s, [] { std::this_thread::sleep_for(1ms); });
}

// A loopback port that accepts connections (the kernel completes them from its backlog).
struct Listener {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  Listener() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(fd, 4), 0);
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    port = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd); }
};

TEST(PingTest, AnAnsweringServerGivesItsTime) {
  Listener server;
  Ping ping("127.0.0.1:" + std::to_string(server.port));
  ASSERT_TRUE(finishes(ping));
  EXPECT_GE(ping.time(), 0);
  EXPECT_LT(ping.time(), 5000);
}

TEST(PingTest, NoAnswerAndBadAddressesStayAtMinusOne) {
  ScopedLogCapture capture;
  // Port 1 on loopback refuses; the others are no numeric address with a port.
  for (const char* address : {"127.0.0.1:1", "localhost:80", "127.0.0.1", ":80", "[::1", ""}) {
    Ping ping(address);
    ASSERT_TRUE(finishes(ping)) << address;
    EXPECT_EQ(ping.time(), -1) << address;
  }
  EXPECT_TRUE(capture.contains("'localhost:80' is not a numeric address with a port"));
}

}  // namespace
}  // namespace tess::net
