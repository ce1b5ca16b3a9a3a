// The lobby controller's way to a table: the room buttons and the search, the server's answer, and
// the reader of the game configuration.
#include "link/room_type.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "shell/table_carousel.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "shell/durations.h"

namespace tess::shell {
namespace {

// Turns a click on a room into a search, the server's answer into a table or a popup, and a
// configuration reply into prices, locks and offers across the lobby. waitingGameInMenu links the
// first two: searchTable raises it, and event_allow_play uses it to decide whether to leave the
// lobby, then lowers it whatever the answer. A configuration is read completely before it is
// applied and kept; an unreadable one goes to retryGameConfig, which asks again while none has
// been kept.
constexpr float kSearchSeconds = durations::kTableSearch;

// Gives the key under which a room's stake is stored in the account's bets. Kinds without a case
// of their own, Training among them, yield Fast, so such a name would address the Fast entry.
link::GameType gameTypeOf(const std::string& room) {
  using link::RoomKind;
  switch (link::roomKind(room)) {
    case RoomKind::Micro: return link::GameType::Micro;
    case RoomKind::Big: return link::GameType::Big;
    case RoomKind::Professional: return link::GameType::Prof;
    case RoomKind::Classic: return link::GameType::Classic;
    case RoomKind::Rich: return link::GameType::Rich;
    case RoomKind::Friends: return link::GameType::Friends;
    case RoomKind::Bonus: return link::GameType::Bonus;
    default: return link::GameType::Fast;
  }
}

}  // namespace

// An empty name or a click during a move is ignored. Battle is passed on for Micro, Big, Classic,
// Professional and Rich; the remaining rooms search with false whatever the caller gave.
void MenuManager::onPlayGameButtonClick(const std::string& gameType, bool battle) {
  if (gameType.empty() || !canClick) return;
  using link::RoomKind;
  const RoomKind kind = link::roomKind(gameType);
  if (kind == RoomKind::Fast) {
    // The Fast room is searched once its video has been viewed; otherwise the popup is loaded and
    // shown. A service that is not set counts as not viewed.
    const bool viewed = services.fastGame.fastGameVideoViewed && services.fastGame.fastGameVideoViewed();
    if (viewed) {
      searchTable(link::roomName(RoomKind::Fast), false);
    } else {
      callIfSet(services.fastGame.loadFastGame);
      callIfSet(services.fastGame.showFastGamePopup);
    }
    return;
  }
  switch (kind) {
    case RoomKind::Training:
    case RoomKind::Friends:
    case RoomKind::Bonus: searchTable(gameType, false); break;
    case RoomKind::Micro:
    case RoomKind::Big:
    case RoomKind::Classic:
    case RoomKind::Professional:
    case RoomKind::Rich: searchTable(gameType, battle); break;
    case RoomKind::Fast:
    case RoomKind::Other: break;
  }
}

void MenuManager::searchTable(const std::string& type, bool battle) {
  // Raised before the request goes out, so even an answer delivered during the call would find it
  // set and lead to the table.
  waitingGameInMenu = true;
  if (hub_) {
    link::sendFindRoom(*hub_, type, std::nullopt, battle);
  } else {
    Log::error("lobby: no server link to search a {} table with", type);
  }
  PopUps::SetWaitingScreen(true, kSearchSeconds, true);
}

void MenuManager::PlayBattle(const std::string& gameType) {
  if (auto* m = Instance()) m->onPlayGameButtonClick(gameType, true);
}

// Marks a search begun elsewhere, so that the next permission to play takes the player to the
// table.
void MenuManager::SetWaitingForGame() {
  if (auto* m = Instance()) m->waitingGameInMenu = true;
}

void MenuManager::event_allow_play(bool allowPlay, const std::string& roomType, int error, bool fromWelocmeUserCB,
                                   std::optional<std::chrono::system_clock::time_point> blockedUntil) {
  if (allowPlay) {
    callIfSet(services.table.startWaiting, roomType, fromWelocmeUserCB);
    // Without a search under way the table is still told to wait, but the lobby stays on screen.
    // The flag is lowered after this test, or the test would always fail.
    if (waitingGameInMenu) ToGameFromMenu();
    waitingGameInMenu = false;
    PopUps::StopWaitingScreenGameWaiting();
    return;
  }
  waitingGameInMenu = false;
  PopUps::SetWaitingScreen(false, 0.f, false);
  // A block without an end time is shown with the present moment. Codes 0, 1 and 2 share one
  // popup, which receives the code to tell them apart.
  switch (error) {
    case 4: PopUps::BlockedUser(blockedUntil.value_or(std::chrono::system_clock::now())); break;
    case 6: PopUps::RichUnavailable(); break;
    case -2: PopUps::Maintenance(); break;
    case 0:
    case 1:
    case 2: PopUps::NotEnoughChips(error); break;
    default:
      // No popup stands for it; the player stays in the lobby with nothing shown.
      Log::error("room search: the server refused a table with the unknown code {}; nothing is shown", error);
      break;
  }
}

// Returns whether the reply was taken. One that cannot be read changes nothing in force.
bool MenuManager::event_game_config(const nlohmann::json& json) {
  std::string error;
  auto config = readGameConfiguration(json, error);
  if (!config) {
    Log::error("game configuration: {}; the configuration in force stays", error);
    retryGameConfig();
    return false;
  }
  applyConfiguration(*config);
  // Moved into place after it has been applied; the other order would hand applyConfiguration an
  // emptied object.
  configuration_ = std::move(*config);
  configRetry_.stop();
  return true;
}

// Does nothing once a configuration is held or while a retry is already waiting, so failures that
// come close together lead to one request. With a limit of 3, three more requests go out and the
// next failure logs the error.
void MenuManager::retryGameConfig() {
  if (configuration_ || configRetry_.running()) return;
  if (configRetries_ >= kConfigRetries) {
    Log::error("game configuration: none could be read after {} more requests", kConfigRetries);
    return;
  }
  ++configRetries_;
  Log::warning("game configuration: none read yet; asking again in {} s ({} of {})", kConfigRetrySeconds,
               configRetries_, kConfigRetries);
  // The handle is passed as a parameter, not captured: parameters are copied into the coroutine's
  // frame, while captures would vanish with the temporary lambda at the first suspension.
  configRetry_ = startTask([](scene::Handle<MenuManager> self) -> Task {
    co_await WaitSeconds(kConfigRetrySeconds);
    MenuManager* m = self.get();
    // Checked again after the wait, during which the controller may have gone or a configuration
    // arrived.
    if (m && m->requests_ && !m->configuration_) m->requests_->GetGameConfig();
  }(scene::Handle<MenuManager>(this)));
}

void MenuManager::applyConfiguration(const GameConfiguration& c) {
  link::Account& a = account();
  Localization_CashGames* labels = cashGameLocalization.get();
  if (c.fast) {
    const RoomConfiguration& f = *c.fast;
    if (labels) labels->SetCost_Fast(f.stake(), f.win());
    a.bets[link::GameType::Fast] = {f.rake, f.amount};
    // The cast comes before the division to keep fractions: a fastGameTime of 5400000 gives 1.5,
    // where integer division would give 1.
    if (services.fastGame.setFastGameLobbyTexts)
      services.fastGame.setFastGameLobbyTexts(f.stake(), f.scoreEnd, static_cast<float>(c.fastGameTime) / 3600000.f);
    callIfSet(services.fastGame.setFastGameInTableTexts, f.stake());
  }
  // rooms.at throws for a missing name, so the reader must supply each staked room, and Bonus
  // further down.
  for (const auto& name : GameConfiguration::stakedRooms()) {
    const RoomConfiguration& r = c.rooms.at(name);
    const link::RoomKind kind = link::roomKind(name);
    a.bets[gameTypeOf(name)] = {r.rake, r.amount};
    if (labels) {
      labels->SetCost(name, r.stake(), r.win());
      // Micro gets a cost but no level label. Likewise the tournaments below receive stakes for
      // Micro, Big and Professional, but a minimum level for the last two alone.
      if (kind != link::RoomKind::Micro) labels->SetLevel(name, r.minLevel);
    }
    const bool bigOrProfessional = kind == link::RoomKind::Big || kind == link::RoomKind::Professional;
    if ((kind == link::RoomKind::Micro || bigOrProfessional) && services.tournaments.setTournamentBetWin)
      services.tournaments.setTournamentBetWin(name, r.stake(), r.win());
    if (bigOrProfessional && services.tournaments.setTournamentMinimumLevel)
      services.tournaments.setTournamentMinimumLevel(name, r.minLevel);
  }
  a.friendsGamePrice = c.friendsPriceAmount;
  a.friendsGameCurrency = c.friendsPriceCurrency;
  const RoomConfiguration& bonus = c.rooms.at(link::roomName(link::RoomKind::Bonus));
  // The Bonus room is stored with a rake of 0.
  a.bets[link::GameType::Bonus] = {0, bonus.amount};
  if (labels) {
    labels->SetLevel_Bonus(bonus.minLevel);
    labels->SetCost_Bonus(bonus.amount);
  }
  tournamentsMinLevel = c.tournamentsMinLevel;
  callIfSet(services.tournaments.setTournamentMinLevel, c.tournamentsMinLevel);

  scroller::Lock(c.lockedRooms(a.level));
  const auto scores = c.scoreTargets();
  if (scroller* s = scroller::instance()) {
    const auto& names = scroller::cardNames();
    // Cards and names are paired by index, so their order must agree. The loop stops at the
    // shorter list, and a card without a score keeps its ribbon text.
    for (std::size_t i = 0; i < names.size() && i < s->item_effect.size(); ++i) {
      auto it = scores.find(names[i]);
      Item_Effect* item = s->item_effect[i].get();
      if (it != scores.end() && item && item->ribbon_controller) item->ribbon_controller->SetText(std::to_string(it->second));
    }
  }
  callIfSet(services.table.setRoomScoreEndValues, scores);

  if (c.chipsGiftCards && services.store.animateChipsCardOffer) services.store.animateChipsCardOffer();
  // A discount whose end has passed is none: the store shows x1 rather than asking again and again.
  const bool discountEnded = c.hotOfferType > 1 && c.endDateTime <= 0;
  if (discountEnded) Log::warning("lobby: the configuration's x{} discount has already ended", c.hotOfferType);
  // An offer of 2 with an end of 0 becomes discount 1 and end 0; a type of 1 is no discount and is
  // not tested for its end.
  discount = discountEnded ? 1 : c.hotOfferType;
  a.discountType = discount;
  endDate = discountEnded ? 0 : c.endDateTime;
  // The end arrives as time remaining in milliseconds and is stored as a moment: 60000 means one
  // minute from now.
  a.discountEndDate = link::Account::Clock::now() + std::chrono::milliseconds(endDate);
  // Every configuration reaches the store: a store not started yet starts, a ready one shows the
  // new discount.
  callIfSet(services.store.initializePurchasing, discount, endDate);

  vipPacks.clear();
  // Keeps the card animation to one call even when several packs carry gift cards.
  bool vipOffer = false;
  for (const auto& p : c.vipPacks) {
    vipPacks.push_back(VipPack{p.id, p.show, p.type, p.bonus});
    if (p.giftCards && !vipOffer) {
      vipOffer = true;
      callIfSet(services.store.animateVipCardOffer);
    }
  }
  // Appended rather than "+" + ...: GCC 12 warns falsely (-Wrestrict) on the inlined concatenation.
  const auto plus = [](std::int64_t n) {
    std::string s(1, '+');
    s += std::to_string(n);
    return s;
  };
  // The service takes the plain numbers when it is set; otherwise the two texts are written here
  // with a sign, 500 as "+500".
  if (services.freeChips.setFreeChips) {
    services.freeChips.setFreeChips(static_cast<int>(c.freeRed), static_cast<int>(c.freeGold));
  } else {
    if (auto* t = freeChipsRedText.get()) t->setText(plus(c.freeRed));
    if (auto* t = freeChipsGoldText.get()) t->setText(plus(c.freeGold));
  }
  callIfSet(services.store.buyChipsInit);

  // Without a store on this device the store screen never becomes ready: a waiting overlay shown
  // for it ends with the configuration reply instead of staying for good.
  if (storeWaiting_ && !services.store.initializePurchasing) {
    storeWaiting_ = false;
    PopUps::SetWaitingScreen(false, 0.f, false);
  }
}

}  // namespace tess::shell
