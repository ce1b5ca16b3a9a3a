/*
 * Sends one HTTP request over a fresh blocking socket and returns the parsed reply. loopbackHttp
 * connects, writes the head and then the body, and reads until the server closes the connection;
 * only then is the text parsed. A failed connect, send or receive throws std::runtime_error, and
 * the Fd wrapper closes the socket on the way out.
 */
#include "testing/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace tess::testing {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::runtime_error failure(std::string_view what) {
  return std::runtime_error(fmt::format("control request: {}: {}", what, std::strerror(errno)));
}

void sendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // send may accept only part of the data, so the loop drops that part and goes on with the
    // rest. MSG_NOSIGNAL makes a closed peer an EPIPE error instead of a SIGPIPE that would end
    // the process.
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw failure("send");
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string receiveAll(int fd) {
  std::string reply;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero means the peer has closed its side, the only end marker used here: the reply's
    // Content-Length is not read, so the request has to ask for "Connection: close".
    if (n == 0) return reply;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw failure("receive");
    }
    reply.append(buffer, static_cast<std::size_t>(n));
  }
}

LoopbackHttpReply parseReply(const std::string& raw) {
  // "HTTP/1.1 200 OK\r\n...headers...\r\n\r\nbody"; the server closes after the body.
  const auto headerEnd = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.", 0) != 0 || headerEnd == std::string::npos) {
    throw std::runtime_error("control request: the reply is not HTTP");
  }
  const auto space = raw.find(' ');
  LoopbackHttpReply reply;
  // In "HTTP/1.1 200 OK" parsing starts after the first space and stops at the next one, giving
  // 200.
  const char* first = raw.data() + space + 1;
  const auto [end, ec] = std::from_chars(first, raw.data() + headerEnd, reply.status);
  if (ec != std::errc{} || end == first) throw std::runtime_error("control request: no status in the reply");
  reply.body = raw.substr(headerEnd + 4);
  return reply;
}

}  // namespace

LoopbackHttpReply loopbackHttp(int port, std::string_view method, std::string_view path, std::string_view body,
                               std::chrono::milliseconds timeout) {
  Fd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) throw failure("socket");

  timeval tv{};
  // 1500 ms becomes 1 s and 500000 us. The limit holds for each blocking call, so a reply arriving
  // in pieces can take longer in total.
  tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    throw failure(fmt::format("connect to 127.0.0.1:{}", port));
  }

  sendAll(fd.get(), fmt::format("{} {} HTTP/1.1\r\nHost: 127.0.0.1:{}\r\nConnection: close\r\n"
                                "Content-Type: application/json\r\nContent-Length: {}\r\n\r\n",
                                method, path, port, body.size()));
  sendAll(fd.get(), body);
  return parseReply(receiveAll(fd.get()));
}

}  // namespace tess::testing
