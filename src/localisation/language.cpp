/*
 * Keeps the current language, its store and its change event in one process-wide record that every
 * function here reads or writes through state(). SetLanguage is the loud path: it assigns, raises
 * the event, then stores. ApplyStoredLanguage is the quiet one and only assigns. Both check the
 * value before assigning, so the record holds one of the three members at all times.
 */
#include "localisation/language.h"

#include <utility>

#include "platform/core/log.h"

namespace tess::LanguageManager {
namespace {

struct State {
  Language current = Language::Armenian;
  std::shared_ptr<LanguageStore> store;
  Event<> changed;
};

// Built on the first call, so code that runs during static initialisation elsewhere also finds it
// ready.
State& state() {
  static State instance;
  return instance;
}

// An enum class variable can hold any int through a cast, such as static_cast<Language>(7), so the
// setters test membership before they assign.
bool isMember(Language language) {
  return language == Language::Armenian || language == Language::English ||
         language == Language::Russian;
}

}  // namespace

std::string_view LanguageName(Language language) {
  switch (language) {
    case Language::Armenian:
      return "Armenian";
    case Language::English:
      return "English";
    case Language::Russian:
      return "Russian";
  }
  return "Armenian";
}

std::optional<Language> LanguageFromName(std::string_view name) {
  for (Language language : kLanguages) {
    if (name == LanguageName(language)) return language;
  }
  return std::nullopt;
}

void SetLanguageStore(std::shared_ptr<LanguageStore> store) { state().store = std::move(store); }

Language language() { return state().current; }

void SetLanguage(Language language) {
  if (!isMember(language)) {
    Log::error("SetLanguage: {} is not a language; the language stays {}",
               static_cast<int>(language), LanguageName(state().current));
    return;
  }
  State& s = state();
  // Assigned before the event is raised: subscribers fetch their texts again while they are being
  // told.
  s.current = language;
  s.changed.raise();
  // Held by value: a subscriber may replace the store while it runs.
  if (auto store = s.store) {
    store->StoreLanguage(LanguageName(language));
  } else {
    Log::warning("SetLanguage: no language store, {} is not kept for the next run",
                 LanguageName(language));
  }
}

const Event<>& OnLanguageChange() { return state().changed; }

bool SelectLanguageByName(std::string_view name) {
  auto language = LanguageFromName(name);
  if (!language) {
    Log::error("SelectLanguageByName: unknown language \"{}\"; nothing changed", name);
    return false;
  }
  SetLanguage(*language);
  return true;
}

void ApplyStoredLanguage(std::string_view stored) {
  if (stored.empty()) return;
  auto language = LanguageFromName(stored);
  if (!language) {
    Log::error("Stored language \"{}\" is not one of Armenian, English, Russian; keeping {}",
               stored, LanguageName(state().current));
    return;
  }
  ApplyStoredLanguage(*language);
}

void ApplyStoredLanguage(Language stored) {
  if (!isMember(stored)) {
    Log::error("Stored language {} is not a language; keeping {}", static_cast<int>(stored),
               LanguageName(state().current));
    return;
  }
  state().current = stored;
}

// The index is not the enumeration value: English is 1 in Language but 2 here, and Russian the
// reverse. Casting the language to int would swap those two texts.
int ServerTextIndex() {
  switch (state().current) {
    case Language::Armenian:
      return 0;
    case Language::English:
      return 2;
    case Language::Russian:
      return 1;
  }
  return 0;
}

}  // namespace tess::LanguageManager
