/*
 * The constructor does the whole set-up: it registers components, wires a game to members of this
 * struct, answers its first requests and lets frames pass with the team screen shown. A benchmark
 * then answers further requests, such as the chat's, reaches its view through the dashboard and
 * times frames. The account and the chat link are shared by the whole process, so two of these
 * worlds alive at once would overwrite each other's state.
 */
#pragma once
// The team dashboard made from its templates over the teams controller and a scripted team server,
// for the teams' benchmarks: signed in to LIONS (7) with `members` members and the dashboard open.

#include <fmt/format.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "link/account.h"
#include "localisation/language.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_renderer.h"
#include "shell/event_system_manager.h"
#include "shell/lobby_components.h"
#include "shell/view_components.h"
#include "teams/team_chat.h"
#include "teams/team_components.h"
#include "teams/team_dashboard.h"
#include "teams/team_game.h"
#include "teams/team_screens.h"
#include "teams/team_test_support.h"
#include "teams/team_texts.h"
#include "testing/headless_world.h"

namespace tess::bench {

struct TeamBenchWorld : testing::HeadlessWorld {
  explicit TeamBenchWorld(int members = 20) : HeadlessWorld({.frameSeconds = 1.0 / 60.0, .sharedDrawing = true}) {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    shell::registerLobbyComponents(registry);
    teams::registerTeamTexts(registry);
    teams::registerTeamViews(registry);
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
    link::Account& a = link::Account::current();
    // Assigned through the reference, so an earlier world's values go while `&a`, handed to the
    // game below, still points at the shared account.
    a = link::Account{};
    a.userId = 501;
    a.level = 30;
    root = scene.createRoot("Canvas");
    root->addComponent<scene::Canvas>();
    root->transform().setSizeDelta({1920, 1080});
    root->addComponent<EventSystemManager>();
    root->createChild("TeamCanvas")->addComponent<teams::TeamScreens>();
    teams::TeamGameEnvironment env;
    env.requests = &requests;
    env.account = &a;
    env.screens = &screens;
    env.tokenChanges = &tokens;
    env.battleUpdates = &battles;
    env.notifications = &notes;
    game = std::make_unique<teams::TeamGame>(std::move(env));
    teams::TeamChatLink::instance().messages = &live;
    game->Initialize();
    nlohmann::json users = nlohmann::json::array();
    for (int i = 0; i < members; ++i) {
      // Member 0 takes the account's user id, 501, and leads the team; the others get 601, 602 and
      // so on, up to 619 for 20 members.
      const int id = i == 0 ? 501 : 600 + i;
      users.push_back({{"userId", id}, {"name", fmt::format("Member {}", i + 1)}, {"level", 20 + i}, {"stars", 10 * i},
                       {"leader", i == 0}});
    }
    requests.answer("info", nlohmann::json{{"teamData", {{"teamId", 7}, {"name", "LIONS"}, {"logo", {3, 25, 61}}}},
                                           {"teamUsers", users},
                                           {"configs", {{"maxMembersCount", 20}, {"minPlayerCount", 10}, {"maxGames", 200}}},
                                           {"FTUE", {{"showIntro", false}, {"showCongrats", false}}}}
                                .dump());
    requests.answer("icons", "[]");
    clock.step(2);
    game->ShowTeamScreen();
    // At 60 frames a second this is 36 frames.
    clock.advance(0.6);
  }
  ~TeamBenchWorld() {
    // `live` dies with this struct but the link does not, so its pointer is cleared first. The
    // game goes next, while the account and the events it was given still exist.
    teams::TeamChatLink::instance().messages = nullptr;
    game.reset();
    link::Account::current() = link::Account{};
  }
  // Null when there is no screens host or its dashboard screen is missing or of another type.
  teams::TeamDashboardScreen* dashboard() const {
    auto* host = teams::TeamScreens::instance();
    return host ? dynamic_cast<teams::TeamDashboardScreen*>(host->screen(teams::TeamScreen::Dashboard)) : nullptr;
  }
  void frame(bool record) {
    clock.step(1);
    if (record) scene::drawWorld(world, recorder);
  }

  scene::Scene& scene = world.createScene("Main");
  scene::Node* root = nullptr;
  link::ServerConfig config;
  // Declaration order matters here: the paths are built from `config`, and the requests below from
  // the paths.
  link::RequestPaths paths{config, [] { return link::QuillonEnvironment::Local; }};
  teams::testing::FakeTeamRequests requests{paths};
  teams::SceneTeamScreens screens;
  Event<link::TeamJwtChangeBody> tokens;
  Event<link::BattleUpdates> battles;
  Event<std::string> notes;
  Event<link::ChatMessageReceive> live;
  std::unique_ptr<teams::TeamGame> game;
  render::RecordingRenderer recorder;
};

}  // namespace tess::bench
