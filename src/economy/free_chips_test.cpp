// The free-chips video buttons and the no-ads popup on a manual clock: the countdown of a waiting
// time (in total hours, the time at once, the server asked once more at its end), an allowing answer
// stopping it, answers of the other colour left alone, the tap that asks for a video or (pressed,
// released inside) shakes the clock, the payouts, and the no-ads popup's show and hide.

#include "economy/free_chips.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "shell/shell_test_world.h"

namespace tess::economy {
namespace {

using Type = FreeChipsVideoButton::Type;

struct FreeChipsTest : shell_test::ShellWorld {
  FreeChipsTest() {
    LanguageManager::SetLanguage(LanguageManager::Language::English);
    auto& s = FreeChipsVideoButton::services();
    s.tryViewAnswers = &answers;
    s.showVideo = [this](Type t) { videos.push_back(t); };
    s.askAgain = [this](Type t) { asked.push_back(t); };
  }
  ~FreeChipsTest() override { FreeChipsVideoButton::services() = {}; }

  FreeChipsVideoButton* makeButton(Type type) {
    scene::Node* n = scene.createRoot(type == Type::Red ? "Red" : "Gold");
    n->setActive(false);
    auto* b = n->addComponent<FreeChipsVideoButton>();
    b->_type = type;
    b->button = n->addComponent<scene::Button>();
    b->timer = n->createChild("Clock");
    b->textTimer = n->createChild("Label")->addComponent<scene::Text>();
    n->setActive(true);
    clock.step(1);  // the button starts and listens
    return b;
  }
  std::string label(FreeChipsVideoButton* b) { return b->textTimer->text(); }

  Event<bool, int, Type> answers;
  std::vector<Type> videos, asked;
};

TEST_F(FreeChipsTest, AWaitCountsDownInTotalHoursAndAsksTheServerOnceAtItsEnd) {
  struct Case {
    const char* name;
    int ms;
    std::vector<std::string> eachSecond;  // at once, then after each second
  };
  const Case cases[] = {
      {"three seconds", 3000, {"00:00:03", "00:00:02", "00:00:01", "00:00:00"}},
      {"a second and a half", 1500, {"00:00:01", "00:00:00", "00:00:00"}},
      {"longer than a day", 25 * 3600 * 1000, {"25:00:00", "24:59:59"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    FreeChipsVideoButton* red = makeButton(Type::Red);
    EXPECT_EQ(label(red), "Watch video");
    EXPECT_TRUE(red->available);
    answers.raise(false, c.ms, Type::Red);
    EXPECT_FALSE(red->available);
    for (std::size_t i = 0; i < c.eachSecond.size(); ++i) {
      if (i > 0) clock.advance(1.0);
      EXPECT_EQ(label(red), c.eachSecond[i]) << "second " << i;
    }
    if (c.ms <= 3000) {
      EXPECT_EQ(asked, std::vector<Type>{Type::Red}) << "asked once when the wait is over";
      clock.advance(10.0);
      EXPECT_EQ(asked, std::vector<Type>{Type::Red}) << "and only once";
      EXPECT_FALSE(red->available) << "until the server answers";
    } else {
      EXPECT_TRUE(asked.empty());
    }
    red->node().destroy();
    clock.step(1);
  }
}

TEST_F(FreeChipsTest, AnAllowingAnswerStopsTheCountdownAndOtherColoursAreLeftAlone) {
  FreeChipsVideoButton* red = makeButton(Type::Red);
  FreeChipsVideoButton* gold = makeButton(Type::Gold);
  answers.raise(false, 90 * 60 * 1000, Type::Red);
  EXPECT_EQ(label(red), "01:30:00");
  EXPECT_EQ(label(gold), "Watch video") << "a red answer leaves gold alone";
  clock.advance(2.0);
  EXPECT_EQ(label(red), "01:29:58");
  answers.raise(true, 0, Type::Red);
  EXPECT_EQ(label(red), "Watch video");
  EXPECT_TRUE(red->available);
  EXPECT_FALSE(red->counting());
  clock.advance(3.0);
  EXPECT_EQ(label(red), "Watch video") << "the stopped countdown writes nothing more";

  answers.raise(false, 0, Type::Gold);
  EXPECT_FALSE(gold->available);
  EXPECT_EQ(label(gold), "Watch video");
  clock.advance(5.0);
  EXPECT_TRUE(asked.empty()) << "an answer with no time left does not ask again";
}

// The screen asks the server as it opens, so the answer can come before the button's first frame;
// one can also come while the screen is hidden. Neither is lost, and a hidden button starts no
// count (the screen asks again when it opens).
TEST_F(FreeChipsTest, AnAnswerBeforeTheFirstFrameOrWhileHiddenIsNotLost) {
  scene::Node* n = scene.createRoot("Gold");
  n->setActive(false);
  auto* gold = n->addComponent<FreeChipsVideoButton>();
  gold->_type = Type::Gold;
  gold->button = n->addComponent<scene::Button>();
  gold->timer = n->createChild("Clock");
  gold->textTimer = n->createChild("Label")->addComponent<scene::Text>();
  n->setActive(true);
  answers.raise(false, 3000, Type::Gold);
  EXPECT_FALSE(gold->available);
  EXPECT_EQ(label(gold), "00:00:03");
  clock.advance(1.0);
  EXPECT_EQ(label(gold), "00:00:02") << "counting from before its first frame";

  n->setActive(false);
  clock.step(1);
  answers.raise(false, 2 * 3600 * 1000, Type::Gold);
  EXPECT_EQ(label(gold), "02:00:00");
  EXPECT_FALSE(gold->counting()) << "no count on a hidden button";
  answers.raise(true, 0, Type::Gold);
  EXPECT_TRUE(gold->available);
  EXPECT_EQ(label(gold), "Watch video");
  n->setActive(true);
  clock.step(1);
  answers.raise(false, 2000, Type::Gold);
  EXPECT_TRUE(gold->counting());
  EXPECT_EQ(label(gold), "00:00:02");
}

TEST_F(FreeChipsTest, ATapAsksForAVideoWhileAllowedElseShakesTheClock) {
  FreeChipsVideoButton* gold = makeButton(Type::Gold);
  scene::PointerEvent e;
  auto turned = [&] { return gold->timer->transform().localEulerAngles().z; };
  // A tap as the event system delivers it: enter, down, up inside, then the button's click.
  auto tap = [&] {
    gold->onPointerEnter(e);
    gold->onPointerDown(e);
    gold->onPointerUp(e);
    gold->OnClick();
  };

  tap();
  EXPECT_EQ(videos, std::vector<Type>{Type::Gold});
  EXPECT_FALSE(gold->pressed);
  clock.advance(0.1);
  EXPECT_FLOAT_EQ(turned(), 0.f) << "an available button does not shake";

  answers.raise(false, 60000, Type::Gold);
  tap();
  EXPECT_EQ(videos.size(), 1u) << "no video while the server says wait";
  clock.advance(0.1);
  EXPECT_NE(turned(), 0.f) << "the clock shakes";
  EXPECT_EQ(gold->timer->transform().localEulerAngles().x, 0.f) << "about the screen axis only";
  gold->onPointerExit(e);
  tap();
  EXPECT_FLOAT_EQ(turned(), 0.f) << "a second tap restarts it from zero";
  clock.advance(0.6);
  EXPECT_FLOAT_EQ(turned(), 0.f) << "and it ends back at rest";

  // Pressed, then dragged out: the shake stops and the release outside starts none.
  tap();
  clock.advance(0.1);
  gold->onPointerDown(e);
  EXPECT_TRUE(gold->pressed);
  EXPECT_NE(turned(), 0.f) << "a press on an unavailable button leaves the shake running";
  gold->onPointerExit(e);
  EXPECT_FALSE(gold->entered);
  const float stopped = turned();
  gold->onPointerUp(e);
  clock.advance(0.3);
  EXPECT_FLOAT_EQ(turned(), stopped) << "leaving while held stopped the shake; released outside, none starts";
  EXPECT_FALSE(gold->pressed);
  EXPECT_EQ(videos.size(), 1u);
}

TEST_F(FreeChipsTest, PayoutsAndTheNoAdsPopup) {
  scene::Node* screen = scene.createRoot("FreeChips");
  screen->setActive(false);
  auto* menu = screen->addComponent<FreeChipsMenu>();
  menu->_redRewardText = screen->createChild("Red")->addComponent<scene::Text>();
  menu->_goldRewardText = screen->createChild("Gold")->addComponent<scene::Text>();
  FreeChipsMenu::SetPayouts(500, 5);
  screen->setActive(true);
  clock.step(1);
  EXPECT_EQ(menu->_redRewardText->text(), "+500") << "payouts that came before the screen was made";
  FreeChipsMenu::SetPayouts(750, 0);
  EXPECT_EQ(menu->_redRewardText->text(), "+750");
  EXPECT_EQ(menu->_goldRewardText->text(), "+0");

  scene::Node* p = scene.createRoot("NoAds");
  p->setActive(false);
  auto* popup = p->addComponent<NoAdsPopup>();
  popup->fadeImage = p->createChild("Fade")->addComponent<scene::Image>();
  popup->panelRect = p->createChild("Panel");
  popup->messageText = popup->panelRect->createChild("Message")->addComponent<scene::Text>();
  popup->okButton = popup->panelRect->createChild("Ok")->addComponent<scene::Button>();
  popup->Show();
  EXPECT_EQ(NoAdsPopup::instance(), popup);
  EXPECT_FLOAT_EQ(popup->panelRect->transform().localScale().x, 0.f) << "it grows from nothing";
  clock.advance(0.35);
  EXPECT_TRUE(p->activeSelf());
  EXPECT_FLOAT_EQ(popup->panelRect->transform().localScale().x, 1.f);
  EXPECT_NEAR(popup->fadeImage->color().a, 0.78f, 0.001f);
  EXPECT_EQ(popup->messageText->text(), "There is no available video at the moment. Please, try again later!");
  popup->okButton->onClick.raise();
  clock.advance(0.35);
  EXPECT_FALSE(p->activeSelf());
  EXPECT_FLOAT_EQ(popup->panelRect->transform().localScale().x, 0.f);
}

}  // namespace
}  // namespace tess::economy
