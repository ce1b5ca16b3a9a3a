// The websocket address parser, over any text: the address is built from the server list and the
// session token.

#include "fuzz_support.h"
#include "platform/net/websocket_url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(tess::fuzz::asText(data, size));
  std::string error;
  if (const auto url = tess::net::parseWebSocketUrl(text, &error)) {
    TESS_FUZZ_CHECK(error.empty());
    TESS_FUZZ_CHECK(!url->host.empty() && url->port != 0);
    TESS_FUZZ_CHECK(!url->target.empty() && url->target.front() == '/');
    (void)url->authority();
  } else {
    TESS_FUZZ_CHECK(!error.empty());
  }
  // The query may hold the session token: neither an error nor the text for log lines repeats it.
  // A marker at the end of an address with a query is part of that query.
  constexpr std::string_view kSecret = "Zq9SessionSecretQ";
  if (text.find('?') == std::string::npos || text.find(kSecret) != std::string::npos) return 0;
  text += kSecret;
  error.clear();
  if (const auto url = tess::net::parseWebSocketUrl(text, &error)) {
    TESS_FUZZ_CHECK(url->target.ends_with(kSecret));
    TESS_FUZZ_CHECK(url->endpointText().find(kSecret) == std::string::npos);
  }
  TESS_FUZZ_CHECK(error.find(kSecret) == std::string::npos);
  return 0;
}
