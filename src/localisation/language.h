#pragma once
// The current language of the client, its change notification and its keeping on the device.
//
// The language lives for the whole run: Armenian until something else is chosen, then the stored
// choice read at start, then whatever SetLanguage sets. Everything here runs on the main thread.

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/event.h"

namespace tess::LanguageManager {

enum class Language { Armenian = 0, English = 1, Russian = 2 };

// The three choices, in the order of the enumeration (the language scene offers these).
inline constexpr std::array<Language, 3> kLanguages{Language::Armenian, Language::English,
                                                    Language::Russian};

// "Armenian", "English" or "Russian": the name that is stored on the device.
std::string_view LanguageName(Language language);
// The member with exactly that name (case-sensitive), or nothing.
std::optional<Language> LanguageFromName(std::string_view name);

// Keeps the chosen language between runs. The settings object implements it: it remembers the name
// and writes it to the device preference "language".
class LanguageStore {
 public:
  virtual ~LanguageStore() = default;
  virtual void StoreLanguage(std::string_view name) = 0;
};

// Where SetLanguage stores the choice; null stores nothing.
void SetLanguageStore(std::shared_ptr<LanguageStore> store);

Language language();

// Sets the language, tells every subscriber of OnLanguageChange (in subscription order, at once),
// then stores the choice. Subscribers already read the new language from every text getter, while
// the store still holds the previous one. Setting the current language again repeats all of it.
void SetLanguage(Language language);

// Raised by SetLanguage after the language has changed. Subscribers keep the Subscription for as
// long as their object lives.
const Event<>& OnLanguageChange();

// A language button: sets the language of that name. An unknown name sets and stores nothing and
// yields false.
bool SelectLanguageByName(std::string_view name);

// The start-up read of the stored choice: one of the three names sets the language quietly (no
// notification, nothing stored). The empty text of a missing preference leaves the language as it
// is; any other value is logged and leaves it as it is too.
void ApplyStoredLanguage(std::string_view stored);
// The same for a choice the settings have already read and recognised.
void ApplyStoredLanguage(Language stored);

// Texts sent by the server in three languages come ordered Armenian, Russian, English: the index of
// the current language's element in such an array.
int ServerTextIndex();

}  // namespace tess::LanguageManager
