// The controller's seats, look-ups, moves and waiting; the turn flow is in game_manager_turns.cpp and
// the scores, the end of the game and the rejoin in game_manager_scores.cpp.
#include "table/game_manager.h"

#include <algorithm>

#include "link/account.h"
#include "link/reporting.h"
#include "link/server_client.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "shell/sound.h"
#include "table/bot_avatars.h"
#include "table/fast_game.h"
#include "table/game_end.h"

namespace tess::table {
namespace {

scene::Handle<GameManager>& current() {
  static scene::Handle<GameManager> instance;
  return instance;
}

}  // namespace

int GameManager::playerId = 0;
std::string GameManager::roomType;
bool GameManager::isTournament = false;
bool GameManager::isContinuingLastSession = false;

GameManager* GameManager::instance() { return current().get(); }

void GameManager::onCreated() {
  subscribePartnerChoice();
  scene::World* w = world();
  if (!cardsManager.get() && w) cardsManager = w->findFirstComponent<CardsManager>();
  if (!gameMenuManager.get() && w) gameMenuManager = w->findFirstComponent<GameMenuManager>();
  for (const auto* seat : {&bottomUser, &topUser, &leftUser, &rightUser})
    if (!seat->get()) Log::error("GameManager: '{}' is missing a seat view", node().name());
}

void GameManager::onEnable() { current() = this; }

void GameManager::onDisable() {
  if (current().get() == this) current().reset();
}

std::array<User*, kSeatCount> GameManager::allSeats() const {
  return {bottomUser.get(), leftUser.get(), topUser.get(), rightUser.get()};
}

void GameManager::playSound(const char* clip) const {
  if (shell::SoundManager* s = shell::SoundManager::instance()) s->PlaySingle(clip);
}

// ---- look-ups ------------------------------------------------------------------------------------------

User* GameManager::getUserById(int id) {
  for (int i = 0; i < kSeatCount; ++i)
    if (usersIDs[static_cast<std::size_t>(i)] == id && id != 0)
      if (User* u = users[static_cast<std::size_t>(i)].get()) return u;
  Log::warning("GameManager: user {} is not at the table", id);
  link::ReportingService::instance().ReportPlayersInfoStatus();
  return nullptr;
}

int GameManager::getUserIndexById(int id) const {
  if (id == 0) return -1;
  for (int i = 0; i < kSeatCount; ++i)
    if (usersIDs[static_cast<std::size_t>(i)] == id) return i;
  return -1;
}

int GameManager::playerSeat() const { return getUserIndexById(playerId); }

int GameManager::playerTeam() const {
  const int seat = playerSeat();
  return seat < 0 ? 0 : teamOfSeat(seat);
}

// ---- seating ---------------------------------------------------------------------------------------------

void GameManager::JoinedRoom(const std::string& id) { roomId = id; }

void GameManager::setUsers(const Seating& seating) {
  const auto& list = seating.usersList;
  const auto at = std::find(list.begin(), list.end(), playerId);
  if (playerId == 0 || at == list.end()) {
    Log::error("GameManager: the seat list [{}, {}, {}, {}] does not hold the local player {}; nobody is seated", list[0],
               list[1], list[2], list[3], playerId);
    return;
  }
  // A game is here: the end of the last one waits no more.
  GameEnd::Disable();
  // A new game forgets the bots' pictures of the last one; a rejoined game keeps them.
  if (seating.newGame)
    if (BotAvatars* bots = BotAvatars::instance()) bots->RescueOldAvatars();
  EndWaiting();
  ShowGameUI(true);

  const int p = static_cast<int>(at - list.begin());
  users = {};
  users[static_cast<std::size_t>(seatAt(Location::Bottom, p))] = bottomUser;
  users[static_cast<std::size_t>(seatAt(Location::Left, p))] = leftUser;
  users[static_cast<std::size_t>(seatAt(Location::Top, p))] = topUser;
  users[static_cast<std::size_t>(seatAt(Location::Right, p))] = rightUser;
  usersIDs = list;
  for (int i = 0; i < kSeatCount; ++i) {
    if (User* u = users[static_cast<std::size_t>(i)].get()) {
      u->id = list[static_cast<std::size_t>(i)];
      u->team = teamOfSeat(i);
    }
  }
  for (const SeatPlayer& player : seating.players) {
    const int seat = getUserIndexById(player.userId);
    User* u = seat < 0 ? nullptr : users[static_cast<std::size_t>(seat)].get();
    if (!u) {
      Log::warning("GameManager: players' info for user {}, who has no seat, is left out", player.userId);
      continue;
    }
    u->setUserInfo(player, player.userId == playerId);
  }

  if (playerAvatar_)
    if (User* b = bottomUser.get()) b->setAvatar(playerAvatar_);

  // The stakes of the game are settled on the server; the player's balances are asked for again.
  if (roomType != "training")
    if (const auto& refresh = partnerServices().refreshPlayerInfo) refresh();
  // A fast table's seating uses up the fast game the watched video paid for.
  if (roomType == "fast") FastGamePopup::videoViewed = false;

  greeting_.stop();
  greeting_ = startTask([](scene::Handle<GameManager> self) -> Task {
    for (int k = 0; k < kSeatCount; ++k) {
      if (k > 0) co_await WaitSeconds(0.2);
      GameManager* g = self.get();
      if (!g) co_return;
      if (User* u = g->allSeats()[static_cast<std::size_t>(k)]) u->ShowTalk(std::string("Hello"));
    }
  }(scene::Handle<GameManager>(this)));
}

void GameManager::ForceLeave(int userId) {
  if (User* u = getUserById(userId)) u->SwitchToBot(true);
}

void GameManager::PartnerLeave() {
  Log::info("GameManager: the partner left the table");
  GameEnd::PartnerLeft();
}

void GameManager::GiftSent(int senderId, int receiverId, int giftId) {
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
  download(url, gender, [self = scene::Handle<GameManager>(this), userId](render::SpriteHandle sprite) {
    if (GameManager* g = self.get()) g->setUserAvatar(std::move(sprite), userId);
  });
}

void GameManager::setUserAvatar(render::SpriteHandle sprite, int userId) {
  if (userId == playerId && userId != 0) {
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
  if (User* b = bottomUser.get(); b && playerAvatar_) b->setAvatar(playerAvatar_);
}

void GameManager::SetPlayerVIP() {
  GameManager* g = instance();
  User* b = g ? g->bottomUser.get() : nullptr;
  if (b) b->setVIP(true);
}

// ---- the player's moves ----------------------------------------------------------------------------------

void GameManager::Event_CardSelected(int cardNumber, int cardType) {
  if (User* b = bottomUser.get()) b->PlayCard(cardType, cardNumber);
  sendPlayedCard(cardNumber, cardType);
}

void GameManager::sendPlayedCard(int cardNumber, int cardType) {
  const bool sent = sender_ && sender_->sendCard({cardType, cardNumber}, addDefaultData());
  if (sent) return;
  Log::error("GameManager: the card (suit {}, rank {}) could not be sent; it goes back to the hand", cardType, cardNumber);
  if (CardsManager* c = cards()) c->TakeBackPendingCard();
}

void GameManager::sendTalk(int talkNumber, int cardType, bool isCapout) {
  OpenTalkMenu(false);
  const bool sent = sender_ && sender_->sendTalk(talkNumber, cardType, isCapout, addDefaultData());
  if (sent) return;
  Log::error("GameManager: the bid {} could not be sent; the bid panel opens again", talkNumber);
  if (GameMenuManager* m = menu()) m->OpenTalkMenu(true);
}

void GameManager::sendTalk(bool Pass, bool isContra, bool isRecontra) {
  GameMenuManager* m = menu();
  const bool talkWasOpen = m && m->talkMenuOpen();
  const bool contraWasOpen = m && m->contraOpen();
  const bool recontraWasOpen = m && m->recontraOpen();
  if (!isContra) OpenTalkMenu(false);
  if (m) {
    m->EnableContraButton(false);
    m->EnableRecontraButton(false);
  }
  const bool sent = sender_ && sender_->sendTalk(Pass, isContra, isRecontra, addDefaultData());
  if (sent || !m) return;
  Log::error("GameManager: the {} could not be sent; the panels are as they were",
             Pass ? "pass" : isContra ? "contra" : isRecontra ? "recontra" : "talk");
  if (talkWasOpen) m->OpenTalkMenu(true);
  if (contraWasOpen) m->EnableContraButton(true);
  if (recontraWasOpen) m->EnableRecontraButton(true);
}

bool GameManager::sendForceLeave() {
  std::optional<int> partner;
  if (roomType != "training") partner = topUser.get() ? topUser->id : 0;
  const bool sent = sender_ && sender_->sendForceLeave(partner);
  if (!sent) Log::warning("GameManager: the leave message was not sent");
  return sent;
}

void GameManager::sendCancelAnnouncement(bool cancel) {
  const bool sent = sender_ && sender_->sendAnnounce(cancel, addDefaultData());
  if (!sent) Log::error("GameManager: the answer to the announcement offer could not be sent");
  if (CardsManager* c = cards()) c->ReturnAnnounceCards();
}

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

namespace {

// The partner: the top seat's player of the table enabled last.
int partnerId() {
  const GameManager* g = GameManager::instance();
  const User* top = g ? g->TopUser() : nullptr;
  return top ? top->id : 0;
}

}  // namespace

std::optional<std::string> GameManager::tournamentOfNextGame(bool battle) {
  if (!isTournament || battle || !currentTournament) return std::nullopt;
  std::string id = currentTournament();
  if (id.empty()) return std::nullopt;
  return id;
}

bool GameManager::sendPartnerReplay(bool battle) {
  return TableMessages().sendPartnerReplay(partnerId(), roomType, tournamentOfNextGame(battle), battle);
}

bool GameManager::sendFindRoom(bool battle) {
  return TableMessages().sendFindRoom(roomType, tournamentOfNextGame(battle), battle);
}

bool GameManager::sendStopWaiting() { return TableMessages().sendStopWaiting(); }

// ---- waiting for a table ---------------------------------------------------------------------------------

void GameManager::StartWaiting(const std::string& type, bool tournament, bool fromWelcome) {
  ShowGameUI(false);
  ResetStates();
  gameEnded_ = false;
  roomType = type;
  isTournament = tournament;
  if (type != "training" && type != "friends") {
    SetAllUsersLoading(true);
    EnableWaitingPanel(true);
  } else if (type == "friends" && !fromWelcome) {
    Log::info("GameManager: a friends table waits for its partner choice");
  }
  if (GameMenuManager* m = menu()) {
    m->SetRoomLogo(type);
    m->SetScoreEnd(type);
  }
  GameEnd::Disable();
  if (CardsManager* c = cards()) c->ResetCards();
}

void GameManager::ResetStates() {
  for (User* u : allSeats())
    if (u) u->ResetStates();
  InitializePlayerUsername();
  if (BotAvatars* bots = BotAvatars::instance()) bots->ResetAvatars();
  users = {};
  usersIDs = {};
  lastOrderTeam = -1;
  state = 0;
  greeting_.stop();
  ResetGlobalScores();
  ResetTalkMenu();
  if (CardsManager* c = cards()) c->ResetCards();
  DisableTalkMenues();
}

void GameManager::EndWaiting() {
  EnableWaitingPanel(false);
  SetAllUsersLoading(false);
}

void GameManager::SetAllUsersLoading(bool active) {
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
