/*
 * Runs the lost-connection overlay, the maintenance overlay and the review service in a headless
 * scene whose clock moves only when a test advances it. Each fixture builds its nodes with the
 * overlay inactive, wires the component's fields, and leaves it to the test to show the overlay.
 * The lost-connection tests then read the text's colour and the tween registered under kTweenId.
 * The maintenance tests go through the static PopUps entry point and press the close button,
 * counting the calls that reach the hub's goMenuFromGame service.
 */
#include <gtest/gtest.h>

#include <string>

#include "localisation/language.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "shell/overlays.h"
#include "shell/popups.h"
#include "shell/review_service.h"
#include "shell/shell_test_world.h"

namespace tess::shell {
namespace {

using shell_test::ShellWorld;

// ---- lost-connection overlay ------------------------------------------------------------------

struct LostConnectionTest : ShellWorld {
  static constexpr render::Color kStart{1.f, 1.f, 1.f, 1.f};
  static constexpr render::Color kEnd{1.f, 1.f, 1.f, 0.f};

  scene::Node* overlay = scene.createRoot("LostConnection");
  scene::Text* text = overlay->createChild("Connecting")->addComponent<scene::Text>();
  LostConnectionUI* ui = nullptr;

  // The overlay is switched off before the component is added, so text, colours and curve are all
  // in place before a test first shows it. The linear curve makes the expected alphas plain
  // fractions of the elapsed time.
  LostConnectionTest() {
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
    overlay->setActive(false);
    ui = overlay->addComponent<LostConnectionUI>();
    ui->connectingText = text;
    ui->startColor = kStart;
    ui->endColor = kEnd;
    ui->animationCurve = tween::Ease::Linear;
    text->setColor(kStart);
  }
  // The language is set through a static call and outlives the fixture, so it is set again here
  // for whatever test runs next.
  ~LostConnectionTest() override { LanguageManager::ApplyStoredLanguage(LanguageManager::Language::Armenian); }

  float alpha() const { return text->color().a; }
};

TEST_F(LostConnectionTest, ThePulseRunsBackAndForthWhileShownAndStopsWithTheStartColourWhenHidden) {
  overlay->setActive(true);
  EXPECT_EQ(text->text(), "RECONNECT...");
  EXPECT_TRUE(tween::isTweening(LostConnectionUI::kTweenId));
  clock.advance(0.5);
  EXPECT_NEAR(alpha(), 0.5f, 0.03f);
  clock.advance(0.5);
  EXPECT_NEAR(alpha(), 0.f, 0.03f) << "the end colour after 1 s";
  clock.advance(0.5);
  EXPECT_NEAR(alpha(), 0.5f, 0.03f) << "the next loop goes back";
  clock.advance(0.5);
  EXPECT_NEAR(alpha(), 1.f, 0.03f);
  // One leg takes 1 s, so a round trip takes 2 s. With the 2 s already run this reaches 12.25 s:
  // six round trips and a quarter of a leg, so alpha is 1 - 0.25 = 0.75.
  clock.advance(10.25);
  EXPECT_NEAR(alpha(), 0.75f, 0.03f) << "it loops forever";

  overlay->setActive(false);
  EXPECT_EQ(text->color(), kStart);
  EXPECT_FALSE(tween::isTweening(LostConnectionUI::kTweenId));
  clock.advance(2.0);
  EXPECT_EQ(text->color(), kStart) << "nothing moves it once hidden";
}

TEST_F(LostConnectionTest, ShowingAgainStartsThePulseFromTheColourTheTextHasThen) {
  overlay->setActive(true);
  clock.advance(0.5);
  overlay->setActive(false);
  EXPECT_EQ(text->color(), kStart) << "hiding always restores the start colour";

  // A text that some other code tinted: the new pulse starts from that colour, not from startColor.
  text->setColor({1.f, 1.f, 1.f, 0.5f});
  overlay->setActive(true);
  clock.advance(0.5);
  // Half of the 1 s leg from 0.5 down to 0 gives 0.25; a pulse starting from startColor would be
  // at 0.5 here.
  EXPECT_NEAR(alpha(), 0.25f, 0.03f);
  clock.advance(0.5);
  EXPECT_NEAR(alpha(), 0.f, 0.03f);
  // kill returns how many tweens it ended, so 1 shows that the first showing left none behind
  // under the same id.
  EXPECT_EQ(tween::kill(LostConnectionUI::kTweenId), 1u) << "one pulse, never two";
}

TEST_F(LostConnectionTest, TheNoticeIsInTheLanguageOfTheMomentItIsShown) {
  const struct {
    LanguageManager::Language language;
    const char* text;
  } cases[] = {{LanguageManager::Language::Armenian, "ԿԱՊԻ ՀԱՍՏԱՏՈՒՄ..."},
               {LanguageManager::Language::English, "RECONNECT..."},
               {LanguageManager::Language::Russian, "СОЕДИНЕНИЕ..."}};
  for (const auto& c : cases) {
    LanguageManager::ApplyStoredLanguage(c.language);
    // The overlay is hidden and shown again for each language, because the notice is expected to
    // change on showing.
    overlay->setActive(true);
    EXPECT_EQ(text->text(), c.text);
    overlay->setActive(false);
  }
}

// ---- maintenance overlay ----------------------------------------------------------------------

struct MaintenanceTest : ShellWorld {
  scene::Node* hubNode = scene.createRoot("PopUps");
  PopUps* hub = hubNode->addComponent<PopUps>();
  scene::Node* overlay = hubNode->createChild("Maintenance");
  scene::Button* close = overlay->createChild("Close")->addComponent<scene::Button>();
  int returnsToMenu = 0;
  bool inGame = true;

  MaintenanceTest() {
    overlay->setActive(false);
    auto* ui = overlay->addComponent<MaintenanceUI>();
    ui->closeButton = close;
    hub->maintenanceGameobject = overlay;
    hub->services.goMenuFromGame = [this] {
      ++returnsToMenu;
      // Stands for leaving the table, so the test can tell that the service really ran.
      inGame = false;
    };
  }
};

TEST_F(MaintenanceTest, ClosingReturnsToTheMenuAndHidesTheOverlayFromTheTableAndFromTheLobby) {
  PopUps::Maintenance();
  clock.advance(0.05);  // the overlay starts and binds its button
  ASSERT_TRUE(overlay->activeSelf());
  close->onClick.raise();
  EXPECT_EQ(returnsToMenu, 1);
  EXPECT_FALSE(inGame);
  EXPECT_FALSE(overlay->activeSelf());

  // Shown again while already in the lobby: the same return to the menu.
  PopUps::Maintenance();
  clock.advance(0.05);
  close->onClick.raise();
  // Exactly one more call: a second showing that bound the button again without dropping the first
  // binding would make it 3.
  EXPECT_EQ(returnsToMenu, 2);
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(MaintenanceTest, WithoutALobbyClosingStillHidesTheOverlay) {
  // Calling an empty std::function throws, so the close path has to work with this service unset
  // and still hide the overlay.
  hub->services.goMenuFromGame = nullptr;
  PopUps::Maintenance();
  clock.advance(0.05);
  close->onClick.raise();
  EXPECT_FALSE(overlay->activeSelf());
}

// ---- review service ---------------------------------------------------------------------------

TEST_F(ShellWorld, AReviewRequestEndsAtOnceAndDoesNothing) {
  auto* service = scene.createRoot("Review")->addComponent<ReviewService>();
  ASSERT_EQ(ReviewService::Instance(), service);
  service->RequestReview();
  // The clock is not advanced after the request, so it must have ended within the call itself.
  EXPECT_FALSE(service->requestRunning());
  EXPECT_STREQ(RequestReviewFlowException("store closed").what(), "RequestReviewFlow failed with error : store closed");
  EXPECT_STREQ(LaunchReviewFlowException("no flow").what(), "LaunchReview failed with error : no flow");
  EXPECT_EQ(LaunchReviewFlowException("x").typeName(), "LaunchReviewFlowException");
}

}  // namespace
}  // namespace tess::shell
