#include "platform/net/websocket_url.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tess::net {
namespace {

// The size check must come first, because std::equal reads as many characters from text as prefix
// has. The casts are needed since std::tolower is undefined for negative char values.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// inet_pton wants all four decimal parts, so "127.1" is not an address here and is treated as a
// host name.
bool isIpv4(const std::string& host) {
  in_addr a{};
  return inet_pton(AF_INET, host.c_str(), &a) == 1;
}

bool isIpv6(const std::string& host) {
  in6_addr a{};
  return inet_pton(AF_INET6, host.c_str(), &a) == 1;
}

bool fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

}  // namespace

std::string WebSocketUrl::authority(bool withDefaultPort) const {
  // The parser ends an unbracketed host at its first colon, so among parsed hosts only IPv6
  // literals contain one.
  const bool bracketed = host.find(':') != std::string::npos;  // an IPv6 literal
  std::string text;
  if (bracketed) text.push_back('[');
  text.append(host);
  if (bracketed) text.push_back(']');
  if (withDefaultPort || port != 443) {
    text.push_back(':');
    text.append(std::to_string(port));
  }
  return text;
}

std::string WebSocketUrl::endpointText() const { return authority(true); }

std::optional<WebSocketUrl> parseWebSocketUrl(std::string_view url, std::string* error) {
  constexpr std::string_view kSecure = "wss://";
  if (!startsWithNoCase(url, kSecure)) {
    if (startsWithNoCase(url, "ws://")) {
      fail(error, "plain ws:// addresses are refused: the websocket always uses TLS (wss://)");
    } else {
      fail(error, "not a wss:// address");
    }
    return std::nullopt;
  }
  for (char c : url) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // refused as control characters.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
      fail(error, "the address contains a space or a control character");
      return std::nullopt;
    }
  }
  if (url.find('#') != std::string_view::npos) {
    fail(error, "a websocket address may not carry a fragment (#)");
    return std::nullopt;
  }

  std::string_view rest = url.substr(kSecure.size());
  const std::size_t authorityEnd = rest.find_first_of("/?");
  std::string_view authorityPart = rest.substr(0, authorityEnd);
  std::string_view targetPart = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);

  if (authorityPart.find('@') != std::string_view::npos) {
    fail(error, "user names in websocket addresses are not supported");
    return std::nullopt;
  }

  WebSocketUrl out;
  std::string_view portPart;
  bool hasPort = false;
  if (!authorityPart.empty() && authorityPart.front() == '[') {
    const std::size_t close = authorityPart.find(']');
    if (close == std::string_view::npos) {
      fail(error, "unclosed '[' in the host");
      return std::nullopt;
    }
    out.host = std::string(authorityPart.substr(1, close - 1));
    std::string_view after = authorityPart.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        fail(error, "unexpected text after the bracketed host");
        return std::nullopt;
      }
      portPart = after.substr(1);
      hasPort = true;
    }
    if (!isIpv6(out.host)) {
      fail(error, "the bracketed host is not an IPv6 address");
      return std::nullopt;
    }
    out.hostIsIpAddress = true;
  } else {
    // An IPv6 literal without brackets, such as "::1", is cut at its leading colon and then
    // refused for having no host.
    const std::size_t colon = authorityPart.find(':');
    out.host = std::string(authorityPart.substr(0, colon));
    if (colon != std::string_view::npos) {
      portPart = authorityPart.substr(colon + 1);
      hasPort = true;
    }
    out.hostIsIpAddress = isIpv4(out.host);
  }
  if (out.host.empty()) {
    fail(error, "the address has no host");
    return std::nullopt;
  }

  // hasPort tells "host:" from "host": the first is refused for its empty port, the second keeps
  // the default 443.
  if (hasPort) {
    unsigned value = 0;
    const char* first = portPart.data();
    const char* last = portPart.data() + portPart.size();
    // Parsing into a type wider than the port lets 65536 reach the range check instead of wrapping
    // to 0. Comparing ptr with last catches trailing text, as in "12ab".
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (portPart.empty() || ec != std::errc{} || ptr != last || value == 0 || value > 65535) {
      fail(error, "the port must be a number from 1 to 65535");
      return std::nullopt;
    }
    out.port = static_cast<std::uint16_t>(value);
  }

  // The target always starts with "/", also when the address has only a query.
  std::string target;
  target.reserve(targetPart.size() + 1);
  if (targetPart.empty() || targetPart.front() == '?') target.push_back('/');
  target.append(targetPart);
  out.target = std::move(target);
  return out;
}

}  // namespace tess::net
