#pragma once
// Joins the language state to the settings: the stored choice is applied when the settings start,
// every later choice is stored through them, and texts that depend on the sign-in network read the
// settings' last sign-in kind.

#include <functional>

namespace tess::startup {

// For Settings::StartOptions::applyStoredLanguage.
std::function<void(int language)> applyStoredLanguage();

// Installs the language store and the sign-in kind source; both reach the live settings object at
// the time of each call.
void connectLanguageToSettings();
// Removes both again (tests, shutdown).
void disconnectLanguageFromSettings();

}  // namespace tess::startup
