#pragma once
// The teams' end-to-end tests on the client's screen against the test game server: the paths of
// the lobby's team button and the team canvas, a fresh teams module per test, the controller and
// the dashboard as the wiring holds them, and screenshots of the current screen in the three
// languages.

#include <fmt/format.h>

#include <string>

#include "app/account_test_world.h"
#include "app/team_wiring.h"
#include "teams/team_dashboard.h"
#include "teams/team_intro_screen.h"
#include "teams/team_game.h"
#include "teams/team_screens.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {

inline constexpr const char* kTeamButton = "LobbyCanvas/Lobby/Main/Submenu1/Team";
inline constexpr const char* kTeamRibbon = "LobbyCanvas/Lobby/Main/Submenu1/Team/Shield/Ribbon/Name";
inline constexpr const char* kTeamIntro = "TeamCanvas/TeamIntroScreen";
inline constexpr const char* kTeamDashboard = "TeamCanvas/TeamDashboardScreen";

class TeamSession : public AccountSession {
 protected:
  void SetUp() override {
    AccountSession::SetUp();
    server().control("POST", "/teams/reset", nlohmann::json::object());
  }

  teams::TeamGame& game() { return session_->teams().game(); }
  teams::TeamDashboardScreen* dashboard() {
    auto* host = teams::TeamScreens::instance();
    return host ? dynamic_cast<teams::TeamDashboardScreen*>(host->screen(teams::TeamScreen::Dashboard)) : nullptr;
  }
  // Screenshots team_<name>_<language> of the current screen in the three languages (the
  // client's language is English again afterwards).
  void shots(const std::string& name) {
    for (LanguageManager::Language l :
         {LanguageManager::Language::English, LanguageManager::Language::Russian, LanguageManager::Language::Armenian}) {
      LanguageManager::SetLanguage(l);
      advance(tess::testing::kSettle);
      screenshot(fmt::format("team_{}_{}", name, LanguageManager::LanguageName(l)));
    }
    LanguageManager::SetLanguage(LanguageManager::Language::English);
    advance(tess::testing::kSettle);
  }

  int me_ = 0;  // the signed-in player's id
};

}  // namespace tess::app_test
