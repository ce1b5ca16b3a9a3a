#pragma once
// Reads every value of a payload through every lenient reader, as event handlers do.

#include "fuzz_support.h"
#include "link/payload.h"

namespace tess::fuzz {

inline void readEverything(const link::PayloadValue& value, int depth = 0) {
  TESS_FUZZ_CHECK(depth <= link::kMaxPayloadDepth + 1);
  (void)link::Convert_ToInt32(value);
  (void)link::Convert_ToInt64(value);
  (void)link::Convert_ToDouble(value);
  (void)link::Convert_ToBoolean(value);
  (void)link::Convert_ToString(value);
  if (const link::PayloadMap* map = value.asMap()) {
    for (const auto& entry : *map) {
      TESS_FUZZ_CHECK(map->find(entry.key) != nullptr);
      readEverything(entry.value, depth + 1);
    }
  } else if (const link::PayloadList* list = value.asList()) {
    for (const auto& entry : *list) readEverything(entry, depth + 1);
  }
}

// Converts JSON as a handler of the socket would and reads the result; a refused conversion must
// say why.
inline void convertAndRead(const link::Json& json) {
  link::ConversionError error;
  if (const auto value = link::JsonConversionExtensions::ProcessArrayEntry(json, &error)) {
    readEverything(*value);
  } else {
    TESS_FUZZ_CHECK(!error.message.empty());
  }
}

}  // namespace tess::fuzz
