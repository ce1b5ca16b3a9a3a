// The table drawn headless at the moments a player looks at most, written as PNGs under the build
// directory (screenshots/table_*.png) for a person to look at: the deal in progress, the bazar with
// the bidding panel open, a trick on the board, and the round's score sheet. Each shot is checked
// against the empty table drawn before it: the regions that must show something (the dealt cards,
// the hand, the panel, the cards on the board, the sheet's numbers) do, so a screen that draws
// nothing fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/image/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene_renderer.h"
#include "table/table_screenshot_world.h"

namespace tess::table::testing {
namespace {

using TableScreenshots = TableScreenshotWorld;

// Regions of the 1280 x 720 shot.
constexpr ShotRegion kDealtCards{400, 20, 480, 440};
constexpr ShotRegion kHand{220, 510, 840, 210};
constexpr ShotRegion kBidPanel{340, 205, 600, 240};
constexpr ShotRegion kBoard{390, 190, 320, 225};
constexpr ShotRegion kSheetNumbers{650, 250, 300, 280};

// The region is light enough in the shot and holds nothing light on the empty table.
void expectShown(const std::optional<render::Bitmap>& blank, const std::optional<render::Bitmap>& shot, ShotRegion r,
                 double minLight, const char* what) {
  ASSERT_TRUE(blank && shot);
  EXPECT_LT(lightShare(*blank, r), 0.01) << what << ": the empty table already shows something light there";
  EXPECT_GE(lightShare(*shot, r), minLight) << what << " not shown";
}

TEST_F(TableScreenshots, DealInProgress) {
  seat();
  const auto blank = draw();
  game->CardsForPlayer(hand, true);
  clock.advance(3.45);
  const auto shot = shoot("table_deal");
  ASSERT_TRUE(blank && shot);
  EXPECT_GE(changedShare(*blank, *shot, kDealtCards), 0.2) << "the cards being dealt are not shown";
}

TEST_F(TableScreenshots, BazarWithThePanelOpen) {
  seat();
  const auto blank = draw();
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
  const auto shot = shoot("table_bazar");
  expectShown(blank, shot, kBidPanel, 0.1, "the bid panel");
  expectShown(blank, shot, kHand, 0.3, "the hand");
}

TEST_F(TableScreenshots, TrickOnTheBoard) {
  seat();
  const auto blank = draw();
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
  const auto shot = shoot("table_trick");
  expectShown(blank, shot, kBoard, 0.3, "the two cards on the board");
  ASSERT_TRUE(blank && shot);
  EXPECT_GE(changedShare(*blank, *shot, kHand), 0.5) << "the hand is not shown";
}

TEST_F(TableScreenshots, RoundScoreSheet) {
  seat();
  const auto blank = draw();
  RoundSheet s;
  s.side1 = {{"Order", 9, 1}, {"Taken", 10, 1}, {"tierce", 2, 1}, {"Total", 12, 1}};
  s.side2 = {{"Taken", 6, 1}, {"Total", 6, 1}};
  s.unroundedPlayerScores = {98, 64};
  s.ribbonCase = "YOU WON";
  s.ribbonColor = "yellow";
  game->RoundScore(s);
  clock.advance(1.0);
  const auto shot = shoot("table_score_sheet");
  expectShown(blank, shot, kSheetNumbers, 0.01, "the sheet's numbers");
}

}  // namespace
}  // namespace tess::table::testing
