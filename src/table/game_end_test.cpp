// The game end screen on the shipped table template and a manual clock: the summary's timetable,
// the questions of the room types, the replay countdown, and the bounded wait for the next game.
#include "table/game_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/account.h"
#include "localisation/texts.h"
#include "table/table_test_world.h"
#include "table/table_touch.h"

namespace tess::table::testing {
namespace {

// Drives the end screen with a manual clock and writes down, as words in calls, which of the
// replaced services ran and in what order. SetUp puts in the recorders and gives the account a
// known id and best score; TearDown puts services and account back. A test shows a result, moves
// the clock through the summary, then presses something or waits. Tests clear calls between steps,
// so that a comparison sees just the step being checked.
struct GameEndTest : TableWorld {
  std::vector<std::string> calls;
  // What the recorded leave service answers. With false the screen still counts as being in the
  // room and sends the leave again with the new-game question.
  bool leaveGoesOut = false;  // as when the room channel is gone already
  GameEndServices saved;
  // Copied when the fixture is built, so before SetUp writes its own id and best score into the
  // account.
  link::Account savedAccount = link::Account::current();

  void SetUp() override {
    TableWorld::SetUp();
    saved = GameEnd::services();
    GameEndServices& s = GameEnd::services();
    s.sendForceLeave = [this] {
      calls.push_back("leave");
      return leaveGoesOut;
    };
    s.sendPartnerReplay = [this](bool battle) { calls.push_back(battle ? "replay battle" : "replay"); };
    s.sendFindRoom = [this](bool battle) { calls.push_back(battle ? "find battle" : "find"); };
    s.sendStopWaiting = [this] { calls.push_back("stop waiting"); };
    s.goMenuFromGame = [this] { calls.push_back("lobby"); };
    s.afterGameOffers = [this](bool won) { calls.push_back(won ? "offers won" : "popups"); };
    s.showMessage = [this](const std::string& text) { calls.push_back("message " + text); };
    s.showFastGameEnd = [this] { calls.push_back("fast game end"); };
    // The animation time, the last argument, is ignored; the record holds the colour and both ends
    // of the count, such as "red 1000->1180".
    s.countBalance = [this](bool red, int from, int to, float) {
      calls.push_back(fmt::format("{} {}->{}", red ? "red" : "green", from, to));
    };
    link::Account::current().userId = kPlayer;
    link::Account::current().currentBestScore = 100;
  }
  // The recorders hold this fixture's address, so they must not stay in the shared services after
  // the test.
  void TearDown() override {
    GameEnd::services() = saved;
    link::Account::current() = savedAccount;
  }

  GameEnd& end() { return *GameEnd::instance(); }
  // An empty handle counts as off, so a missing node fails an EXPECT_TRUE instead of crashing the
  // test.
  static bool on(const scene::NodeHandle& h) { return h.get() && h->activeSelf(); }

  // The chips are given as change and new balance: 1180 after a gain of 180 means the red count
  // starts at 1000. Green changes by 0, which covers the case without a count.
  GameEndResult result(bool win, int mine, int theirs, std::string roomType = "micro") {
    GameEndResult r;
    r.win = win;
    r.myScore = mine;
    r.enemyScore = theirs;
    r.roomType = std::move(roomType);
    r.score.redChips = 180;
    r.score.currentRedChips = 1180;
    r.score.greenChips = 0;
    r.score.currentGreenChips = 40;
    r.score.exp = 35;
    r.score.edge = 900;
    r.score.bestScore = 99;
    return r;
  }
  // Until the summary of a game that was not ended early has run: 6.5 s + 8.25 s.
  void throughTheSummary() { clock.advance(GameEnd::kSummaryPause + 8.25 + 0.05); }
};

TEST_F(GameEndTest, TheSummaryRunsOnItsTimesAndEndsWithTheReplayQuestion) {
  GameEnd::Show(result(true, 151, 90));
  ASSERT_TRUE(end().shown());
  EXPECT_EQ(end().won, 1);
  EXPECT_EQ(end().scoreTexts1[1]->text(), "151");
  EXPECT_EQ(end().scoreTexts2[1]->text(), "90");
  EXPECT_TRUE(end().isBest) << "151 beats the best of 100";
  EXPECT_EQ(link::Account::current().currentBestScore, 151);
  EXPECT_EQ(link::Account::current().red, 1180);
  scene::Node& bg = *end().backgroundRect.get();

  // The steps add up from Show: 6.4 s is still inside the pause of 6.5 s, and the next step ends
  // at 7.1 s, which is 0.6 s into the summary. The times noted below count from the end of the
  // pause.
  clock.advance(6.4);  // the first pause: nothing moves yet
  EXPECT_FLOAT_EQ(bg.transform().anchorMax().y, GameEnd::kBackgroundClosedMax.y);
  EXPECT_EQ(end().scoreCanvasGroups[1]->alpha(), 0.f);
  clock.advance(0.7);  // 0.6 s into the summary: the background has opened, the score comes in
  EXPECT_NEAR(bg.transform().anchorMax().y, GameEnd::kBackgroundOpenMax.y, 1e-4);
  clock.advance(0.5);  // 1.1 s
  EXPECT_NEAR(end().scoreRects[1]->transform().localPosition().x, 0.f, 0.5f);
  EXPECT_FLOAT_EQ(end().scoreCanvasGroups[1]->alpha(), 1.f);
  EXPECT_NEAR(end().bestScoreRect->transform().sizeDelta().y, GameEnd::kBestScoreHeight, 0.5f);
  clock.advance(1.5);  // 2.6 s: the chips panel is in, the chips fly
  EXPECT_TRUE(on(end().chipsCanvases[1]));
  EXPECT_TRUE(on(end().cacheChipsCanvas));
  EXPECT_NEAR(end().chipsRects[1]->transform().localPosition().x, 0.f, 0.5f);
  clock.advance(1.5);  // 4.1 s
  EXPECT_FALSE(on(end().cacheChipsCanvas));
  EXPECT_EQ(calls, (std::vector<std::string>{"red 1000->1180"})) << "no green chips fly for a change of 0";
  clock.advance(1.5);  // 5.6 s: the points panel
  EXPECT_TRUE(on(end().pointsCanvases[1]));
  EXPECT_TRUE(on(end().cachePointsCanvas));
  EXPECT_EQ(end().stage(), GameEnd::Stage::Summary);
  clock.advance(2.6);  // 8.2 s: everything leaves
  EXPECT_EQ(end().stage(), GameEnd::Stage::Summary);
  // Goes from 8.2 s to 8.35 s, across the end of the summary at 8.25 s; the check before it shows
  // that the question does not come early.
  clock.advance(0.15);  // 8.25 s: the question of the room
  EXPECT_EQ(end().stage(), GameEnd::Stage::Replay);
  EXPECT_EQ(calls.back(), "leave");
  EXPECT_TRUE(on(end().replayCanvas));
}

TEST_F(GameEndTest, AGameEndedEarlyStartsTheSummaryAtOnceAndALostGameShowsNoStarsOrBest) {
  GameEndResult r = result(false, 0, 0);
  // Leaves out the first pause, so the times here count from Show itself: 0.6, 5.6 and 8.4 s, the
  // last one just past the summary's 8.25 s.
  r.forceEnd = true;
  GameEnd::Show(r);
  EXPECT_EQ(end().won, 0);
  EXPECT_FALSE(end().isBest);
  clock.advance(0.6);
  EXPECT_NEAR(end().backgroundRect->transform().anchorMax().y, GameEnd::kBackgroundOpenMax.y, 1e-4);
  clock.advance(5.0);
  for (const auto& star : end().starsRects) EXPECT_EQ(star->transform().localScale().x, 0.f);
  EXPECT_EQ(end().bestScoreRect->transform().sizeDelta().y, 0.f);
  EXPECT_EQ(end().bestEverCanvasGroup->alpha(), 0.f);
  EXPECT_EQ(end().shareCanvasGroup->alpha(), 0.f);
  clock.advance(2.8);
  EXPECT_EQ(end().stage(), GameEnd::Stage::Replay);
}

TEST_F(GameEndTest, EachRoomTypeAsksItsOwnQuestion) {
  struct Case {
    std::string room;
    GameEnd::Stage stage;
    std::vector<std::string> calls;
  };
  // The second and third pass begin with the account's red already at 1180 and still expect a
  // count from 1000, so the start must come from the result (1180 - 180) and not from the account.
  const Case cases[] = {
      {"micro", GameEnd::Stage::Replay, {"red 1000->1180", "leave"}},
      {"fast", GameEnd::Stage::Decision, {"red 1000->1180", "fast game end"}},
      {"friends", GameEnd::Stage::Hidden, {"red 1000->1180", "lobby", "offers won"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    calls.clear();
    GameEnd::Show(result(true, 120, 80, c.room));
    throughTheSummary();
    EXPECT_EQ(end().stage(), c.stage);
    EXPECT_EQ(calls, c.calls);
    GameEnd::Disable();
  }
}

TEST_F(GameEndTest, TheReplayCountdownRunsTenSecondsAndThenGoesBackToTheLobby) {
  GameEnd::Show(result(false, 80, 151));
  throughTheSummary();
  calls.clear();
  // About 0.05 s of the countdown has gone here, and the 9.95 s left read as 10. After 4 s more,
  // 5.95 s are left, shown as 6, and the ring is filled by the part that has passed, 4.05 / 10.
  EXPECT_EQ(end().replayTimerText1->text(), "10");
  clock.advance(4.0);
  EXPECT_EQ(end().replayTimerText1->text(), "6");
  EXPECT_NEAR(end().replayTimerImage1->fillAmount(), 0.4f, 0.01f);
  // Brings the countdown to 10.15 s, just past its end. The game was lost, so the lobby is
  // followed by the popups and not by the offers for a winner.
  clock.advance(6.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"lobby", "popups"}));
  EXPECT_FALSE(end().shown());
}

TEST_F(GameEndTest, APartnerWhoLeavesBringsTheNewGameQuestionOnlyWhileTheReplayIsAsked) {
  GameEnd::Show(result(true, 120, 80));
  // These 3 s come on top of the full summary time, so the check below falls about 3 s into the
  // replay question, well within its ten seconds.
  clock.advance(3.0);
  GameEnd::PartnerLeft();  // during the summary: nothing changes
  throughTheSummary();
  EXPECT_EQ(end().stage(), GameEnd::Stage::Replay);
  calls.clear();
  GameEnd::PartnerLeft();
  EXPECT_EQ(end().stage(), GameEnd::Stage::NewGame);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave"})) << "the leave message again, with the new-game panel";
  clock.advance(0.6);
  EXPECT_TRUE(on(end().newGameCanvas));
  // Longer than the ten seconds of the replay question: had its countdown gone on, the player
  // would be in the lobby by now.
  clock.advance(12.0);
  EXPECT_EQ(end().stage(), GameEnd::Stage::NewGame) << "the new-game question has no countdown";
  GameEnd::Disable();
  // A leave that went out has left the room: the new-game question does not send it again.
  leaveGoesOut = true;
  GameEnd::Show(result(true, 120, 80));
  throughTheSummary();
  calls.clear();
  // The partner's refusal leads to the same question as his leaving.
  end().OnPartnerReplayCancel();
  EXPECT_EQ(end().stage(), GameEnd::Stage::NewGame);
  EXPECT_TRUE(calls.empty());
}

TEST_F(GameEndTest, AfterReplayOrNewGameTheWaitForTheNextGameIsBounded) {
  struct Case {
    const char* what;
    // A pointer to the button's handler, so that both buttons run through the same checks.
    void (GameEnd::*press)();
    std::string sent;
  };
  const Case cases[] = {{"replay", &GameEnd::OnReplayClick, "replay"}, {"new game", &GameEnd::OnNewGameClick, "find"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameEnd::Show(result(true, 120, 80));
    throughTheSummary();
    calls.clear();
    (end().*c.press)();
    EXPECT_FALSE(end().shown());
    // The screen is hidden but its stage is not: the wait goes on behind the table.
    EXPECT_EQ(end().stage(), GameEnd::Stage::WaitingForGame);
    // Stops half a second short of the limit; the next step ends half a second after it.
    clock.advance(GameEnd::kNextGameWaitSeconds - 0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{c.sent}));
    clock.advance(1.0);
    // Nobody seated a game: out of the queue, back to the lobby, with a word why.
    ASSERT_EQ(calls.size(), 4u);
    // The order matters: the player is out of the queue before he is in the lobby, so no game can
    // be seated for him there.
    EXPECT_EQ(calls[1], "stop waiting");
    EXPECT_EQ(calls[2], "lobby");
    EXPECT_EQ(calls[3], "message " + LanguageManager::Friends_TableIsUnAvailable());
    EXPECT_EQ(end().stage(), GameEnd::Stage::Hidden);
  }
  // A game that comes ends the wait: the table starts waiting for it (and hides this screen).
  GameEnd::Show(result(true, 120, 80));
  throughTheSummary();
  end().OnNewGameClick();
  clock.advance(2.0);
  // StartWaiting disables the end screen, which ends the wait.
  game->StartWaiting("micro", false, false);
  calls.clear();
  // With the 2 s before, this passes the moment at which the wait would have run out.
  clock.advance(GameEnd::kNextGameWaitSeconds);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(end().stage(), GameEnd::Stage::Hidden);
}

TEST_F(GameEndTest, APartnerWhoLeavesWhileTheReplayIsAwaitedBringsTheNewGameQuestionBack) {
  GameEnd::Show(result(true, 120, 80));
  throughTheSummary();
  end().OnReplayClick();
  clock.advance(2.0);
  calls.clear();
  GameEnd::PartnerLeft();
  EXPECT_TRUE(end().shown());
  EXPECT_EQ(end().stage(), GameEnd::Stage::NewGame);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave"}));
  // Past the limit of the wait that the replay press began; a wait left running would have added
  // "stop waiting" and "lobby".
  clock.advance(GameEnd::kNextGameWaitSeconds + 1.0);
  EXPECT_EQ(calls, (std::vector<std::string>{"leave"})) << "the question waits for the player";
  end().OnNewGameCancel();
  EXPECT_EQ(calls.back(), "offers won");
}

TEST_F(GameEndTest, TheBattleFlagOfTheNextGameIsThePlayersOwn) {
  GameEndResult r = result(true, 120, 80);
  // Two entries with opposite flags: taking the first one instead of the player's would show 3
  // points and ask for a replay without battle.
  r.score.battleData.usersInfo.battleResponse = {{true, 3, 999, false}, {true, 2, kPlayer, true}};
  GameEnd::Show(r);
  EXPECT_TRUE(on(end().battlePointsGameobjects[1]));
  EXPECT_EQ(end().battlePointsTexts[1]->text(), "2");
  // With battle points the experience panel stands at 0; without them it moves to -320, as checked
  // further down.
  EXPECT_NEAR(end().expPointsRects[1]->transform().anchoredPosition().x, 0.f, 1e-4);
  throughTheSummary();
  calls.clear();
  end().OnReplayClick();
  EXPECT_EQ(calls, (std::vector<std::string>{"replay battle"}));
  GameEnd::Disable();
  // Without an entry for the player there is no battle.
  r.score.battleData.usersInfo.battleResponse = {{true, 3, 999, true}};
  GameEnd::Show(r);
  EXPECT_FALSE(on(end().battlePointsGameobjects[1]));
  EXPECT_NEAR(end().expPointsRects[1]->transform().anchoredPosition().x, -320.f, 1e-4);
  throughTheSummary();
  calls.clear();
  end().OnNewGameClick();
  EXPECT_EQ(calls, (std::vector<std::string>{"find"}));
}

}  // namespace
}  // namespace tess::table::testing
