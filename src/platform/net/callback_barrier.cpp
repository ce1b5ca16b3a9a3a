#include "platform/net/callback_barrier.h"

#include "platform/core/log.h"

namespace tess::net {

void logCaughtException(std::string_view what, const char* message) noexcept {
  try {
    if (message) {
      Log::error("{} threw: {}", what, message);
    } else {
      Log::error("{} threw a non-standard exception", what);
    }
  } catch (...) {
    // Out of memory while logging: nothing more can be said.
  }
}

}  // namespace tess::net
