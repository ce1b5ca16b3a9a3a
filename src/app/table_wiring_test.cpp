// The table's controller made from the shipped template is tied to the server hub: its moves go out
// on the room's channel and the table's server events reach it.
#include <gtest/gtest.h>

#include "app/app_test_world.h"
#include "app/table_wiring.h"
#include "platform/scene/canvas.h"
#include "table/game_manager.h"
#include "table/table_test_hub.h"

namespace tess::app {
namespace {

struct TableWiringTest : app_test::AppWorld {
  table::testing::TableTestHub server{dispatcher, 303};
  TableWiring wiring{engine, *server.hub, dispatcher};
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
  EXPECT_EQ(table::GameManager::playerId, 303) << "the hub's signed-in player";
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

}  // namespace
}  // namespace tess::app
