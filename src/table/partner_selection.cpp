/*
 * Runs the partner choice of a friends game on the seats of the table controller. The hub's events
 * are bound to the GameManager's methods, and the methods here do the seat work: a joining friend
 * takes the first free seat, a leaving one frees it, and the server's answer refills the seats in
 * its own order. IsJoined tells whether a seat is taken, and partnerChosen_ decides whether a tap
 * on a seat may still send a choice. Apart from PlayersInfo and the dissolving of the table, the
 * handlers act only on the game master's client.
 */
#include "table/partner_selection.h"

#include <fmt/format.h>

#include "link/payload.h"
#include "link/room_type.h"
#include "link/server_client.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/while_alive.h"
#include "table/event_reading.h"
#include "table/game_manager.h"
#include "table/waiting_for_players.h"

namespace tess::table {
namespace {

using link::PayloadMap;
using link::PayloadValue;

GameMenuManager* menuOf(const GameManager& g) { return g.gameMenuManager.get(); }

// A `UserInfo` of the friends events as the seat takes it; its avatar address and gender apart.
struct FriendInfo {
  SeatPlayer player;
  std::string avatarUrl;
};

FriendInfo readFriend(EventReader& r, const PayloadMap& m) {
  FriendInfo f;
  SeatPlayer& p = f.player;
  p.rate = static_cast<float>(r.Convert_ToDouble(m, "rate"));
  p.userId = r.Convert_ToInt32(m, "userId");
  p.username = r.Convert_ToString(m, "username");
  p.name = r.Convert_ToString(m, "name");
  p.total = r.Convert_ToInt32(m, "total");
  p.level = r.Convert_ToInt32(m, "level");
  p.gender = r.Convert_ToInt32(m, "gender");
  p.isBot = r.Convert_ToBoolean(m, "isBot");
  p.isVIP = r.Convert_ToBoolean(m, "isVIP");
  p.badgeLevel = r.Convert_ToInt32(m, "bagesLevel");
  if (const PayloadValue* gifts = m.find("gifts"); gifts && gifts->asList())
    p.gifts = r.Convert_ToInt32s(*gifts->asList(), "gifts");
  f.avatarUrl = r.Convert_ToString(m, "avatarUrl");
  p.avatar = f.avatarUrl;
  return f;
}

// A JSON boolean of the payload; anything else is false.
bool flag(const PayloadMap& m, std::string_view key) {
  const PayloadValue* v = m.find(key);
  const bool* b = v ? v->asBool() : nullptr;
  return b && *b;
}

}  // namespace

// Built on the first call and shared by every PartnerSelection. The reference is mutable, because
// the scene's wiring sets the members through it.
PartnerChoiceServices& partnerChoiceServices() {
  static PartnerChoiceServices services;
  return services;
}

// Call this once, when the hub exists: a second call would add the handlers again, and without a
// hub the four friends events are left out with no later try. The handlers hold a handle to the
// controller, not a pointer.
void PartnerSelection::subscribe() {
  scene::Handle<GameManager> self(&controller_);
  if (link::FrontEndManager* hub = link::FrontEndManager::instance()) {
    hubEvents_ += hub->onPlayersInfo.subscribe(scene::whileAlive(self, &GameManager::PlayersInfo));
    hubEvents_ += hub->onFriendJoined.subscribe(scene::whileAlive(self, &GameManager::FriendJoined));
    hubEvents_ += hub->onFriendLeft.subscribe(scene::whileAlive(self, &GameManager::FriendLeft));
    hubEvents_ += hub->onPartnerChosen.subscribe(scene::whileAlive(self, &GameManager::PartnerChosen));
  }
  if (scene::Button* b = controller_._copyToClipboardButton.get())
    hubEvents_ += b->onClick.subscribe(scene::whileAlive(self, &GameManager::CopyPassword));
}

// The controller's own list wins as soon as it has an entry, even if all its handles are dead, and
// then the result is empty. Dead seats are dropped and the later ones move up, so an index into
// the result is not a fixed place at the table.
std::vector<User*> PartnerSelection::partnerSeats() const {
  std::vector<User*> seats;
  if (controller_._partnerSelectUsers.empty()) {
    for (const auto* seat : {&controller_.leftUser, &controller_.topUser, &controller_.rightUser})
      if (User* u = seat->get()) seats.push_back(u);
  } else {
    for (const auto& h : controller_._partnerSelectUsers)
      if (User* u = h.get()) seats.push_back(u);
  }
  return seats;
}

void PartnerSelection::showFriend(User& seat, const SeatPlayer& player, const std::string& avatarUrl) {
  seat.setUserInfo(player, false);
  if (const auto& download = partnerChoiceServices().downloadAvatar) {
    scene::Handle<User> target(&seat);
    // The picture may come after `player` is gone and the seat has changed hands, so the callback
    // keeps the id by value. If friend 7 leaves and friend 9 sits down, the late picture of 7 is
    // dropped, as the seat's id is then 9.
    const int id = player.userId;
    download(avatarUrl, player.gender, [target, id](render::SpriteHandle sprite) {
      // Only when the seat still shows that friend.
      if (User* u = target.get(); u && u->id == id) u->setAvatar(std::move(sprite));
    });
  }
}

void PartnerSelection::PlayersInfo() {
  if (!link::isRoom(controller_.roomType(), link::RoomKind::Friends)) return;
  // The gift buttons belong to the three seats of the table, so partnerSeats(), which may give
  // other seats, is not used.
  for (const auto* seat : {&controller_.leftUser, &controller_.topUser, &controller_.rightUser})
    if (User* u = seat->get()) u->SetGifButtonActive(true);
  partnerChosen_ = true;
  if (GameMenuManager* m = menuOf(controller_)) m->HidePasswordToolTip();
}

// Opens the choice, also for a second time: FriendLeft calls this when the chosen partner goes.
void PartnerSelection::InitializePartnerSelect() {
  partnerChosen_ = false;
  if (GameMenuManager* m = menuOf(controller_))
    if (scene::Node* settings = m->settingsButtonRect.get()) scene::moveAnchoredX(*settings, 0.f, kSettingsSlideSeconds);
  for (User* u : partnerSeats()) u->InitializeForPartnerSelect(true);
}

void PartnerSelection::DeInitializePartnerSelect() {
  partnerChosen_ = true;
  for (const auto* seat : {&controller_.leftUser, &controller_.topUser, &controller_.rightUser})
    if (User* u = seat->get()) u->DeInitializePartnerSelect();
  if (GameMenuManager* m = menuOf(controller_)) m->SetSelectPartnerTextActive(false);
}

// Id 0 and IsJoined false together mean a free seat: FriendJoined may fill it, ChoosePartner
// refuses it, and a picture still on its way for the former friend no longer matches.
void PartnerSelection::ResetUserInPartnerSelect(User& user) {
  user.IsJoined = false;
  user.id = 0;
  user.ResetStates();
  user.InitializeForPartnerSelect(false);
}

void PartnerSelection::ChoosePartner(const User& seat) {
  // partnerChosen_ is not set by the tap. It changes when the server's answer reaches
  // PartnerChosen, so the choice stays open until then.
  if (partnerChosen_ || !controller_.Master) return;
  if (seat.id == 0 || !seat.IsJoined) {
    Log::info("GameManager: the seat tapped shows no friend yet; no partner is chosen");
    return;
  }
  callIfSet(partnerChoiceServices().choosePartner, seat.id);
}

void PartnerSelection::FriendJoined(const PayloadMap& data) {
  if (!controller_.Master) return;
  EventReader r("FRIEND_JOINED");
  const PayloadValue* info = data.find("userInfo");
  const PayloadMap* map = info ? info->asMap() : nullptr;
  if (!map) {
    r.fault("userInfo", "a friend joined without his \"userInfo\"; no seat shows him");
    return;
  }
  auto scope = r.within("userInfo");
  for (User* seat : partnerSeats()) {
    // The friend's data is read only once a free seat is found, and the return below ends the
    // search; without it he would fill every free seat.
    if (seat->IsJoined) continue;
    const FriendInfo f = readFriend(r, *map);
    seat->IsJoined = true;
    showFriend(*seat, f.player, f.avatarUrl);
    return;
  }
  // Every seat shows a friend already: nothing changes.
}

void PartnerSelection::FriendLeft(const PayloadMap& data) {
  EventReader r("FRIEND_LEFT");
  const int userId = r.Convert_ToInt32(data, "userId");
  // This comes before the game master check, since the other players have to leave a dissolved
  // table as well.
  if (flag(data, "master")) {
    // The game master dissolved the table: every player goes back to the lobby.
    if (GameMenuManager* m = menuOf(controller_)) m->ShowGameUI(false);
    callIfSet(partnerChoiceServices().leaveGame);
    callIfSet(partnerChoiceServices().sendStopWaiting);
    controller_.EnableWaitingPanel(false);
    controller_.EndWaiting();
    return;
  }
  if (!controller_.Master) return;
  if (flag(data, "partner")) InitializePartnerSelect();
  // Free seats carry id 0, so without the second test an event with user id 0 would reset all of
  // them.
  for (User* seat : partnerSeats())
    if (seat->id == userId && userId != 0) ResetUserInPartnerSelect(*seat);
}

void PartnerSelection::PartnerChosen(const PayloadMap& data) {
  if (!controller_.Master) return;
  // The choice is closed before the list is read, so an unreadable list still ends it.
  partnerChosen_ = true;
  if (GameMenuManager* m = menuOf(controller_)) m->SetSelectPartnerTextActive(false);
  EventReader r("FRIENDS_PARTNER_CHOSEN");
  const PayloadValue* usersValue = data.find("users");
  const link::PayloadList* list = usersValue ? usersValue->asList() : nullptr;
  if (!list) {
    r.fault("users", "the chosen partner's table came without its \"users\"; the seats stay");
    return;
  }
  const std::vector<User*> seats = partnerSeats();
  // Entry 0 is the master himself; entries 1.. refill seats 0.. (never past the seats there are).
  if (list->size() > seats.size() + 1) {
    r.fault("users", "the chosen partner's table names {} players for {} seats; the others are left out",
            list->size() - 1, seats.size());
  }
  auto scope = r.within("users");
  // Starting at 1 keeps `i - 1` from wrapping and makes an empty list do nothing. With 3 seats, 5
  // entries fill seats 0 to 2 from entries 1 to 3, and 2 entries refill seat 0 alone and leave the
  // others as they were.
  for (std::size_t i = 1; i < list->size() && i - 1 < seats.size(); ++i) {
    User& seat = *seats[i - 1];
    // The seat is emptied before its entry is checked, so an unreadable entry leaves a free seat
    // and not the friend who sat there before.
    ResetUserInPartnerSelect(seat);
    if (seat.InitialPosition) seat.Move(*seat.InitialPosition);
    const PayloadMap* entry = (*list)[i].asMap();
    if (!entry) continue;
    const FriendInfo f = readFriend(r, *entry);
    seat.IsJoined = true;
    seat.id = f.player.userId;
    seat.ResetStates();
    // The old picture goes before showFriend asks for the new one; the other way round, a picture
    // delivered at once would be wiped.
    seat.setAvatar({});
    showFriend(seat, f.player, f.avatarUrl);
  }
}

void PartnerSelection::SetPasswordText(const std::string& password) {
  if (scene::Text* t = controller_._passwordText.get()) t->setText(password);
}

void PartnerSelection::CopyPassword() {
  // The password is taken from the text on screen, as no copy of it is kept here; without a text
  // the clipboard gets an empty string.
  const std::string password = controller_._passwordText.get() ? controller_._passwordText->text() : std::string();
  callIfSet(partnerChoiceServices().setClipboard, password);
  if (GameMenuManager* m = menuOf(controller_)) m->SetPasswordTooltipText(LanguageManager::Friends_Copied());
  // A second tap starts the wait afresh. Otherwise the first countdown would bring the old hint
  // back too early.
  copied_.stop();
  // The handle is a parameter and not a capture: a coroutine copies its parameters into its frame,
  // while the captures of this temporary lambda would be gone when the wait ends.
  copied_ = controller_.startTask([](scene::Handle<GameManager> self) -> Task {
    co_await WaitSeconds(kCopiedSeconds);
    if (GameManager* g = self.get())
      if (GameMenuManager* m = g->gameMenuManager.get()) m->SetPasswordTooltipText(LanguageManager::Friends_TapToCopy());
  }(scene::Handle<GameManager>(&controller_)));
}

}  // namespace tess::table
