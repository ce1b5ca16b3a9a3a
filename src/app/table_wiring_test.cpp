// The table's controller made from the shipped template is tied to the server hub: its moves go out
// on the room's channel and the table's server events reach it.
#include <gtest/gtest.h>

#include "app/app_test_world.h"
#include "app/table_wiring.h"
#include "platform/scene/canvas.h"
#include "table/game_manager.h"
#include "table/table_test_hub.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/tournament_store.h"

namespace tess::app {
namespace {

struct TableWiringTest : app_test::AppWorld {
  table::testing::TableTestHub server{dispatcher, 303};
  table::TableSession session;
  TableWiring wiring{engine, *server.hub, session, dispatcher};
  table::GameManager* game = nullptr;

  void SetUp() override {
    ASSERT_TRUE(fontsReady);
    scene::Scene& s = world.createScene("Main");
    scene::Node* canvas = s.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    scene::TemplateError error;
    scene::Node* table = templates.instantiate("views/Table", canvas, &error);
    ASSERT_NE(table, nullptr) << error.text();
    game = table->getComponent<table::GameManager>();
    server.connectAndWelcome();
    clock.step(1);
  }
};

TEST_F(TableWiringTest, TheTablesEventsReachTheControllerAndItsMovesGoToTheRoom) {
  EXPECT_EQ(session.playerId, 303) << "the hub's signed-in player";
  EXPECT_EQ(&game->session(), &session);
  server.pushToPlayer(R"({"event":2,"roomId":"r9"})");
  clock.step(2);
  EXPECT_EQ(game->roomId, "r9");

  server.pushOn("room_r9_client", R"({"event":30,"userId":303,"startFrom":303,"bazarState":40,"timeout":15000})");
  clock.step(2);
  EXPECT_EQ(game->state, 40);
  game->sendTalk(true, false, false);
  EXPECT_EQ(server.publishedOn("room_r9_server"),
            (std::vector<std::string>{R"({"bazarInfo":{"Pass":true},"roomId":"r9","state":40,"event":12})"}));
}

// The seats' pictures come from the players' info through the picture download; the player's data
// is asked for again after a seating, except in training.
TEST_F(TableWiringTest, TheSeatsPicturesAndThePlayersDataFollowTheSeating) {
  struct Download {
    std::string url;
    int gender;
  };
  std::vector<Download> downloads;
  auto picture = std::make_shared<render::Bitmap>(4, 4);
  auto& services = table::GameManager::partnerServices();
  services.downloadAvatar = [&](const std::string& url, int gender, std::function<void(render::SpriteHandle)> done) {
    downloads.push_back({url, gender});
    // The address "bad" stands for a download that failed and had no default picture either.
    done(url.ends_with("bad.png") ? nullptr : pictureSprite(picture, "avatar/test"));
  };
  int refreshes = 0;
  services.refreshPlayerInfo = [&] { ++refreshes; };

  auto seating = [&](const std::string& roomType) {
    session.roomType = roomType;
    server.pushToPlayer(R"({"event":16,"data":{"users":[303,304,305,306],"usersInfo":[
      {"userId":303,"name":"Me","avatar":"https://h/303.png","gender":0},
      {"userId":304,"name":"Ani","avatar":"https://h/304.png","gender":1},
      {"userId":305,"name":"Gor","avatar":"https://h/bad.png","gender":0},
      {"userId":306,"name":"Bot","avatar":"","gender":1,"isBot":true}]}})");
    clock.step(2);
  };
  const render::SpriteHandle defaultPicture = game->topUser->avatarSimpleImage->sprite();
  seating("micro");
  ASSERT_EQ(downloads.size(), 3u) << "the other three seats; the player's own picture is the lobby's";
  EXPECT_EQ(downloads[0].url, "https://h/304.png");
  EXPECT_EQ(downloads[0].gender, 1);
  EXPECT_EQ(game->leftUser->avatarSimpleImage->sprite()->bitmap, picture) << "the left seat shows user 304";
  EXPECT_EQ(game->topUser->avatarSimpleImage->sprite(), defaultPicture) << "a failed download keeps the default";
  EXPECT_EQ(game->leftUser->displayName(), "Ani");
  EXPECT_EQ(refreshes, 1);

  // The player's own picture, set once, is on the bottom seat at every seating.
  auto own = std::make_shared<render::Bitmap>(8, 8);
  game->setPlayerAvatar(pictureSprite(own, "avatar/player"));
  game->setPlayerAvatar(nullptr);  // no picture keeps the one there is
  seating("training");
  EXPECT_EQ(game->bottomUser->avatarSimpleImage->sprite()->bitmap, own);
  EXPECT_EQ(refreshes, 1) << "no refresh after a training seating";

  // A picture that arrives for someone no longer at the table is left out.
  game->setUserAvatar(pictureSprite(own, "avatar/late"), 999);
  EXPECT_EQ(game->leftUser->avatarSimpleImage->sprite()->bitmap, picture);
  services = {};
}

// A game rejoined after a lost connection names its tournament: the game's end counts there, and
// the next table's search names the same tournament, not the one played before or none. A rejoined
// game outside tournaments leaves no current tournament.
TEST_F(TableWiringTest, ARejoinedTournamentGameIsTheCurrentTournamentUpToItsEnd) {
  auto& store = tournaments::TournamentStore::current();
  store.Clear();
  store.SetCurrentId("t-old");
  // The tournaments' wiring reads the current tournament from the store in the same way.
  session.currentTournament = [] { return tournaments::TournamentManager::CurrentId(); };

  auto rejoin = [&](const std::string& tournament) {
    const std::string data =
        R"({"roomType":"micro","users":[303,304,305,306],"tournament":)" + tournament +
        R"(,"usersInfo":[{"userId":303},{"userId":304},{"userId":305},{"userId":306}],"cards":["b","k"],)"
        R"("currentHand":[],"team0":{"score":0,"globalScore":0},"team1":{"score":0,"globalScore":0},"state":70})";
    auto payload = link::JsonConversionExtensions::ToDictionary(link::Json::parse(data));
    ASSERT_TRUE(payload);
    wiring.handlers().continueLastSession(*payload);
    clock.step(2);
  };
  auto gameEnd = [&](bool tournament) {
    server.pushToPlayer(std::string(R"({"event":6,"gameEnded":true,"winnerTeam":0,"score":[301,120],)") +
                        R"("roundScore":[30,4],"usersInfo":{"usersInfo":{"303":{"gainedPoints":4}})" +
                        (tournament ? R"(,"tournamentResult":[{"userId":303,"score":{"score":27}}])" : "") + "}}");
    clock.step(2);
  };
  auto nextSearch = [&] {
    server.wire().clearSent();
    game->sendFindRoom(false);
    auto sent = server.publishedOn("user_303_server");
    return sent.empty() ? link::Json() : link::Json::parse(sent.back())["tournament"];
  };

  rejoin(R"("t-7")");
  EXPECT_EQ(tournaments::TournamentManager::CurrentId(), "t-7");
  gameEnd(true);
  EXPECT_EQ(nextSearch(), "t-7");

  rejoin("false");
  EXPECT_EQ(tournaments::TournamentManager::CurrentId(), "");
  gameEnd(false);
  EXPECT_EQ(nextSearch(), false);
  session.currentTournament = nullptr;
  store.Clear();
}

// Two clients in one process keep their own table sessions: each wiring publishes its own hub's
// player, and a table bound to the second client waits, seats and rejoins in that client's session
// while the first client's stays as it was.
TEST_F(TableWiringTest, TwoClientsKeepTheirOwnTableSessions) {
  game->StartWaiting("micro", false, false);
  ASSERT_EQ(session.roomType, "micro");

  table::testing::TableTestHub otherServer{dispatcher, 404};
  table::TableSession otherSession;
  {
    TableWiring other{engine, *otherServer.hub, otherSession, dispatcher};
    otherServer.connectAndWelcome();
    other.bindNew();
    EXPECT_EQ(otherSession.playerId, 404);
    EXPECT_EQ(session.playerId, 303);
    ASSERT_EQ(&game->session(), &otherSession);

    game->StartWaiting("fast", false, false);
    EXPECT_EQ(otherSession.roomType, "fast");
    EXPECT_EQ(session.roomType, "micro");

    const auto payload = link::JsonConversionExtensions::ToDictionary(link::Json::parse(
        R"({"roomType":"big","users":[404,405,406,407],"tournament":false,)"
        R"("usersInfo":[{"userId":404},{"userId":405},{"userId":406},{"userId":407}],"cards":["b","k"],)"
        R"("currentHand":[],"team0":{"score":0,"globalScore":0},"team1":{"score":0,"globalScore":0},"state":70})"));
    ASSERT_TRUE(payload);
    other.handlers().continueLastSession(*payload);
    clock.step(2);
    EXPECT_TRUE(otherSession.isContinuingLastSession);
    EXPECT_FALSE(session.isContinuingLastSession);
    EXPECT_EQ(game->playerSeat(), 0) << "the table's own player is the second client's";
  }
  EXPECT_NE(&game->session(), &otherSession) << "the table lets go of a session whose client is gone";
  EXPECT_EQ(session.roomType, "micro");
  tournaments::TournamentStore::current().Clear();
}

}  // namespace
}  // namespace tess::app
