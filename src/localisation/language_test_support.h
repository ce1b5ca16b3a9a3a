#pragma once
// Shared by the localisation tests: a store that records what it is given, and a fixture that starts
// every test in Armenian with that store and leaves no store behind.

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
  }
  void TearDown() override {
    LanguageManager::SetLanguageStore(nullptr);
    LanguageManager::SetSignInKindSource(nullptr);
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::Armenian);
  }

  std::shared_ptr<RecordingStore> store = std::make_shared<RecordingStore>();
};

}  // namespace tess::texts_test
