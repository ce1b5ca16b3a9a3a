#pragma once
// The exception barrier around code a thread runs on behalf of others: event handlers, listeners,
// acknowledgement callbacks and deliverers on the network and HTTP threads, and each pass of their
// loops. Whatever it throws is logged and goes no further, so one bad handler never stops a read
// loop, leaves a connection open but deaf, or ends a thread.

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/core/log.h"

namespace tess {

// Runs `fn()`. False when it threw: the exception is logged as "<what> failed: <reason>" and
// swallowed. `what` is a text, or a callable that makes the text, called only when there is
// something to log (so a frame's handler call costs no formatting).
template <class What, class Fn>
bool runGuarded(What&& what, Fn&& fn) noexcept {
  auto describe = [&]() -> std::string {
    if constexpr (std::is_invocable_v<What&>) {
      return std::string(what());
    } else {
      return std::string(std::string_view(what));
    }
  };
  try {
    std::forward<Fn>(fn)();
    return true;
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
  return false;
}

}  // namespace tess
