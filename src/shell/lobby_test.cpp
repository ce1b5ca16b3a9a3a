// The lobby controller without a server: the game configuration read whole (the table of rooms with
// their locks, a faulty reply that leaves the configuration in force), the start card by level, the
// screen switch by name, the wallet's refresh bound, and the guest's nickname test.
#include "shell/lobby.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/net/websocket.h"
#include "platform/scene/node.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"
#include "shell/table_carousel.h"
#include "shell/game_configuration.h"
#include "shell/guest_menu.h"
#include "shell/shell_test_world.h"

namespace tess::shell {
namespace {

using nlohmann::json;

// The one sound reply the tests start from. It comes back by value, so a test may spoil its copy
// without touching the next one. The entries differ on purpose: "bonus" has no rake, "training"
// has only a score target, "tournaments" only a level, "friends" carries an extra price, and
// "rich" alone is switched off.
json configuration() {
  return json::parse(R"({"rooms":{
  "fast":{"amount":90,"rake":10,"minLevel":0,"disabled":false,"scoreEnd":51},
  "micro":{"amount":180,"rake":20,"minLevel":0,"disabled":false,"scoreEnd":151},
  "big":{"amount":900,"rake":100,"minLevel":5,"disabled":false,"scoreEnd":301},
  "professional":{"amount":4500,"rake":500,"minLevel":50,"disabled":false,"scoreEnd":301},
  "classic":{"amount":450,"rake":50,"minLevel":3,"disabled":false,"scoreEnd":301},
  "rich":{"amount":45000,"rake":5000,"minLevel":20,"disabled":true,"scoreEnd":501},
  "friends":{"amount":450,"rake":50,"minLevel":3,"disabled":false,"scoreEnd":301,"price":{"amount":5,"chipType":"yellow"}},
  "bonus":{"amount":100,"minLevel":0,"disabled":false,"scoreEnd":151},
  "training":{"scoreEnd":51},
  "tournaments":{"minLevel":5}},
 "fastGameTime":10800000,
 "packs":{"chips":[{"giftCards":false}],"hotOfferType":1,"endDateTime":60000},
 "vipPacks":[{"id":1,"show":true,"type":"week","giftCards":false,"bonus":[{"type":"red","amount":1000}]}],
 "freeChips":[{"type":"watch","amount":500},{"type":"watch_gold","amount":5}]})");
}

// A room is locked when its minLevel is above the player's level or when it is disabled. The lists
// are compared in order as well. The parsed json object keeps its keys sorted, which would put
// "classic" before "professional", so the expected order cannot come from walking the reply.
TEST(GameConfigurationTest, LocksByLevelAndSwitchAndTheScoreTargets) {
  std::string error;
  auto c = readGameConfiguration(configuration(), error);
  ASSERT_TRUE(c) << error;
  struct Case {
    int level;
    std::vector<std::string> locked;
  };
  const std::vector<Case> cases = {
      {0, {"big", "professional", "classic", "rich", "friends"}},
      {3, {"big", "professional", "rich"}},  // minLevel equal to the level: open
      {5, {"professional", "rich"}},
      {50, {"rich"}},                         // switched off whatever the level
  };
  for (const auto& k : cases) EXPECT_EQ(c->lockedRooms(k.level), k.locked) << k.level;
  // Score targets do not depend on locks or stakes: "training" has no amount, and "rich" is
  // switched off, yet both have one.
  EXPECT_EQ(c->scoreTargets().at("training"), 51);
  EXPECT_EQ(c->scoreTargets().at("rich"), 501);
  // The stake is amount plus rake, 180 + 20 = 200. The win is twice the amount, 2 * 180 = 360,
  // with the rake left out.
  EXPECT_EQ(c->rooms.at("micro").stake(), 200);
  EXPECT_EQ(c->rooms.at("micro").win(), 360);
  // For "bonus" a missing rake reads as 0, while for "micro" it makes the whole reply faulty (see
  // AFaultyReplyNamesItsField).
  EXPECT_EQ(c->rooms.at("bonus").rake, 0);
  // The two free-chip amounts are told apart by type: "watch" gives 500 red, "watch_gold" gives 5
  // gold.
  EXPECT_EQ(c->freeRed, 500);
  EXPECT_EQ(c->freeGold, 5);
  EXPECT_EQ(c->tournamentsMinLevel, 5);
}

TEST(GameConfigurationTest, OptionalFastAndTheTwoFormsOfTheOfferType) {
  std::string error;
  json noFast = configuration();
  noFast["rooms"].erase("fast");
  auto c = readGameConfiguration(noFast, error);
  ASSERT_TRUE(c) << error;
  EXPECT_FALSE(c->fast);
  // Level 100 passes every minLevel in the fixture, so only the missing "fast" and the disabled
  // "rich" can be locked, and "fast" has to come first.
  EXPECT_EQ(c->lockedRooms(100).front(), "fast") << "no fast room: the fast card is locked";
  EXPECT_FALSE(c->scoreTargets().contains("fast"));
  // The offer type may come as a number or as digits in a string, and both give the same int. The
  // 12 shows that a value of two digits is kept whole.
  for (auto [value, expected] : std::vector<std::pair<json, int>>{{"2", 2}, {2, 2}, {12, 12}}) {
    json j = configuration();
    j["packs"]["hotOfferType"] = value;
    auto r = readGameConfiguration(j, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->hotOfferType, expected);
  }
}

// Each row breaks one thing in a sound reply, and the reader must refuse it with an error that
// contains the field's path. Types are not converted: an amount of "900" or a disabled of 1 is a
// fault. The path of a list item leaves out its index, as in vipPacks.bonus.amount.
TEST(GameConfigurationTest, AFaultyReplyNamesItsField) {
  struct Case {
    const char* name;
    // Takes the document by reference, so that a row can also replace it as a whole, as the last
    // one does with an array.
    std::function<void(json&)> spoil;
    const char* field;
  };
  const std::vector<Case> cases = {
      {"no rooms", [](json& j) { j.erase("rooms"); }, "rooms"},
      {"amount as a text", [](json& j) { j["rooms"]["big"]["amount"] = "900"; }, "rooms.big.amount"},
      {"missing rake", [](json& j) { j["rooms"]["micro"].erase("rake"); }, "rooms.micro.rake"},
      {"disabled as a number", [](json& j) { j["rooms"]["rich"]["disabled"] = 1; }, "rooms.rich.disabled"},
      {"no training", [](json& j) { j["rooms"].erase("training"); }, "rooms.training"},
      {"vip bonus in words", [](json& j) { j["vipPacks"][0]["bonus"][0]["amount"] = "lots"; }, "vipPacks.bonus.amount"},
      {"free chips not a list", [](json& j) { j["freeChips"] = json::object(); }, "freeChips"},
      {"offer type in words", [](json& j) { j["packs"]["hotOfferType"] = "two"; }, "hotOfferType"},
      {"a list", [](json& j) { j = json::array(); }, "not an object"},
  };
  for (const auto& c : cases) {
    json j = configuration();
    c.spoil(j);
    // Declared inside the loop, so a message left by an earlier row cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(readGameConfiguration(j, error)) << c.name;
    EXPECT_NE(error.find(c.field), std::string::npos) << c.name << ": " << error;
  }
}

TEST(StartCardTest, TheStartCardFollowsTheLevel) {
  // The rows stand on both sides of each bound: up to 19 the start card is 2, from 20 it is 3,
  // from 50 it is 5.
  for (auto [level, card] : std::vector<std::pair<int, int>>{{0, 2}, {19, 2}, {20, 3}, {49, 3}, {50, 5}, {900, 5}}) {
    EXPECT_EQ(scroller::startCardFor(level), card) << level;
  }
}

// Length alone does not decide. "ünï" has three letters and is refused, while Cyrillic and
// Armenian names pass, and "___" passes without any letter. Ё is tested by itself because Unicode
// places it outside the run from А to я, where a simple range check would miss it.
TEST(GuestNameTest, ThreeOrMoreLettersDigitsAndUnderscores) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Ani", true},  {"ab", false},    {"Ani Hakob", false}, {"a-b-c", false},      {"Иван", true},
      {"Ёжик_1", true}, {"Արամ", true}, {"ՀԱՅ", true},        {"ab\xF0\x9F\x98\x80", false}, {"___", true},
      {"", false},    {"ünï", false},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(isValidGuestName(name), valid) << name;
}

// A lobby with just enough nodes to switch between screens. The account is one object shared by
// the whole process, so it is reset before the lobby is built and again afterwards. Otherwise the
// level and bets of one test would reach the next.
struct LobbyTest : shell_test::ShellWorld {
  LobbyTest() {
    link::Account::current() = link::Account{};
    scene::Node* root = scene.createRoot("Lobby");
    // Makes an empty node for a screen in its starting state. GamePick alone starts shown, so it
    // is the screen that the first switch leaves.
    auto screen = [&](const char* name, bool shown) {
      scene::Node* n = root->createChild(name);
      n->setActive(shown);
      return n;
    };
    lobby = root->addComponent<MenuManager>();
    lobby->gamePickRect = screen("GamePick", true);
    lobby->cashGamesRect = screen("CashGames", false);
    lobby->tournamentRect = screen("Tournament", false);
    lobby->tournamentScrollerGameobject = lobby->tournamentRect->createChild("List");
    lobby->tournamentUnlockGameobject = lobby->tournamentRect->createChild("Unlock");
    lobby->buyChipsRect = screen("BuyChips", false);
    lobby->freeChipsRect = screen("FreeChips", false);
    lobby->badgesRect = screen("Badges", false);
    // The clock is stepped only after all the references above are set, so the lobby does not run
    // a step with half of them empty.
    clock.step(2);
  }
  ~LobbyTest() override { link::Account::current() = link::Account{}; }
  MenuManager* lobby = nullptr;
};

TEST_F(LobbyTest, AFaultyConfigurationLeavesTheOneInForce) {
  ASSERT_TRUE(lobby->event_game_config(configuration()));
  // A copy, not a reference, so that the comparison after the faulty reply is with the earlier
  // state. A Bet holds the rake first, then the amount: {20, 180} for "micro".
  const auto bets = link::Account::current().bets;
  EXPECT_EQ(bets.at(link::GameType::Micro), (link::Bet{20, 180}));
  EXPECT_EQ(lobby->vipPacks.size(), 1u);
  json spoiled = configuration();
  // This change is valid by itself, and so is the empty pack list below. Only the rake given as
  // text is a fault. If the lobby applied fields as it read them, the bet of "micro" or the pack
  // count would show it.
  spoiled["rooms"]["micro"]["amount"] = 1;
  spoiled["rooms"]["professional"]["rake"] = "500";
  spoiled["vipPacks"] = json::array();
  ScopedLogCapture log;
  EXPECT_FALSE(lobby->event_game_config(spoiled));
  EXPECT_TRUE(log.contains("rooms.professional.rake"));
  EXPECT_EQ(link::Account::current().bets, bets) << "nothing of the faulty reply applied";
  EXPECT_EQ(lobby->vipPacks.size(), 1u);

  // A second sound configuration replaces the packs: one per id, the second's values.
  json second = configuration();
  second["vipPacks"][0]["bonus"][0]["amount"] = 2000;
  ASSERT_TRUE(lobby->event_game_config(second));
  // The pack with id 1 arrives twice and must still be there once, with its red bonus now 2000
  // instead of 1000.
  ASSERT_EQ(lobby->vipPacks.size(), 1u);
  EXPECT_EQ(MenuManager::GetVipPackById(1)->bonus.at("red"), 2000);
  EXPECT_EQ(MenuManager::GetVipPackById(2), nullptr);
  EXPECT_EQ(lobby->tournamentsMinLevel, 5);
}

TEST_F(LobbyTest, TheRoomLocksFollowALevelThatArrivesAfterTheConfiguration) {
  // A bare carousel: one card per room name, in the carousel's order.
  scene::Node* strip = scene.createRoot("Carousel");
  scroller* carousel = strip->addComponent<scroller>();
  for (const auto& name : scroller::cardNames())
    carousel->item_effect.emplace_back(strip->createChild(name)->addComponent<Item_Effect>());
  clock.step(2);
  // Finds a room's card through its position in cardNames(), which matches item_effect because the
  // cards were added in that order. A name that is not in the list gives an index past the end and
  // counts as not locked.
  auto locked = [&](const std::string& room) {
    const auto& names = scroller::cardNames();
    const auto at = static_cast<std::size_t>(std::find(names.begin(), names.end(), room) - names.begin());
    return at < carousel->item_effect.size() && !carousel->item_effect[at]->unlocked;
  };

  link::Account::current().level = 1;
  ASSERT_TRUE(lobby->event_game_config(configuration()));
  EXPECT_TRUE(locked("big")) << "level 5 needed";
  EXPECT_TRUE(locked("friends"));
  // After a game the configuration may come back before the user info with the new level.
  lobby->event_UserInfo(0, 0, 0, 100, 5, 0, 0, 100, 10, 5, 0, false, json());
  // Level 5 equals the minimum of "big" and passes the 3 of "friends". Both open from the user
  // info alone, without a second configuration.
  EXPECT_FALSE(locked("big"));
  EXPECT_FALSE(locked("friends"));
  EXPECT_TRUE(locked("professional")) << "level 50 needed";
  EXPECT_TRUE(locked("rich")) << "switched off";
}

TEST_F(LobbyTest, ScreensSwitchByNameWithTheirNotifications) {
  std::vector<std::string> seen;
  auto a = lobby->OnCashGamesEnter.subscribe([&](std::string n) { seen.push_back("cashEnter " + n); });
  auto b = lobby->OnGamePickExit.subscribe([&](std::string n) { seen.push_back("pickExit " + n); });
  auto c = lobby->OnCashGamesExit.subscribe([&](std::string n) { seen.push_back("cashExit " + n); });
  lobby->SwitchMenuElement("CashGames");
  // Both notifications come during the call, before the clock moves, enter ahead of exit. Each
  // carries the name of the screen being opened, so the exit of GamePick also says "CashGames".
  EXPECT_EQ(seen, (std::vector<std::string>{"cashEnter CashGames", "pickExit CashGames"}));
  lobby->SwitchMenuElement("GamePick");
  EXPECT_EQ(seen.size(), 2u) << "ignored while a switch runs";
  // Long enough for the switch to finish. The request for GamePick made meanwhile was dropped, not
  // queued, since CashGames is the screen shown afterwards.
  clock.advance(1.2);
  EXPECT_TRUE(lobby->cashGamesRect->activeSelf());
  EXPECT_FALSE(lobby->gamePickRect->activeSelf()) << "the old screen left upwards and waits below";
  EXPECT_EQ(lobby->gamePickRect->transform().localPosition().y, -1400.f);
  seen.clear();
  lobby->SwitchMenuElement("GamePick");
  EXPECT_EQ(seen, std::vector<std::string>{"cashExit GamePick"});
  clock.advance(1.2);
  EXPECT_EQ(lobby->CurrentMenuElementName(), "GamePick");

  // The tournaments open at their minimum level.
  lobby->tournamentsMinLevel = 5;
  // The list and the unlock notice exclude each other. In the second round the Tournament screen
  // is already the current one, so the level must be checked on each request and not only on
  // arrival.
  for (auto [level, open] : std::vector<std::pair<int, bool>>{{4, false}, {5, true}}) {
    link::Account::current().level = level;
    lobby->SwitchMenuElement("Tournament");
    EXPECT_EQ(lobby->tournamentScrollerGameobject->activeSelf(), open) << level;
    EXPECT_EQ(lobby->tournamentUnlockGameobject->activeSelf(), !open) << level;
    clock.advance(1.2);
  }
}

TEST_F(LobbyTest, RefreshesDuringAGameWithUnchangedBalancesAreBounded) {
  // A hub and its requests with nowhere to send to: what counts here is how often the lobby asks.
  link::ServerConfig config;
  link::RequestPaths paths(config, [] { return link::QuillonEnvironment::Local; });
  link::HubEnvironment hubEnv;
  // Gives no socket, so nothing can connect or send.
  hubEnv.factory = [](const net::WebSocketOptions&) -> std::unique_ptr<net::WebSocket> { return nullptr; };
  hubEnv.dispatcher = &dispatcher;
  auto hub = link::FrontEndManager::create(std::move(hubEnv));
  link::HubRequestsEnvironment env;
  // The environment holds plain pointers to paths and hub. Both are declared before requests and
  // are therefore destroyed after it.
  env.paths = &paths;
  env.hub = hub.get();
  env.dispatcher = &dispatcher;
  env.maxUnchangedRefreshes = 3;
  link::HubRequests requests(std::move(env));
  link::RoomSearchEvents rooms;
  lobby->bind(*hub, requests, rooms);

  link::Account& a = link::Account::current();
  // The same balances as in the messages below, so that even the first of them counts as
  // unchanged.
  a.red = 100;
  a.green = 5;
  ScopedLogCapture log;
  // Five equal messages against a bound of 3: the first three each ask for another refresh, the
  // fourth and fifth do not. The clock stands still, so the three tasks are still waiting when
  // they are counted.
  for (int i = 0; i < 5; ++i) lobby->event_UserInfo(0, 0, 0, 100, 5, 0, 0, 100, 10, 3, 0, true, json());
  EXPECT_EQ(lobby->unchangedRefreshes(), 3) << "three more asks, then it stops";
  EXPECT_EQ(requests.runningTaskCount(), 3u) << "each waits its 10 s before it sends";
  EXPECT_TRUE(log.contains("no more are asked for"));
  lobby->event_UserInfo(0, 0, 0, 150, 5, 0, 0, 100, 10, 3, 0, true, json());
  EXPECT_EQ(a.red, 150);
  EXPECT_EQ(lobby->unchangedRefreshes(), 0) << "a change starts the count again";
}

TEST(LevelHolderTest, BadgeBehindTheLevelNumber) {
  // Each pair of rows straddles a bound: 50 and 51, 100 and 101, 500 and 501.
  for (auto [level, index] : std::vector<std::pair<int, int>>{{1, 0}, {50, 0}, {51, 1}, {100, 1}, {101, 2}, {500, 2}, {501, 3}}) {
    EXPECT_EQ(MenuManager::levelHolderIndex(level), index) << level;
  }
}

}  // namespace
}  // namespace tess::shell
