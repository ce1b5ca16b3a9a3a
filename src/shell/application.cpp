/*
 * Passes requests to quit, open an address, fill the clipboard or allow screen sleep on to
 * handlers installed at run time. All of them share one process-wide state, and installing a
 * handler replaces the earlier one.
 */
#include "shell/application.h"

#include "platform/core/log.h"
#include "platform/core/optional_call.h"

namespace tess::Application {
namespace {

struct QuitState {
  bool requested = false;
  std::function<void()> handler;
  std::function<void(const std::string&)> openUrl;
  std::function<void(const std::string&)> clipboard;
  bool sleepAllowed = true;
  std::function<void(bool)> sleep;
};

// Built on first use, so a handler can be installed even while other globals are still being
// initialised.
QuitState& state() {
  static QuitState s;
  return s;
}

}  // namespace

void Quit() {
  Log::info("application: quit requested");
  // Set before the handler runs, so a handler that asks QuitRequested() already gets true.
  state().requested = true;
  callIfSet(state().handler);
}

bool QuitRequested() { return state().requested; }
void SetQuitHandler(std::function<void()> handler) { state().handler = std::move(handler); }
// Clears only the request; the installed quit handler stays.
void ResetQuit() { state().requested = false; }

void OpenURL(const std::string& url) {
  if (state().openUrl) {
    state().openUrl(url);
  } else {
    Log::info("application: no browser to open {}", url);
  }
}

void SetOpenURLHandler(std::function<void(const std::string&)> handler) { state().openUrl = std::move(handler); }

void SetClipboardText(const std::string& text) {
  if (state().clipboard) {
    state().clipboard(text);
  } else {
    // Logs the size in bytes, not the text itself.
    Log::info("application: no clipboard for a text of {} bytes", text.size());
  }
}

void SetScreenSleepAllowed(bool allowed) {
  state().sleepAllowed = allowed;
  callIfSet(state().sleep, allowed);
}

bool ScreenSleepAllowed() { return state().sleepAllowed; }
void SetScreenSleepHandler(std::function<void(bool)> handler) { state().sleep = std::move(handler); }

void SetClipboardHandler(std::function<void(const std::string&)> handler) { state().clipboard = std::move(handler); }

}  // namespace tess::Application
