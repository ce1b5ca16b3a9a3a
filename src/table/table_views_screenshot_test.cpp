// The views around the table drawn headless and written as PNGs under the build directory
// (screenshots/views_*.png) for a person to look at: seats with their rings and signs, speech
// clouds and an emoji, the settings slide-in, the round's sheet in the three languages, and the
// game end screen during its summary and at its question.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "link/account.h"
#include "localisation/texts.h"
#include "platform/image/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene_renderer.h"
#include "table/avatar_menu.h"
#include "table/emoji_show.h"
#include "table/game_end.h"
#include "table/table_screenshot_world.h"
#include "table/timeout_counter.h"
#include "table/won_info.h"

namespace tess::table::testing {
namespace {

namespace lm = LanguageManager;

struct ViewScreenshots : TableScreenshotWorld {
  GameEndServices saved;

  void SetUp() override {
    saved = GameEnd::services();
    GameEnd::services() = {};
    TableScreenshotWorld::SetUp();
  }
  void TearDown() override {
    GameEnd::services() = saved;
    lm::ApplyStoredLanguage(lm::Language::English);
  }
};

TEST_F(ViewScreenshots, SeatsWithTheirRingsAndSigns) {
  seat();
  deal(hand);
  Contract c;
  c.userId = 102;  // the left seat holds the contract, capout
  c.talkNumber = 27;
  c.cardType = 2;
  c.isCapout = true;
  c.contraUser = 104;     // the right seat said contra
  c.recontraUser = 102;   // and the contract holder recontra
  game->FirstPlay(c);
  game->Next(kPlayer, 0, 60, 15.f, false);
  game->ForceLeave(103);  // the partner's seat is taken over by a bot
  clock.advance(1.6);     // the contract sign has opened, the bot badge has turned
  game->Play(kPlayer, 10.f);
  clock.advance(4.0);     // the player's ring has run down to 0.6 of its 10 s
  auto shot = shoot("views_seats");
  ASSERT_TRUE(shot);
  User& bottom = *game->bottomUser.get();
  EXPECT_TRUE(bottom.timerRunning());
  EXPECT_NEAR(bottom.timeoutCounter->timeoutSimpleImage->fillAmount(), 0.6f, 0.01f);
  EXPECT_TRUE(game->leftUser->talkedGameobject->activeSelf());
  EXPECT_TRUE(game->leftUser->talkedCapoutGameobject->activeSelf());
  EXPECT_TRUE(game->leftUser->recontraSignGameobject->activeSelf());
  EXPECT_TRUE(game->rightUser->contraSignGameobject->activeSelf());
  EXPECT_TRUE(game->topUser->isBot);
  EXPECT_TRUE(game->topUser->avatarBotGameobject->activeSelf());
}

TEST_F(ViewScreenshots, SpeechCloudsAndAnEmoji) {
  seat();
  deal(hand);
  Talk bid;
  bid.userId = 102;
  bid.talkNumber = 9;
  bid.cardType = 2;
  bid.nextUsers = {103, 0};
  bid.timeout = 15;
  game->Talked(bid);
  Talk pass;
  pass.userId = 103;
  pass.Pass = true;
  pass.nextUsers = {104, 0};
  pass.timeout = 15;
  game->Talked(pass);
  game->AnnouncementPublish(104, {"belot"});
  clock.advance(0.2);
  game->AnnouncementPublish(104, {"rebelot"});
  game->Emoji(kPlayer, 7);
  clock.advance(0.8);
  shoot("views_clouds");
  EXPECT_EQ(game->leftUser->cloudShown(), User::bidText(9, 2, false));
  EXPECT_EQ(game->topUser->cloudShown(), lm::Gameplay_Pass());
  EXPECT_EQ(game->rightUser->cloudShown(), lm::Gameplay_Reblot() + "\n" + lm::Gameplay_Blot());
  EXPECT_TRUE(game->bottomUser->emojiShow->showing());
}

TEST_F(ViewScreenshots, TheTableMenuOpen) {
  seat();
  menu->onSettingsButton();
  clock.advance(0.6);
  auto shot = shoot("views_menu_open");
  ASSERT_TRUE(shot);
  EXPECT_TRUE(menu->isSettingsOpened);
  EXPECT_NEAR(menu->settingsRect->transform().anchoredPosition().x, GameMenuManager::kSettingsX, 0.5f);
  EXPECT_NEAR(menu->settingsDarkMaskRect->transform().anchorMax().x, 1.f, 1e-4);
  menu->onSettingsButton();
  clock.advance(0.6);
  EXPECT_NEAR(menu->settingsRect->transform().anchoredPosition().x, 0.f, 0.5f);
  // The player's avatar menu.
  menu->AvatarButtonListener();
  clock.advance(0.6);
  shoot("views_avatar_menu");
  EXPECT_TRUE(menu->avatarMenu->IsOpen());
}

// The settings slide-in, then the leave question over the table (the slide-in closes as it opens):
// every label in the language of the moment, the question's own written when it opens.
TEST_F(ViewScreenshots, TheSettingsAndTheLeaveQuestionInTheThreeLanguages) {
  seat();
  for (auto [language, name] : {std::pair{lm::Language::Armenian, "hy"}, std::pair{lm::Language::English, "en"},
                                std::pair{lm::Language::Russian, "ru"}}) {
    SCOPED_TRACE(name);
    lm::SetLanguage(language);
    menu->onSettingsButton();
    clock.advance(0.6);
    shoot(std::string("views_settings_") + name);
    menu->onLeaveLobbyButton();
    clock.advance(0.6);
    shoot(std::string("views_leave_question_") + name);
    scene::Node* question = table->find("Menu/SureLeave");
    ASSERT_TRUE(question);
    ASSERT_TRUE(question->activeInHierarchy());
    scene::Node* card = question->find("Card");
    ASSERT_TRUE(card);
    auto label = [&](const char* path) { return card->find(path)->getComponent<scene::Text>()->text(); };
    EXPECT_EQ(label("Question"), lm::Gameplay_LeaveSure());
    EXPECT_EQ(label("Yes/Label"), lm::Guest2_Yes());
    EXPECT_EQ(label("No/Label"), lm::Guest2_No());
    EXPECT_EQ(table->find("Menu/Settings/Leave/Label")->getComponent<scene::Text>()->text(), lm::Settings_Leave());
    card->find("No")->getComponent<scene::Button>()->onClick.raise();
    clock.advance(0.1);
    EXPECT_FALSE(question->activeSelf());
  }
}

TEST_F(ViewScreenshots, TheRoundSheetInTheThreeLanguages) {
  seat();
  RoundSheet s;
  s.side1 = {{"Order", 16, 2}, {"Taken", 11, 1}, {"tierce", 4, 2}, {"blot", 2, 1}, {"Total", 96, 1}};
  s.side2 = {{"Taken", 5, 1}, {"quint", 10, 1}, {"4x", 20, 1}, {"blot", 2, 2}, {"Total", 0, 1}};
  s.unroundedPlayerScores = {108, 54};
  s.contraX4 = true;
  s.ribbonCase = "CONTRA WON";
  s.ribbonColor = "yellow";
  for (auto [language, name] : {std::pair{lm::Language::Armenian, "hy"}, std::pair{lm::Language::English, "en"},
                                std::pair{lm::Language::Russian, "ru"}}) {
    SCOPED_TRACE(name);
    lm::ApplyStoredLanguage(language);
    game->RoundScore(s);
    clock.advance(1.2);
    shoot(std::string("views_round_sheet_") + name);
    const Won_Info& sheet = *Won_Info::instance();
    EXPECT_EQ(sheet.txt_ribbons[0]->text(), lm::Flag_ContraWon());
    EXPECT_EQ(sheet.txt_redText->text(), "16 x 4 = 64") << "written with contraX4 alone";
    EXPECT_EQ(sheet.txt_scores2[5]->text(), "30");
    clock.advance(5.0);
    EXPECT_FALSE(sheet.shown());
  }
}

TEST_F(ViewScreenshots, TheGameEndScreen) {
  seat();
  link::Account::current().currentBestScore = 50;
  GlobalScore score;
  score.gameEnded = true;
  score.winnerTeam = 1;  // the player's team
  score.score = {42, 153};
  score.roundScore = {0, 20};
  score.roomType = "micro";
  score.redChips = 180;
  score.currentRedChips = 1180;
  score.greenChips = 12;
  score.currentGreenChips = 60;
  score.exp = 35;
  score.edge = 900;
  score.bestScore = 50;
  game->UpdateGlobalScore(score);
  clock.advance(GameEnd::kSummaryPause + 1.2);
  shoot("views_game_end_score");
  clock.advance(5.4);  // 6.6 s into the summary: the points, the experience has flown
  shoot("views_game_end_points");
  clock.advance(2.2);
  auto question = shoot("views_game_end_replay");
  ASSERT_TRUE(question);
  const GameEnd& end = *GameEnd::instance();
  EXPECT_EQ(end.stage(), GameEnd::Stage::Replay);
  EXPECT_EQ(end.won, 1);
  EXPECT_EQ(end.scoreTexts1[1]->text(), "153");
}

}  // namespace
}  // namespace tess::table::testing
