#pragma once
// The exception barrier around code the network and HTTP threads run on behalf of others (event
// handlers, deliverers) and around each pass of their loops: whatever it throws is logged and goes
// no further, so one bad handler never stops a read loop or ends a thread.

#include <exception>
#include <string_view>
#include <utility>

namespace tess::net {

// Logs "<what> threw: <message>" as an error; never throws itself.
void logCaughtException(std::string_view what, const char* message) noexcept;

// Runs f. False when it threw: the exception is logged as thrown by `what` and swallowed.
template <class F>
bool runGuarded(std::string_view what, F&& f) noexcept {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    logCaughtException(what, e.what());
  } catch (...) {
    logCaughtException(what, nullptr);
  }
  return false;
}

}  // namespace tess::net
