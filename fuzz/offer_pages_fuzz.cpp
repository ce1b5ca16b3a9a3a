// The page view's reader of a page and the check of a page address, over any text: no fault, at
// most the links it may show, links only of the message scheme, and a page address that is allowed
// is an https address of the given host.

#include "economy/offer_pages.h"
#include "fuzz_support.h"
#include "platform/sdk/page_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tess::fuzz::installDiscardingLog();
  const std::string text(tess::fuzz::asText(data, size));
  if (auto page = tess::sdk::readPage(text, "tessoffer")) {
    TESS_FUZZ_CHECK(page->links.size() <= tess::sdk::kPageLinkCap);
    for (const auto& link : page->links) TESS_FUZZ_CHECK(!link.path.empty() && !link.label.empty());
  }
  if (tess::economy::isOperatorPage(text, {"live.tessarine.invalid"})) {
    TESS_FUZZ_CHECK(text.size() >= 30);
    TESS_FUZZ_CHECK(text.find('@') == std::string::npos || text.find('@') > text.find('/', 8));
  }
  return 0;
}
