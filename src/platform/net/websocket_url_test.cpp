/*
 * Checks the address parser with two tables, one of addresses it must split and one of addresses
 * it must refuse, each run through a single parameterised test. A separate test covers what error
 * texts and endpointText may reveal. To cover another address, add a row to the matching table.
 */
#include "platform/net/websocket_url.h"

#include <gtest/gtest.h>

namespace tess::net {
namespace {

struct GoodUrl {
  const char* url;
  const char* host;
  std::uint16_t port;
  const char* target;
  bool ip;
  const char* authority;  // Host header form
};

// GoogleTest finds this overload by argument-dependent lookup and shows the address as the
// parameter, instead of dumping the struct's bytes.
void PrintTo(const GoodUrl& c, std::ostream* os) { *os << c.url; }

class WebSocketUrlAccepts : public ::testing::TestWithParam<GoodUrl> {};

TEST_P(WebSocketUrlAccepts, SplitsHostPortAndTarget) {
  const auto& c = GetParam();
  std::string error;
  auto url = parseWebSocketUrl(c.url, &error);
  // This has to be an ASSERT: the lines below dereference the optional, which is undefined when
  // parsing failed.
  ASSERT_TRUE(url) << c.url << ": " << error;
  EXPECT_EQ(url->host, c.host);
  EXPECT_EQ(url->port, c.port);
  EXPECT_EQ(url->target, c.target);
  EXPECT_EQ(url->hostIsIpAddress, c.ip);
  EXPECT_EQ(url->authority(), c.authority);
}

// The rows also pin down the less obvious rules: the scheme matches in any case, a query without a
// path gets a leading "/", and an explicit :443 vanishes from the authority.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebSocketUrlAccepts,
    ::testing::Values(GoodUrl{"wss://game.example", "game.example", 443, "/", false, "game.example"},
                      GoodUrl{"wss://game.example/", "game.example", 443, "/", false, "game.example"},
                      GoodUrl{"WSS://game.example:8443/socketcluster/?token=abc", "game.example", 8443,
                              "/socketcluster/?token=abc", false, "game.example:8443"},
                      GoodUrl{"wss://127.0.0.1:9000?x=1", "127.0.0.1", 9000, "/?x=1", true, "127.0.0.1:9000"},
                      GoodUrl{"wss://[::1]:9000/a", "::1", 9000, "/a", true, "[::1]:9000"},
                      GoodUrl{"wss://host:443/p", "host", 443, "/p", false, "host"},
                      // Looks numeric but is not an address literal, so it is checked as a host name.
                      GoodUrl{"wss://127.1/", "127.1", 443, "/", false, "127.1"}));

struct BadUrl {
  const char* url;
  const char* message;  // part of the error text
};

void PrintTo(const BadUrl& c, std::ostream* os) { *os << c.url; }

class WebSocketUrlRefuses : public ::testing::TestWithParam<BadUrl> {};

// Only a fragment of the message is compared, so the wording around it can change without breaking
// a row.
TEST_P(WebSocketUrlRefuses, WithAClearMessage) {
  const auto& c = GetParam();
  std::string error;
  EXPECT_FALSE(parseWebSocketUrl(c.url, &error)) << c.url;
  EXPECT_NE(error.find(c.message), std::string::npos) << c.url << " gave: " << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, WebSocketUrlRefuses,
                         ::testing::Values(BadUrl{"ws://game.example/", "always uses TLS"},
                                           BadUrl{"https://game.example/", "not a wss://"}, BadUrl{"", "not a wss://"},
                                           BadUrl{"wss://", "no host"}, BadUrl{"wss://:443/", "no host"},
                                           BadUrl{"wss://host:0/", "port"}, BadUrl{"wss://host:65536/", "port"},
                                           BadUrl{"wss://host:12ab/", "port"}, BadUrl{"wss://host:/", "port"},
                                           BadUrl{"wss://user@host/", "user names"}, BadUrl{"wss://host/a b", "space"},
                                           BadUrl{"wss://host/#frag", "fragment"}, BadUrl{"wss://[::1/", "unclosed"},
                                           BadUrl{"wss://[game.example]/", "IPv6"},
                                           BadUrl{"wss://[::1]x/", "after the bracketed host"}));

// Port 99999 makes the parse fail while the query holds a token, so the message can be searched
// for it. The second address parses, and its endpoint text shows the port even though it is the
// default.
TEST(WebSocketUrl, ErrorsAndEndpointTextNeverCarryTheQuery) {
  std::string error;
  EXPECT_FALSE(parseWebSocketUrl("wss://host:99999/?token=secret", &error));
  EXPECT_EQ(error.find("secret"), std::string::npos);
  auto url = parseWebSocketUrl("wss://host/?token=secret");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->endpointText(), "host:443");
}

}  // namespace
}  // namespace tess::net
