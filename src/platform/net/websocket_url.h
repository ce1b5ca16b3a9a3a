#pragma once
// Splits a websocket address (wss://host[:port][/path][?query]) into what the transport needs to
// connect: the host for the TCP connection, SNI and the certificate check, the port, and the
// request target. Only secure addresses are accepted: the transport always speaks TLS.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tess::net {

struct WebSocketUrl {
  std::string host;  // without brackets for IPv6 literals
  std::uint16_t port = 443;
  std::string target = "/";  // path plus "?query" when present
  bool hostIsIpAddress = false;

  // "host" or "host:port" (brackets around IPv6), for the Host header and the proxy's CONNECT.
  std::string authority(bool withDefaultPort = false) const;
  // "host:port" for log lines and error texts: never carries the query, which may hold a token.
  std::string endpointText() const;
};

// On failure returns nothing and, when `error` is given, a message saying what is wrong. The
// message never repeats the query part of the address.
std::optional<WebSocketUrl> parseWebSocketUrl(std::string_view url, std::string* error = nullptr);

}  // namespace tess::net
