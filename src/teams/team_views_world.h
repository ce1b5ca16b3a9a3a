#pragma once
// The world of the team view tests: a headless world with the team views and their texts, English
// texts, a canvas root with input, and (unless told otherwise) the player 501 at level 24 with the
// team controller over fake requests. With `screens`, the team screens' host sits under the root
// and the controller shows its screens there, with the controller's own events.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/account.h"
#include "link/requests.h"
#include "localisation/language.h"
#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "shell/event_system_manager.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "teams/team_components.h"
#include "teams/team_game.h"
#include "teams/team_screens.h"
#include "teams/team_test_support.h"
#include "teams/team_texts.h"
#include "testing/headless_world.h"

namespace tess::teams::testing {

struct TeamViewsWorldOptions {
  bool screens = false;     // the team screens' host and the controller's events
  bool controller = true;   // the player 501 at level 24 and the team controller
};

// `Requests`: the fake team server (FakeTeamRequests or a test's own, with more operations).
template <class Requests = FakeTeamRequests>
struct TeamViewsWorld : tess::testing::HeadlessWorld {
  explicit TeamViewsWorld(TeamViewsWorldOptions options = {})
      : HeadlessWorld({.frameSeconds = 0.05, .sharedDrawing = true}) {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    shell::registerLobbyComponents(registry);  // the my-team tab's loading ring
    registerTeamTexts(registry);
    registerTeamViews(registry);
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
    root = scene.createRoot("Canvas");
    root->addComponent<scene::Canvas>();
    input = root->addComponent<EventSystemManager>();
    if (options.screens) root->createChild("TeamCanvas")->addComponent<TeamScreens>();
    if (!options.controller) return;
    link::Account& a = link::Account::current();
    a = link::Account{};
    a.userId = 501;
    a.level = 24;
    TeamGameEnvironment env;
    env.requests = &requests;
    env.account = &a;
    if (options.screens) {
      env.screens = &screens;
      env.tokenChanges = &tokens;
      env.battleUpdates = &battles;
      env.notifications = &notifications;
    }
    game = std::make_unique<TeamGame>(std::move(env));
  }
  ~TeamViewsWorld() {
    game.reset();
    link::Account::current() = link::Account{};
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::Armenian);
  }

  // A template made under the root, after the frames that start it.
  template <class T>
  T* make(const std::string& name) {
    scene::TemplateError error;
    scene::Node* n = templates.instantiate(name, root, &error);
    EXPECT_NE(n, nullptr) << error.text();
    clock.step(2);
    return n ? n->getComponent<T>() : nullptr;
  }

  scene::Scene& scene = world.createScene("Main");
  scene::Node* root = nullptr;
  EventSystemManager* input = nullptr;
  link::ServerConfig config;
  link::RequestPaths paths{config, [] { return link::QuillonEnvironment::Local; }};
  Requests requests{paths};
  SceneTeamScreens screens;
  Event<link::TeamJwtChangeBody> tokens;
  Event<link::BattleUpdates> battles;
  Event<std::string> notifications;
  std::unique_ptr<TeamGame> game;
};

}  // namespace tess::teams::testing
