#pragma once
// For the tests of the tournament screens: the shared headless world (frames of 0.05 s, templates
// checked against the global component registry, which gets the shell's, the table's and the
// tournaments' components), a scene "Main" whose canvas root holds the screens' host, the English
// texts and an empty account. The account is emptied again and the stored language put back to
// Armenian when the test ends.

#include <gtest/gtest.h>

#include "link/account.h"
#include "localisation/language.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "shell/view_components.h"
#include "table/table_components.h"
#include "testing/headless_world.h"
#include "tournaments/tournament_components.h"
#include "tournaments/tournament_model.h"
#include "tournaments/tournament_texts.h"

namespace tess::tournaments::testing {

inline ::tess::testing::HeadlessWorldOptions screenWorldOptions(scene::Vec2 screen) {
  auto& r = scene::ComponentRegistry::global();
  shell::registerViewComponents(r);
  table::registerTableComponents(r);
  registerTournamentTexts(r);
  registerTournamentViews(r);
  ::tess::testing::HeadlessWorldOptions options;
  options.frameSeconds = 0.05;
  options.ownRegistry = false;
  options.screen = screen;
  return options;
}

struct TournamentScreenWorld : ::testing::Test, ::tess::testing::HeadlessWorld {
  explicit TournamentScreenWorld(scene::Vec2 screen) : HeadlessWorld(screenWorldOptions(screen)) {
    root->addComponent<scene::Canvas>();
    root->createChild("Screens")->addComponent<TournamentScreenHost>();
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
    link::Account::current() = link::Account{};
  }
  ~TournamentScreenWorld() override {
    link::Account::current() = link::Account{};
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::Armenian);
  }

  scene::Scene& scene = world.createScene("Main");
  scene::Node* root = scene.createRoot("Main");
};

}  // namespace tess::tournaments::testing
