/*
 * Drives the text components as a running screen would: a component is added to a node, labels are
 * put in its fields, and the clock runs so that it starts and writes them. The expected words come
 * from the language manager, asked in the same language. Labels must be set before the clock
 * advances, because the first write happens at the start. Most fields are left without a label, so
 * Translate has to pass over those.
 */
#include "teams/team_texts.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "shell/shell_test_world.h"

namespace tess::teams {
namespace {

namespace lm = tess::LanguageManager;
using Language = lm::Language;

struct TeamTextsTest : shell_test::ShellWorld {
  TeamTextsTest() { lm::ApplyStoredLanguage(Language::English); }
  // The chosen language outlasts the fixture, so it is put to Armenian at the end whatever the
  // test switched to.
  ~TeamTextsTest() override { lm::ApplyStoredLanguage(Language::Armenian); }
  scene::Node* screen = scene.createRoot("Screen");
  scene::Text* label() { return screen->createChild("Label")->addComponent<scene::Text>(); }
};

TEST_F(TeamTextsTest, TheDashboardRepeatsItsTitlesAndPutsTheIconBeforeTheInvitation) {
  auto* m = screen->addComponent<Localization_Dashboard>();
  m->_sendInvitation = label();
  m->_fillYourTeamTitle3 = label();
  m->_battlesProgressTitle = label();
  m->_gotItButton2 = label();
  clock.advance(0.05);
  lm::SetLanguage(Language::Russian);
  EXPECT_EQ(m->_sendInvitation->text(), "telegram-icon " + lm::Dashboard_SendInvitation());
  EXPECT_EQ(m->_fillYourTeamTitle3->text(), lm::Dashboard_FillYourTeamTitle());
  EXPECT_EQ(m->_battlesProgressTitle->text(), lm::Dashboard_BattleTitle());
  EXPECT_EQ(m->_gotItButton2->text(), lm::Team_Got_It());
}

TEST_F(TeamTextsTest, ADestroyedTeamItemIsNoLongerWrittenAndTheLogoSetsAreWrittenOnce) {
  auto* item = screen->addComponent<Localization_TeamItem>();
  scene::Text* join = label();
  item->_joinText = join;
  scene::Node* sets = scene.createRoot("Sets");
  auto* icons = sets->addComponent<Localization_IconSet>();
  scene::Text* free = sets->createChild("Free")->addComponent<scene::Text>();
  icons->_freeText = free;
  clock.advance(0.05);
  EXPECT_EQ(free->text(), lm::Team_Set_Free());

  // Counted while both components are listening or have had the chance to. A drop of exactly one
  // shows that the item left the event when its node was destroyed, and that nothing else left
  // with it.
  const std::size_t listeners = lm::OnLanguageChange().subscriberCount();
  screen->destroy();
  clock.advance(0.05);
  EXPECT_EQ(lm::OnLanguageChange().subscriberCount(), listeners - 1);
  lm::SetLanguage(Language::Russian);
  EXPECT_EQ(free->text(), [] {
    lm::ApplyStoredLanguage(Language::English);
    std::string english = lm::Team_Set_Free();
    lm::ApplyStoredLanguage(Language::Russian);
    return english;
  }()) << "the logo sets keep the language they started in";
}

TEST_F(TeamTextsTest, TheWinRateFieldIsDescribedForTheWholeRange) {
  auto* creation = screen->addComponent<Localization_TeamCreation>();
  auto* info = screen->addComponent<Localization_TeamInfo>();
  creation->_winRateDescription = label();
  info->_winRateDescription = label();
  clock.advance(0.05);
  EXPECT_EQ(creation->_winRateDescription->text(), lm::Team_Creation_WinRateDescription(0, 100));
  EXPECT_EQ(info->_winRateDescription->text(), lm::Team_Creation_WinRateDescription(0, 100));
}

}  // namespace
}  // namespace tess::teams
