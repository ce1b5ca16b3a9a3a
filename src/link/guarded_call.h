#pragma once
// The exception barrier of the link's callbacks. Handlers, listeners and acknowledgement callbacks
// run on the network thread, called from the transport's read loop: an exception escaping one
// would end that loop and leave the connection open but deaf. Each such call goes through
// guardedCall, which logs the exception and returns, so the next frame is still read.

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/log.h"

namespace tess::link {

// Runs `fn()`; an exception is logged as "<what> failed: <reason>" and goes no further. `what` is a
// text, or a callable that makes the text, called only when there is something to log (so a
// frame's handler call costs no formatting).
template <class What, class Fn>
void guardedCall(What&& what, Fn&& fn) noexcept {
  auto describe = [&]() -> std::string {
    if constexpr (std::is_invocable_v<What&>) {
      return std::string(what());
    } else {
      return std::string(std::string_view(what));
    }
  };
  try {
    std::forward<Fn>(fn)();
  } catch (const std::exception& e) {
    try {
      Log::error("{} failed: {}", describe(), e.what());
    } catch (...) {
    }
  } catch (...) {
    try {
      Log::error("{} failed with an exception that is not a std::exception", describe());
    } catch (...) {
    }
  }
}

}  // namespace tess::link
