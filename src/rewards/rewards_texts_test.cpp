/*
 * Checks that the reward labels follow the language and keep the data they were given, driving the
 * components through activation, the test clock and language changes.
 */
#include "rewards/rewards_texts.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "shell/shell_test_world.h"

namespace tess::rewards {
namespace {

namespace lm = tess::LanguageManager;
using Language = lm::Language;

// The language is shared state that outlives a test, so the fixture sets English first and leaves
// Armenian behind.
struct RewardsTextsTest : shell_test::ShellWorld {
  RewardsTextsTest() { lm::ApplyStoredLanguage(Language::English); }
  ~RewardsTextsTest() override { lm::ApplyStoredLanguage(Language::Armenian); }
  scene::Node* screen = scene.createRoot("Screen");
  scene::Text* label() { return screen->createChild("Label")->addComponent<scene::Text>(); }
};

// The labels are attached after the component exists, so the screen is hidden and shown again to
// have them written.
TEST_F(RewardsTextsTest, TheWheelsSpinLabelIsSmallerInRussianAndFollowsEveryChange) {
  auto* m = screen->addComponent<Localization_Wheel>();
  m->txt_spin = label();
  m->txt_gift = label();
  screen->setActive(false);
  screen->setActive(true);  // written on show
  clock.advance(0.05);      // and listening from its start
  EXPECT_EQ(m->txt_spin->fontSize(), 80.f);
  lm::SetLanguage(Language::Russian);
  EXPECT_EQ(m->txt_spin->fontSize(), 55.f);
  EXPECT_EQ(m->txt_spin->text(), lm::Menu_Wheel_Spin());
  screen->setActive(false);
  lm::SetLanguage(Language::English);  // hidden: still written
  EXPECT_EQ(m->txt_spin->fontSize(), 80.f);
  EXPECT_EQ(m->txt_gift->text(), lm::Flag_Congrats());
}

// SetLevel writes without a new show; the Russian text then appears after a hide and show, still
// with the 12 given earlier.
TEST_F(RewardsTextsTest, TheLevelUpPopupNamesTheLevelItWasGiven) {
  auto* m = screen->addComponent<Localization_LevelUp>();
  m->txt_reached = label();
  m->SetLevel("12");
  EXPECT_EQ(m->txt_reached->text(), "You have reached 12 level!");
  lm::ApplyStoredLanguage(Language::Russian);
  screen->setActive(false);
  screen->setActive(true);
  EXPECT_EQ(m->txt_reached->text(), "У Вас 12 уровень");
}

}  // namespace
}  // namespace tess::rewards
