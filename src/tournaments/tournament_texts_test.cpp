/*
 * Checks that tournament text components fill their labels at the right moment and with the right
 * values. Each test adds a component to an active screen, wires only the labels it reads, then
 * triggers a write by hiding and showing the screen or by advancing the clock. Expected strings
 * are mostly fetched from the language functions at the time of the check, so they follow the
 * current language.
 */
#include "tournaments/tournament_texts.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "shell/shell_test_world.h"
#include "localisation/text_case.h"
#include "tournaments/tournament_manager.h"

namespace tess::tournaments {
namespace {

namespace lm = tess::LanguageManager;
using Language = lm::Language;

struct TournamentTextsTest : shell_test::ShellWorld {
  TournamentTextsTest() { lm::ApplyStoredLanguage(Language::English); }
  // Language and minLevel are global state that outlives the fixture, so both are reset here to
  // keep one test from affecting the next.
  ~TournamentTextsTest() override {
    lm::ApplyStoredLanguage(Language::Armenian);
    TournamentManager::minLevel = 0;
  }
  scene::Node* screen = scene.createRoot("Screen");
  scene::Text* label() { return screen->createChild("Label")->addComponent<scene::Text>(); }
};

TEST_F(TournamentTextsTest, TheInformationScreenNamesLevelTwentyWhateverTheConfiguredLevel) {
  // Differs from 20 on purpose: a text built from the configured level would show 7 and fail
  // below.
  TournamentManager::minLevel = 7;
  auto* m = screen->addComponent<Localization_Tournament_Info>();
  m->_unlockLevelText = label();
  m->_getAccessText = label();
  m->_vipMonthText = label();
  m->_closeBotText = label();
  m->_rewardsTabText = label();
  // The labels were wired after the component was added to an active screen, so a fresh show is
  // needed to write them.
  screen->setActive(false);
  screen->setActive(true);
  EXPECT_EQ(m->_unlockLevelText->text(), lm::Tournament_Unlock_Level(20));
  EXPECT_EQ(m->_getAccessText->text(), lm::Tournament_Access_Level(20));
  EXPECT_EQ(m->_vipMonthText->text(), lm::Tournament_VIP_Month(1));
  EXPECT_EQ(m->_closeBotText->text(), lm::Tournament_Close());
  EXPECT_EQ(m->_rewardsTabText->text(), lm::Tournament_Rewards());

  // A new language shows on the next show.
  lm::SetLanguage(Language::Russian);
  // The right side is now Russian while the label still holds the English text.
  EXPECT_NE(m->_unlockLevelText->text(), lm::Tournament_Unlock_Level(20)) << "written on show only";
  screen->setActive(false);
  screen->setActive(true);
  EXPECT_EQ(m->_unlockLevelText->text(), lm::Tournament_Unlock_Level(20));
}

TEST_F(TournamentTextsTest, TheUnlockNoticeUpperCasesItsSecondHalfAndShowsTheLevel) {
  TournamentManager::minLevel = 5;
  auto* m = screen->addComponent<Localization_Tournament_Unlock>();
  m->txt_unlocks = label();
  m->txt_levelNumber = label();
  clock.advance(0.05);
  EXPECT_EQ(m->txt_unlocks->text(), lm::Tournament_Unlock(1) + " " + UpperCase(lm::Tournament_Unlock(2)));
  EXPECT_EQ(m->txt_levelNumber->text(), "5");
  // No hide and show follows, so the language change itself must rewrite the label.
  lm::SetLanguage(Language::Armenian);
  EXPECT_EQ(m->txt_unlocks->text(), lm::Tournament_Unlock(1) + " " + UpperCase(lm::Tournament_Unlock(2)));
}

TEST_F(TournamentTextsTest, TheTableChoiceGivesThePointsOfTheBiggerTables) {
  auto* m = screen->addComponent<Localization_Tournament_GamePick>();
  m->txt_points_1 = label();
  m->txt_points_2 = label();
  m->txt_professional = label();
  screen->setActive(false);
  screen->setActive(true);
  // These literals hold only in English, which the fixture selects.
  EXPECT_EQ(m->txt_points_1->text(), "+20 POINTS");
  EXPECT_EQ(m->txt_points_2->text(), "+40 POINTS");
  EXPECT_EQ(m->txt_professional->text(), lm::Games_Professional());
}

}  // namespace
}  // namespace tess::tournaments
