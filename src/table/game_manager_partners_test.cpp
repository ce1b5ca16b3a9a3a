// The partner choice of a friends game on the table screen: the friends who join fill the game
// master's partner-selection seats in turn, a friend who leaves frees his seat, the server's chosen
// partner refills the seats (never past the seats there are), the master leaving dissolves the table;
// and a welcome that says no game runs takes a table still showing one back to the lobby.

#include <gtest/gtest.h>

#include "link/payload.h"
#include "table/table_test_world.h"
#include "table/waiting_for_players.h"

namespace tess::table::testing {
namespace {

// A failed parse is reported together with its JSON, and an empty map is returned so that the test
// goes on without dereferencing nothing.
link::PayloadMap payload(std::string_view json) {
  auto map = link::JsonConversionExtensions::ToDictionary(link::Json::parse(json));
  EXPECT_TRUE(map) << json;
  return map ? *map : link::PayloadMap{};
}

// Doubled braces are fmt's escape for literal ones. The gender is fixed at 1, which is why the
// tests expect "avatar 1" for each friend shown.
std::string friendInfo(int id, const char* name) {
  return fmt::format(R"({{"userId":{},"username":"u{}","name":"{}","avatarUrl":"","level":9,"gender":1,"isBot":false,"isVIP":false,"gifts":[3]}})",
                     id, id, name);
}

// Replaces the partner services with recorders that append to `calls`, so a test can check which
// services ran, with what argument and in what order.
struct PartnerChoice : TableWorld {
  void SetUp() override {
    TableWorld::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be asked
    // for here before the world is used.
    if (HasFatalFailure()) return;
    auto& s = GameManager::partnerServices();
    s.leaveGame = [this] { calls.push_back("leaveGame"); };
    s.sendStopWaiting = [this] { calls.push_back("stopWaiting"); };
    s.goMenuFromGame = [this] { calls.push_back("lobby"); };
    s.setClipboard = [this](const std::string& text) { calls.push_back("clipboard " + text); };
    // Drops the callback, so no sprite ever arrives; a recorded call shows just that a download
    // was requested.
    s.downloadAvatar = [this](const std::string&, int gender, std::function<void(render::SpriteHandle)>) {
      calls.push_back(fmt::format("avatar {}", gender));
    };
    s.choosePartner = [this](int partnerId) { calls.push_back(fmt::format("partner {}", partnerId)); };
  }
  void TearDown() override {
    // The services are static and outlive the fixture, while their lambdas hold its `this`.
    // Clearing them keeps a later test from calling into a destroyed object.
    GameManager::partnerServices() = {};
  }
  // The master's friends table, waiting for the friends.
  void masterTable() {
    game->StartWaiting("friends", false, false);
    // Without this flag FriendJoined, ChoosePartner and PartnerChosen return at once, and the
    // tests would see no change.
    game->Master = true;
    game->InitializePartnerSelect();
    clock.advance(1.1);
  }
  // Lists the seats as left, top, right. A seat nobody has joined counts as 0 whatever id it still
  // holds.
  std::vector<int> seatIds() {
    std::vector<int> ids;
    for (auto* seat : {&game->leftUser, &game->topUser, &game->rightUser}) ids.push_back((*seat)->IsJoined ? (*seat)->id : 0);
    return ids;
  }

  std::vector<std::string> calls;
};

TEST_F(PartnerChoice, FriendsWhoJoinFillTheMastersSeatsInTurnAndOneWhoLeavesFreesHisSeat) {
  masterTable();
  EXPECT_FALSE(game->IsPartnerChosen());
  for (auto [id, name] : {std::pair{201, "Ani"}, std::pair{202, "Aram"}, std::pair{203, "Nare"}})
    game->FriendJoined(payload(fmt::format(R"({{"userInfo":{}}})", friendInfo(id, name))));
  EXPECT_EQ(seatIds(), (std::vector<int>{201, 202, 203}));
  EXPECT_EQ(game->leftUser->displayName(), "Ani");
  EXPECT_EQ(calls, (std::vector<std::string>{"avatar 1", "avatar 1", "avatar 1"}));
  game->FriendJoined(payload(fmt::format(R"({{"userInfo":{}}})", friendInfo(204, "Lilit"))));
  EXPECT_EQ(seatIds(), (std::vector<int>{201, 202, 203})) << "a fourth friend changes nothing";

  // 202 was the second to join and so sits at the top; his seat alone becomes free.
  game->FriendLeft(payload(R"({"userId":202,"partner":false,"master":false})"));
  EXPECT_EQ(seatIds(), (std::vector<int>{201, 0, 203}));
  EXPECT_EQ(game->topUser->id, 0);
  game->FriendJoined(payload(fmt::format(R"({{"userInfo":{}}})", friendInfo(205, "Gor"))));
  EXPECT_EQ(seatIds(), (std::vector<int>{201, 205, 203})) << "the freed seat is the first free one";

  // Not the master: nothing of it.
  game->Master = false;
  // 201 is still seated on the left, so only the missing Master flag keeps him there.
  game->FriendLeft(payload(R"({"userId":201,"partner":false,"master":false})"));
  game->FriendJoined(payload(fmt::format(R"({{"userInfo":{}}})", friendInfo(206, "Tigran"))));
  EXPECT_EQ(seatIds(), (std::vector<int>{201, 205, 203}));
}

TEST_F(PartnerChoice, TheMastersTapOnAFriendsSeatChoosesHimAndOnceChosenTheSeatOpensHisProfile) {
  masterTable();
  game->FriendJoined(payload(fmt::format(R"({{"userInfo":{}}})", friendInfo(201, "Ani"))));
  calls.clear();
  int profiles = 0;
  Subscription s = User::onProfileRequested().subscribe([&](const User&) { ++profiles; });

  // The top seat has no joined friend, so ChoosePartner logs and returns without calling the
  // service.
  game->topUser->OnUserButton();  // still waiting for a friend
  game->bottomUser->OnUserButton();  // the master himself
  EXPECT_TRUE(calls.empty()) << ::testing::PrintToString(calls);
  game->leftUser->OnUserButton();
  EXPECT_EQ(calls, std::vector<std::string>{"partner 201"});
  EXPECT_EQ(profiles, 0) << "a tap while choosing is the choice, not the profile";

  // Entry 0, the master, is skipped and entry 1 goes back to the left seat. The refill requests an
  // avatar again, hence the clearing of `calls` before the next tap.
  game->PartnerChosen(payload("{\"users\":[" + friendInfo(kPlayer, "Me") + "," + friendInfo(201, "Ani") + "]}"));
  calls.clear();
  game->leftUser->OnUserButton();
  EXPECT_TRUE(calls.empty()) << "chosen already";
  EXPECT_EQ(profiles, 1);
}

TEST_F(PartnerChoice, TheChosenPartnerRefillsTheSeatsAndALongerListStopsAtTheLastSeat) {
  masterTable();
  game->FriendJoined(payload(fmt::format(R"({{"userInfo":{}}})", friendInfo(201, "Ani"))));
  calls.clear();
  std::string users = friendInfo(kPlayer, "Me");
  // Makes six entries with the master's. 202, 203 and 204 take the three seats, replacing 201 on
  // the left; 205 and 206 are left out.
  for (int id : {202, 203, 204, 205, 206}) users += "," + friendInfo(id, "F");
  game->PartnerChosen(payload("{\"users\":[" + users + "]}"));
  EXPECT_TRUE(game->IsPartnerChosen());
  EXPECT_EQ(seatIds(), (std::vector<int>{202, 203, 204})) << "entry 0 is the master; the rest stop at three seats";
  // One avatar request for each seat refilled, none for the two friends left out.
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_TRUE(log.contains("names 5 players for 3 seats"));

  // A string is not a list, so PartnerChosen reports the fault and returns before it resets any
  // seat.
  game->PartnerChosen(payload(R"({"users":"none"})"));
  EXPECT_EQ(seatIds(), (std::vector<int>{202, 203, 204})) << "an unreadable list changes nothing";
  // PlayersInfo can set the chosen flag but has no path that clears it.
  game->PlayersInfo();
  EXPECT_TRUE(game->IsPartnerChosen());
}

TEST_F(PartnerChoice, ThePartnerLeavingRestartsTheChoiceAndTheMasterLeavingDissolvesTheTable) {
  masterTable();
  game->FriendJoined(payload(fmt::format(R"({{"userInfo":{}}})", friendInfo(201, "Ani"))));
  game->PartnerChosen(payload("{\"users\":[" + friendInfo(kPlayer, "Me") + "," + friendInfo(201, "Ani") + "]}"));
  EXPECT_TRUE(game->IsPartnerChosen());
  // The partner flag reopens the choice and the id then frees the left seat. 201 was the only
  // friend, so all three seats read 0.
  game->FriendLeft(payload(R"({"userId":201,"partner":true,"master":false})"));
  EXPECT_FALSE(game->IsPartnerChosen()) << "the choice starts again";
  EXPECT_EQ(seatIds(), (std::vector<int>{0, 0, 0}));

  // A friend's table: its master leaves, and every player goes back to the lobby.
  game->Master = false;
  calls.clear();
  // User 300 sits nowhere here: the master branch returns before any seat is compared, and it
  // works with Master off.
  game->FriendLeft(payload(R"({"userId":300,"partner":false,"master":true})"));
  EXPECT_EQ(calls, (std::vector<std::string>{"leaveGame", "stopWaiting"}));
}

TEST_F(PartnerChoice, CopyingThePasswordPutsItOnTheClipboard) {
  scene::Node* n = table->createChild("Password");
  game->_passwordText = n->addComponent<scene::Text>();
  // CopyPassword reads the password back from this text node, so the text has to be set first.
  game->SetPasswordText("K7Q2");
  game->CopyPassword();
  EXPECT_EQ(calls, std::vector<std::string>{"clipboard K7Q2"});
}

TEST_F(PartnerChoice, AWelcomeWithoutAGameTakesATableStillShowingOneBackToTheLobby) {
  // Nobody is seated yet, so playerSeat() is negative and the delayed check ends without a call.
  game->WelcomedWithoutGame();
  clock.step(2);
  EXPECT_TRUE(calls.empty()) << "no game on the table";

  seat();
  // The same call with a seated player. The task waits for the next frame, so nothing may be
  // recorded before the clock steps.
  game->WelcomedWithoutGame();
  EXPECT_TRUE(calls.empty()) << "not before what the welcome held back has run";
  clock.step(2);
  EXPECT_EQ(calls, std::vector<std::string>{"lobby"});

  // The game's end came after the welcome: its end screen leads on instead.
  calls.clear();
  // The welcome comes first and the end follows within the same frame. UpdateGlobalScore marks the
  // game as ended before the clock steps, so the waiting check finds the mark and returns.
  game->WelcomedWithoutGame();
  GlobalScore end;
  end.gameEnded = true;
  end.winnerTeam = 1;
  end.score = {20, 52};
  end.roundScore = {4, 12};
  game->UpdateGlobalScore(end);
  clock.step(2);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace tess::table::testing
