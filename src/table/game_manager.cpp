// The controller's seats, look-ups, moves and waiting; the turn flow is in game_manager_turns.cpp and
// the scores, the end of the game and the rejoin in game_manager_scores.cpp.
#include "table/game_manager.h"

#include <algorithm>

#include "link/account.h"
#include "link/reporting.h"
#include "link/room_type.h"
#include "link/server_client.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "shell/sound.h"
#include "table/bot_avatars.h"
#include "table/fast_game.h"
#include "table/game_end.h"
#include "table/durations.h"
#include "table/waiting_for_players.h"

namespace tess::table {
namespace {

// Seats the players, finds a user's seat, sends the local player's moves and switches the table
// between waiting and playing. setUsers finds the local player in the server's list, turns the
// four screen seats around him and fills users and seatMap_, on which the look-ups rest;
// ResetStates empties both. Moves go out through moves_ with the room id and state of that moment.
// The session is shared by pointer with the seats and the waiting panel, so a change of session
// has to reach them too. The handle here names the controller enabled last.
scene::Handle<GameManager>& current() {
  static scene::Handle<GameManager> instance;
  return instance;
}

}  // namespace

GameManager* GameManager::instance() { return current().get(); }

// What the template has set is kept; the scene is searched just for empty handles. The menu must
// be found before handOverSession, which reaches the waiting panel through it. A missing seat view
// is logged and the table goes on without it, so users of the seat handles test for null.
void GameManager::onCreated() {
  partners_.subscribe();
  scene::World* w = world();
  if (!cardsManager.get() && w) cardsManager = w->findFirstComponent<CardsManager>();
  if (!gameMenuManager.get() && w) gameMenuManager = w->findFirstComponent<GameMenuManager>();
  for (const auto* seat : {&bottomUser, &topUser, &leftUser, &rightUser})
    if (!seat->get()) Log::error("GameManager: '{}' is missing a seat view", node().name());
  handOverSession();
}

// Keeps the address and does not own the session. Whoever hands one over must call clearSession
// before it goes, or the controller, the seats and the waiting panel are left with a dangling
// pointer.
void GameManager::setSession(TableSession& session) {
  session_ = &session;
  handOverSession();
}

void GameManager::handOverSession() {
  for (User* seat : allSeats())
    if (seat) seat->session = session_;
  // The template can name other seat views for the partner choice than the four of the table, so
  // they need their own pass. Where they are the same, the pointer is simply set twice.
  for (const scene::Handle<User>& seat : _partnerSelectUsers)
    if (User* u = seat.get()) u->session = session_;
  scene::Node* panel = menu() ? menu()->waitingForPlayers.get() : nullptr;
  if (auto* waiting = panel ? panel->getComponent<WaitingForPlayers>() : nullptr) waiting->session = session_;
}

void GameManager::onEnable() { current() = this; }

void GameManager::onDisable() {
  // Another controller may have been enabled before this one goes: if B is enabled and then A
  // disabled, the handle names B and must stay.
  if (current().get() == this) current().reset();
}

// The order is bottom, left, top, right, which is the server's order counted from the local
// player. It is not the order of users, which starts at server seat 0. Entries can be null.
std::array<User*, kSeatCount> GameManager::allSeats() const {
  return {bottomUser.get(), leftUser.get(), topUser.get(), rightUser.get()};
}

void GameManager::playSound(const char* clip) const {
  if (shell::SoundManager* s = shell::SoundManager::instance()) s->PlaySingle(clip);
}

// ---- look-ups ------------------------------------------------------------------------------------------

User* GameManager::getUserById(int id) {
  if (const int seat = seatMap_.seatOf(id); seat >= 0)
    if (User* u = users[static_cast<std::size_t>(seat)].get()) return u;
  // Reached for an unknown id and also for a seated one whose view is gone. Each miss is reported
  // too, so code that expects absent users, such as setUserAvatar, asks getUserIndexById instead.
  Log::warning("GameManager: user {} is not at the table", id);
  link::ReportingService::instance().ReportPlayersInfoStatus();
  return nullptr;
}

int GameManager::getUserIndexById(int id) const { return seatMap_.seatOf(id); }

int GameManager::playerSeat() const { return seatMap_.seatOf(playerId()); }

int GameManager::playerTeam() const { return seatMap_.playerTeam(playerId()); }

// ---- seating ---------------------------------------------------------------------------------------------

void GameManager::JoinedRoom(const std::string& id) { roomId = id; }

void GameManager::setUsers(const Seating& seating) {
  const auto& list = seating.usersList;
  // Looked up before anything changes: with a list that lacks the local player the function
  // returns with the old seats, the waiting panel and the end screen as they were.
  const std::optional<int> playerSeatInList = SeatMap::seatIn(list, playerId());
  if (!playerSeatInList) {
    Log::error("GameManager: the seat list [{}, {}, {}, {}] does not hold the local player {}; nobody is seated", list[0],
               list[1], list[2], list[3], playerId().load());
    return;
  }
  // A game is here: the end of the last one waits no more.
  GameEnd::Disable();
  // A new game forgets the bots' pictures of the last one; a rejoined game keeps them.
  if (seating.newGame)
    if (BotAvatars* bots = BotAvatars::instance()) bots->RescueOldAvatars();
  EndWaiting();
  ShowGameUI(true);

  // For a player at server seat 2 the bottom view goes to users[2], the left to users[3], and then
  // it wraps: the top to users[0] and the right to users[1].
  const int p = *playerSeatInList;
  users = {};
  users[static_cast<std::size_t>(seatAt(Location::Bottom, p))] = bottomUser;
  users[static_cast<std::size_t>(seatAt(Location::Left, p))] = leftUser;
  users[static_cast<std::size_t>(seatAt(Location::Top, p))] = topUser;
  users[static_cast<std::size_t>(seatAt(Location::Right, p))] = rightUser;
  // Must come before the players' info below, which finds its seats through this map.
  seatMap_.seat(list);
  for (int i = 0; i < kSeatCount; ++i) {
    if (User* u = users[static_cast<std::size_t>(i)].get()) {
      u->id = list[static_cast<std::size_t>(i)];
      u->team = teamOfSeat(i);
    }
  }
  // The info is matched by user id, so its order does not matter. A seat without info still has
  // the id and team set above.
  for (const SeatPlayer& player : seating.players) {
    const int seat = getUserIndexById(player.userId);
    User* u = seat < 0 ? nullptr : users[static_cast<std::size_t>(seat)].get();
    if (!u) {
      Log::warning("GameManager: players' info for user {}, who has no seat, is left out", player.userId);
      continue;
    }
    u->setUserInfo(player, player.userId == playerId());
  }

  // After setUserInfo, so that the picture given to setPlayerAvatar is the one the bottom seat
  // ends up with.
  if (playerAvatar_)
    if (User* b = bottomUser.get()) b->setAvatar(playerAvatar_);

  // The stakes of the game are settled on the server; the player's balances are asked for again.
  if (!link::isRoom(roomType(), link::RoomKind::Training))
    if (const auto& refresh = partnerServices().refreshPlayerInfo) refresh();
  // A fast table's seating uses up the fast game the watched video paid for.
  if (link::isRoom(roomType(), link::RoomKind::Fast)) FastGamePopup::videoViewed = false;

  // A second seating within the greeting would otherwise have two greetings running at once.
  greeting_.stop();
  // The handle is passed as an argument and not captured: a coroutine keeps its arguments in its
  // own frame, while captures would go with the lambda. The seats speak at 0, 1, 2 and 3 times
  // kGreetingStep, the local player first.
  greeting_ = startTask([](scene::Handle<GameManager> self) -> Task {
    for (int k = 0; k < kSeatCount; ++k) {
      if (k > 0) co_await WaitSeconds(durations::kGreetingStep);
      // Fetched again after each wait, since the controller can be destroyed in between.
      GameManager* g = self.get();
      if (!g) co_return;
      if (User* u = g->allSeats()[static_cast<std::size_t>(k)]) u->ShowTalk(std::string("Hello"));
    }
  }(scene::Handle<GameManager>(this)));
}

// The seat map stays as it is, so the id of the user who left still leads to this seat.
void GameManager::ForceLeave(int userId) {
  if (User* u = getUserById(userId)) u->SwitchToBot(true);
}

void GameManager::PartnerLeave() {
  Log::info("GameManager: the partner left the table");
  // Can come at any moment; the end screen decides by its stage. It ignores the message during the
  // summary and turns to the new-game question while a replay is asked or awaited.
  GameEnd::PartnerLeft();
}

void GameManager::GiftSent(int senderId, int receiverId, int giftId) {
  // An unknown sender is accepted without a report, and the gift then starts from the zero
  // position. An unknown receiver is reported and the gift dropped.
  const int from = getUserIndexById(senderId);
  User* sender = from < 0 ? nullptr : users[static_cast<std::size_t>(from)].get();
  if (User* u = getUserById(receiverId))
    u->ReceiveGift(giftId, sender && sender->avatarBotGameobject.get()
                               ? sender->avatarBotGameobject->transform().worldPosition()
                               : scene::Vec3{});
}

void GameManager::Emoji(int userId, int emojiId) {
  if (User* u = getUserById(userId)) u->ShowEmoji(emojiId);
}

void GameManager::ChatDialogue(int userId, int dialogueId) {
  if (User* u = getUserById(userId)) u->ChatDialogue(dialogueId);
}

// ---- avatars ---------------------------------------------------------------------------------------------

void GameManager::DownloadUserAvatar(const std::string& url, int userId, int gender) {
  const auto& download = partnerServices().downloadAvatar;
  if (!download) return;
  // The picture can arrive after the table has changed or gone. The callback therefore holds a
  // handle and the user id, not a seat, and setUserAvatar looks the seat up at that time.
  download(url, gender, [self = scene::Handle<GameManager>(this), userId](render::SpriteHandle sprite) {
    if (GameManager* g = self.get()) g->setUserAvatar(std::move(sprite), userId);
  });
}

void GameManager::setUserAvatar(render::SpriteHandle sprite, int userId) {
  // The player's own picture is taken even before he is seated, as it is stored for later. Id 0
  // does not count as the local player, even while playerId() is 0 itself.
  if (userId == playerId() && userId != 0) {
    setPlayerAvatar(std::move(sprite));
    return;
  }
  const int seat = getUserIndexById(userId);
  User* u = seat < 0 ? nullptr : users[static_cast<std::size_t>(seat)].get();
  if (!u) {
    Log::info("GameManager: the picture of user {} came when he was no longer at the table; it is not shown", userId);
    return;
  }
  u->setAvatar(std::move(sprite));
}

void GameManager::setPlayerAvatar(render::SpriteHandle sprite) {
  // A missing picture keeps the one the player had.
  if (sprite) playerAvatar_ = std::move(sprite);
  // Uses the stored picture, because sprite has been moved from by now. Until a first picture is
  // given the seat is left alone.
  if (User* b = bottomUser.get(); b && playerAvatar_) b->setAvatar(playerAvatar_);
}

void GameManager::SetPlayerVIP() {
  GameManager* g = instance();
  User* b = g ? g->bottomUser.get() : nullptr;
  if (b) b->setVIP(true);
}

// ---- the player's moves ----------------------------------------------------------------------------------

void GameManager::Event_CardSelected(int cardNumber, int cardType) {
  // The card is played on the screen at once, without waiting for the server. Mind the order of
  // the arguments: PlayCard takes the type first, sendPlayedCard the number first, and as both are
  // int a swap would compile.
  if (User* b = bottomUser.get()) b->PlayCard(cardType, cardNumber);
  sendPlayedCard(cardNumber, cardType);
}

void GameManager::sendPlayedCard(int cardNumber, int cardType) {
  // A Card is built type first, so number 7 of type 2 becomes {2, 7}.
  moves_.sendCard({cardType, cardNumber}, addDefaultData(), cards());
}

// Told apart from the overload below by argument types alone: numbers choose this bid, three bools
// choose pass, contra or recontra.
void GameManager::sendTalk(int talkNumber, int cardType, bool isCapout) {
  moves_.sendBid(talkNumber, cardType, isCapout, addDefaultData(), menu());
}

void GameManager::sendTalk(bool Pass, bool isContra, bool isRecontra) {
  moves_.sendTalk(Pass, isContra, isRecontra, addDefaultData(), menu());
}

bool GameManager::sendForceLeave() {
  std::optional<int> partner;
  // In training the partner stays empty, which differs from 0, the value sent when the top seat
  // has no view.
  if (!link::isRoom(roomType(), link::RoomKind::Training)) partner = topUser.get() ? topUser->id : 0;
  return moves_.sendForceLeave(partner);
}

void GameManager::sendCancelAnnouncement(bool cancel) { moves_.sendAnnounce(cancel, addDefaultData(), cards()); }

// ---- pass-throughs ---------------------------------------------------------------------------------------

void GameManager::OpenTalkMenu(bool active) {
  if (active) playSound("Tooltip Open");
  if (GameMenuManager* m = menu()) m->OpenTalkMenu(active);
}

void GameManager::OpenContraButton(bool active) {
  if (GameMenuManager* m = menu()) m->EnableContraButton(active);
}

void GameManager::OpenRecontraButton(bool active) {
  if (GameMenuManager* m = menu()) m->EnableRecontraButton(active);
}

void GameManager::DisableTalkMenues() {
  if (GameMenuManager* m = menu()) m->DisableAllTalkMenues();
}

void GameManager::HideUIForBazar(bool value) {
  // The meaning is turned round: true hides, so the menu gets false.
  if (GameMenuManager* m = menu()) m->ShowGameUI2(!value);
}

void GameManager::OpenAnnouncementOffer(bool active) {
  if (GameMenuManager* m = menu()) m->OpenAnnouncement(active);
}

void GameManager::SetGlobalScores(const std::vector<int>& scores, int team) {
  if (GameMenuManager* m = menu()) m->setGlobalScores(scores, team);
}

void GameManager::ResetGlobalScores() {
  if (GameMenuManager* m = menu()) m->ResetGlobalScores();
}

void GameManager::ResetTalkMenu() {
  if (GameMenuManager* m = menu()) m->ResetTalkMenu();
}

void GameManager::ShowLastHandCards(const std::array<std::optional<Card>, kSeatCount>& shown, int winCardIndex) {
  if (GameMenuManager* m = menu()) m->ShowPlayedCards(shown, winCardIndex);
}

void GameManager::StopShowLastHandCards() {
  if (GameMenuManager* m = menu()) m->ShowCardsBack();
}

void GameManager::InitializePlayerUsername() {
  User* b = bottomUser.get();
  if (!b) return;
  b->username = link::Account::current().username;
  b->InitializeUsername(Username::State::Regular, b->username);
}

void GameManager::MarkCards(bool active) {
  if (CardsManager* c = cards()) c->MarkPlayerCards(active);
}

// ---- the hub's messages of the end of a game -------------------------------------------------------------

std::optional<std::string> GameManager::tournamentOfNextGame(bool battle) const {
  const std::function<std::string()>& tournament = currentTournament();
  // The test for a set function comes before the call, since calling an empty std::function
  // throws. A battle game names no tournament, even right after a tournament game.
  if (!isTournament() || battle || !tournament) return std::nullopt;
  std::string id = tournament();
  if (id.empty()) return std::nullopt;
  return id;
}

bool GameManager::sendPartnerReplay(bool battle) const {
  // The partner is the top seat's player.
  const int partnerId = topUser.get() ? topUser->id : 0;
  return TableMessages().sendPartnerReplay(partnerId, roomType(), tournamentOfNextGame(battle), battle);
}

bool GameManager::sendFindRoom(bool battle) const {
  return TableMessages().sendFindRoom(roomType(), tournamentOfNextGame(battle), battle);
}

bool GameManager::sendStopWaiting() { return TableMessages().sendStopWaiting(); }

// ---- waiting for a table ---------------------------------------------------------------------------------

void GameManager::StartWaiting(const std::string& type, bool tournament, bool fromWelcome) {
  ShowGameUI(false);
  ResetStates();
  gameEnded_ = false;
  // From here roomType() and isTournament() speak for the new table; setUsers and the messages for
  // the next game read them later.
  session().roomType = type;
  session().isTournament = tournament;
  const link::RoomKind kind = link::roomKind(type);
  // Training and friends tables show neither the loading marks nor the waiting panel; a fast
  // table, for one, shows both.
  if (kind != link::RoomKind::Training && kind != link::RoomKind::Friends) {
    SetAllUsersLoading(true);
    EnableWaitingPanel(true);
  } else if (kind == link::RoomKind::Friends && !fromWelcome) {
    Log::info("GameManager: a friends table waits for its partner choice");
  }
  if (GameMenuManager* m = menu()) {
    m->SetRoomLogo(type);
    m->SetScoreEnd(type);
  }
  // Also ends the end screen's wait for a next game. Left running, it would take the player out of
  // the queue and back to the lobby while he sits at the new table.
  GameEnd::Disable();
  if (CardsManager* c = cards()) c->ResetCards();
}

// Forgets the last game but keeps the player's picture, for the next seating, and the room id,
// until JoinedRoom replaces it.
void GameManager::ResetStates() {
  for (User* u : allSeats())
    if (u) u->ResetStates();
  InitializePlayerUsername();
  if (BotAvatars* bots = BotAvatars::instance()) bots->ResetAvatars();
  // Emptied together with the seat map, because getUserById uses the map's seat as an index into
  // users. Until the next seating each id is unknown.
  users = {};
  seatMap_.clear();
  lastOrderTeam = -1;
  // addDefaultData puts this value into the moves, so that of the last game must not stay.
  state = 0;
  // The greeting goes over the seat views and not over users, so emptying users would not silence
  // it.
  greeting_.stop();
  ResetGlobalScores();
  ResetTalkMenu();
  if (CardsManager* c = cards()) c->ResetCards();
  DisableTalkMenues();
}

// Undoes what StartWaiting showed. setUsers calls it at each seating, also when no panel was
// opened.
void GameManager::EndWaiting() {
  EnableWaitingPanel(false);
  SetAllUsersLoading(false);
}

void GameManager::SetAllUsersLoading(bool active) {
  // Without the bottom seat: the local player is the one who waits for the other three.
  for (const auto* seat : {&leftUser, &topUser, &rightUser})
    if (User* u = seat->get()) u->setLoading(active);
}

void GameManager::EnableWaitingPanel(bool active) {
  if (GameMenuManager* m = menu()) m->EnableWaitingPanel(active);
}

void GameManager::ShowGameUI(bool active) {
  if (GameMenuManager* m = menu()) m->ShowGameUI(active);
}

}  // namespace tess::table
