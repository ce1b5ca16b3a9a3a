// The fast room through the whole client against the test game server: the lobby's fast card opens
// the fast-game popup with the game configuration's stake, score target and hours between videos;
// its video plays on our own stand-in (5 s, closable after 3 s); a watched video is reported to the
// server, whose answer starts the search that seats the player at a fast table. A fast game ends on
// its end popup alone, whose OK leads back to the lobby, and the fast-game data asked for after the
// game starts the countdown to the next video. Screenshots are written under the build directory
// (screenshots/).
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "localisation/texts.h"
#include "platform/sdk/rewarded_video.h"
#include "shell/durations.h"
#include "shell/lobby.h"
#include "table/fast_game.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/table_popup_texts.h"
#include "table/table_touch.h"
#include "testing/e2e_waits.h"
#include "testing/table_screen_player.h"

namespace tess::app_test {
namespace {

// The video is photographed this far into it.
constexpr double kVideoShotAt = 1.0;

constexpr const char* kCards = "LobbyCanvas/Lobby/Main/Screens/GamePick/Carousel/Content/";
constexpr const char* kVideoButton = "PopupCanvas/FastGamePopup/Panel/Video";

class FastGameThroughTheLobby : public AccountSession {
 protected:
  void SetUp() override {
    AccountSession::SetUp();
    table::FastGamePopup::videoViewed = false;
    start(LanguageManager::Language::English);
    ASSERT_NO_FATAL_FAILURE(signInNewGuest("Quick_1"));
  }

  table::FastGamePopup* popup() const { return table::FastGamePopup::instance(); }
  bool popupShown() const { return popup() && popup()->node().activeSelf(); }
  sdk::RewardedVideoOverlay* video() const {
    scene::Node* canvas = find("Cover");
    return canvas ? canvas->getComponentInChildren<sdk::RewardedVideoOverlay>() : nullptr;
  }

  // Plays the video through to its end; the server's answer seats the player.
  void watchTheVideo() {
    tap(kVideoButton);
    ASSERT_TRUE(until([&] { return video() && video()->playing(); }, 5s)) << "the stand-in's video plays";
    advance(past(sdk::RewardedVideoOverlay::kVideoSeconds) + kReplyWindow);
  }

  // A tap beside the middle moves the carousel one card on; a tap on the middle card chooses it.
  void openTheFastCard() {
    for (int i = 0; i < 4 && !popupShown(); ++i) {
      tap(std::string(kCards) + "Fast");
      advance(past(shell::durations::kCarouselFocus));
    }
    ASSERT_TRUE(popupShown()) << "the fast card opens the fast-game popup";
    advance(past(table::FastGamePopup::kSeconds));
  }
};

TEST_F(FastGameThroughTheLobby, TheConfiguredPopupsVideoPlaysOnTheStandInAndAWatchedOneSeatsThePlayer) {
  const int player = link_->hub().playerId();
  ASSERT_NE(player, 0);
  ASSERT_NO_FATAL_FAILURE(openTheFastCard());

  // The test server's configuration: the fast room's amount 90 and rake 10, its target 51, and a
  // video every 3 hours ("fastGameTime").
  auto* texts = popup()->node().getComponent<table::Localization_FastGamePopupLobby>();
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts->descriptionText->text(), LanguageManager::Games_Fast_Description(100, 51, 3.f));
  EXPECT_EQ(popup()->fastGameEndLocalization->chipRequired, 100) << "the table's texts name the stake too";

  ASSERT_TRUE(popup()->videoButton->interactable()) << "a video may be watched now";
  ASSERT_EQ(find(kVideoButton), &popup()->videoButton->node());
  tap(kVideoButton);
  ASSERT_TRUE(until([&] { return video() && video()->playing(); }, 5s)) << "the stand-in's video plays";
  advance(kVideoShotAt);
  screenshot("fast_game_video_en");
  EXPECT_EQ(server().fastGameState(player).videosViewed, 0) << "nothing is reported before the end";

  advance(past(sdk::RewardedVideoOverlay::kVideoSeconds - kVideoShotAt) + kReplyWindow);
  EXPECT_TRUE(!video() || !video()->playing()) << "the video ran its 5 s";
  ASSERT_TRUE(settle([&] { return server().fastGameState(player).videosViewed == 1; })) << "the watched video reported";
  ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 15s)) << "the server's answer starts the search";
  EXPECT_EQ(client_->tableSession().roomType, "fast");
  EXPECT_FALSE(popupShown());
  ASSERT_TRUE(settle([&] { return !server().fastGameState(player).holdsGame; })) << "the table used the video up";
  EXPECT_TRUE(until([&] { return !table::FastGamePopup::videoViewed; }, 10s))
      << "the seating leaves the next fast game to another video";
}

// A fast game to its end: the summary, then the fast game's end popup alone (no replay or new-game
// question, no leave message from the game end); its OK goes back to the lobby, and the fast-game
// data asked for after the game counts down to the next video.
TEST_F(FastGameThroughTheLobby, AFastGameEndsOnItsEndPopupAndTheNextVideoCountsDown) {
  const int player = link_->hub().playerId();
  ASSERT_NE(player, 0);
  server().setGameSettings({.timeScale = 0.0, .seed = 3});
  tess::testing::TableSetup setup;
  setup.seat = 0;
  setup.scoreEnd = 5;
  setup.contract = tess::testing::TableContract{.seat = 0, .value = 8, .suit = 4};
  server().setTableSetup(player, setup);
  ASSERT_NO_FATAL_FAILURE(openTheFastCard());
  ASSERT_NO_FATAL_FAILURE(watchTheVideo());
  ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 15s)) << "seated at a fast table";

  table::GameManager* game = table::GameManager::instance();
  ASSERT_NE(game, nullptr);
  table::testing::TableTouch touch(*events_);
  table::testing::TableOnScreen screen{game, game->cardsManager.get(), game->gameMenuManager.get(), &touch, &clock_};
  table::testing::ScreenPlayer table(screen, server(), player);
  table::GameEnd* end = table::GameEnd::instance();
  ASSERT_NE(end, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  for (std::uint64_t frames = 0; !end->shown(); ++frames) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the game did not end; turns " << table.checkedTurns;
    clock_.stepBy(kFrame);
    table.look();
    if (frames % 64 == 0) std::this_thread::sleep_for(200us);
  }
  EXPECT_TRUE(table.mismatches.empty()) << ::testing::PrintToString(table.mismatches);
  // The request leaves at the game's end; the screen may show before the server has it.
  const auto dataRequested = [&] {
    for (const auto& path : requestPaths())
      if (path == "POST /api/fast_game_data/") return true;
    return false;
  };
  EXPECT_TRUE(settle(dataRequested, 5s)) << "the fast-game data asked for after the game";

  table::FastGameEnd* endPopup = table::FastGameEnd::instance();
  ASSERT_NE(endPopup, nullptr);
  bool questionAsked = false;
  ASSERT_TRUE(until([&] {
    questionAsked |= end->stage() == table::GameEnd::Stage::Replay || end->stage() == table::GameEnd::Stage::NewGame;
    return endPopup->node().activeSelf() && touch.touchable(endPopup->okButton->node());
  }, 40s)) << "the fast game's end popup";
  EXPECT_FALSE(questionAsked) << "no replay or new-game question in a fast game";
  advance(past(table::FastGameEnd::kFadeSeconds));
  EXPECT_FALSE(end->shown()) << "the popup hides the game end screen once it has faded in";
  screenshot("fast_game_end_en");
  const auto leaves = [&] {
    int n = 0;
    for (const auto& frame : server().framesFrom(player)) {
      const auto json = frame.json();
      if (json.is_discarded() || json.value("event", "") != "#publish") continue;
      const auto& message = json["data"]["data"];
      n += message.is_object() && message.value("event", 0) == 24;
    }
    return n;
  };
  EXPECT_EQ(leaves(), 0) << "the game end sends no leave message in a fast game";

  touch.tap(endPopup->okButton->node());
  ASSERT_TRUE(until([&] { return !shell::MenuManager::inGame && !shell::MenuManager::Instance()->InGame(); }, 10s))
      << "back to the lobby";
  advance(past(shell::durations::kScreenFade) + kReplyWindow);
  EXPECT_FALSE(endPopup->node().activeSelf());
  EXPECT_TRUE(shown(std::string(kCards) + "Fast")) << "the lobby's carousel";
  // The next video is 3 hours away: the popup counts down and its video waits.
  EXPECT_TRUE(table::FastGamePopup::counting());
  EXPECT_GT(table::FastGamePopup::timeLeft, std::chrono::hours(2));
  ASSERT_NO_FATAL_FAILURE(openTheFastCard());
  EXPECT_FALSE(popup()->videoButton->interactable()) << "no video before its time";
  EXPECT_EQ(popup()->timerText->text().substr(0, 3), "02:") << popup()->timerText->text();
  screenshot("fast_game_popup_countdown_en");
}

}  // namespace
}  // namespace tess::app_test
