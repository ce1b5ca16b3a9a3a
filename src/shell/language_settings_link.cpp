/*
 * Connects LanguageManager to the settings in both directions: choices are written through a store
 * object, and a stored number is checked and applied on the way back.
 */
#include "shell/language_settings_link.h"

#include <memory>
#include <string>

#include "link/settings.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"

namespace tess::startup {
namespace {

// Without a settings object the choice is logged and dropped, not kept for later.
class SettingsLanguageStore : public LanguageManager::LanguageStore {
 public:
  void StoreLanguage(std::string_view name) override {
    link::Settings* settings = link::Settings::instance();
    if (!settings) {
      Log::error("language: no settings object; the choice {} is not stored", name);
      return;
    }
    settings->SetLanguage(std::string(name));
  }
};

}  // namespace

std::function<void(int language)> applyStoredLanguage() {
  return [](int language) {
    // Checked before the cast, since the number comes from storage: 0 to 2 are applied, while -1
    // or 3 leaves the language unchanged.
    if (language < 0 || language > 2) {
      Log::error("language: stored language {} is unknown; keeping the current one", language);
      return;
    }
    LanguageManager::ApplyStoredLanguage(static_cast<LanguageManager::Language>(language));
  };
}

void connectLanguageToSettings() {
  LanguageManager::SetLanguageStore(std::make_shared<SettingsLanguageStore>());
  LanguageManager::SetSignInKindSource([] {
    const link::Settings* settings = link::Settings::instance();
    // Reports 0 while there is no settings object.
    return settings ? static_cast<int>(settings->authType) : 0;
  });
}

void disconnectLanguageFromSettings() {
  LanguageManager::SetLanguageStore(nullptr);
  LanguageManager::SetSignInKindSource(nullptr);
}

}  // namespace tess::startup
