// The log redactor over any text: every log line, and so every frame received, passes it.

#include "fuzz_support.h"
#include "platform/core/redact.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string once = tess::redact(tess::fuzz::asText(data, size));
  // A masked text has nothing left to mask: "***" never completes a secret.
  TESS_FUZZ_CHECK(tess::redact(once) == once);
  return 0;
}
