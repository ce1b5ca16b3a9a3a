#pragma once
// Ending the application from inside it (the quit confirmation, logging out). The app installs the
// handler that stops its frame loop; until then a quit is only remembered.

#include <functional>

namespace tess::Application {

void Quit();
bool QuitRequested();
void SetQuitHandler(std::function<void()> handler);
// Forgets an earlier request (tests, a fresh run in the same process).
void ResetQuit();

}  // namespace tess::Application
