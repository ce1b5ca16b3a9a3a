/*
 * Times a single TCP connect to a numeric address on a thread that the constructor starts and the
 * destructor joins. That thread splits the address, converts it without a name look-up and makes a
 * non-blocking connect bounded by poll(). The result is stored before the done flag is set, so
 * whoever sees isDone() return true also reads the final time.
 */
#include "platform/net/ping.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/core/log.h"

namespace tess::net {
namespace {

struct HostPort {
  std::string host, port;
};

// "1.2.3.4:443" or "[::1]:443".
std::optional<HostPort> split(const std::string& address) {
  if (!address.empty() && address.front() == '[') {
    const auto close = address.find(']');
    if (close == std::string::npos || close + 1 >= address.size() || address[close + 1] != ':') return std::nullopt;
    // For "[::1]:443" the bracket closes at 4, giving host "::1" and port "443".
    return HostPort{address.substr(1, close - 1), address.substr(close + 2)};
  }
  const auto colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= address.size()) return std::nullopt;
  return HostPort{address.substr(0, colon), address.substr(colon + 1)};
}

// The connection time in milliseconds, or -1.
int connectTime(const addrinfo& ai, std::chrono::milliseconds timeout) {
  const int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
  if (fd < 0) return -1;
  const auto start = std::chrono::steady_clock::now();
  int result = -1;
  int rc = ::connect(fd, ai.ai_addr, ai.ai_addrlen);
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    rc = ::poll(&p, 1, static_cast<int>(timeout.count()));
    int error = 0;
    socklen_t len = sizeof error;
    // A refused connection makes the socket writable too, so poll() returning 1 is not enough:
    // SO_ERROR tells whether the connect succeeded. A time-out leaves rc at 0 from poll(), which
    // must become -1 here.
    rc = (rc == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0) ? 0 : -1;
  }
  if (rc == 0) {
    const auto spent = std::chrono::steady_clock::now() - start;
    result = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(spent).count());
  }
  ::close(fd);
  return result;
}

}  // namespace

Ping::Ping(std::string address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), thread_([this, timeout] { run(timeout); }) {}

Ping::~Ping() {
  if (thread_.joinable()) thread_.join();
}

void Ping::run(std::chrono::milliseconds timeout) {
  const auto hostPort = split(address_);
  addrinfo hints{};
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (!hostPort || ::getaddrinfo(hostPort->host.c_str(), hostPort->port.c_str(), &hints, &found) != 0 || !found) {
    Log::error("ping: '{}' is not a numeric address with a port", address_);
  } else {
    time_.store(connectTime(*found, timeout));
    ::freeaddrinfo(found);
  }
  done_.store(true);
}

}  // namespace tess::net
