#pragma once
// Ending the application from inside it (the quit confirmation, logging out). The app installs the
// handler that stops its frame loop; until then a quit is only remembered.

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

}  // namespace tess::Application
