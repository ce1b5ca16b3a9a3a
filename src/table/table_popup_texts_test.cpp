/*
 * Checks that the popup text components fill their labels at start and write them again, with the
 * values they hold, when the language changes. Each test hangs a component and its labels on one
 * root node, steps the clock so the component starts, then compares the labels with what the text
 * functions return.
 */
#include "table/table_popup_texts.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "shell/shell_test_world.h"

namespace tess::table {
namespace {

namespace lm = tess::LanguageManager;
using Language = lm::Language;

// The destructor sets Armenian whatever language the test ended in, so a switch to Russian does
// not carry over into the next test.
struct TablePopupTextsTest : shell_test::ShellWorld {
  TablePopupTextsTest() { lm::ApplyStoredLanguage(Language::English); }
  ~TablePopupTextsTest() override { lm::ApplyStoredLanguage(Language::Armenian); }
  scene::Node* screen = scene.createRoot("Screen");
  scene::Text* label() { return screen->createChild("Label")->addComponent<scene::Text>(); }
};

TEST_F(TablePopupTextsTest, SevenPhraseLabelsGetTheSixPhrasesAndAnEmptyOne) {
  auto* m = screen->addComponent<Localization_ChatPanel>();
  std::vector<scene::Text*> labels;
  for (int i = 0; i < 7; ++i) {
    labels.push_back(label());
    // Added before the clock step, since the first write covers just the labels in the list at
    // that moment.
    m->txt_dialogues.emplace_back(labels.back());
  }
  clock.advance(0.05);
  EXPECT_EQ(labels[0]->text(), "Cool");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(labels[static_cast<std::size_t>(i)]->text(), lm::Gameplay_ChatDialogue(i + 1));
  EXPECT_EQ(labels[6]->text(), "");
  lm::SetLanguage(Language::Russian);
  EXPECT_EQ(labels[0]->text(), "Круто");
}

TEST_F(TablePopupTextsTest, TheFastGamePopupsWriteTheirKeptValuesInEveryLanguage) {
  auto* lobby = screen->addComponent<Localization_FastGamePopupLobby>();
  lobby->descriptionText = label();
  lobby->titleText = label();
  auto* inGame = screen->addComponent<Localization_FastGamePopupInGame>();
  inGame->descriptionText = label();
  std::string timeLeft = "02:59:10";
  // Captured by reference, so the new time set further down reaches the popup without a new
  // function.
  inGame->timeLeftText = [&] { return timeLeft; };
  clock.advance(0.05);

  lobby->SetValues(500, 51, 2.5f);
  inGame->SetValues(500);
  EXPECT_EQ(lobby->descriptionText->text(), lm::Games_Fast_Description(500, 51, 2.5f));
  EXPECT_EQ(inGame->descriptionText->text(), lm::Games_Fast_InGame_Description("02:59:10", 500));
  // No SetValues follows the switch, so the numbers can come only from the fields kept earlier.
  lm::SetLanguage(Language::Russian);
  EXPECT_EQ(lobby->descriptionText->text(), lm::Games_Fast_Description(500, 51, 2.5f));
  EXPECT_EQ(lobby->titleText->text(), lm::Games_Fast_Game());
  timeLeft = "02:59:09";
  inGame->Translate();  // the popup's countdown
  EXPECT_EQ(inGame->descriptionText->text(), lm::Games_Fast_InGame_Description("02:59:09", 500));
}

TEST_F(TablePopupTextsTest, EveryBuyButtonOfTheGiftPanelFollowsTheLanguage) {
  auto* m = screen->addComponent<Localization_GiftPanel>();
  for (int i = 0; i < 3; ++i) m->txt_gifts_buy.emplace_back(label());
  clock.advance(0.05);
  lm::SetLanguage(Language::Russian);
  // The expected text is asked for after the switch, so it is the Russian one.
  for (const auto& b : m->txt_gifts_buy) EXPECT_EQ(b->text(), lm::Gameplay_GiftPanel_Buy());
}

}  // namespace
}  // namespace tess::table
