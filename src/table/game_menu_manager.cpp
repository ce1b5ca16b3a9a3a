/*
 * Runs the table's menu layer: it wires the buttons to the menu's methods, slides strips and
 * panels in and out, and shows scores, the room logo and the last trick. Creation registers the
 * menu as the current instance, subscribes its handlers and puts the views in their starting
 * state. Bids go out through the controller, which is found on demand, while leaving, waiting and
 * popups go through a shared table of replaceable callbacks. Scene objects are held by handles and
 * checked at each use, so a view that is absent is skipped.
 */
#include "table/game_menu_manager.h"

#include "link/room_type.h"
#include "platform/core/optional_call.h"
#include "platform/scene/while_alive.h"
#include "table/chat_panel.h"
#include "table/table_popups.h"
#include "table/waiting_for_players.h"

#include <fmt/format.h>

#include "link/server_client.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "shell/extensions.h"
#include "table/avatar_menu.h"
#include "table/gift_views.h"
#include "table/game_manager.h"
#include "table/look_tweens.h"
#include "table/won_info.h"
#include "table/durations.h"

namespace tess::table {
namespace {

// The handle is a function-local static, so it is built on first use whatever the order in which
// other statics start. onCreated() fills it, and a menu created later replaces the earlier one.
scene::Handle<GameMenuManager>& current() {
  static scene::Handle<GameMenuManager> handle;
  return handle;
}

void setActive(const scene::NodeHandle& h, bool active) {
  if (scene::Node* n = h.get()) n->setActive(active);
}

float ownHeight(const scene::Node& n) { return n.transform().size().y; }

// An empty result means the room type has no title of its own; SetRoomLogo relies on that to leave
// the current text alone.
std::string roomTitle(std::string_view roomType) {
  namespace lm = LanguageManager;
  using link::RoomKind;
  switch (link::roomKind(roomType)) {
    case RoomKind::Fast: return lm::Games_Fast();
    case RoomKind::Micro: return lm::Games_Micro();
    case RoomKind::Big: return lm::Games_Big();
    case RoomKind::Classic: return lm::Game_Classic();
    case RoomKind::Professional: return lm::Games_Professional();
    case RoomKind::Rich: return lm::Game_Rich();
    case RoomKind::Friends: return lm::Game_Friends();
    case RoomKind::Bonus: return lm::Games_Bonus();
    case RoomKind::Training: return lm::Games_Training();
    case RoomKind::Other: break;
  }
  return {};
}

}  // namespace

GameMenuManager* GameMenuManager::instance() { return current().get(); }

// One set of callbacks is shared by all menus and built on the first call. Only the two waiting
// callbacks get a default here; the ones this function doesn't set are tested or run through
// callIfSet by their callers.
TableMenuServices& GameMenuManager::services() {
  static TableMenuServices s = [] {
    TableMenuServices d;
    d.sendStopWaiting = [] { GameManager::sendStopWaiting(); };
    d.endWaiting = [] {
      // The controller is looked up when the callback runs, so these defaults can be built before
      // any controller exists.
      if (GameManager* g = GameManager::instance()) g->EndWaiting();
    };
    return d;
  }();
  return s;
}

// Starts empty and must be filled before SetScoreEnd() is called, which otherwise logs an error
// and leaves the texts as they are.
std::map<std::string, int, std::less<>>& GameMenuManager::roomScoreEndValues() {
  static std::map<std::string, int, std::less<>> values;
  return values;
}

// Searches the world when the cached handle is empty and keeps what it finds. The result can still
// be null, so callers check it.
GameManager* GameMenuManager::controller() {
  if (!gameManager.get())
    if (scene::World* w = world()) gameManager = w->findFirstComponent<GameManager>();
  return gameManager.get();
}

// Needs the button handles and avatarMenu to be set beforehand: buttons missing at this point get
// no subscription and are not tried again later.
void GameMenuManager::onCreated() {
  current() = scene::Handle<GameMenuManager>(this);
  scene::Handle<GameMenuManager> self(this);
  // Pairs the address of each handle with the method it triggers. Both contra buttons, the one in
  // the bid panel and the one offered out of turn, lead to Contra().
  const std::pair<scene::Handle<scene::Button>*, void (GameMenuManager::*)()> bindings[] = {
      {&plusNumberButton, &GameMenuManager::PlusNumber},
      {&minusNumberButton, &GameMenuManager::MinusNumber},
      {&capoutButton, &GameMenuManager::setCapout},
      {&talkButton, &GameMenuManager::Talk},
      {&passButton, &GameMenuManager::Pass},
      {&contraButton, &GameMenuManager::Contra},
      {&contra2Button, &GameMenuManager::Contra},
      {&recontraButton, &GameMenuManager::Recontra},
      {&announceButton, &GameMenuManager::Announce},
      {&cancelAnnounceButton, &GameMenuManager::CancelAnnounce},
      {&settingsButton, &GameMenuManager::onSettingsButton},
      {&leaveLobbyButton, &GameMenuManager::onLeaveLobbyButton},
      {&leaveYesButton, &GameMenuManager::onLeaveYesButton},
      {&cancelWaitingButton, &GameMenuManager::onCancelWaitingButton},
  };
  // The handler copies the method pointer because the bindings array is gone once onCreated()
  // returns. It holds a handle to the menu, not a raw pointer, and does nothing when the menu no
  // longer exists.
  for (const auto& [button, action] : bindings)
    if (scene::Button* b = button->get()) subscriptions_ += b->onClick.subscribe([self, action = action] {
      if (GameMenuManager* m = self.get()) (m->*action)();
    });
  // Button i selects kLanguages[i], so the buttons must be assigned in the same order as that list
  // and must not outnumber it.
  for (std::size_t i = 0; i < languageButtons.size(); ++i)
    if (scene::Button* b = languageButtons[i].get())
      subscriptions_ += b->onClick.subscribe([language = LanguageManager::kLanguages[i]] {
        LanguageManager::SetLanguage(language);
      });
  // The logo depends on the language, so it is set again from the remembered room type. Before a
  // logo has been set there is nothing to redraw.
  subscriptions_ += LanguageManager::OnLanguageChange().subscribe([self] {
    if (GameMenuManager* m = self.get(); m && !m->logoRoomType.empty()) m->SetRoomLogo(m->logoRoomType);
  });
  if (AvatarMenu* m = avatarMenu.get()) {
    const std::pair<scene::Handle<scene::Button>*, void (GameMenuManager::*)()> menuButtons[] = {
        {&m->_emojiButton, &GameMenuManager::ShowEmojiPanel},
        {&m->_dialogueButton, &GameMenuManager::ShowDialoguePanel},
    };
    for (const auto& [button, action] : menuButtons)
      if (scene::Button* b = button->get()) subscriptions_ += b->onClick.subscribe([self, action = action] {
        if (GameMenuManager* menu = self.get()) (menu->*action)();
      });
  }
  // The hub is consulted once, here. If it doesn't exist yet, this menu won't hear of a cancelled
  // queue.
  if (link::FrontEndManager* hub = link::FrontEndManager::instance())
    subscriptions_ += hub->onCancelQueue.subscribe(scene::whileAlive(self, &GameMenuManager::CanceQueue));
  DisableAllTalkMenues();
  ResetTalkMenu();
  ShowCardsBack();
  Restart();
}

// ---- strips ---------------------------------------------------------------------------------------------

void GameMenuManager::Restart() {
  // Places both strips above their shown position by their own height, at once and without a
  // tween. With a height of 120, y becomes 120, where 0 is the shown place.
  for (const auto& strip : {globalScoresRect, lastCardsRect})
    if (scene::Node* n = strip.get()) n->transform().setAnchoredPosition({0, ownHeight(*n)});
  EnableWaitingPanel(false);
}

// Slides the whole set of strips in or out. For all but the password box 0 is the shown position;
// that box has its own two heights.
void GameMenuManager::ShowGameUI(bool active) {
  ChatPanel::ShowButtons(active);
  for (const auto& strip : {lastCardsRect, globalScoresRect})
    if (scene::Node* n = strip.get()) {
      scene::stopTweens(*n, true);
      scene::moveAnchoredY(*n, active ? 0.f : ownHeight(*n), kStripSeconds);
    }
  for (const auto& box : {rightPlayerScoreRect, bottomPlayerScoreRect})
    if (scene::Node* n = box.get()) scene::moveAnchoredX(*n, active ? 0.f : kScoreBoxHiddenX, kStripSeconds);
  if (scene::Node* n = _passwordRect.get())
    scene::moveAnchoredY(*n, active ? kPasswordShownY : kPasswordHiddenY, kStripSeconds);
  if (scene::Node* n = settingsButtonRect.get())
    scene::moveAnchoredX(*n, active ? 0.f : n->transform().size().x, kStripSeconds);
}

// Moves only the last-trick strip and the two score boxes. Chat buttons, global scores, password
// box and settings button stay where they are.
void GameMenuManager::ShowGameUI2(bool active) {
  if (scene::Node* n = lastCardsRect.get()) {
    scene::stopTweens(*n, true);
    scene::moveAnchoredY(*n, active ? 0.f : ownHeight(*n), kStripSeconds);
  }
  for (const auto& box : {rightPlayerScoreRect, bottomPlayerScoreRect})
    if (scene::Node* n = box.get()) {
      scene::stopTweens(*n, false);
      scene::moveAnchoredX(*n, active ? 0.f : kScoreBoxHiddenX, kStripSeconds);
    }
}

void GameMenuManager::ShowSettingsButton() {
  if (scene::Node* n = settingsButtonRect.get()) scene::moveAnchoredX(*n, 0.f, kStripSeconds);
}

// Entering the bazar closes the bottom panels. Leaving it does nothing here, so panels closed on
// the way in are not reopened.
void GameMenuManager::ToggleBazarState(bool on) {
  if (!on) return;
  HideEmojiPanel();
  HideDialoguePanel();
  HideGiftPanel();
}

void GameMenuManager::EnableWaitingPanel(bool active) {
  scene::Node* panel = waitingForPlayers.get();
  WaitingForPlayers* waiting = panel ? panel->getComponent<WaitingForPlayers>() : nullptr;
  // A visible panel with a WaitingForPlayers component hides itself after its closing animation;
  // switching the node off here would cut that short. In the other cases the node is switched
  // directly.
  if (!active && waiting && panel->activeSelf()) {
    waiting->Disable();  // closes its circle, then hides itself
    return;
  }
  setActive(waitingForPlayers, active);
}

// ---- scores ---------------------------------------------------------------------------------------------

void GameMenuManager::setGlobalScores(const std::vector<int>& scores, int playerTeam) {
  // Both values are read below by index, so a shorter list is refused before anything changes.
  if (scores.size() < 2) {
    Log::error("GameMenuManager: a game score needs two values, got {}; the scores stay", scores.size());
    return;
  }
  // Scores arrive by team, but the first text belongs to the player's own side. With playerTeam 1
  // and scores {10, 25}, the first text counts to 25 and the second to 10. Any team other than 0
  // is taken as 1.
  const std::size_t own = playerTeam == 0 ? 0 : 1;
  const std::size_t other = 1 - own;
  if (scene::Text* t = globalScoreTexts[0].get())
    QuillonExtensions::UpdateValue(*t, _previousScores[own], scores[own], kScoreCountSeconds, kScoreCountDelay);
  if (scene::Text* t = globalScoreTexts[1].get())
    QuillonExtensions::UpdateValue(*t, _previousScores[other], scores[other], kScoreCountSeconds, kScoreCountDelay);
  // Kept in team order, like the input, and stored after both counts have been given their old
  // starting values. Storing earlier would make each count start at its own end.
  _previousScores = {scores[0], scores[1]};
}

// Running counts are stopped before the text is set; otherwise a count still in progress would
// write over the 0.
void GameMenuManager::ResetGlobalScores() {
  _previousScores = {0, 0};
  for (const auto& h : globalScoreTexts)
    if (scene::Text* t = h.get()) {
      tween::killTarget(t->lifetimeToken());
      t->setText("0");
    }
}

void GameMenuManager::SetScoreEnd(const std::string& roomType) {
  const auto& values = roomScoreEndValues();
  auto it = values.find(roomType);
  if (it == values.end()) {
    Log::error("GameMenuManager: key {} missing from roomScoreEndValues dictionary", roomType);
    return;
  }
  // The limit is written with a slash in front, so a value of 101 reads as /101 beside the score.
  for (const auto& h : globalMaxScoreTexts)
    if (scene::Text* t = h.get()) t->setText(fmt::format("/{}", it->second));
}

// Sets the title text, the picture, or both, depending on what the table has. The room type is
// remembered only once a title or picture is found for it, so a later language change repeats the
// last one that worked.
void GameMenuManager::SetRoomLogo(const std::string& roomType) {
  if (scene::Text* logo = tableLogoText.get()) {
    const std::string title = roomTitle(roomType);
    // With a text logo present, a room type without a title stops here, before pictures are looked
    // up, and the earlier logo remains.
    if (title.empty()) return;
    logoRoomType = roomType;
    logo->setText(title);
  }
  auto it = roomLogos.find(roomType);
  if (it == roomLogos.end()) return;
  logoRoomType = roomType;
  // The pictures of a room are stored in the order English, Russian, Armenian, so new entries in
  // roomLogos have to follow it.
  std::size_t picture = 0;  // English
  switch (LanguageManager::language()) {
    case LanguageManager::Language::Armenian: picture = 2; break;
    case LanguageManager::Language::English: picture = 0; break;
    case LanguageManager::Language::Russian: picture = 1; break;
  }
  if (scene::Image* logo = tableLogoImage.get()) logo->setSprite(it->second[picture]);
}

// ---- the last trick ---------------------------------------------------------------------------------------

render::SpriteHandle GameMenuManager::cardSprite(const std::optional<Card>& card) const {
  // A missing card, or one outside the 4 types and 8 numbers, shows the back. The check also
  // guards the table lookup below, which is indexed by type first and number second.
  if (!card || card->cardType < 0 || card->cardType > 3 || card->cardNumber < 0 || card->cardNumber > 7)
    return cardBackSprite;
  return cards[static_cast<std::size_t>(card->cardType)][static_cast<std::size_t>(card->cardNumber)];
}

// Two groups of four cards take turns: the visible one slides down and out while the other is
// filled and slides in from above. lastShowCard names the visible group and must be 0 or 1.
void GameMenuManager::swapTrickGroup(const std::array<render::SpriteHandle, 4>& sprites, int highlight) {
  if (scene::Node* old = showCardGroupRects[static_cast<std::size_t>(lastShowCard)].get()) {
    scene::stopTweens(*old, true);
    scene::moveAnchoredY(*old, -kTrickSlide, kStripSeconds).setEase(tween::Ease::OutBack);
  }
  lastShowCard = 1 - lastShowCard;
  for (int i = 0; i < 4; ++i) {
    // Both groups share one flat image array. Group 0 uses places 0 to 3 and group 1 uses 4 to 7,
    // so card 2 of group 1 is image 6.
    const auto k = static_cast<std::size_t>(4 * lastShowCard + i);
    if (scene::Image* img = showCardImages[k].get()) img->setSprite(sprites[static_cast<std::size_t>(i)]);
    // Just the card at the highlight index gets its background; a negative index matches none and
    // clears all four.
    if (scene::Image* bg = showCardBackgroundImages[k].get()) bg->node().setActive(i == highlight);
  }
  if (scene::Node* group = showCardGroupRects[static_cast<std::size_t>(lastShowCard)].get()) {
    scene::stopTweens(*group, true);
    // Anchored, like the group going out: the strip's pivot is its top corner, so a local position
    // of 0 would centre the cards on the strip's top edge.
    const scene::Vec2 p = group->transform().anchoredPosition();
    // The incoming group was left below after its last turn, so it is put above the strip before
    // sliding to 0. Its x is kept.
    group->transform().setAnchoredPosition({p.x, kTrickSlide});
    scene::moveAnchoredY(*group, 0.f, kStripSeconds).setEase(tween::Ease::OutBack);
  }
}

// Each place in the trick keeps its position on the strip. A place without a card shows the back,
// and winCardIndex refers to the same positions.
void GameMenuManager::ShowPlayedCards(const std::array<std::optional<Card>, kSeatCount>& trick, int winCardIndex) {
  std::array<render::SpriteHandle, 4> sprites;
  for (std::size_t i = 0; i < 4; ++i) sprites[i] = cardSprite(trick[i]);
  swapTrickGroup(sprites, winCardIndex);
}

// Uses the same swap as a real trick, so the backs slide in too and the groups change roles.
void GameMenuManager::ShowCardsBack() {
  swapTrickGroup({cardBackSprite, cardBackSprite, cardBackSprite, cardBackSprite}, -1);
}

// ---- settings and leaving ----------------------------------------------------------------------------------

void GameMenuManager::onSettingsButton() {
  // Flips the flag first, since every target below is derived from the new state.
  isSettingsOpened = !isSettingsOpened;
  // All settings tweens share one id, so a quick second press stops those still running before the
  // opposite ones start. Without this, two tweens would pull the same node both ways.
  tween::kill(kSettingsTweenId);
  const float x = isSettingsOpened ? kSettingsX : 0.f;
  for (const auto& h : {settingsRect, gameRect, gameplayCardsContainer})
    if (scene::Node* n = h.get()) scene::moveAnchoredX(*n, x, kSettingsSeconds).setId(kSettingsTweenId);
  if (scene::Node* mask = settingsDarkMaskRect.get()) {
    // The mask grows from its centre: both anchors start at the middle and spread to opposite
    // corners until it covers the whole parent. Closing runs the same way back.
    const scene::Vec2 min = isSettingsOpened ? scene::Vec2{0, 0} : scene::Vec2{0.5f, 0.5f};
    const scene::Vec2 max = isSettingsOpened ? scene::Vec2{1, 1} : scene::Vec2{0.5f, 0.5f};
    anchorsTo(*mask, min, max, kSettingsSeconds).setEase(tween::Ease::OutExpo).setId(kSettingsTweenId);
  }
}

// Closes open settings first, so the question appears over a table in its normal place. A popup
// supplied through the services takes precedence over the built-in one.
void GameMenuManager::onLeaveLobbyButton() {
  if (isSettingsOpened) onSettingsButton();
  if (services().showSureLeave) {
    services().showSureLeave();
  } else {
    SureLeave::Open();
  }
}

void GameMenuManager::onLeaveYesButton() {
  if (services().hideSureLeave) {
    services().hideSureLeave();
  } else {
    SureLeave::Close();
  }
  // Pending tasks have to end before leaving. A delayed step started by GameEnded() could
  // otherwise still run and call goMenuFromGame after the player has left.
  stopAllTasks();
  ShowGameUI(false);
  callIfSet(services().leaveLobby);
}

void GameMenuManager::onCancelWaitingButton() { callIfSet(services().sendStopWaiting); }

// Also ends the controller's waiting through the services, which onSearchCancel() doesn't do.
void GameMenuManager::CanceQueue() {
  ShowGameUI(false);
  callIfSet(services().leaveLobby);
  EnableWaitingPanel(false);
  callIfSet(services().endWaiting);
}

void GameMenuManager::onSearchCancel() {
  ShowGameUI(false);
  EnableWaitingPanel(false);
  callIfSet(services().leaveLobby);
}

// ---- bottom panels and the avatar menu ----------------------------------------------------------------------

void GameMenuManager::raiseTable(float y) {
  // The table and the card container move together so that the cards stay in place on the table.
  for (const auto& h : {gameRect, gameplayCardsContainer})
    if (scene::Node* n = h.get()) scene::moveAnchoredY(*n, y, kPanelSeconds);
}

// Lifts the table by the height of the panel container, making room for the panel below. Without a
// container the table goes to 0. Closing the avatar menu is harmless here when it isn't open.
void GameMenuManager::showPanel(const scene::Handle<shell::BaseView>& panel) {
  const scene::Node* container = bottomPanelsContainer.get();
  raiseTable(container ? ownHeight(*container) : 0.f);
  if (shell::BaseView* p = panel.get()) p->Show();
  HideAvatarMenu();
}

// Lowers the table even when this panel wasn't showing, so hiding one panel while another is open
// also brings the table down. Hide() itself runs only on an active panel.
void GameMenuManager::hidePanel(const scene::Handle<shell::BaseView>& panel) {
  raiseTable(0.f);
  shell::BaseView* p = panel.get();
  if (p && p->node().activeSelf()) p->Hide();
}

void GameMenuManager::ShowEmojiPanel() { showPanel(emojiPanel); }
void GameMenuManager::ShowDialoguePanel() { showPanel(dialoguePanel); }

void GameMenuManager::ShowGiftPanel(int receiverId) {
  giftReceiverId = receiverId;
  // The receiver is set before the panel is shown. The handle is typed as a plain view, so the
  // cast finds out whether it is a gift shop; any other view is shown without a receiver.
  if (auto* shop = dynamic_cast<GiftShopPanel*>(giftPanel.get())) shop->SetReceiverId(receiverId);
  showPanel(giftPanel);
  // The button makes way while the gift panel is open, but only if team notifications are on;
  // HideGiftPanel() brings it back under the same condition.
  if (services().teamNotifications && services().teamNotifications()) callIfSet(services().showTeamNotificationsButton, false);
}

void GameMenuManager::HideEmojiPanel() { hidePanel(emojiPanel); }
void GameMenuManager::HideDialoguePanel() { hidePanel(dialoguePanel); }

void GameMenuManager::HideGiftPanel() {
  // hidePanel() skips an inactive panel, so the node is switched on first to make sure Hide() runs
  // on the gift panel.
  if (shell::BaseView* p = giftPanel.get()) p->node().setActive(true);
  hidePanel(giftPanel);
  if (services().teamNotifications && services().teamNotifications()) callIfSet(services().showTeamNotificationsButton, true);
}

void GameMenuManager::ShowAvatarMenu() {
  if (AvatarMenu* m = avatarMenu.get()) m->Show();
  // The badges shrink to nothing and the bid view moves left while the avatar menu is open;
  // HideAvatarMenu() reverses both.
  for (const auto& h : {userLevel, contraView})
    if (scene::Node* n = h.get()) scene::scaleTo(*n, {0, 0, 1}, durations::kAvatarMenuBadges).setEase(tween::Ease::InOutBack);
  if (scene::Node* n = talkedView.get()) scene::moveAnchoredX(*n, -500.f, durations::kAvatarMenuBid);
}

void GameMenuManager::HideAvatarMenu() {
  AvatarMenu* m = avatarMenu.get();
  // Returning early when the menu is closed lets showPanel() and ShowPlayerPanel() call this
  // freely without restarting the badge and bid tweens.
  if (!m || !m->IsOpen()) return;
  m->Hide();
  for (const auto& h : {userLevel, contraView})
    if (scene::Node* n = h.get()) scene::scaleTo(*n, {1, 1, 1}, durations::kAvatarMenuBadges).setEase(tween::Ease::OutBack);
  if (scene::Node* n = talkedView.get()) scene::moveAnchoredX(*n, -130.f, durations::kAvatarMenuBid).setEase(tween::Ease::OutBack);
}

// Asks the avatar menu itself whether it is open and keeps no flag here, so the button stays right
// when another method has closed the menu.
void GameMenuManager::AvatarButtonListener() {
  const AvatarMenu* m = avatarMenu.get();
  if (m && m->IsOpen()) {
    HideAvatarMenu();
  } else {
    ShowAvatarMenu();
  }
}

void GameMenuManager::ShowPlayerPanel() {
  callIfSet(services().showPlayerPanel);
  HideAvatarMenu();
}

// ---- friends games ---------------------------------------------------------------------------------------------

void GameMenuManager::ShowFriendsPopup() {
  if (shell::BaseView* p = friendsPopup.get()) p->Show();
}

void GameMenuManager::HideFriendsPopup() {
  if (shell::BaseView* p = friendsPopup.get()) p->Hide();
}

void GameMenuManager::SetCopyPasswordButtonActive(bool active) { setActive(_passwordRect, active); }
void GameMenuManager::ShowPasswordTooltip() { setActive(_passwordToolTip, true); }
void GameMenuManager::HidePasswordToolTip() { setActive(_passwordToolTip, false); }

void GameMenuManager::SetPasswordTooltipText(const std::string& text) {
  if (scene::Text* t = _passwordToolTipText.get()) t->setText(text);
}

void GameMenuManager::SetSelectPartnerTextActive(bool active) { setActive(_selectPartnerText, active); }

// ---- hand-overs ------------------------------------------------------------------------------------------------

void GameMenuManager::ShowRoundScore(const RoundSheet& sheet) { Won_Info::Show(sheet); }

// Hides the strips after a delay in both cases. An ordinary game then shows its result at once,
// while a training game shows none and goes to the menu after the same delay.
void GameMenuManager::GameEnded(const GameEndResult& result) {
  scene::Handle<GameMenuManager> self(this);
  // The handle is passed as a parameter, not captured: a coroutine keeps copies of its parameters,
  // but captures live in the lambda object, which is gone by the time the wait ends. It is checked
  // after the wait because the menu may have been destroyed meanwhile.
  startTask([](scene::Handle<GameMenuManager> menu) -> Task {
    co_await WaitSeconds(kGameEndStripsDelay);
    if (GameMenuManager* m = menu.get()) m->ShowGameUI(false);
  }(self));
  if (!link::isRoom(result.roomType, link::RoomKind::Training)) {
    GameEnd::Show(result);
    return;
  }
  startTask([](scene::Handle<GameMenuManager> menu) -> Task {
    co_await WaitSeconds(kGameEndStripsDelay);
    if (menu) callIfSet(services().goMenuFromGame);
  }(self));
}

// Stops every task of this menu, not just the training exit, so a strip hide still waiting from
// GameEnded() is dropped as well.
void GameMenuManager::StopCloseTrainingIE() { stopAllTasks(); }

}  // namespace tess::table
