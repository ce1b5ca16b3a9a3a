// The table drawn headless at the moments a player looks at most, written as PNGs under the build
// directory (screenshots/table_*.png) for a person to look at: the deal in progress, the bazar with
// the bidding panel open, a trick on the board, and the round's score sheet.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/render/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene_renderer.h"
#include "table/table_screenshot_world.h"

namespace tess::table::testing {
namespace {

using TableScreenshots = TableScreenshotWorld;

TEST_F(TableScreenshots, DealInProgress) {
  seat();
  game->CardsForPlayer(hand, true);
  clock.advance(3.45);
  shoot("table_deal");
}

TEST_F(TableScreenshots, BazarWithThePanelOpen) {
  seat();
  deal(hand);
  game->Next(102, 102, 40, 15, true);
  Talk t;
  t.state = 41;
  t.userId = 102;
  t.talkNumber = 9;
  t.cardType = 2;
  t.nextUsers = {kPlayer, 0};
  t.timeout = 15;
  game->Talked(t);
  clock.advance(1.0);
  ASSERT_TRUE(menu->talkMenuOpen());
  shoot("table_bazar");
}

TEST_F(TableScreenshots, TrickOnTheBoard) {
  seat();
  deal(hand);
  Contract c;
  c.userId = 102;
  c.talkNumber = 9;
  c.cardType = 2;
  c.contraUser = kPlayer;
  game->FirstPlay(c);
  game->CardPlayed({2, 7}, 102, 50, true, 3);
  game->Play(103, 15);
  clock.advance(0.5);
  game->CardPlayed({2, 3}, 103, 51, true, 3);
  clock.advance(0.5);
  game->ValidCards({{2, 0}, {2, 4}});
  clock.advance(0.6);
  shoot("table_trick");
}

TEST_F(TableScreenshots, RoundScoreSheet) {
  seat();
  RoundSheet s;
  s.side1 = {{"Order", 9, 1}, {"Taken", 10, 1}, {"tierce", 2, 1}, {"Total", 12, 1}};
  s.side2 = {{"Taken", 6, 1}, {"Total", 6, 1}};
  s.unroundedPlayerScores = {98, 64};
  s.ribbonCase = "YOU WON";
  s.ribbonColor = "yellow";
  game->RoundScore(s);
  clock.advance(1.0);
  shoot("table_score_sheet");
}

}  // namespace
}  // namespace tess::table::testing
