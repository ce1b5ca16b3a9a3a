/*
 * Checks the speech cloud and the emoji popup on a test clock that is advanced by hand. Each
 * fixture builds its component on a small node tree, and the tests start it, move the clock to
 * just before or just after a transition and compare stage, text, alpha or scale. The step sizes
 * rely on the components' default times, so a change to those defaults shifts the moments checked
 * here.
 */
#include "table/talking_cloud.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/scene/canvas.h"
#include "shell/shell_test_world.h"
#include "table/emoji_show.h"

namespace tess::table {
namespace {

namespace lm = LanguageManager;

struct CloudTest : shell_test::ShellWorld {
  scene::Node* seat = scene.createRoot("Seat");

  // Sets the language before each cloud test, so the expected texts do not depend on what ran
  // earlier.
  CloudTest() { lm::ApplyStoredLanguage(lm::Language::English); }

  // Builds a complete cloud under the seat. The top cloud gets id 2 and the other id 1, which
  // keeps their tween ids apart.
  TalkingCloud* make(bool top) {
    scene::Node* host = seat->createChild(top ? "TopCloud" : "Cloud");
    // The host stays inactive until the handles and settings are in place, so the component is
    // created with them already set.
    host->setActive(false);
    auto* group = host->addComponent<scene::CanvasGroup>();
    scene::Node* parent = host->createChild("Parent");
    scene::Node* body = parent->createChild("Body");
    auto* shadow = body->createChild("Shadow")->addComponent<scene::Image>();
    auto* word = body->createChild("Word")->addComponent<scene::Text>();
    auto* number = body->createChild("Number")->addComponent<scene::Text>();
    auto* suit = body->createChild("Suit")->addComponent<scene::Image>();
    auto* cloud = host->addComponent<TalkingCloud>();
    cloud->id = top ? 2 : 1;
    cloud->isTopPlayer = top;
    cloud->canvasGroup = group;
    cloud->cloudParentRect = parent;
    cloud->cloudRect = body;
    cloud->cloudShadowImage = shadow;
    cloud->talkText = word;
    cloud->cardNumberText = number;
    cloud->cardTypeImage = suit;
    host->setActive(true);
    return cloud;
  }
  static float alpha(const TalkingCloud* c) { return c->canvasGroup->alpha(); }
};

TEST_F(CloudTest, AWordAppearsIsShownAndHidesByItselfOnTheCloudsTimes) {
  TalkingCloud* cloud = make(false);
  cloud->Talk("Hello", true);
  EXPECT_EQ(cloud->stage, TalkingCloud::kAppearing);
  EXPECT_EQ(cloud->shownText(), lm::Gameplay_Hello());
  // 0.45 s is just short of the default showTime of 0.5 s, so the cloud must still be appearing.
  clock.advance(0.45);
  EXPECT_EQ(cloud->stage, TalkingCloud::kAppearing);
  clock.advance(0.1);  // the fade-in of 0.5 s has ended
  EXPECT_EQ(cloud->stage, TalkingCloud::kShown);
  EXPECT_FLOAT_EQ(alpha(cloud), 1.f);
  clock.advance(0.25);  // the word fades in over 0.25 s after the cloud's 0.5 s
  EXPECT_EQ(cloud->talkText->color(), render::Color::black());
  // This brings the total to 1.4 s. The cloud was shown at about 0.5 s, so its hide may not begin
  // before about 1.5 s.
  clock.advance(0.6);  // the hide waits 1 s from the moment the cloud is shown
  EXPECT_FLOAT_EQ(alpha(cloud), 1.f);
  EXPECT_EQ(cloud->stage, TalkingCloud::kShown);
  // At 2.05 s in total the fade, which runs from about 1.5 s to 2.0 s, is over.
  clock.advance(0.65);  // then the cloud fades over 0.5 s, and its shadow with it
  EXPECT_FLOAT_EQ(alpha(cloud), 0.f);
  EXPECT_EQ(cloud->stage, TalkingCloud::kNone);
}

TEST_F(CloudTest, ABidStaysUntilHiddenAndShowsItsNumberAndSuit) {
  TalkingCloud* cloud = make(false);
  // Both bids go to one cloud, so the second pass also checks that a new bid replaces one still
  // standing.
  for (auto [number, capout, text] : {std::tuple{25, true, "25 CP"}, std::tuple{12, false, "12"}}) {
    cloud->Talk(number, 1, capout, false);
    EXPECT_EQ(cloud->cardNumberText->text(), text);
    EXPECT_FALSE(cloud->talkText->node().activeSelf());
    EXPECT_TRUE(cloud->cardTypeImage->node().activeSelf());
    // Five seconds is far beyond the 1 s hide delay, which shows that a bid without autohide never
    // starts to hide.
    clock.advance(5.0);
    EXPECT_EQ(cloud->stage, TalkingCloud::kShown);
    EXPECT_FLOAT_EQ(alpha(cloud), 1.f);
  }
  cloud->HideCloud();
  // The hide needs its 1 s delay and a 0.5 s fade, so 2 s covers it.
  clock.advance(2.0);
  EXPECT_EQ(cloud->stage, TalkingCloud::kNone);
  EXPECT_FLOAT_EQ(alpha(cloud), 0.f);
}

TEST_F(CloudTest, TheTwoBlotWordsStackInEitherSpellingInTheSeatsOrder) {
  const std::string blot = lm::Gameplay_Blot(), reblot = lm::Gameplay_Reblot();
  // One pair of words on one seat, with the text expected after the second word.
  struct Case {
    const char* first;
    const char* second;
    bool top;
    double gap;  // seconds between the two words: appearing (< 0.5) or shown (>= 0.5)
    std::string text;
  };
  const Case cases[] = {
      {"belot", "rebelot", true, 0.2, blot + "\n" + reblot},
      {"belot", "rebelot", false, 0.2, reblot + "\n" + blot},
      {"blot", "reblot", true, 0.8, blot + "\n" + reblot},
      {"blot", "reblot", false, 0.8, reblot + "\n" + blot},
      {"belot", "reblot", false, 0.2, reblot + "\n" + blot},
      {"tierce", "blot", true, 0.8, lm::Gameplay_Tierce() + "\n" + blot},
      // The same word twice (in either spelling) shows once.
      {"belot", "belot", false, 0.2, blot},
      {"blot", "belot", false, 0.2, blot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second + (c.top ? " (top)" : ""));
    TalkingCloud* cloud = make(c.top);
    cloud->Talk(c.first, true);
    // After 0.2 s the first cloud is still appearing and the second word restarts it. After 0.8 s
    // it is shown with its hide already waiting, which the second word has to cancel.
    clock.advance(c.gap);
    cloud->Talk(c.second, true);
    EXPECT_EQ(cloud->shownText(), c.text);
    // Stacked or not, the cloud hides by itself afterwards.
    clock.advance(3.0);
    // The 3 s before this cover the longest course, about 2 s for a restarted cloud. They also let
    // its tweens finish before the next case makes a cloud that may have the same id.
    EXPECT_EQ(cloud->stage, TalkingCloud::kNone);
  }
}

TEST_F(CloudTest, WordsComeInTheCurrentLanguageAndUnknownWordsAsTheyCame) {
  TalkingCloud* cloud = make(false);
  lm::ApplyStoredLanguage(lm::Language::Russian);
  cloud->Talk("Pass", false);
  EXPECT_EQ(cloud->shownText(), lm::Gameplay_Pass());
  // A word whose Russian text differs plainly from the word itself, which proves that the lookup
  // took place.
  cloud->Talk("quint", true);
  EXPECT_EQ(cloud->shownText(), "100");
  cloud->Talk("Something", true);
  EXPECT_EQ(cloud->shownText(), "Something");
  // The language is not held by the cloud, and EmojiTest sets none of its own, so the test puts
  // English back.
  lm::ApplyStoredLanguage(lm::Language::English);
}

// A set of three named sprites and one spot that shows them. Emoji numbers start at 1, so number 2
// is "e2".
struct EmojiTest : shell_test::ShellWorld {
  scene::Node* root = scene.createRoot("Table");
  Emojies* set = nullptr;
  EmojiShow* show = nullptr;

  EmojiTest() {
    scene::Node* emojies = root->createChild("Emojies");
    // The set's node is inactive while the sprites are added, so they are in place when it becomes
    // active.
    emojies->setActive(false);
    set = emojies->addComponent<Emojies>();
    for (const char* name : {"e1", "e2", "e3"}) {
      auto sprite = std::make_shared<render::Sprite>();
      sprite->name = name;
      set->emojiSprites.push_back(sprite);
    }
    emojies->setActive(true);
    scene::Node* spot = root->createChild("Spot");
    show = spot->addComponent<EmojiShow>();
    show->emojiImage = spot->addComponent<scene::Image>();
  }
  float scale() const { return show->node().transform().localScale().x; }
};

TEST_F(EmojiTest, AnEmojiPopsUpForSixSecondsAndASecondOneRestartsTheTime) {
  EXPECT_EQ(scale(), 0.f);
  show->ShowEmoji(2);
  EXPECT_EQ(show->emojiImage->spriteName(), "e2");
  clock.advance(0.45);
  EXPECT_NEAR(scale(), EmojiShow::kShownScale, 1e-4);
  // The second emoji comes 3.05 s after the first, well inside the first one's six seconds.
  clock.advance(2.6);
  show->ShowEmoji(3);
  EXPECT_EQ(show->emojiImage->spriteName(), "e3");
  clock.advance(5.9);  // 8.95 s after the first: the first one's 6 s would have ended
  EXPECT_NEAR(scale(), EmojiShow::kShownScale, 1e-4);
  // Now 6.45 s after the second emoji, its time is up and it has shrunk away.
  clock.advance(0.55);
  EXPECT_EQ(scale(), 0.f);
  EXPECT_FALSE(show->showing());
}

TEST_F(EmojiTest, NumbersOutsideTheSetShowNothing) {
  // The values lie on both sides of the valid range 1 to 3, with 0 and 4 directly at its edges.
  for (int id : {0, -1, 4, 1000}) {
    SCOPED_TRACE(id);
    show->ShowEmoji(id);
    clock.advance(0.5);
    EXPECT_EQ(scale(), 0.f);
    EXPECT_FALSE(show->showing());
  }
  // The first and last valid numbers still resolve, so the range is not cut short at either end.
  EXPECT_EQ(set->GetEmoji(1).value()->name, "e1");
  EXPECT_EQ(set->GetEmoji(3).value()->name, "e3");
}

}  // namespace
}  // namespace tess::table
