// The fast room through the whole client against the test game server: the lobby's fast card opens
// the fast-game popup with the game configuration's stake, score target and hours between videos;
// its video plays on our own stand-in (5 s, closable after 3 s); a watched video is reported to the
// server, whose answer starts the search that seats the player at a fast table. A screenshot of the
// stand-in's video is written under the build directory (screenshots/).
#include <gtest/gtest.h>

#include "app/account_test_world.h"
#include "localisation/texts.h"
#include "platform/sdk/rewarded_video.h"
#include "shell/lobby.h"
#include "table/fast_game.h"
#include "table/game_manager.h"
#include "table/table_popup_texts.h"

namespace tess::app_test {
namespace {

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
    scene::Node* canvas = find("PopupCanvas");
    return canvas ? canvas->getComponentInChildren<sdk::RewardedVideoOverlay>() : nullptr;
  }

  // A tap beside the middle moves the carousel one card on; a tap on the middle card chooses it.
  void openTheFastCard() {
    for (int i = 0; i < 4 && !popupShown(); ++i) {
      tap(std::string(kCards) + "Fast");
      advance(0.6);
    }
    ASSERT_TRUE(popupShown()) << "the fast card opens the fast-game popup";
    advance(0.4);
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
  advance(1.0);
  screenshot("fast_game_video_en");
  EXPECT_EQ(server().fastGameState(player).videosViewed, 0) << "nothing is reported before the end";

  advance(4.5);
  EXPECT_TRUE(!video() || !video()->playing()) << "the video ran its 5 s";
  ASSERT_TRUE(settle([&] { return server().fastGameState(player).videosViewed == 1; })) << "the watched video reported";
  ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 15s)) << "the server's answer starts the search";
  EXPECT_EQ(table::GameManager::roomType, "fast");
  EXPECT_FALSE(popupShown());
  ASSERT_TRUE(settle([&] { return !server().fastGameState(player).holdsGame; })) << "the table used the video up";
  EXPECT_TRUE(until([&] { return !table::FastGamePopup::videoViewed; }, 10s))
      << "the seating leaves the next fast game to another video";
}

}  // namespace
}  // namespace tess::app_test
