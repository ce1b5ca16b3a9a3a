#pragma once
// The lobby controller of the scene "Main" (MenuManager): the login and guest panels, the lobby's
// screens switched by name, the main page's two sub-menus, the fades between the lobby and the
// table, the search for a table with the server's answer, the reader of the game configuration,
// and the wallet's handlers that keep the upper panel (name, picture, level, experience, the three
// balances) in step with the account.
//
// What belongs to other parts of the client (the store, the ads, the tournaments, the table, the
// fast-game popup) is reached through LobbyServices; an unset service does the least the lobby
// needs (nothing, false, or "not ready"). Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/account.h"
#include "link/hub_requests.h"
#include "link/room_search.h"
#include "link/server_client.h"
#include "link/sign_in.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"
#include "shell/chip_counter.h"
#include "shell/event_system_manager.h"
#include "shell/game_configuration.h"
#include "shell/lobby_texts.h"
#include "shell/durations.h"

namespace tess::shell {

struct VipPack {
  std::int32_t id = 0;
  bool show = false;
  std::string type;
  std::map<std::string, std::int32_t> bonus;  // "red", "green", "yellow"
};

// What the lobby asks of the rest of the client, grouped by the screen or panel each serves. Every
// hook may be left unset.
struct LobbyServices {
  // The store screen and its offers.
  struct Store {
    std::function<bool()> storeInitialized;  // false when unset
    std::function<void(int discount, std::int64_t endDate)> initializePurchasing;
    std::function<void(bool value)> buyChipsAppear;
    std::function<void(int index)> buyChipsEnableTab;
    std::function<void()> buyChipsInit;
    std::function<void()> animateChipsCardOffer, animateVipCardOffer;
    // Whether the real-card offer of the chips or of the VIP packs runs (false when unset).
    std::function<bool()> chipsCardOfferActive, vipCardOfferActive;
    // The real-card gift form (PopUps::OpenRealCardSubmitForm when unset).
    std::function<void()> openRealCardSubmitForm;
  };
  // The free-chips screen's videos and payouts.
  struct FreeChips {
    std::function<void()> loadRedChips, loadGoldChips;
    // The payouts (written into freeChipsRedText and freeChipsGoldText when unset).
    std::function<void(int red, int gold)> setFreeChips;
  };
  // The tournament screen.
  struct Tournaments {
    std::function<void(int level)> setTournamentMinLevel;
    std::function<void(const std::string& type, int bet, int win)> setTournamentBetWin;
    std::function<void(const std::string& type, int level)> setTournamentMinimumLevel;
    std::function<void()> updateTournamentUser;
    std::function<void()> openTournamentHistory;
    std::function<void()> hideTournament;
  };
  // The card table the lobby fades into and back from.
  struct Table {
    std::function<void(const std::string& roomType, bool fromWelcome)> startWaiting;
    std::function<void(bool visible)> setCardsCanvasVisible;
    std::function<void()> initializePlayerUsername;
    std::function<void()> clearTableMaster;
    std::function<void()> hideTableMenus;
    std::function<void()> sendForceLeave;
    std::function<void()> askToLeaveTable;  // the table's leave confirmation
    std::function<void(render::BitmapPtr avatar)> setPlayerAvatar;
    std::function<void(const std::map<std::string, int>& scores)> setRoomScoreEndValues;
  };
  // The fast game's card, popup and video.
  struct FastGame {
    std::function<void()> loadFastGame;
    std::function<bool()> fastGameVideoViewed;  // false when unset
    std::function<void()> showFastGamePopup;
    std::function<void(int chipRequired, int endScore, float hours)> setFastGameLobbyTexts;
    std::function<void(int chipRequired)> setFastGameInTableTexts;
  };
  // What the upper panel opens: the profile, the settings and the wheel.
  struct UpperPanel {
    std::function<void()> openUserPanel;
    std::function<void()> openSettings;
    std::function<void()> startWheel;
    // Hands a wheel data reply to the wheel: true when a roll is drawn and due (the button shows),
    // false when none is due or the reply cannot be drawn (it hides), nothing when a roll on screen
    // keeps the reply for its end (the button is left as it is). Unset: only "allowed" is read.
    std::function<std::optional<bool>(const nlohmann::json& reply)> loadWheel;
  };

  Store store;
  FreeChips freeChips;
  Tournaments tournaments;
  Table table;
  FastGame fastGame;
  UpperPanel upperPanel;
  std::function<void()> playLobbyMusic;
};

class MenuManager : public scene::Component {
 public:
  static MenuManager* Instance();
  static bool inGame;  // true once the fade into the table has completed, until the fade back has
  // A game configuration that fails before any was read is asked for again this much later, this
  // many times at most: without one the room cards show no stakes.
  static constexpr float kConfigRetrySeconds = durations::kConfigRetry;
  static constexpr int kConfigRetries = 3;

  // ---- panels and screens ----
  scene::NodeHandle loginRect, guestRect, guest2Rect, mainRect, gameplayRect;
  scene::NodeHandle gamePickRect, badgesRect, cashGamesRect, tournamentRect, freeChipsRect, buyChipsRect;
  scene::NodeHandle tournamentScrollerGameobject, tournamentUnlockGameobject;
  scene::NodeHandle submenu1Rect, submenu2Rect, upperPanelRect;
  scene::Handle<scene::CanvasGroup> submenu1CanvasGroup, submenu2CanvasGroup;
  scene::NodeHandle upperPanelCanvas, gameplayCanvas, mainMenuCanvas;
  scene::Handle<scene::CanvasGroup> upperPanelCanvasGroup;
  scene::NodeHandle upperPanelSeparator;
  scene::Handle<scene::Graphic> screenFadeImage;

  // ---- buttons ----
  scene::Handle<scene::Button> loginFBButton, loginOKButton, loginVKButton, loginAppleButton, loginGuestButton,
      submitGuestButton, cancelGuestButton, guest2YesButton, guest2NoButton;
  scene::Handle<scene::Button> upperPanelBuyRedChipsButton, upperPanelBuyGoldChipsButton, upperPanelBuyChips2Button,
      upperPanelVIPButton, upperPanelFreeChipsButton, toCashGamesButton, toTournamentButton, settingsButton,
      wheelMenuButton, tournamentHistoryButton, avatarButton, submenu2BackButton, gameplayBackButton;
  std::vector<scene::Handle<scene::Button>> toGamePickButtons;
  scene::Handle<scene::Button> fastGameButton, microGameButton, bigGameButton, trainGameButton, professionalGameButton,
      bonusGameButton, _classicButton, _richButton, _friendsButton;
  scene::Handle<Localization_CashGames> cashGameLocalization;

  // ---- wallet ----
  scene::Handle<scene::Text> redChipsText, yellowChipsText, greenChipsText, usernameText;
  render::Color simpleColor = render::Color::white();
  render::Color vipColor{1.f, 0.84f, 0.3f, 1.f};
  scene::Handle<scene::Text> levelSimpleText, levelVIPText;
  scene::Handle<scene::Slider> experienceSimpleSlider, experienceVIPSlider;
  scene::Handle<scene::RawImage> avatarSimpleImage, avatarVIPImage;
  scene::NodeHandle avatarSimpleGameobject, avatarVIPGameobject;
  scene::Handle<scene::Image> _levelHolderImage;
  std::vector<render::SpriteHandle> _levelHolderSprites;
  scene::NodeHandle wheelGameobject;
  scene::Handle<scene::Text> freeChipsRedText, freeChipsGoldText, tournamentUnlockLevelText;

  LobbyServices services;

  // ---- state ----
  bool canClick = true;
  bool waitingGameInMenu = false;
  int discount = 0;
  std::int64_t endDate = 0;
  std::vector<VipPack> vipPacks;
  int tournamentsMinLevel = 0;
  const std::string& CurrentMenuElementName() const { return _currentMenuElementName; }
  bool InGame() const { return _inGame; }

  Event<std::string> OnGamePickExit, OnCashGamesExit, OnGamePickEnter, OnCashGamesEnter;

  // ---- navigation ----
  void SwitchMenuElement(const std::string& elementsName);
  static void StaticSwitchMenuElement(const std::string& elementsName);
  void ToGameFromMenu();
  void ToMenuFromGame();
  static void GoMenuFromGame();
  static void LeaveGame();
  static void LeaveLobby();
  void GetAllInfo(bool isAfterGame);
  static void GoToGuest2();
  void OpenUserPanel();
  static void UpperPanel_Up();
  static void UpperPanel_Down();
  void FromSubmenu1ToSubmenu2();
  void FromSubmenu2ToSubmenu1();
  void toGuest();
  void toGuest2();
  void toGuestfromGuest2();
  void toLogin();
  void toMain();

  // ---- tables ----
  void onPlayGameButtonClick(const std::string& gameType, bool battle);
  static void PlayBattle(const std::string& gameType);
  static void SetWaitingForGame();
  void event_allow_play(bool allowPlay, const std::string& roomType, int error, bool fromWelocmeUserCB,
                        std::optional<std::chrono::system_clock::time_point> blockedUntil);
  // Reads the configuration whole and applies it only when every field is sound; a faulty one leaves
  // the configuration in force as it was (logged). Returns whether it was applied.
  bool event_game_config(const nlohmann::json& json);

  // ---- wallet ----
  // Counts the shown balances towards the account's (the server's) balances, each colour whose
  // amount is above 0 after its delay; the account is not changed (the server credited already).
  // A held amount (HoldChips) is released here: the counter counts it in after its delay.
  static void AddChips(int red, int green, int yellow, float delayRed, float delayGreen, float delayYellow);
  // A reward's chips about to fly to the counters: their amounts are held back from the shown
  // balances until AddChips releases them (ChipCounter::hold).
  static void HoldChips(int red, int green, int yellow);
  // Takes the amounts off the balances at once and shows them, without a count.
  static void RemoveChips(int redChips, int greenChips, int yellow);
  // The level texts show the account's level.
  static void UpdateLevel();
  // A purchase credited: the new absolute balances (0: not reported, left alone). The account takes
  // them at once; the counters count to them over 2 s (a VIP purchase's gold 1 s later).
  void event_buy_chips(int red, int yellow, int green, bool fromVIP);
  // A rewarded video credited: the balance is shown at once and the next video is asked about.
  void event_video_viewed(int red, int yellow);
  // The discount timer's button: the store's red-chips tab.
  void OnDiscountButtonClick();
  ChipCounter& redCounter() { return redCounter_; }
  ChipCounter& greenCounter() { return greenCounter_; }
  ChipCounter& yellowCounter() { return yellowCounter_; }
  void event_UserInfo(float rate, int outs, int total, int red, int green, int yellow, int lowedge, int edge,
                      int points, int level, int bestScore, bool inGameplayRequest, const nlohmann::json& notifications);
  void event_UserInfo2(const std::string& username, int userId, render::BitmapPtr avatar);
  void event_VIPData(bool isVIP, std::int64_t endDate, const std::string& vipName);
  void event_wheel_data(const nlohmann::json& json);
  void event_check_levelup(const nlohmann::json& json);
  void onWheelButtonClick();
  // The wheel's roll has ended: the lobby's main page comes back, and the button with it when
  // another roll is due.
  void wheelClosed(bool anotherRoll, float delay);
  // The top bar back in view over the wheel's page (where the prize's chips land).
  void showUpperPanelOverWheel();
  // Shows or hides the wheel button, back at its place in the lobby.
  void showWheelButton(bool shown);
  static void ChangeName(const std::string& username);
  // ---- the upper panel at the end of a game (lobby_upper_panel.cpp) ----
  // Shows `amount` on the red or green counter at once (the balance before the game).
  void SetChipsText(bool red, int amount);
  // Counts the red or green counter up (or down) from `from` to `to`.
  void CountUpChips(bool red, int from, int to, float seconds);
  // The top bar's experience (UpperPanel::SmoothAddXp).
  void SmoothAddXp(int xp, int edge);
  // The top bar over the table at the end of a game (UpperPanel::Show/Hide): Show hides its
  // separator, takes its input and fades it in over 0.5 s; Hide fades it out over 0.5 s, then shows
  // the separator, turns it off (the table has no top bar), gives its input back and makes it opaque.
  void ShowUpperPanel();
  void HideUpperPanel();
  // World positions where the game end's chips (red or green) and experience land.
  scene::Vec3 upperPanelChipsPosition(bool red) const;
  scene::Vec3 upperPanelExperiencePosition() const;
  static const VipPack* GetVipPackById(int id);
  // The level badge behind the number: 0 up to 50, 1 to 100, 2 to 500, 3 above.
  static int levelHolderIndex(int level);

  // The hub and its requests this lobby talks to (set when the scene is wired).
  void bind(link::FrontEndManager& hub, link::HubRequests& requests, link::RoomSearchEvents& rooms);
  // Refreshes made during a game that came back unchanged, in a row.
  int unchangedRefreshes() const { return unchangedRefreshes_; }

 protected:
  void onCreated() override;
  void onStart() override;
  void onDestroy() override;

 private:
  struct ScreenEntry;
  static const ScreenEntry* screenNamed(const std::string& name);
  scene::Node* screenRect(const ScreenEntry& e) const;
  void MenuInit();
  void parkScreens();
  void bindButtons();
  void onGuestButton();
  void Submenu1Fader(float delay);
  void SubmenusFader();
  void onToGameFadeComplete();
  void onToMenuFadeComplete();
  void event_first_login();
  void searchTable(const std::string& type, bool battle);
  void applyConfiguration(const GameConfiguration& config);
  // Asks for the configuration again after kConfigRetrySeconds while none was ever read.
  void retryGameConfig();
  // Slides `coming` in to x 0 and `going` out to `goingX`, then hides the panels named and runs `done`.
  void slidePanels(const scene::NodeHandle& coming, const scene::NodeHandle& going, float goingX,
                   std::initializer_list<scene::NodeHandle MenuManager::*> hiddenAfter,
                   std::function<void(MenuManager&)> done = {});
  void focusGuestName();
  void refreshBalances();
  void bindCounters();
  void openRealCardSubmitForm();
  void setAvatar(render::BitmapPtr avatar);
  void showVipLook(bool vip);
  void block(bool on);

  link::Account& account() const;

  scene::NodeHandle currentMenuElement, prevMenuElement;
  std::string _currentMenuElementName = "GamePick";
  bool _inGame = false;
  int unchangedRefreshes_ = 0;
  std::optional<float> wheelButtonHomeX_;
  TaskHandle wheelClose_;
  ChipCounter redCounter_{"walletRed"}, greenCounter_{"walletGreen"}, yellowCounter_{"walletYellow"};
  bool storeWaiting_ = false;  // the waiting overlay stands for a store that is not ready
  // The configuration in force, for the room locks when the player's level changes after it.
  std::optional<GameConfiguration> configuration_;
  int configRetries_ = 0;
  TaskHandle configRetry_;
  link::FrontEndManager* hub_ = nullptr;
  link::HubRequests* requests_ = nullptr;
  SubscriptionBag buttonSubs_, hubSubs_;
  InputBlock transitionBlock_;
};

}  // namespace tess::shell
