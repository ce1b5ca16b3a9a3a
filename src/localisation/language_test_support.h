#pragma once
// Shared by the localisation tests: a store that records what it is given, a fixture that starts
// every test in Armenian with that store and leaves no store or text source behind, and a check of a
// list of expected texts.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "localisation/texts.h"

namespace tess::texts_test {

class RecordingStore : public LanguageManager::LanguageStore {
 public:
  void StoreLanguage(std::string_view name) override { stored.emplace_back(name); }
  std::string last() const { return stored.empty() ? std::string() : stored.back(); }
  std::vector<std::string> stored;
};

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::Armenian);
    LanguageManager::SetLanguageStore(store);
    LanguageManager::SetSignInKindSource(nullptr);
    LanguageManager::SetCurrentTeamNameSource(nullptr);
  }
  void TearDown() override {
    LanguageManager::SetLanguageStore(nullptr);
    LanguageManager::SetSignInKindSource(nullptr);
    LanguageManager::SetCurrentTeamNameSource(nullptr);
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::Armenian);
  }

  std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
};

// One expected text: what is checked (named in a failure), the call, the language it is made in.
struct TextCase {
  const char* what;
  std::function<std::string()> get;
  LanguageManager::Language language;
  const char* expected;
};

inline void ExpectTexts(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " in " + std::string(LanguageManager::LanguageName(c.language)));
    LanguageManager::ApplyStoredLanguage(c.language);
    EXPECT_EQ(c.get(), c.expected);
  }
}

}  // namespace tess::texts_test
