// The lobby against the test game server, acted through the screen: the New Year hat over the
// avatar while the server's events name the festival, gone with a later reply without it; the
// maintenance overlay after a refused table and its way back to the menu. Screenshots are written
// under the build directory (screenshots/lobby_new_year_en.png, screenshots/maintenance_overlay_en.png).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/client_session_test_world.h"
#include "shell/durations.h"
#include "shell/festivals.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
using tess::testing::kReplyWindow;
using tess::testing::past;
using tess::testing::wellPast;

constexpr const char* kMain = "LobbyCanvas/Lobby/Main";
constexpr const char* kHat = "LobbyCanvas/Lobby/UpperPanel/Avatar/NewYearHat";
constexpr const char* kMaintenance = "PopupCanvas/Maintenance";

class LobbyDecorations : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    // Pings this often keep the test world from holding the client's clock back to real time
    // between two server frames (see ClientSession).
    server().setPings({.send = true, .interval = std::chrono::milliseconds(100)});
  }
  // A new guest from the login panel to the lobby, with the launch requests done and input on.
  void enterLobby(const std::string& nickname) {
    start(Language::English);
    advance(past(shell::durations::kPanelMove));
    tap("LobbyCanvas/Lobby/Login/Card/Guest");
    advance(wellPast(shell::durations::kPanelMove));
    tap("LobbyCanvas/Lobby/Guest/Card/Name");
    type(nickname);
    tap("LobbyCanvas/Lobby/Guest/Card/Buttons/Confirm");
    advance(wellPast(shell::durations::kPanelMove));
    tap("LobbyCanvas/Lobby/Guest2/Card/Buttons/Yes");
    ASSERT_TRUE(until([&] { return shown(kMain) && !shown("LobbyCanvas/Loading"); }, 30s)) << "the lobby never showed";
    ASSERT_TRUE(settle([&] {
      const auto p = requestPaths();
      return std::find(p.begin(), p.end(), "GET /api/usr/getPopups") != p.end() && inputEnabled();
    }));
    advance(kReplyWindow);
  }
  int eventsRequests() const {
    const auto p = requestPaths();
    return static_cast<int>(std::count(p.begin(), p.end(), "GET /api/getEvents/"));
  }
};

TEST_F(LobbyDecorations, TheNewYearHatComesWithTheEventsAndGoesWithALaterReplyWithoutThem) {
  server().setFestivals(nlohmann::json::parse(R"([{"title": "Spring_Cup"}, {"title": "New_Year"}])"));
  ASSERT_NO_FATAL_FAILURE(enterLobby("Frost_1"));
  ASSERT_TRUE(until([&] { return shown(kHat); }, 10s)) << "the events reply named New_Year";
  ASSERT_NE(shell::FestivalsManager::instance(), nullptr);
  EXPECT_TRUE(shell::FestivalsManager::instance()->newYear());
  screenshot("lobby_new_year_en");

  // The next game configuration brings the events again; this time without the festival.
  server().setFestivals(nlohmann::json::parse(R"([{"title": "Spring_Cup"}])"));
  const int asked = eventsRequests();
  shell::PopUps* hub = shell::PopUps::instance();
  ASSERT_TRUE(hub && hub->services.requestGameConfig);
  hub->services.requestGameConfig();
  ASSERT_TRUE(until([&] { return eventsRequests() > asked && !shown(kHat); }, 10s)) << "the hat stays on";
  EXPECT_FALSE(shell::FestivalsManager::instance()->newYear());
}

TEST_F(LobbyDecorations, AMaintenanceRefusalShowsTheOverlayWhoseCloseReturnsToTheMenu) {
  ASSERT_NO_FATAL_FAILURE(enterLobby("Fixer_2"));
  // A first run's carousel scrolls to its first room: the tap waits until the cards rest.
  advance(past(kCarouselIntro));
  server().setRoomSearch({.mode = tess::testing::RoomSearch::Mode::Refuse, .code = -2});
  tap("LobbyCanvas/Lobby/Main/Screens/GamePick/Carousel/Content/Training");
  ASSERT_TRUE(until([&] { return shown(kMaintenance); }, 10s)) << "the refusal for maintenance";
  advance(wellPast(shell::durations::kPopupFade));
  screenshot("maintenance_overlay_en");

  tap(std::string(kMaintenance) + "/Card/Buttons/OK");
  ASSERT_TRUE(until([&] { return !shown(kMaintenance) && inputEnabled(); }, kShownLimit));
  EXPECT_FALSE(shown(kMaintenance));
  EXPECT_TRUE(shown(kMain)) << "closed from the lobby: the menu stays";
  EXPECT_FALSE(shell::MenuManager::inGame);
  EXPECT_TRUE(inputEnabled());
}

}  // namespace
}  // namespace tess::app_test
