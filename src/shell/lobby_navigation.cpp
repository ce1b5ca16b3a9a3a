// The lobby controller's navigation: creation and start, the login and guest panels, the screens by
// name, the sub-menus, the fades between the lobby and the table, and the refresh of the lobby's
// data.
#include <array>

#include "link/room_type.h"
#include "link/settings.h"
#include "link/social_manager.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/table_carousel.h"
#include "shell/graphic_fade.h"
#include "shell/guest_menu.h"
#include "shell/login_loading.h"
#include "shell/lobby.h"
#include "shell/node_tweens.h"
#include "shell/popups.h"
#include "shell/durations.h"
#include "shell/lobby_geometry.h"

namespace tess::shell {
namespace {

// Moves the player between the sign-in panels, the lobby's screens, the room list and the table by
// sliding or fading scene nodes. onStart puts the nodes in their places and wires the buttons, and
// bind connects the server link's events. Moves of panels, screens and sub-menus lower canClick
// when they start and raise it in a completion callback, so it works as a lock: a click that comes
// in between is dropped, not queued. Passing to the table and back swaps whole canvases while the
// screen fade is at full strength. Static entry points reach the live controller through
// g_instance and do nothing without one.
scene::Handle<MenuManager> g_instance;

using durations::kPanelMove;
using durations::kScreenMove;
using geometry::kScreenWidth;

}  // namespace

// True from the end of the fade to the table until the end of the fade back, while _inGame changes
// as soon as either passage is asked for. Being static it outlives a controller, which is why
// onCreated resets it.
bool MenuManager::inGame = false;

// One screen that can be asked for by name. The rect is a pointer to member, so one static table
// serves whichever controller is alive; the delay holds back the slide of both the leaving and the
// coming screen.
struct MenuManager::ScreenEntry {
  const char* name;
  scene::NodeHandle MenuManager::*rect;
  float delay;
};

// Matches the name exactly, case included, and returns null for an unknown one. The result points
// into a static table, so it stays valid. The three store names share one rect and differ in the
// tab that SwitchMenuElement opens.
const MenuManager::ScreenEntry* MenuManager::screenNamed(const std::string& name) {
  static const std::array<ScreenEntry, 8> table = {{
      {"GamePick", &MenuManager::gamePickRect, 0.f},
      {"CashGames", &MenuManager::cashGamesRect, durations::kScreenAfterSubmenu},
      {"Tournament", &MenuManager::tournamentRect, durations::kScreenAfterSubmenu},
      {"Badges", &MenuManager::badgesRect, 0.f},
      {"FreeChips", &MenuManager::freeChipsRect, 0.f},
      {"BuyChips", &MenuManager::buyChipsRect, 0.f},
      {"BuyChips VIP", &MenuManager::buyChipsRect, 0.f},
      {"BuyChips Offer", &MenuManager::buyChipsRect, 0.f},
  }};
  for (const auto& e : table)
    if (name == e.name) return &e;
  return nullptr;
}

// Resolves the entry's member on this controller; null when the handle has no node, which
// SwitchMenuElement treats as nothing to slide.
scene::Node* MenuManager::screenRect(const ScreenEntry& e) const { return (this->*e.rect).get(); }

MenuManager* MenuManager::Instance() { return g_instance.get(); }

link::Account& MenuManager::account() const { return link::Account::current(); }

void MenuManager::onCreated() {
  g_instance = this;
  inGame = false;
}

// Ends the subscriptions first, then lifts the input block, which toMain may still hold if the
// controller goes before its move has completed.
void MenuManager::onDestroy() {
  hubSubs_.clear();
  buttonSubs_.clear();
  transitionBlock_.release();
  // A newer controller may already have put itself here in onCreated; clearing without this test
  // would wipe out its registration.
  if (g_instance.get() == this) g_instance.reset();
}

void MenuManager::onStart() {
  MenuInit();
  parkScreens();
  bindButtons();
  bindCounters();
  // parkScreens leaves this screen in place, so it is the one that the first switch has to slide
  // away.
  currentMenuElement = gamePickRect;
  if (auto* fade = screenFadeImage.get()) fade->node().setSiblingIndex(10);
}

// Login stands at x 0 and the other panels one screen to the right, ready to slide in. Each keeps
// its own y, and z is set to 0.
void MenuManager::MenuInit() {
  auto place = [](const scene::NodeHandle& h, float x) {
    if (auto* n = h.get()) {
      auto p = n->transform().localPosition();
      n->transform().setLocalPosition({x, p.y, 0.f});
    }
  };
  place(loginRect, 0.f);
  place(guestRect, kScreenWidth);
  place(guest2Rect, kScreenWidth);
  place(mainRect, kScreenWidth);
  // The waiting panels are switched off as well as moved, so whatever brings one in has to
  // activate it before its slide.
  for (const auto* h : {&mainRect, &guestRect, &guest2Rect})
    if (auto* n = h->get()) n->setActive(false);
  if (auto* n = loginRect.get()) n->setActive(true);
}

// The lobby's screens wait below the page, the room list to its side and the table far off, until
// each is shown.
void MenuManager::parkScreens() {
  auto park = [](const scene::NodeHandle& h, float x, float y) {
    if (auto* n = h.get()) n->transform().setLocalPosition({x, y, 0.f});
  };
  // GamePick is left out because it is the screen shown first. The others start 1400 units down,
  // the same spot to which SwitchMenuElement returns a screen once it has left.
  for (const auto* h : {&cashGamesRect, &tournamentRect, &badgesRect, &freeChipsRect, &buyChipsRect})
    park(*h, 0.f, -geometry::kScreenAbove);
  park(submenu2Rect, geometry::kSubmenuAside, 0.f);
  // Parked on both axes; onToGameFadeComplete brings the table to the origin and
  // onToMenuFadeComplete sends it back here.
  park(gameplayRect, geometry::kTableParked, geometry::kTableParked);
}

// Clears the old subscriptions first, so that a second call does not make one click act twice.
void MenuManager::bindButtons() {
  buttonSubs_.clear();
  scene::Handle<MenuManager> self(this);
  // A button that is not set is passed over. Actions receive the controller as an argument instead
  // of capturing it, so a click that outlives the controller finds an empty handle and does
  // nothing.
  auto bind = [&](const scene::Handle<scene::Button>& button, std::function<void(MenuManager&)> action) {
    if (auto* b = button.get())
      buttonSubs_ += b->onClick.subscribe([self, action] {
        if (auto* m = self.get()) action(*m);
      });
  };
  bind(loginGuestButton, [](MenuManager& m) { m.onGuestButton(); });
  bind(cancelGuestButton, [](MenuManager& m) { m.toLogin(); });
  bind(guest2NoButton, [](MenuManager& m) { m.toGuestfromGuest2(); });
  bind(loginFBButton, [](MenuManager&) {
    if (auto* s = link::SocialManager::instance()) s->InitFB();
  });
  bind(loginOKButton, [](MenuManager&) {
    if (auto* s = link::SocialManager::instance()) s->AuthOk();
  });
  bind(loginVKButton, [](MenuManager&) {
    if (auto* s = link::SocialManager::instance()) s->AuthVK();
  });
  bind(loginAppleButton, [](MenuManager&) {
    if (auto* s = link::SocialManager::instance()) s->AppleLogin();
  });
  // The tab is chosen after the switch because the switch itself picks tab 0 for "BuyChips". For
  // the VIP button the calls run 0, then 2, and the store ends on 2; in the reverse order it would
  // end on 0.
  auto store = [](int tab) {
    return [tab](MenuManager& m) {
      m.SwitchMenuElement("BuyChips");
      callIfSet(m.services.store.buyChipsEnableTab, tab);
    };
  };
  bind(upperPanelBuyRedChipsButton, store(0));
  bind(upperPanelBuyGoldChipsButton, store(1));
  bind(upperPanelBuyChips2Button, store(0));
  bind(upperPanelVIPButton, store(2));
  bind(upperPanelFreeChipsButton, [](MenuManager& m) { m.SwitchMenuElement("FreeChips"); });
  bind(toCashGamesButton, [](MenuManager& m) { m.SwitchMenuElement("CashGames"); });
  bind(toTournamentButton, [](MenuManager& m) { m.SwitchMenuElement("Tournament"); });
  for (const auto& b : toGamePickButtons) bind(b, [](MenuManager& m) { m.SwitchMenuElement("GamePick"); });
  bind(avatarButton, [](MenuManager& m) { m.OpenUserPanel(); });
  bind(settingsButton, [](MenuManager& m) {
    callIfSet(m.services.upperPanel.openSettings);
  });
  bind(tournamentHistoryButton, [](MenuManager& m) {
    callIfSet(m.services.tournaments.openTournamentHistory);
  });
  bind(wheelMenuButton, [](MenuManager& m) { m.onWheelButtonClick(); });
  // The table's back button asks before it leaves, as the table menu's leave button does.
  bind(gameplayBackButton, [](MenuManager& m) {
    if (m.services.table.askToLeaveTable) {
      m.services.table.askToLeaveTable();
    } else {
      Log::error("lobby: no table to ask whether to leave it");
    }
  });
  bind(submenu2BackButton, [](MenuManager& m) {
    m.FromSubmenu2ToSubmenu1();
    // FromSubmenu1ToSubmenu2 raises the upper panel by 400, but FromSubmenu2ToSubmenu1 does not
    // touch it, so lowering it again is up to this action.
    moveAnchoredY(m.upperPanelRect.get(), 0.f, durations::kUpperPanelSlide).setEase(tween::Ease::InExpo);
  });
  using link::RoomKind;
  // Pairs each button member with its room kind. The name sent on a click comes from
  // link::roomName, which keeps the buttons in step with link::roomKind, used to read that name
  // back.
  const std::pair<scene::Handle<scene::Button> MenuManager::*, RoomKind> rooms[] = {
      {&MenuManager::fastGameButton, RoomKind::Fast},         {&MenuManager::microGameButton, RoomKind::Micro},
      {&MenuManager::bigGameButton, RoomKind::Big},           {&MenuManager::trainGameButton, RoomKind::Training},
      {&MenuManager::professionalGameButton, RoomKind::Professional}, {&MenuManager::bonusGameButton, RoomKind::Bonus},
      {&MenuManager::_classicButton, RoomKind::Classic},      {&MenuManager::_richButton, RoomKind::Rich},
      {&MenuManager::_friendsButton, RoomKind::Friends},
  };
  for (const auto& [member, kind] : rooms) {
    std::string name = link::roomName(kind);
    // The name is captured by value, since the loop's variable is gone by the time of a click.
    // These buttons pass false for battle; PlayBattle is the path that passes true.
    bind(this->*member, [name](MenuManager& m) { m.onPlayGameButtonClick(name, false); });
  }
}

// May be called again: the earlier subscriptions are dropped before the new ones are made. The hub
// and requests are kept as plain pointers, so they must stay alive for as long as this controller
// can use them.
void MenuManager::bind(link::FrontEndManager& hub, link::HubRequests& requests, link::RoomSearchEvents& rooms) {
  hubSubs_.clear();
  hub_ = &hub;
  requests_ = &requests;
  scene::Handle<MenuManager> self(this);
  hubSubs_ += hub.onFirstLogin.subscribe(scene::whileAlive(self, &MenuManager::event_first_login));
  hubSubs_ += hub.onContinueLastSession.subscribe(scene::whileAlive(self, &MenuManager::ToGameFromMenu));
  // A loading that ends without success is ignored here, which leaves the sign-in panels as they
  // are.
  hubSubs_ += LoginLoading::OnLoadingCompleted().subscribe([self](bool success) {
    if (auto* m = self.get(); m && success) m->toMain();
  });
  hubSubs_ += hub.onAllowPlay.subscribe(
      scene::whileAlive(self, &MenuManager::event_allow_play));
  hubSubs_ += hub.onGameConfig.subscribe(scene::whileAlive(self, &MenuManager::event_game_config));
  hubSubs_ += hub.onUserInfo.subscribe([self](float rate, int outs, int total, int red, int green, int yellow,
                                              int lowedge, int edge, int points, int level, int bestScore,
                                              bool inGameplayRequest, link::Json notifications) {
    if (auto* m = self.get())
      m->event_UserInfo(rate, outs, total, red, green, yellow, lowedge, edge, points, level, bestScore,
                        inGameplayRequest, notifications);
  });
  hubSubs_ += requests.onUserInfo2.subscribe(scene::whileAlive(self, &MenuManager::event_UserInfo2));
  hubSubs_ += hub.onVIPData.subscribe(scene::whileAlive(self, &MenuManager::event_VIPData));
  hubSubs_ += hub.onBuyChips.subscribe(scene::whileAlive(self, &MenuManager::event_buy_chips));
  hubSubs_ += hub.onVideoViewed.subscribe(scene::whileAlive(self, &MenuManager::event_video_viewed));
  hubSubs_ += hub.onWheelData.subscribe(scene::whileAlive(self, &MenuManager::event_wheel_data));
  hubSubs_ += hub.onCheckLevelUp.subscribe(scene::whileAlive(self, &MenuManager::event_check_levelup));
  // A level reached before this lobby listened (the check answered during the sign-in).
  if (std::optional<link::Json> pending = requests.TakePendingLevelUp()) event_check_levelup(*pending);
  hubSubs_ += requests.onHideWaitingScreen.subscribe([] { PopUps::SetWaitingScreen(false, 0.f, false); });
  // A request that failed takes the same limited retry path as a reply that could not be read.
  hubSubs_ += requests.onGameConfigFailed.subscribe(scene::whileAlive(self, &MenuManager::retryGameConfig));
  (void)rooms;
}

// ---- login panels ----------------------------------------------------------------------------------

void MenuManager::onGuestButton() {
  // Once a guest sign-in has happened, the name panel is skipped and the default guest login is
  // sent directly. Missing settings count as no earlier guest sign-in.
  const link::Settings* s = link::Settings::instance();
  if (s && s->IsGuestAuthedEver()) {
    if (auto* signIn = link::SignIn::instance()) signIn->post_defaultGuestLogin();
  } else {
    toGuest();
  }
}

namespace {
void setActive(const scene::NodeHandle& h, bool on) {
  if (auto* n = h.get()) n->setActive(on);
}
}  // namespace

// Login leaves to -1920 while the guest panel comes from 1920 to 0. Both moves last equally long,
// and the guest panel's completion hides what has left, reopens navigation and puts the focus in
// the name field.
void MenuManager::toGuest() {
  if (!canClick) return;
  canClick = false;
  setActive(guestRect, true);
  moveLocalX(loginRect.get(), -kScreenWidth, kPanelMove).setEase(tween::Ease::OutCubic);
  scene::Handle<MenuManager> self(this);
  moveLocalX(guestRect.get(), 0.f, kPanelMove).setEase(tween::Ease::OutCubic).onComplete([self] {
    if (auto* m = self.get()) {
      setActive(m->loginRect, false);
      setActive(m->guest2Rect, false);
      m->canClick = true;
      m->focusGuestName();
    }
  });
}

// Looks for the guest menu on the controller's own node, not on the guest panel. It is called when
// a slide has ended, so the field is focused once its panel is in place.
void MenuManager::focusGuestName() {
  if (auto* guest = node().getComponent<GuestMenu>()) guest->FocusNickname();
}

void MenuManager::GoToGuest2() {
  if (auto* m = Instance()) m->toGuest2();
}

// Goes one step further to the right: guest leaves to -1920 and guest2 comes in from the side
// where MenuInit put it.
void MenuManager::toGuest2() { slidePanels(guest2Rect, guestRect, -kScreenWidth, {&MenuManager::loginRect, &MenuManager::guestRect}); }

// The way back: guest2 leaves to 1920 and guest returns from -1920, where toGuest2 left it.
void MenuManager::toGuestfromGuest2() {
  slidePanels(guestRect, guest2Rect, kScreenWidth, {&MenuManager::loginRect, &MenuManager::guest2Rect},
              [](MenuManager& m) { m.focusGuestName(); });
}

void MenuManager::toLogin() { slidePanels(loginRect, guestRect, kScreenWidth, {&MenuManager::guestRect}); }

// Slides one panel out to goingX and the other from wherever it stands to 0. No start position is
// set, so the coming panel must already wait on the proper side, as MenuInit or the opposite slide
// leaves it.
void MenuManager::slidePanels(const scene::NodeHandle& coming, const scene::NodeHandle& going, float goingX,
                              std::initializer_list<scene::NodeHandle MenuManager::*> hiddenAfter,
                              std::function<void(MenuManager&)> done) {
  if (!canClick) return;
  canClick = false;
  setActive(coming, true);
  moveLocalX(going.get(), goingX, kPanelMove).setEase(tween::Ease::OutCubic);
  scene::Handle<MenuManager> self(this);
  // The array behind an initializer_list lasts no longer than the call, while the callback runs
  // when the slide ends, so the list is copied into a vector.
  std::vector<scene::NodeHandle MenuManager::*> hide(hiddenAfter);
  moveLocalX(coming.get(), 0.f, kPanelMove).setEase(tween::Ease::OutCubic).onComplete([self, hide, done] {
    if (auto* m = self.get()) {
      for (auto panel : hide) setActive(m->*panel, false);
      // The lock is lifted before done runs, so that done could itself start another move.
      m->canClick = true;
      if (done) done(*m);
    }
  });
}

// Does not test canClick, unlike the panel slides, so a completed sign-in gets through even while
// a panel is still moving.
void MenuManager::toMain() {
  canClick = false;
  // The block is kept in a member so that it lasts beyond this call; the completion below releases
  // it, or onDestroy if the controller goes first.
  if (auto* esm = EventSystemManager::Instance()) transitionBlock_ = esm->Block();
  setActive(mainRect, true);
  if (auto* n = guest2Rect.get()) n->transform().setLocalPosition({-kScreenWidth, 0.f, 0.f});
  scene::Handle<MenuManager> self(this);
  moveLocalX(mainRect.get(), 0.f, 0.f).onComplete([self] {
    if (auto* m = self.get()) {
      m->transitionBlock_.release();
      m->canClick = true;
      setActive(m->loginRect, false);
      setActive(m->guestRect, false);
      setActive(m->guest2Rect, false);
    }
  });
  LoginLoading::Stop(0.2f);
  callIfSet(services.playLobbyMusic);
}

// ---- screens -----------------------------------------------------------------------------------------

void MenuManager::StaticSwitchMenuElement(const std::string& elementsName) {
  if (auto* m = Instance()) m->SwitchMenuElement(elementsName);
}

// Runs the screen's own action, raises the enter and exit events, then slides the old screen out
// and the new one in. The lock and the name are checked before anything is changed, so a refused
// call leaves the lobby as it was.
void MenuManager::SwitchMenuElement(const std::string& elementsName) {
  if (!canClick) return;
  const ScreenEntry* entry = screenNamed(elementsName);
  if (!entry) {
    Log::error("lobby: there is no screen named '{}'", elementsName);
    return;
  }
  // A store service that is not set counts as not ready.
  const bool storeReady = services.store.storeInitialized && services.store.storeInitialized();
  // "BuyChips Offer" is not held back by this test. For the other two names a configuration is
  // requested under a waiting overlay, and storeWaiting_ lets applyConfiguration take that overlay
  // down on a device without a store.
  if ((elementsName == "BuyChips" || elementsName == "BuyChips VIP") && !storeReady) {
    if (requests_) requests_->GetGameConfig();
    PopUps::SetWaitingScreen(true, 0.f, false);
    storeWaiting_ = true;
    return;
  }
  // The screen's action runs even when it is already shown.
  if (elementsName == "Tournament") {
    // The minimum level itself is enough: with a minimum of 5, level 5 shows the list and level 4
    // the unlock notice.
    const bool open = account().level >= tournamentsMinLevel;
    setActive(tournamentScrollerGameobject, open);
    setActive(tournamentUnlockGameobject, !open);
    if (auto* t = tournamentUnlockLevelText.get()) t->setText(LanguageManager::Games_UnlockLevel(tournamentsMinLevel));
  } else if (elementsName == "FreeChips") {
    callIfSet(services.freeChips.loadRedChips);
    callIfSet(services.freeChips.loadGoldChips);
    if (requests_) {
      const link::Settings* s = link::Settings::instance();
      link::TryViewVideoRequestBody body{account().userId, link::Settings::platformName(s), "default", false, "default",
                                          "reward"};
      requests_->post_tryViewVideo(body);
      requests_->post_tryViewVideo_gold(body);
    }
  }
  // The store's fade-in and tab, once its screen is there: it is made the first time it shows.
  auto storeAppears = [this, elementsName] {
    // The prefix covers the three store names: "BuyChips" opens tab 0, "BuyChips VIP" tab 2 and
    // "BuyChips Offer" tab 3.
    if (!elementsName.starts_with("BuyChips")) return;
    callIfSet(services.store.buyChipsAppear, true);
    if (services.store.buyChipsEnableTab)
      services.store.buyChipsEnableTab(elementsName == "BuyChips" ? 0 : elementsName == "BuyChips VIP" ? 2 : 3);
  };
  // These tests need the name of the screen being left, so it must not be updated before them.
  // Going from GamePick to CashGames raises the first two events, both with "CashGames" as their
  // argument.
  if (_currentMenuElementName != "CashGames") OnCashGamesEnter.raise(elementsName);
  if (_currentMenuElementName == "GamePick") OnGamePickExit.raise(elementsName);
  if (_currentMenuElementName == "CashGames") OnCashGamesExit.raise(elementsName);
  scene::Node* target = screenRect(*entry);
  // Going from "BuyChips" to "BuyChips VIP" ends here: the rect is the same, so the tab and the
  // stored name change, nothing slides and canClick stays up.
  if (!target || target == currentMenuElement.get()) {
    storeAppears();
    _currentMenuElementName = elementsName;
    return;
  }
  const float delay = entry->delay;
  canClick = false;
  Submenu1Fader(delay);
  prevMenuElement = currentMenuElement;
  currentMenuElement = target;
  target->setActive(true);
  // The store is told false here and true by storeAppears just after; swapped, the calls would
  // leave it at false.
  if (target == buyChipsRect.get() && services.store.buyChipsAppear) services.store.buyChipsAppear(false);
  storeAppears();
  if (scene::Node* prev = prevMenuElement.get()) {
    scene::NodeHandle ph(prev);
    // The old screen leaves upward to 1400 and is then put at -1400 and switched off. Without that
    // jump it would come in from above the next time. The node is held by a handle because it may
    // be gone when the slide ends.
    moveAnchoredY(prev, geometry::kScreenAbove, kScreenMove).setEase(tween::Ease::OutCubic).setDelay(delay).onComplete([ph] {
      if (auto* n = ph.get()) {
        n->transform().setLocalPosition({0.f, -geometry::kScreenAbove, 0.f});
        n->setActive(false);
      }
    });
  }
  scene::Handle<MenuManager> self(this);
  // Starts kScreenEnterDelay after the old screen's slide and lasts as long, so this is the
  // completion that reopens navigation.
  moveAnchored(target, {0.f, 0.f}, kScreenMove).setEase(tween::Ease::OutCubic).setDelay(delay + durations::kScreenEnterDelay).onComplete([self] {
    if (auto* m = self.get()) m->canClick = true;
  });
  // Set at once, not at the end of the slide, so the name may already be that of a screen still on
  // its way in.
  _currentMenuElementName = elementsName;
}

// ---- sub-menus -------------------------------------------------------------------------------------

void MenuManager::Submenu1Fader(float delay) {
  auto* g = submenu1CanvasGroup.get();
  // Both delays count from now: the second tween does not wait for the first but starts
  // kSubmenu1Reappear after it. The caller's delay shifts the pair together with the screens'
  // slide.
  fadeGroup(g, 0.f, durations::kSubmenuFade).setEase(tween::Ease::OutCubic).setDelay(delay);
  fadeGroup(g, 1.f, durations::kSubmenuFade).setEase(tween::Ease::OutCubic).setDelay(delay + durations::kSubmenu1Reappear);
}

// Fades the room list out and back in while it travels; both directions between the sub-menus use
// it.
void MenuManager::SubmenusFader() {
  auto* g = submenu2CanvasGroup.get();
  fadeGroup(g, 0.f, durations::kSubmenuFade).setEase(tween::Ease::OutCubic);
  fadeGroup(g, 1.f, durations::kSubmenuFade).setEase(tween::Ease::OutCubic).setDelay(durations::kSubmenu2Reappear);
}

void MenuManager::FromSubmenu1ToSubmenu2() {
  if (!canClick) return;
  canClick = false;
  SubmenusFader();
  // With a duration of zero this is a delayed switch-off, not a gradual fade: the first sub-menu
  // stays visible until the delay has passed.
  fadeGroup(submenu1CanvasGroup.get(), 0.f, 0.f).setDelay(durations::kSubmenuFadeDelay);
  // Moves it left by its own width, so one that is 1200 wide goes to -1200. The distance follows
  // the node's size instead of a constant.
  if (scene::Node* s1 = submenu1Rect.get()) moveAnchoredX(s1, -s1->transform().size().x, durations::kSubmenuSlide);
  scene::Handle<MenuManager> self(this);
  moveAnchoredX(submenu2Rect.get(), 0.f, durations::kSubmenuSlide).setDelay(durations::kSubmenuFadeDelay).onComplete([self] {
    if (auto* m = self.get()) m->canClick = true;
  });
  moveAnchoredY(upperPanelRect.get(), geometry::kUpperPanelRaised, durations::kUpperPanelSlide).setEase(tween::Ease::InExpo);
}

// Undoes FromSubmenu1ToSubmenu2: the first sub-menu gets its alpha back and returns to x 0, and
// the room list goes out to 2600. The list's arrival there reopens navigation.
void MenuManager::FromSubmenu2ToSubmenu1() {
  if (!canClick) return;
  canClick = false;
  fadeGroup(submenu1CanvasGroup.get(), 1.f, durations::kSubmenuFade).setDelay(durations::kSubmenuFadeDelay);
  SubmenusFader();
  moveAnchoredX(submenu1Rect.get(), 0.f, durations::kSubmenuBack);
  scene::Handle<MenuManager> self(this);
  moveAnchoredX(submenu2Rect.get(), geometry::kSubmenuAside, durations::kSubmenuBack).onComplete([self] {
    if (auto* m = self.get()) m->canClick = true;
  });
}

void MenuManager::UpperPanel_Up() {
  if (auto* m = Instance())
    if (auto* n = m->upperPanelCanvas.get())
      if (auto* c = n->getComponent<scene::Canvas>()) c->setSortingOrder(16);
}

void MenuManager::UpperPanel_Down() {
  if (auto* m = Instance())
    if (auto* n = m->upperPanelCanvas.get())
      if (auto* c = n->getComponent<scene::Canvas>()) c->setSortingOrder(1);
}

void MenuManager::OpenUserPanel() {
  callIfSet(services.upperPanel.openUserPanel);
}

// ---- lobby <-> table -------------------------------------------------------------------------------

namespace {
// Returns the tween so that callers can add a delay, an id or a completion to the same fade.
tween::Tween fadeScreen(const scene::Handle<scene::Graphic>& image, float alpha) {
  return fadeAlpha(image, alpha, durations::kScreenFade, 0.f, tween::Ease::Linear);
}
}  // namespace

// inGame turns true when the fade is complete, so a second call during the fade gets past the
// test. Killing by id before the new fade starts keeps two of them from running together.
void MenuManager::ToGameFromMenu() {
  if (inGame) return;
  _inGame = true;
  canClick = false;
  tween::kill("togamefade", true);
  scene::Handle<MenuManager> self(this);
  fadeScreen(screenFadeImage, 1.f).setDelay(durations::kToTableDelay).setId("togamefade").onComplete(scene::whileAlive(self, &MenuManager::onToGameFadeComplete));
}

// Runs with the fade image at full alpha, which hides the exchange of lobby and table. The fade
// back to 0 comes last for that reason.
void MenuManager::onToGameFadeComplete() {
  callIfSet(services.table.setCardsCanvasVisible, true);
  callIfSet(services.table.initializePlayerUsername);
  canClick = true;
  inGame = true;
  setActive(gameplayCanvas, true);
  setActive(mainMenuCanvas, false);
  setActive(upperPanelCanvas, false);
  if (auto* n = gameplayRect.get()) n->transform().setLocalPosition({0.f, 0.f, 0.f});
  setActive(mainRect, false);
  callIfSet(services.tournaments.hideTournament);
  PopUps::SetWaitingScreen(false, 0.f, false);
  fadeScreen(screenFadeImage, 0.f);
}

// When the table was never reached, inGame is false and no fade runs, but the table's cleanup and
// the lobby's refresh still happen. They do not wait for the fade in the other case either.
void MenuManager::ToMenuFromGame() {
  _inGame = false;
  if (inGame) {
    scene::Handle<MenuManager> self(this);
    fadeScreen(screenFadeImage, 1.f).onComplete(scene::whileAlive(self, &MenuManager::onToMenuFadeComplete));
  }
  callIfSet(services.table.clearTableMaster);
  callIfSet(services.table.hideTableMenus);
  callIfSet(services.table.setCardsCanvasVisible, false);
  if (requests_) requests_->post_userInfo(false, 0.f);
  GetAllInfo(true);
}

void MenuManager::onToMenuFadeComplete() {
  canClick = true;
  inGame = false;
  setActive(gameplayCanvas, false);
  // Whole again, whatever a game's end left of its fade over the table.
  tween::kill("upperPanelFade");
  // The tween has to be killed before these lines, since one still running would overwrite the
  // alpha set here.
  if (auto* g = upperPanelCanvasGroup.get()) {
    g->setAlpha(1.f);
    g->setInteractable(true);
    g->setBlocksRaycasts(true);
  }
  setActive(upperPanelSeparator, true);
  setActive(upperPanelCanvas, true);
  setActive(mainMenuCanvas, true);
  setActive(mainRect, true);
  if (auto* n = gameplayRect.get()) n->transform().setLocalPosition({geometry::kTableParked, geometry::kTableParked, 0.f});
  fadeScreen(screenFadeImage, 0.f);
}

void MenuManager::GoMenuFromGame() {
  if (auto* m = Instance()) m->ToMenuFromGame();
}
void MenuManager::LeaveGame() { GoMenuFromGame(); }
// The forced leave is sent before ToMenuFromGame, which clears the table.
void MenuManager::LeaveLobby() {
  if (auto* m = Instance()) {
    callIfSet(m->services.table.sendForceLeave);
    m->ToMenuFromGame();
  }
}

// ---- refresh -----------------------------------------------------------------------------------------

void MenuManager::event_first_login() {
  setActive(upperPanelCanvas, true);
  GetAllInfo(false);
}

// Sends the requests whose answers fill the lobby; the replies come back through events such as
// those subscribed in bind. Without a bound link it does nothing. The flag changes the place named
// in the video request and adds the refresh of the tournament user.
void MenuManager::GetAllInfo(bool isAfterGame) {
  if (!requests_) return;
  requests_->post_getWheelData();
  const link::Settings* s = link::Settings::instance();
  link::TryViewVideoRequestBody body{account().userId, link::Settings::platformName(s), "default", false,
                                      isAfterGame ? "afterGame" : "firstLogin", "lobby"};
  requests_->post_tryViewVideo(body);
  requests_->post_tryViewVideo_gold(body);
  // Asked for after games as well as at first login, so applyConfiguration has to bear being run
  // repeatedly.
  requests_->GetGameConfig();
  requests_->post_getTournamentList();
  if (isAfterGame && services.tournaments.updateTournamentUser) services.tournaments.updateTournamentUser();
}

}  // namespace tess::shell
