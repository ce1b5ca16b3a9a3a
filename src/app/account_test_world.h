#pragma once
// The client's scene "Main" against the test game server (client_session_test_world.h), with the
// steps the account tests share: a new guest signed in through the guest menu, the side menu and
// the settings screen opened through the screen.

#include <algorithm>
#include <string>
#include <vector>

#include "app/client_session_test_world.h"
#include "economy/store_screen.h"
#include "link/account.h"
#include "platform/scene/canvas.h"
#include "platform/scene/text.h"
#include "shell/lobby.h"
#include "shell/application.h"
#include "shell/durations.h"
#include "shell/menu_settings.h"
#include "shell/popups_manager.h"
#include "testing/e2e_waits.h"

namespace tess::app_test {

inline constexpr const char* kLogin = "LobbyCanvas/Lobby/Login";
inline constexpr const char* kGuest = "LobbyCanvas/Lobby/Guest";
inline constexpr const char* kGuest2 = "LobbyCanvas/Lobby/Guest2";
inline constexpr const char* kMain = "LobbyCanvas/Lobby/Main";
inline constexpr const char* kLoading = "LobbyCanvas/Loading";
inline constexpr const char* kUpper = "LobbyCanvas/Lobby/UpperPanel/";
inline constexpr const char* kLoginFailed = "PopupCanvas/LoginFailed";
inline constexpr const char* kSideMenu = "AccountCanvas/SideMenu";
inline constexpr const char* kQueue = "PopupCanvas/PopupsLayer/Queue";
inline constexpr const char* kWaiting = "PopupCanvas/PopupsLayer/Waiting";

// The end-to-end tests' waits, for every test built on this world.
using tess::testing::kFrame;
using tess::testing::kFrames;
using tess::testing::kLayoutSettle;
using tess::testing::kReplyWindow;
using tess::testing::kSettle;
using tess::testing::past;
using tess::testing::wellPast;

// A lobby screen of the side (badges, free chips, the store) has slid in behind the old one.
inline constexpr double kScreenIn = shell::durations::kScreenEnterDelay + shell::durations::kScreenMove;
// A sub-menu's screen (the rooms, the tournaments) has slid in: it waits for the sub-menu first.
inline constexpr double kTabScreenIn = shell::durations::kScreenAfterSubmenu + kScreenIn;
// The store's screen has slid in and its tabs have faded in.
inline constexpr double kStoreIn =
    std::max<double>(kScreenIn, economy::BuyChips::kAppearDelay + economy::BuyChips::kAppearSeconds);
// The room carousel's intro on the first lobby: its wait, its scroll to the first room and its settle.
inline constexpr double kCarouselIntro = shell::durations::kCarouselIntroWait + shell::durations::kCarouselIntroScroll +
                                         shell::durations::kCarouselIntroSettle;
// Frames for the lobby to draw what the welcome's follow-ups brought, once its input is on.
inline constexpr double kLobbyFrames = 0.5;

class AccountSession : public ClientSession {
 protected:
  void SetUp() override {
    ClientSession::SetUp();
    // The client's clock runs faster than the real one and is held back to real time once the
    // server has been silent for a while (ClientSession): pings this often keep that from slowing
    // the tests down.
    server().setPings({.send = true, .interval = std::chrono::milliseconds(100)});
  }
  void TearDown() override {
    ClientSession::TearDown();
    Application::ResetQuit();
  }

  std::string textAt(const std::string& path) const {
    auto* t = component<scene::Text>(path);
    return t ? t->text() : std::string("<no text at ") + path + ">";
  }
  bool inLobby() const { return shown(kMain) && !shown(kLoading) && !shown(kLogin); }
  float alphaOf(const std::string& path) const {
    auto* g = component<scene::CanvasGroup>(path);
    return g ? g->alpha() : -1.f;
  }

  // From the login panel through the guest menu into the lobby.
  void signInNewGuest(const std::string& nickname, bool female = false) {
    ASSERT_TRUE(shown(kLogin));
    advance(past(shell::durations::kPanelMove));
    tap(std::string(kLogin) + "/Card/Guest");
    advance(past(shell::durations::kPanelMove, 1));
    ASSERT_TRUE(shown(kGuest)) << "the guest menu";
    tap(std::string(kGuest) + "/Card/Name");
    type(nickname);
    if (female) {
      tap(std::string(kGuest) + "/Card/Gender/Female");
      advance(past(shell::durations::kGuestGenderSwitch, 4));
    }
    tap(std::string(kGuest) + "/Card/Buttons/Confirm");
    advance(past(shell::durations::kPanelMove, 1));
    ASSERT_TRUE(shown(kGuest2)) << textAt(std::string(kGuest) + "/Card/Error");
    tap(std::string(kGuest2) + "/Card/Buttons/Yes");
    ASSERT_TRUE(until([&] { return inLobby(); }, 30s)) << "the lobby after the loading bar";
    advance(past(kCarouselIntro, 4));
    ASSERT_TRUE(settle([&] { return textAt(std::string(kUpper) + "Name") == nickname; }));
    ASSERT_NO_FATAL_FAILURE(waitForLobby());
  }

  // The welcome's follow-ups (registration check, offers, user popups) have been sent, its waiting
  // overlay has gone and input is on: the lobby takes taps.
  void waitForLobby() {
    ASSERT_TRUE(until([&] { return inLobby(); }, 30s)) << "the lobby";
    ASSERT_TRUE(settle([&] {
      for (const auto& r : server().requests())
        if (r.path == "/api/usr/getPopups") return !shown(kWaiting) && inputEnabled();
      return false;
    }));
    advance(kLobbyFrames);
  }

  void openSideMenu() {
    tap(std::string(kUpper) + "Settings");
    advance(past(shell::MenuSettings::kSlide));
    ASSERT_TRUE(shown(kSideMenu)) << "the side menu";
  }

  // The popup the queue shows now, as T (null when another or none is shown).
  template <class T>
  T* currentPopup() const {
    auto* queue = shell::PopupsManager::Instance();
    return queue ? dynamic_cast<T*>(queue->currentPopup()) : nullptr;
  }

};

}  // namespace tess::app_test
