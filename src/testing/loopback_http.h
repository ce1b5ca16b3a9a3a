#pragma once
// A tiny blocking HTTP/1.1 client for loopback control ports: one request per connection
// ("Connection: close"), a JSON or empty body, the whole reply read into memory.

#include <chrono>
#include <string>
#include <string_view>

namespace tess::testing {

struct LoopbackHttpReply {
  int status = 0;
  std::string body;
};

// Sends one request to 127.0.0.1:`port`. Throws std::runtime_error when the connection fails, the
// reply is not HTTP or `timeout` passes without progress.
LoopbackHttpReply loopbackHttp(int port, std::string_view method, std::string_view path, std::string_view body,
                               std::chrono::milliseconds timeout);

}  // namespace tess::testing
