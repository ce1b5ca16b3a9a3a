// The table's panels drawn headless, written as PNGs under the build directory
// (screenshots/panels_*.png) for a person to look at: the waiting panel over the empty table, a
// game handed back mid-trick after a lost connection, the chat panel open on its phrases with a
// phrase in a seat's cloud, the fast-game popup counting down, and the stand-in's rewarded video.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/image/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene_renderer.h"
#include "platform/sdk/rewarded_video.h"
#include "table/chat_panel.h"
#include "table/fast_game.h"
#include "table/table_screenshot_world.h"

namespace tess::table::testing {
namespace {

struct PanelScreenshots : TableScreenshotWorld {
  scene::Node* overlay = nullptr;

  void SetUp() override {
    TableScreenshotWorld::SetUp();
    if (HasFatalFailure()) return;
    sdk::registerRewardedVideoComponents(registry);
    overlay = scene.createRoot("Overlay");
    overlay->addComponent<scene::Canvas>();
  }
  void TearDown() override { FastGamePopup::Init(0); }

};

TEST_F(PanelScreenshots, WaitingForPlayers) {
  const auto blank = draw();
  game->StartWaiting("micro", false, false);
  clock.advance(4.3);
  const auto shot = shoot("panels_waiting");
  ASSERT_TRUE(blank && shot);
  // The count and the room's hint, in light text on the panel.
  constexpr ShotRegion kPanel{440, 240, 400, 190};
  EXPECT_LT(lightShare(*blank, kPanel), 0.01) << "the empty table already shows something light there";
  EXPECT_GE(lightShare(*shot, kPanel), 0.008) << "the waiting panel is not shown";
}

TEST_F(PanelScreenshots, AGameHandedBackMidTrick) {
  game->StartWaiting("micro", false, true);
  game->JoinedRoom("r1");
  Seating s;
  s.usersList = kSeats;
  s.newGame = false;
  const char* names[] = {"Ann", "Me", "Bob", "Cid"};
  for (int i = 0; i < 4; ++i) {
    SeatPlayer p;
    p.userId = kSeats[static_cast<std::size_t>(i)];
    p.name = names[i];
    p.level = 7;
    s.players.push_back(p);
  }
  game->setUsers(s);
  game->CardsForPlayer({"k", "q", "u", "y", "C", "F"}, false);
  LastSessionInfo info;
  info.currentHand = {{2, 7}, {2, 3}};  // led by server seat 2 (the left), then seat 3 (the top)
  info.handStartFrom = 2;
  info.state = 50;
  info.roundScores = {3, 7};
  info.globalScores = {42, 35};
  game->setLastSessionInfo(info);
  LastSessionBazarInfo bazar;
  bazar.bazarState = -1;
  bazar.user = 102;
  bazar.talkNumber = 9;
  bazar.cardType = 2;
  bazar.contraUser = 103;
  game->setLastSessionBazarInfo(bazar);
  game->Next(kPlayer, 102, 50, 14.f, false);
  game->ValidCards({{2, 0}, {2, 4}});
  clock.advance(7.5);  // the game score counts up from 5 s on
  shoot("panels_rejoined_table");
}

TEST_F(PanelScreenshots, TheChatPanelOnItsPhrases) {
  seat();
  ChatPanel* chat = ChatPanel::instance();
  ASSERT_NE(chat, nullptr);
  game->ChatDialogue(102, 4);
  chat->OnDialogueButton();
  clock.advance(0.8);
  shoot("panels_chat");
}

TEST_F(PanelScreenshots, TheFastGamePopupCountingDown) {
  scene::TemplateError error;
  scene::Node* n = templates.instantiate("Popups/FastGamePopup", overlay, &error);
  ASSERT_NE(n, nullptr) << error.text();
  clock.step(1);
  auto* popup = FastGamePopup::instance();
  ASSERT_NE(popup, nullptr);
  popup->Show();
  FastGamePopup::Init(2 * 3600 * 1000 + 41 * 60 * 1000 + 7 * 1000);
  clock.advance(1.5);
  shoot("panels_fast_game");
}

TEST_F(PanelScreenshots, TheRewardedVideoOverlay) {
  scene::TemplateError error;
  scene::Node* n = templates.instantiate("sdk/RewardedVideo", overlay, &error);
  ASSERT_NE(n, nullptr) << error.text();
  auto* video = n->getComponent<sdk::RewardedVideoOverlay>();
  ASSERT_NE(video, nullptr);
  video->Play("Unity Ads");
  clock.advance(3.4);
  shoot("panels_rewarded_video");
}

}  // namespace
}  // namespace tess::table::testing
