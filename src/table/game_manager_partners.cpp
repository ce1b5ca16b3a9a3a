// The partner choice of a friends game: the game master sees the friends who joined his table in the
// partner-selection seats, taps one, and the server says whom he chose; the end of a welcome that
// says no game runs.
#include <fmt/format.h>

#include "link/payload.h"
#include "link/server_client.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/transform_tweens.h"
#include "table/event_reading.h"
#include "table/game_manager.h"
#include "table/waiting_for_players.h"

namespace tess::table {
namespace {

using link::PayloadMap;
using link::PayloadValue;

// A `UserInfo` of the friends events as the seat takes it; its avatar address and gender apart.
struct FriendInfo {
  SeatPlayer player;
  std::string avatarUrl;
};

// Gifts are taken over only when "gifts" is present and is a list; otherwise the seat's default
// stays. The avatar address is stored twice: inside the player for the seat, and apart so that
// showFriend can hand it to the download.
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
  // The lookup depends on this exact spelling of the key, which differs from the field's name.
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

// One set of callbacks, made at the first call and shared by all managers. It is returned by
// mutable reference so that callers can fill it in. A callback may be empty, so test it before
// calling, as the methods here do.
PartnerChoiceServices& GameManager::partnerServices() {
  static PartnerChoiceServices services;
  return services;
}

// The handlers capture a scene handle instead of `this`, so an event that arrives after the
// manager is gone finds a null handle and does nothing. Without a hub, just the copy button is
// connected.
void GameManager::subscribePartnerChoice() {
  scene::Handle<GameManager> self(this);
  if (link::FrontEndManager* hub = link::FrontEndManager::instance()) {
    hubEvents_ += hub->onPlayersInfo.subscribe([self] {
      if (GameManager* g = self.get()) g->PlayersInfo();
    });
    hubEvents_ += hub->onFriendJoined.subscribe([self](const PayloadMap& d) {
      if (GameManager* g = self.get()) g->FriendJoined(d);
    });
    hubEvents_ += hub->onFriendLeft.subscribe([self](const PayloadMap& d) {
      if (GameManager* g = self.get()) g->FriendLeft(d);
    });
    hubEvents_ += hub->onPartnerChosen.subscribe([self](const PayloadMap& d) {
      if (GameManager* g = self.get()) g->PartnerChosen(d);
    });
  }
  if (scene::Button* b = _copyToClipboardButton.get())
    hubEvents_ += b->onClick.subscribe([self] {
      if (GameManager* g = self.get()) g->CopyPassword();
    });
}

// Falls back to left, top, right when no partner-selection seats are configured. Empty handles are
// skipped, so an index counts the seats that exist and is not a fixed place at the table; the list
// can be shorter than three or empty.
std::vector<User*> GameManager::partnerSeats() const {
  std::vector<User*> seats;
  if (_partnerSelectUsers.empty()) {
    for (const auto* seat : {&leftUser, &topUser, &rightUser})
      if (User* u = seat->get()) seats.push_back(u);
  } else {
    for (const auto& h : _partnerSelectUsers)
      if (User* u = h.get()) seats.push_back(u);
  }
  return seats;
}

void GameManager::showFriend(User& seat, const SeatPlayer& player, const std::string& avatarUrl) {
  seat.setUserInfo(player, false);
  if (const auto& download = partnerServices().downloadAvatar) {
    scene::Handle<User> target(&seat);
    // The id is captured by value because the seat can change hands during the download. If friend
    // 202 leaves, his seat's id becomes 0, and his late picture is dropped since 0 is not 202.
    const int id = player.userId;
    download(avatarUrl, player.gender, [target, id](render::SpriteHandle sprite) {
      // Only when the seat still shows that friend.
      if (User* u = target.get(); u && u->id == id) u->setAvatar(std::move(sprite));
    });
  }
}

void GameManager::PlayersInfo() {
  if (roomType != "friends") return;
  for (const auto* seat : {&leftUser, &topUser, &rightUser})
    if (User* u = seat->get()) u->SetGifButtonActive(true);
  // From here on ChoosePartner refuses every tap, until InitializePartnerSelect opens the choice
  // again.
  _partnerChosen = true;
  if (GameMenuManager* m = menu()) m->HidePasswordToolTip();
}

// Opens the choice, both at the start and again from FriendLeft when the chosen partner goes.
// Clearing `_partnerChosen` is what lets ChoosePartner act.
void GameManager::InitializePartnerSelect() {
  _partnerChosen = false;
  if (GameMenuManager* m = menu())
    if (scene::Node* settings = m->settingsButtonRect.get()) scene::moveAnchoredX(*settings, 0.f, kSettingsSlideSeconds);
  for (User* u : partnerSeats()) u->InitializeForPartnerSelect(true);
}

void GameManager::DeInitializePartnerSelect() {
  _partnerChosen = true;
  for (const auto* seat : {&leftUser, &topUser, &rightUser})
    if (User* u = seat->get()) u->DeInitializePartnerSelect();
  if (GameMenuManager* m = menu()) m->SetSelectPartnerTextActive(false);
}

// Clearing IsJoined makes the seat eligible for the next FriendJoined. The id 0 marks it as free:
// ChoosePartner refuses it and FriendLeft does not match it.
void GameManager::ResetUserInPartnerSelect(User& user) {
  user.IsJoined = false;
  user.id = 0;
  user.ResetStates();
  user.InitializeForPartnerSelect(false);
}

// Just passes the wish on; no seat changes here. The choice takes effect when the server's answer
// reaches PartnerChosen.
void GameManager::ChoosePartner(const User& seat) {
  if (_partnerChosen || !Master) return;
  if (seat.id == 0 || !seat.IsJoined) {
    Log::info("GameManager: the seat tapped shows no friend yet; no partner is chosen");
    return;
  }
  if (partnerServices().choosePartner) partnerServices().choosePartner(seat.id);
}

// Takes the first seat in partnerSeats() order that nobody has joined. With 201, 202 and 203
// seated, the leaving of 202 opens the middle seat, and the next friend lands there, not at the
// end.
void GameManager::FriendJoined(const PayloadMap& data) {
  if (!Master) return;
  EventReader r("FRIEND_JOINED");
  const PayloadValue* info = data.find("userInfo");
  const PayloadMap* map = info ? info->asMap() : nullptr;
  if (!map) {
    r.fault("userInfo", "a friend joined without his \"userInfo\"; no seat shows him");
    return;
  }
  auto scope = r.within("userInfo");
  for (User* seat : partnerSeats()) {
    if (seat->IsJoined) continue;
    const FriendInfo f = readFriend(r, *map);
    seat->IsJoined = true;
    showFriend(*seat, f.player, f.avatarUrl);
    return;
  }
  // Every seat shows a friend already: nothing changes.
}

void GameManager::FriendLeft(const PayloadMap& data) {
  EventReader r("FRIEND_LEFT");
  const int userId = r.Convert_ToInt32(data, "userId");
  // Tested before the Master check, because the players who must react to the master's leaving are
  // not masters themselves.
  if (flag(data, "master")) {
    // The game master dissolved the table: every player goes back to the lobby.
    if (GameMenuManager* m = menu()) m->ShowGameUI(false);
    if (partnerServices().leaveGame) partnerServices().leaveGame();
    if (partnerServices().sendStopWaiting) partnerServices().sendStopWaiting();
    EnableWaitingPanel(false);
    EndWaiting();
    return;
  }
  if (!Master) return;
  // Runs before the loop below, so the leaver's seat is reset last and stays free after all seats
  // were prepared for a new choice.
  if (flag(data, "partner")) InitializePartnerSelect();
  // Free seats carry id 0, so without the zero test a payload with user id 0 would match and reset
  // them.
  for (User* seat : partnerSeats())
    if (seat->id == userId && userId != 0) ResetUserInPartnerSelect(*seat);
}

void GameManager::PartnerChosen(const PayloadMap& data) {
  if (!Master) return;
  // Set before the list is checked: even a message without a readable "users" list ends the
  // choosing, while the seats keep what they show.
  _partnerChosen = true;
  if (GameMenuManager* m = menu()) m->SetSelectPartnerTextActive(false);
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
  // Starting at 1 keeps `i - 1` from wrapping, and an empty list skips the loop. With six entries
  // and three seats, i runs from 1 to 3. Seats beyond a shorter list are left as they are.
  for (std::size_t i = 1; i < list->size() && i - 1 < seats.size(); ++i) {
    User& seat = *seats[i - 1];
    // Done before the entry is examined, so an entry that is not a map leaves an empty seat rather
    // than the previous friend.
    ResetUserInPartnerSelect(seat);
    if (seat.InitialPosition) seat.Move(*seat.InitialPosition);
    const PayloadMap* entry = (*list)[i].asMap();
    if (!entry) continue;
    const FriendInfo f = readFriend(r, *entry);
    seat.IsJoined = true;
    seat.id = f.player.userId;
    seat.ResetStates();
    // Removes the previous friend's picture, which would otherwise stay until the new download
    // ends, or for good if no download service is set.
    seat.setAvatar({});
    showFriend(seat, f.player, f.avatarUrl);
  }
}

void GameManager::SetPasswordText(const std::string& password) {
  if (scene::Text* t = _passwordText.get()) t->setText(password);
}

// Without a text node an empty string goes to the clipboard service. The tooltip changes even when
// no clipboard service is set.
void GameManager::CopyPassword() {
  const std::string password = _passwordText.get() ? _passwordText->text() : std::string();
  if (partnerServices().setClipboard) partnerServices().setClipboard(password);
  if (GameMenuManager* m = menu()) m->SetPasswordTooltipText(LanguageManager::Friends_Copied());
  // Ends the countdown of an earlier tap, which would otherwise put the old hint back too soon
  // after this one.
  copied_.stop();
  // The handle is a parameter, not a capture: parameters are copied into the coroutine's frame,
  // while captures would die with the temporary lambda at the end of this statement.
  copied_ = startTask([](scene::Handle<GameManager> self) -> Task {
    co_await WaitSeconds(kCopiedSeconds);
    if (GameManager* g = self.get())
      if (GameMenuManager* m = g->menu()) m->SetPasswordTooltipText(LanguageManager::Friends_TapToCopy());
  }(scene::Handle<GameManager>(this)));
}

// ---- a welcome without a running game -------------------------------------------------------------------

void GameManager::WelcomedWithoutGame() {
  // Checked in the next frame, once what the welcome held back has run: the end of the game, if it
  // came after the welcome, is being shown by then.
  welcomeCheck_.stop();
  welcomeCheck_ = startTask([](scene::Handle<GameManager> self) -> Task {
    co_await NextFrame{};
    GameManager* g = self.get();
    // Nothing to do when the manager is gone, when the local player has no seat and so no game is
    // shown, or when the game's end has already been handled and its end screen leads on.
    if (!g || g->playerSeat() < 0 || g->gameEnded_) co_return;
    Log::info("GameManager: the welcome says no game runs, but the table shows one; back to the lobby");
    if (GameMenuManager* m = g->menu()) m->ShowGameUI(false);
    if (partnerServices().goMenuFromGame) partnerServices().goMenuFromGame();
  }(scene::Handle<GameManager>(this)));
}

}  // namespace tess::table
