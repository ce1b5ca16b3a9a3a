// The side menu, the settings screen and the account popups against the test game server, acted
// through the screen: the language drop-down, the settings screen with its pages, logging out and
// deleting the account (each ending where it should: preferences erased, the application quitting,
// the next start at the login panel), a failed deletion, the blocked-account popup with its
// countdown and the account-issue notice of the user popups. Screenshots under screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "app/account_test_world.h"
#include "link/game_services.h"
#include "localisation/texts.h"
#include "shell/account_popups.h"
#include "shell/blocked_user_popup.h"
#include "shell/menu_settings.h"
#include "shell/settings_screen.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
namespace lm = LanguageManager;
using link::Settings;

constexpr const char* kSettingsScreen = "AccountCanvas/SideMenu/SettingsScreen";

class SettingsAndAccount : public AccountSession {
 protected:
  void openSettingsScreen() {
    ASSERT_NO_FATAL_FAILURE(openSideMenu());
    tap(std::string(kSideMenu) + "/Left/Items/Settings");
    advance(past(shell::SettingsScreen::kFade));
    ASSERT_TRUE(shown(kSettingsScreen)) << "the settings screen";
    ASSERT_EQ(alphaOf(kSettingsScreen), 1.f);
  }
  std::string settingsText(const std::string& path) const { return textAt(std::string(kSettingsScreen) + "/" + path); }
};

TEST_F(SettingsAndAccount, TheSideMenuChangesTheLanguageAndOpensTheSettingsScreen) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Menu_1"));
  ASSERT_NO_FATAL_FAILURE(openSideMenu());
  const std::string menu = kSideMenu;
  EXPECT_EQ(textAt(menu + "/Left/Items/Settings/Label"), lm::Settings_Settings());
  EXPECT_EQ(alphaOf(menu + "/Right/Languages/English"), 1.f) << "the current language's button";
  EXPECT_EQ(alphaOf(menu + "/Right/Languages/Russian"), 0.f);
  screenshot("side_menu_en");

  // The current language's button opens the drop-down; another language is chosen from it.
  tap(menu + "/Right/Languages/English");
  advance(past(shell::MenuSettings::kLanguageThirdSlide));
  EXPECT_TRUE(shell::MenuSettings::instance()->langOpened);
  EXPECT_EQ(alphaOf(menu + "/Right/Languages/Russian"), 1.f);
  screenshot("side_menu_languages_en");
  tap(menu + "/Right/Languages/Russian");
  advance(past(shell::MenuSettings::kLanguageClose, 2));
  EXPECT_EQ(lm::language(), Language::Russian);
  EXPECT_EQ(settings_->language, "Russian") << "the choice is stored";
  EXPECT_FALSE(shell::MenuSettings::instance()->langOpened);
  EXPECT_EQ(textAt(menu + "/Left/Items/Settings/Label"), lm::Settings_Settings()) << "labels follow the language";
  EXPECT_EQ(alphaOf(menu + "/Right/Languages/English"), 0.f);
  tap(menu + "/Right/Languages/Russian");
  advance(past(shell::MenuSettings::kLanguageThirdSlide));
  tap(menu + "/Right/Languages/English");
  advance(past(shell::MenuSettings::kLanguageClose, 2));
  ASSERT_EQ(lm::language(), Language::English);

  // The settings screen, its two pages in the browser; no environment switch for a player.
  tap(menu + "/Left/Items/Settings");
  advance(past(shell::SettingsScreen::kFade));
  ASSERT_TRUE(shown(kSettingsScreen));
  EXPECT_EQ(settingsText("Card/Title"), lm::Settings_Settings());
  EXPECT_EQ(settingsText("Card/Buttons/Delete/Label"), "<u>" + lm::DeleteAccountPopup_Title1() + "</u>");
  EXPECT_FALSE(shown(std::string(kSettingsScreen) + "/Card/Environment"));
  screenshot("settings_screen_en");
  tap(std::string(kSettingsScreen) + "/Card/Links/Terms");
  tap(std::string(kSettingsScreen) + "/Card/Links/Privacy");
  EXPECT_EQ(opened_, (std::vector<std::string>{"https://tessarine.invalid/terms-of-service/",
                                               "https://tessarine.invalid/privacy-policy/"}));
  tap(std::string(kSettingsScreen) + "/Card/Close");
  advance(past(shell::SettingsScreen::kFade, 1));
  EXPECT_EQ(find(kSettingsScreen), nullptr) << "destroyed once hidden";

  // The badges item switches the lobby and closes the menu.
  tap(menu + "/Left/Items/Badges");
  advance(past(kScreenIn, 5));
  EXPECT_FALSE(shown(kSideMenu));
  EXPECT_EQ(shell::MenuManager::Instance()->CurrentMenuElementName(), "Badges");
  // Back: the carousel comes back and focuses its centre card (no start of a task refused).
  tap("LobbyCanvas/Lobby/Main/Screens/Badges/Card/Back");
  advance(past(kScreenIn + shell::durations::kCarouselFocus));
  EXPECT_EQ(shell::MenuManager::Instance()->CurrentMenuElementName(), "GamePick");
}

TEST_F(SettingsAndAccount, ADeveloperSwitchesTheServerEnvironmentOnTheSettingsScreen) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Dev_1"));
  link::Account::current().isDeveloper = true;
  ASSERT_NO_FATAL_FAILURE(openSettingsScreen());
  ASSERT_TRUE(shown(std::string(kSettingsScreen) + "/Card/Environment"));
  auto* screen = shell::MenuSettings::instance()->settingsScreen();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(screen->environmentToggle(link::QuillonEnvironment::Local)->isOn()) << "the current one is on";
  tap(std::string(kSettingsScreen) + "/Card/Environment/Toggles/Stage");
  EXPECT_EQ(settings_->Environment(), link::QuillonEnvironment::Stage);
  EXPECT_EQ(prefs_.getInt(Settings::kEnvironmentKey), static_cast<int>(link::QuillonEnvironment::Stage));
  screenshot("settings_screen_developer_en");
  settings_->SetEnvironment(link::QuillonEnvironment::Local);
}

TEST_F(SettingsAndAccount, LoggingOutErasesThePreferencesQuitsAndTheNextStartShowsTheLoginPanel) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Leaver_1"));
  const int userId = link::Account::current().userId;
  ASSERT_TRUE(prefs_.hasKey(Settings::kEverGuestKey));
  ASSERT_NO_FATAL_FAILURE(openSettingsScreen());
  tap(std::string(kSettingsScreen) + "/Card/Buttons/Logout");
  advance(past(shell::FadePopup::kFadeDuration));
  auto* popup = currentPopup<shell::LogoutPopup>();
  ASSERT_TRUE(popup) << "the log-out popup";
  const std::string card = std::string(kQueue) + "/LogoutPopup/Card/";
  EXPECT_EQ(textAt(card + "Title"), "LOG OUT");
  EXPECT_EQ(textAt(card + "Description"), lm::LogoutPopup_Description());
  screenshot("logout_popup_en");

  // Cancel keeps everything.
  tap(card + "Buttons/Cancel");
  advance(past(shell::FadePopup::kFadeDuration));
  EXPECT_FALSE(currentPopup<shell::LogoutPopup>());
  EXPECT_FALSE(Application::QuitRequested());
  tap(std::string(kSettingsScreen) + "/Card/Buttons/Logout");
  advance(past(shell::FadePopup::kFadeDuration));
  ASSERT_TRUE(currentPopup<shell::LogoutPopup>());
  tap(card + "Buttons/Logout");
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_EQ(prefs_.size(), 0u) << "every preference erased";
  EXPECT_TRUE(platformAccounts_.hasKey(link::DesktopGameServicesLogin::kTokenKey)) << "the platform's account stays";
  stop();

  // The next start: no stored kind, so the login panel; no guest mark, so the guest menu again.
  Application::ResetQuit();
  start(Language::English);
  EXPECT_TRUE(shown(kLogin));
  EXPECT_FALSE(shown(kLoading));
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Leaver_1"));
  EXPECT_EQ(link::Account::current().userId, userId) << "the same game-services account signs in again";
}

TEST_F(SettingsAndAccount, DeletingTheAccountTakesThreeStepsAndAFailedRequestStaysAtTheLastOne) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Gone_1"));
  const int userId = link::Account::current().userId;
  ASSERT_NO_FATAL_FAILURE(openSettingsScreen());
  tap(std::string(kSettingsScreen) + "/Card/Buttons/Delete");
  advance(past(shell::FadePopup::kFadeDuration));
  auto* popup = currentPopup<shell::DeleteAccountPopup>();
  ASSERT_TRUE(popup);
  const std::string card = std::string(kQueue) + "/DeleteAccountPopup/Card/";
  auto* green = component<scene::Button>(card + "Buttons/Green");
  ASSERT_TRUE(green);

  // Step 1: the green button opens only while the toggle is on.
  EXPECT_EQ(textAt(card + "Title"), "DELETE ACCOUNT");
  EXPECT_FALSE(green->interactable());
  tap(card + "Confirm/Toggle");
  EXPECT_TRUE(green->interactable());
  screenshot("delete_account_step1_en");
  tap(card + "Buttons/Green");
  advance(past(shell::FadePopup::kFadeDuration));

  // Step 2: the final notice; confirmed anew.
  EXPECT_EQ(popup->state(), shell::DeleteAccountPopup::State::Delete);
  EXPECT_EQ(textAt(card + "Title"), lm::DeleteAccountPopup_Title2());
  EXPECT_EQ(textAt(card + "Buttons/Green/Label"), lm::DeleteAccountPopup_Delete());
  EXPECT_EQ(alphaOf(card + "FinalNotice"), 1.f);
  EXPECT_FALSE(green->interactable());
  tap(card + "Confirm/Toggle");
  ASSERT_TRUE(green->interactable());

  // A refused request: the step stays, with an error, and input comes back.
  server().setHttpBehaviour("/api/usr/delete", {.status = 500});
  tap(card + "Buttons/Green");
  ASSERT_TRUE(settle([&] { return !popup->requestRunning(); }));
  EXPECT_EQ(popup->state(), shell::DeleteAccountPopup::State::Delete);
  EXPECT_EQ(textAt(card + "Error"), lm::Common_RequestFailed());
  EXPECT_TRUE(inputEnabled());
  EXPECT_TRUE(prefs_.hasKey(Settings::kAuthTypeKey)) << "nothing erased";
  screenshot("delete_account_failed_en");

  // Step 3: deleted on the server, the preferences erased, the exit button quits.
  server().clearHttpBehaviour("/api/usr/delete");
  tap(card + "Buttons/Green");
  ASSERT_TRUE(settle([&] { return popup->state() == shell::DeleteAccountPopup::State::Exit; }));
  EXPECT_TRUE(inputEnabled());
  EXPECT_EQ(prefs_.size(), 0u);
  EXPECT_FALSE(Application::QuitRequested());
  EXPECT_EQ(textAt(card + "Title"), lm::DeleteAccountPopup_Title3());
  EXPECT_EQ(textAt(card + "Buttons/Green/Label"), lm::DeleteAccountPopup_Exit());
  EXPECT_FALSE(shown(card + "Close"));
  const nlohmann::json list = server().accounts();
  EXPECT_TRUE(std::none_of(list.begin(), list.end(), [&](const auto& a) { return a.at("userId") == userId; }))
      << "the server forgot the player";
  advance(past(shell::FadePopup::kFadeDuration));
  screenshot("delete_account_done_en");
  tap(card + "Buttons/Green");
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(SettingsAndAccount, ABlockedPlayerSeesTheCountdownAndAnElapsedBlockShowsZero) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Blocked_1"));
  constexpr const char* kBlocked = "PopupCanvas/BlockedUser";
  // The block ends in 1 day, 2 h, 3 min and 10 s; the until time is written with a +03:00 offset.
  const auto blockEnd = std::chrono::system_clock::now() + std::chrono::seconds(93790);
  const std::time_t utc = std::chrono::system_clock::to_time_t(blockEnd + std::chrono::hours(3));
  std::tm tm{};
  gmtime_r(&utc, &tm);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+03:00", &tm);
  server().setRoomSearch({.mode = tess::testing::RoomSearch::Mode::Refuse, .code = 4, .blockedUntil = text});
  shell::MenuManager::Instance()->onPlayGameButtonClick("micro", false);
  ASSERT_TRUE(until([&] { return alphaOf(kBlocked) == 1.f; }));
  const std::string timer = textAt(std::string(kBlocked) + "/Card/Timer");
  EXPECT_TRUE(timer.starts_with("1:2:3:")) << timer;
  EXPECT_EQ(textAt(std::string(kBlocked) + "/Card/Title"), lm::BlockedUser_Title());
  advance(2 * shell::BlockedUserPopup::kTickSeconds);
  EXPECT_NE(textAt(std::string(kBlocked) + "/Card/Timer"), timer) << "it counts down";
  screenshot("blocked_user_en");
  tap(std::string(kBlocked) + "/Card/Contacts/Email");
  advance(past(shell::BlockedUserPopup::kFade));
  EXPECT_EQ(alphaOf(kBlocked), 0.f);
  EXPECT_EQ(opened_.back(), "mailto:support@tessarine.invalid");

  // A block that has run out: zero, and the popup closes.
  server().setRoomSearch({.mode = tess::testing::RoomSearch::Mode::Refuse, .code = 4, .blockedUntil = "2001-01-01T00:00:00Z"});
  shell::MenuManager::Instance()->onPlayGameButtonClick("micro", false);
  ASSERT_TRUE(until([&] { return alphaOf(kBlocked) == 1.f; }));
  EXPECT_EQ(textAt(std::string(kBlocked) + "/Card/Timer"), "0:0:0");
  advance(kFrames);  // input is taken once the fade has ended
  tap(std::string(kBlocked) + "/Card/Close");
  advance(past(shell::BlockedUserPopup::kFade));
  EXPECT_EQ(alphaOf(kBlocked), 0.f);
  EXPECT_TRUE(inputEnabled());
}

TEST_F(SettingsAndAccount, TheAccountIssueNoticeOfTheUserPopupsOpensOnlyHttpsLinks) {
  // The data is JSON text inside the list; its escaped quotes and Armenian letters must survive.
  const nlohmann::json data = {{"telegramUrl", "https://t.example/\"support\"/\u0531"}, {"whatsappUrl", "http://wa.example/x"}};
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Issue_1"));
  const int userId = link::Account::current().userId;
  server().updateAccount(userId, {{"popups", nlohmann::json::array({{{"type", 2}, {"data", data.dump()}, {"expireAt", 0}}})}});
  stop();
  start(Language::English);
  ASSERT_TRUE(until([&] { return currentPopup<shell::AccountIssuesPopup>() != nullptr && inputEnabled(); }, 30s));
  const std::string card = std::string(kQueue) + "/AccountIssuesPopup/Card/";
  EXPECT_EQ(textAt(card + "Title"), lm::AccountIssue_Title());
  screenshot("account_issue_en");
  tap(card + "Buttons/Telegram");
  tap(card + "Buttons/WhatsApp");
  EXPECT_EQ(opened_, std::vector<std::string>{"https://t.example/\"support\"/\u0531"}) << "the http link is not opened";
  tap(card + "Close");
  advance(past(shell::FadePopup::kFadeDuration));
  EXPECT_FALSE(currentPopup<shell::AccountIssuesPopup>());
}

}  // namespace
}  // namespace tess::app_test
