#pragma once
// Ending the application from inside it (the quit confirmation, logging out), opening addresses in
// the system's browser and putting text on the system's clipboard. The app installs the handlers
// (SDL's); until then a quit is only remembered, and an address or a text is only logged.

#include <functional>
#include <string>

namespace tess::Application {

void Quit();
bool QuitRequested();
void SetQuitHandler(std::function<void()> handler);
// Forgets an earlier request (tests, a fresh run in the same process).
void ResetQuit();

// Opens an address in the system's browser through the handler the app installs; without one it
// is only logged.
void OpenURL(const std::string& url);
void SetOpenURLHandler(std::function<void(const std::string&)> handler);

// Puts `text` on the system's clipboard through the handler the app installs.
void SetClipboardText(const std::string& text);
void SetClipboardHandler(std::function<void(const std::string&)> handler);

// Whether the screen may go to sleep while the app runs (the friends popup keeps it awake). The app
// installs the handler (SDL's screen saver switch); the last value set is remembered either way.
void SetScreenSleepAllowed(bool allowed);
bool ScreenSleepAllowed();
void SetScreenSleepHandler(std::function<void(bool allowed)> handler);

}  // namespace tess::Application
