// Payload conversion: any JSON text turned into the payload form every server event takes, back to
// JSON, to text, and read through every lenient reader.

#include "payload_reading.h"

using namespace tess::link;
using tess::fuzz::readEverything;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tess::fuzz::installDiscardingLog();
  const Json json = Json::parse(tess::fuzz::asText(data, size), nullptr, false);
  if (json.is_discarded()) return 0;

  ConversionError error;
  const auto value = JsonConversionExtensions::ProcessArrayEntry(json, &error);
  if (!value) {
    TESS_FUZZ_CHECK(!error.message.empty());
    return 0;
  }
  // What was converted converts back to the same JSON (numbers compare by value).
  TESS_FUZZ_CHECK(toJson(*value) == json);
  readEverything(*value, 0);
  (void)toText(*value);

  if (json.is_object()) {
    const auto map = JsonConversionExtensions::ToDictionary(json);
    TESS_FUZZ_CHECK(map && PayloadValue(*map) == *value);
    TESS_FUZZ_CHECK(toJson(*map) == json);
  } else if (json.is_array()) {
    const auto list = JsonConversionExtensions::ToArray(json);
    TESS_FUZZ_CHECK(list && PayloadValue(*list) == *value);
  }
  return 0;
}
