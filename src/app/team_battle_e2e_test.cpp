// A team battle through the client's screen against the test server: a member of LIONS with one
// battle game left opens the dashboard, finds his row and the red play button, picks the micro
// table in the battle choice; the team screens close as the game is allowed, the game is played to
// its end, which shows the battle sign with the server's stars; the battle update arrives, and back
// in the team his row holds ten games of ten and the play button explains that no more can be
// played. Screenshots under screenshots/.
#include <gtest/gtest.h>

#include "app/team_test_world.h"
#include "shell/durations.h"
#include "shell/lobby.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/table_touch.h"
#include "teams/battle_dropdown.h"
#include "teams/battle_tab.h"
#include "teams/team_congrats_screen.h"
#include "teams/team_dashboard.h"
#include "teams/team_game.h"
#include "teams/team_screens.h"
#include "testing/e2e_waits.h"
#include "testing/table_screen_player.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
using nlohmann::json;

// Plays one battle game from the team dashboard to the table and back, and checks the server's
// figures against the client's at each stop. The fixture's helpers do the shared steps:
// openDashboard brings up the team screens and waits for the player's row, playToTheGameEnd hands
// the table to an automatic player, and run drives the frames while that player acts. me_ has to
// be set after sign-in and before these helpers, since they look up rows and events by it. A
// second test covers joining a team while its screens are already open.
class TeamBattles : public TeamSession {
 protected:
  // Null while no dashboard is up, so it can be asked at any moment; look it up again after the
  // dashboard has been reopened.
  teams::BattleTab* battleTab() {
    return dashboard() ? dynamic_cast<teams::BattleTab*>(dashboard()->tabs()->battleTab()) : nullptr;
  }
  static std::string part(const std::string& path) { return std::string(kTeamDashboard) + "/" + path; }
  // The player's own row of the current battle as the controller holds it.
  std::optional<link::MemberProgressData> ownRow() {
    // A linear search that returns a copy. It gives nullopt until the rows have arrived, which
    // lets callers use it as a wait condition.
    for (const auto& r : game().CurrentBattleData())
      if (r.userId == me_) return r;
    return std::nullopt;
  }
  // A failed ASSERT here leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop the test as well. It can be called repeatedly: the introduction is passed only if it is
  // showing.
  void openDashboard() {
    tap(kTeamButton);
    advance(wellPast(teams::TeamScreens::kCanvasFadeSeconds));
    if (shown(kTeamIntro)) {
      tap(std::string(kTeamIntro) + "/Card/Continue");
      advance(wellPast(teams::TeamIntroScreen::kFadeSeconds));
    }
    ASSERT_TRUE(until([&] { return dashboard() != nullptr; }, 10s)) << "the dashboard";
    ASSERT_TRUE(until([&] { return ownRow().has_value(); })) << "the current battle's rows";
    advance(wellPast(2 * teams::MyTeamTab::kFadeSeconds));
  }
  // The limit is counted in real time while the client's clock moves one kFrame per pass, so game
  // time may run much faster than the limit. The condition is tested first: if it already holds,
  // no frame is run, even with the deadline past.
  bool run(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::uint64_t frames = 0;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      clock_.stepBy(kFrame);
      // Without a player this is a plain frame loop, which the way out of the table relies on.
      if (player_) player_->look();
      // A short real pause at frames 64, 128 and so on gives other threads time to run without
      // slowing each frame.
      if (++frames % 64 == 0) std::this_thread::sleep_for(200us);
    }
    return true;
  }
  // Waits for inGame before taking the table's instance. The player is built last because it needs
  // the filled screen_, which in turn points at touch_.
  void playToTheGameEnd() {
    ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 10s)) << "into the table";
    table::GameManager* table = table::GameManager::instance();
    ASSERT_NE(table, nullptr);
    touch_ = std::make_unique<table::testing::TableTouch>(*events_);
    screen_ = {table, table->cardsManager.get(), table->gameMenuManager.get(), touch_.get(), &clock_};
    player_ = std::make_unique<table::testing::ScreenPlayer>(screen_, server(), me_);
    table::GameEnd* end = table::GameEnd::instance();
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(run([&] { return end->shown(); }, 60s)) << "the game did not end";
  }
  // The battle entry the server gave the player at the game's end.
  json serverBattleEntry() {
    // Takes the first game-end event that has an entry for him. With none it returns a null json,
    // which the caller catches with is_object().
    for (const auto& e : server().tableEvents(me_)) {
      if (e.payload.value("event", 0) != 6 || !e.payload.value("gameEnded", false)) continue;
      for (const auto& entry : e.payload["usersInfo"]["battleResponse"])
        if (entry["userId"] == me_) return entry;
    }
    return json();
  }

  // Declaration order matters: members are destroyed in reverse, so the player goes before the
  // screen description and the touch it points to.
  std::unique_ptr<table::testing::TableTouch> touch_;
  table::testing::TableOnScreen screen_;
  std::unique_ptr<table::testing::ScreenPlayer> player_;
};

TEST_F(TeamBattles, ABattleGameFromTheDashboardCountsForTheTeamUntilTheGamesAreUsedUp) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Warrior"));
  me_ = link_->hub().playerId();
  // The level is set on the server and in the client's own account, so both sides agree on 24
  // without waiting for an update.
  server().updateAccount(me_, {{"level", 24}, {"red", 100000}});
  link::Account::current().level = 24;
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 7}, {"userId", me_}});
  // The starting point for the later sums: one more game makes 9 + 1 = 10, and the stars won are
  // added to 100.
  server().control("POST", "/battles/player", {{"userId", me_}, {"games", 9}, {"stars", 100}});
  ASSERT_TRUE(settle([&] { return textAt(kTeamRibbon) == "LIONS"; })) << "the shield after the join";

  ASSERT_NO_FATAL_FAILURE(openDashboard());
  // The first field is 0 when the value comes from his row; the update after the game carries me_
  // there, so the two sources can be told apart.
  EXPECT_EQ(game().BattleUpdates().value(), (link::BattleUpdates{0, 10, 9})) << "from his own row";
  EXPECT_TRUE(dashboard()->topPanel()->playButtonRed());
  teams::BattleTab* battle = battleTab();
  ASSERT_TRUE(battle);
  EXPECT_FALSE(battle->fillYourTeamShown());
  EXPECT_FALSE(battle->justHoldShown());
  shots("battle_myteam");

  tap(part("TopPanel/Play"));
  advance(wellPast(teams::JoinBattelDropdown::kScaleSeconds));
  teams::JoinBattelDropdown* choice = dashboard()->topPanel()->joinBattleDropdown();
  ASSERT_TRUE(choice && choice->shown());
  EXPECT_EQ(choice->progressText(), "9 / 10");
  EXPECT_TRUE(choice->item(teams::JoinBattleItem::RoomType::professional)->locked()) << "level 24";
  shots("battle_dropdown");

  // Game settings and table setup go in before the tap, so they are in place when the search
  // reaches the server.
  server().setGameSettings({.timeScale = 0.0, .seed = 11});
  server().setTableSetup(me_, tess::testing::TableSetup{.scoreEnd = 21});
  tap(part("TopPanel/JoinBattle/Panel/Micro"));
  ASSERT_TRUE(settle([&] { return !server().searches().empty(); }));
  const auto search = server().searches().back();
  EXPECT_EQ(search.roomType, "micro");
  EXPECT_TRUE(search.battle);
  ASSERT_TRUE(until([&] { return game().Screens().empty() && !game().IsOpened(); }, 10s))
      << "the team screens close when the game is allowed";
  ASSERT_NO_FATAL_FAILURE(playToTheGameEnd());

  const json entry = serverBattleEntry();
  ASSERT_TRUE(entry.is_object()) << "the end carried his battle result";
  EXPECT_TRUE(entry["battle"].get<bool>());
  EXPECT_FALSE(entry["canPlayBattle"].get<bool>()) << "the tenth game";
  table::GameEnd* end = table::GameEnd::instance();
  // The outcome selects the sign and the points text, so the checks hold for a win and for a loss.
  const auto w = static_cast<std::size_t>(end->won);
  EXPECT_TRUE(end->battleSignImages[w] && end->battleSignImages[w]->activeSelf()) << "the battle sign";
  ASSERT_TRUE(end->battlePointsTexts[w]);
  EXPECT_EQ(end->battlePointsTexts[w]->text(), std::to_string(entry["stars"].get<int>()));
  screenshot("team_battle_game_end_en");
  ASSERT_TRUE(run([&] { return game().BattleUpdates().value() == link::BattleUpdates{me_, 10, 10}; }, 10s))
      << "the battle update (71)";

  // Out of the table and back into the team: ten of ten, no more battle games.
  ASSERT_TRUE(run([&] { return end->stage() == table::GameEnd::Stage::Replay && touch_->touchable(end->replayCancelButton->node()); }, 30s));
  // Leaving takes two answers: the replay is declined first, and only then is the partner
  // question's No waited for and tapped.
  touch_->tap(end->replayCancelButton->node());
  ASSERT_TRUE(run([&] { return touch_->touchable(end->partnerNoButton->node()); }, 5s));
  touch_->tap(end->partnerNoButton->node());
  // From here run must not call look(), as the table is being left.
  player_.reset();
  ASSERT_TRUE(run([&] { return !shell::MenuManager::inGame && !shell::MenuManager::Instance()->InGame(); }, 10s));
  advance(past(shell::durations::kScreenFade) + kReplyWindow);
  ASSERT_NO_FATAL_FAILURE(openDashboard());
  // openDashboard is satisfied by any row of his, even one kept from before the game, so the tenth
  // game is waited for separately.
  ASSERT_TRUE(until([&] { return ownRow() && ownRow()->games == 10; })) << "his row after the game";
  // If the game gave 12 stars, for example, the row must hold 112.
  EXPECT_EQ(ownRow()->stars, 100 + entry["stars"].get<int>());
  EXPECT_FALSE(dashboard()->topPanel()->playButtonRed());
  tap(part("TopPanel/Play"));
  advance(wellPast(teams::TeamMessagePoopup::kFadeSeconds));
  EXPECT_EQ(dashboard()->topPanel()->maxGamesReachedPopup()->node().getComponent<scene::CanvasGroup>()->alpha(), 1.f)
      << "the max-games notice";
  EXPECT_FALSE(dashboard()->topPanel()->joinBattleDropdown()->shown());
  shots("battle_max_games");

  // The leaderboard opens at his team, tinted.
  tap(part("TopPanel/MaxGamesReached/Card/Main"));
  advance(wellPast(teams::TeamMessagePoopup::kFadeSeconds));
  battle = battleTab();
  battle->LeaderboardButtoListener();
  ASSERT_TRUE(until([&] { return !game().CurrentLeaderboardData.empty(); }));
  advance(wellPast(2 * teams::LeaderboardTab::kFadeSeconds) + kReplyWindow);
  // Stays false when LIONS has no row among the list's current views, so the check covers the
  // scroll position as well as the tint.
  bool own = false;
  for (auto* view : battle->leaderboard()->list(false)->ViewCollection()) {
    auto* row = dynamic_cast<teams::LeaderboardItem*>(view);
    if (row && row->nameText() == "LIONS") own = row->tint() > 0.f;
  }
  EXPECT_TRUE(own) << "LIONS in view and tinted";
  shots("battle_leaderboard");
  EXPECT_TRUE(inputEnabled());
}

TEST_F(TeamBattles, APlayerTakenIntoATeamWhileTheTeamScreensAreOpenIsGreetedAndGoesOnToTheDashboard) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Newcomer"));
  me_ = link_->hub().playerId();
  server().updateAccount(me_, {{"level", 24}});
  link::Account::current().level = 24;
  ASSERT_TRUE(settle([&] { return !game().RequestIsPending(); }));
  tap(kTeamButton);
  advance(wellPast(teams::TeamScreens::kCanvasFadeSeconds));
  if (shown(kTeamIntro)) {
    tap(std::string(kTeamIntro) + "/Card/Continue");
    advance(wellPast(teams::TeamIntroScreen::kFadeSeconds));
  }
  // The case depends on this order: the screens are open before the server adds him to the team.
  ASSERT_TRUE(game().IsOpened());
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 7}, {"userId", me_}});
  // Looks the screen up afresh on each call and gives null once another screen has replaced it, so
  // the waits can use it for both arrival and departure.
  auto congrats = [] {
    auto* host = teams::TeamScreens::instance();
    return host ? dynamic_cast<teams::CongratsScreen*>(host->screen(teams::TeamScreen::Congrats)) : nullptr;
  };
  ASSERT_TRUE(until([&] { return congrats() != nullptr; }, 10s)) << "the greeting after the join";
  ASSERT_TRUE(until([&] { return congrats()->shield()->nameText() == "LIONS"; }, 5s));
  advance(wellPast(teams::CongratsScreen::kFadeSeconds));
  shots("battle_congratulations");
  tap("TeamCanvas/CongratsScreen/Card/Continue");
  ASSERT_TRUE(until([&] { return dashboard() != nullptr && congrats() == nullptr; }, 10s)) << "on to the dashboard";
  // The introduction is reported to the same path with type 1, so the body has to be checked for
  // type 2.
  EXPECT_TRUE(settle([&] {
    for (const auto& r : server().requests())
      if (r.path == "/tgapi/user/seenIntro" && r.body.find("\"type\":2") != std::string::npos) return true;
    return false;
  })) << "the greeting reported seen";
  advance(wellPast(teams::TeamDashboardScreen::kFadeSeconds + teams::TeamTab::kContentFadeSeconds));
  EXPECT_TRUE(inputEnabled());
}

}  // namespace
}  // namespace tess::app_test
