// The badge texts and the calculation lines: the data in the order of the languages, the getters
// that read it, and the plain texts of the badge screens.

#include <array>
#include <cstddef>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "localisation/language_test_support.h"
#include "localisation/texts.h"

namespace tess::texts_test {
namespace {

namespace lm = LanguageManager;
using lm::Language;
using ItemType = lm::TournamentCalculationsPopup::ItemType;

// Each row names a getter, the language and the exact text expected, down to the space that ends
// the Armenian "playTournament" task. Getters without an argument are passed by address; those
// with one are wrapped in a lambda that fixes it.
TEST_F(LanguageTest, BadgeTextsAreExactlyAsWritten) {
  // The rows cover a placeholder at the start of a text ("shadowAttack" in Armenian), one in the
  // middle, a count of 0, and a text without any placeholder ("don").
  ExpectTexts({
      {"Badges_Title(napoleon)", [] { return lm::Badges_Title("napoleon"); }, Language::Armenian, "Նապոլեոն"},
      {"Badges_Title(napoleon)", [] { return lm::Badges_Title("napoleon"); }, Language::English, "Napoleon"},
      {"Badges_Title(napoleon)", [] { return lm::Badges_Title("napoleon"); }, Language::Russian, "Наполеон"},
      {"Badges_Title(playBig)", [] { return lm::Badges_Title("playBig"); }, Language::Russian, "Играй в Большую (игру)"},
      {"Badges_Description(greateVictory, 50)", [] { return lm::Badges_Description("greateVictory", 50); }, Language::English, "Win 50 times!"},
      {"Badges_Description(shadowAttack, 3)", [] { return lm::Badges_Description("shadowAttack", 3); }, Language::Armenian, "3 անգամ չախի'ր տուզը"},
      {"Badges_Description(playTournament, 10)", [] { return lm::Badges_Description("playTournament", 10); }, Language::Armenian, "Խաղա՛ Մրցաշարում 10 անգամ "},
      {"Badges_Description(superBlot, 0)", [] { return lm::Badges_Description("superBlot", 0); }, Language::English, "Get belote-rebelote 0 times"},
      {"Badges_CurrentAchievementInfo(chiefAccountant, 12)", [] { return lm::Badges_CurrentAchievementInfo("chiefAccountant", 12); }, Language::English, "You played 12 times"},
      {"Badges_CurrentAchievementInfo(don, 9)", [] { return lm::Badges_CurrentAchievementInfo("don", 9); }, Language::Russian, "Ты был активным,играя 1 игру каждый день"},
      {"Badges_CurrentAchievementInfo(noTrump, 2)", [] { return lm::Badges_CurrentAchievementInfo("noTrump", 2); }, Language::Armenian, "Դու ասել ես՝ չկա կոզիր 2 անգամ (հանելով)"},
      {"Badges_ViewAll", &lm::Badges_ViewAll, Language::Russian, "Список"},
      {"CalculationItemPoints", &lm::CalculationItemPoints, Language::Russian, "очк"},
      {"CalculationPopupDescription", &lm::CalculationPopupDescription, Language::Armenian, "Ամենավերջում  խաղի հաշիվը բազմապատկվում է 0.04-ով (Oրինակ 151 * 0.04)"},
      {"CalculationPopupDescription", &lm::CalculationPopupDescription, Language::Russian, "В конце счет игры умножается на 0.04 (Например 151* 0.04)  "},
      {"Badges_RewardsCountTextSingular", &lm::Badges_RewardsCountTextSingular, Language::English, "You worked hard and got 1 New Badge!"},
      {"Badges_RewardsCountTextPlural(3)", [] { return lm::Badges_RewardsCountTextPlural(3); }, Language::English, "You worked hard and got 3 New Badges!"},
      {"Badges_RewardsCountTextPlural(3)", [] { return lm::Badges_RewardsCountTextPlural(3); }, Language::Armenian, "Դու լավ խաղացիր և ստացար 3 Նոր Բեյջ "},
      {"Badges_RewardsCountTextPlural(3)", [] { return lm::Badges_RewardsCountTextPlural(3); }, Language::Russian, "Ты постарался на славу и получил 3 Новых Бейджа!"},
      {"Badges_ClaimButton", &lm::Badges_ClaimButton, Language::English, "CLAIM"},
      {"Badges_PopupDescription", &lm::Badges_PopupDescription, Language::English, "Press the button below and claim your Rewards."},
  });
}

TEST_F(LanguageTest, BadgesWithoutACountShowTheirTextForAnyCount) {
  for (Language language : lm::kLanguages) {
    // The getters read the current language at each call, so it has to be set before them.
    lm::ApplyStoredLanguage(language);
    for (const char* id : {"sniper", "don"}) {
      // 1 and 99 would give different strings if either text had a placeholder.
      EXPECT_EQ(lm::Badges_Description(id, 1), lm::Badges_Description(id, 99)) << id;
      EXPECT_EQ(lm::Badges_CurrentAchievementInfo(id, 1), lm::Badges_CurrentAchievementInfo(id, 99)) << id;
    }
  }
  // The loop leaves the last of kLanguages in force, so the language is set again for the literal
  // text below.
  lm::ApplyStoredLanguage(Language::English);
  // The comparisons above would also hold for two empty strings; this one shows that a text really
  // comes back.
  EXPECT_EQ(lm::Badges_Description("sniper", 7), "Get maximally close number to your order (max. +2)");
}

TEST_F(LanguageTest, UnknownBadgeIdsGiveNoText) {
  for (Language language : lm::kLanguages) {
    lm::ApplyStoredLanguage(language);
    // Each id misses in its own way: a capital letter, nothing at all, a trailing space, a
    // spelling without the second "e" of the table's "greateVictory", and a word that is in no
    // table. Ids are neither trimmed nor changed in case.
    for (const char* id : {"Napoleon", "", "napoleon ", "greatVictory", "unknown"}) {
      SCOPED_TRACE(id);
      EXPECT_EQ(lm::Badges_Title(id), "");
      // The count must not appear on its own: the result is "", not "5".
      EXPECT_EQ(lm::Badges_Description(id, 5), "");
      EXPECT_EQ(lm::Badges_CurrentAchievementInfo(id, 5), "");
    }
  }
}

TEST_F(LanguageTest, BadgeListsHoldTheSameTwentyIdsWithATaskCountEach) {
  const auto titles = lm::badgeTitles();
  const auto tasks = lm::badgeDescriptions();
  const auto progress = lm::badgeCompletedDescription();
  // The sizes are asserted before the loop because it reads all three lists with the same index.
  ASSERT_EQ(titles.size(), 20u);
  ASSERT_EQ(tasks.size(), titles.size());
  ASSERT_EQ(progress.size(), titles.size());
  std::set<std::string_view> ids;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    SCOPED_TRACE(titles[i].id);
    ids.insert(titles[i].id);
    // The lists must agree position by position, not merely hold the same ids in some order.
    EXPECT_EQ(tasks[i].id, titles[i].id);
    EXPECT_EQ(progress[i].id, titles[i].id);
    // Every task and progress text counts with "{0}" in all three languages, except the two badges
    // that have no count.
    const bool counted = titles[i].id != "sniper" && titles[i].id != "don";
    for (std::size_t l = 0; l < 3; ++l) {
      // Checked in both directions: a counted badge that lacks its placeholder in one language
      // fails, and so does a stray "{0}" in "sniper" or "don".
      EXPECT_EQ(tasks[i].texts[l].find("{0}") != std::string_view::npos, counted) << l;
      EXPECT_EQ(progress[i].texts[l].find("{0}") != std::string_view::npos, counted) << l;
    }
  }
  // The set drops repeats, so 20 entries here mean that no id occurs twice among the titles.
  EXPECT_EQ(ids.size(), 20u);
  EXPECT_EQ(titles.front().id, "napoleon");
  EXPECT_EQ(titles.back().id, "noTrump");
}

TEST_F(LanguageTest, BadgeDataIsInLanguageOrderUnlikeServerTexts) {
  // The data holds Armenian, English, Russian and is indexed by the language itself; a server's
  // three-language array holds Armenian, Russian, English and is indexed through ServerTextIndex.
  const lm::LanguageTexts napoleon = lm::badgeTitles().front().texts;
  EXPECT_EQ(napoleon[0], "Նապոլեոն");
  EXPECT_EQ(napoleon[1], "Napoleon");
  EXPECT_EQ(napoleon[2], "Наполеон");
  // Deliberately in the server's order, with a different word for each language, so an index taken
  // from the wrong order shows at once.
  const std::array<std::string, 3> serverTexts{"Բարև", "Привет", "Hello"};
  struct Expected {
    Language language;
    const char* badge;
    const char* server;
  };
  // The two orders agree only for Armenian, at 0. English is 1 in the badge data and 2 in a
  // server's array, and Russian is the other way round.
  const Expected cases[] = {
      {Language::Armenian, "Նապոլեոն", "Բարև"},
      {Language::English, "Napoleon", "Hello"},
      {Language::Russian, "Наполеон", "Привет"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(lm::LanguageName(c.language));
    lm::ApplyStoredLanguage(c.language);
    // The same text reached in two ways: from the entry directly, and on the next line through the
    // lookup by id.
    EXPECT_EQ(lm::InCurrentLanguage(napoleon), c.badge);
    EXPECT_EQ(lm::Badges_Title("napoleon"), c.badge);
    EXPECT_EQ(serverTexts[static_cast<std::size_t>(lm::ServerTextIndex())], c.server);
  }
}

TEST_F(LanguageTest, CalculationLinesByType) {
  struct Line {
    ItemType type;
    const char* english;
  };
  // One row for each of the twelve types, so two lines swapped in the table would show up here.
  const Line lines[] = {
      {ItemType::opponentLeave, "Opponent left the game"}, {ItemType::capot, "Capot"},
      {ItemType::win, "Win"},                              {ItemType::repiko, "Repiko"},
      {ItemType::bigRoom, "Big room"},                     {ItemType::professionalRoom, "Professional room"},
      {ItemType::contraWon, "Contra win"},                 {ItemType::sniperPoint, "Sniper point"},
      {ItemType::recontraWon, "Recontra win"},             {ItemType::ATrump, "A trump"},
      {ItemType::roundWin, "Round win"},                   {ItemType::opponentLoose, "Opponent lose"},
  };
  lm::ApplyStoredLanguage(Language::English);
  for (const auto& line : lines) EXPECT_EQ(lm::CalculationItem(line.type), line.english);
  // Spot checks in the other two languages; the loop above covers only English.
  ExpectTexts({
      {"ATrump", [] { return lm::CalculationItem(ItemType::ATrump); }, Language::Russian, "Без козыря"},
      {"ATrump", [] { return lm::CalculationItem(ItemType::ATrump); }, Language::Armenian, "Առանց կոզր"},
      {"capot", [] { return lm::CalculationItem(ItemType::capot); }, Language::Russian, "Капут"},
      {"sniperPoint", [] { return lm::CalculationItem(ItemType::sniperPoint); }, Language::Russian, "Снайпер"},
  });
  // A type the server may send beyond the known lines has no text.
  for (int outside : {-1, 12, 1000}) {
    // 12 is the first value after the last line, 1000 lies far beyond it, and -1 checks that a
    // negative type is refused by the same bound.
    EXPECT_EQ(lm::CalculationItem(static_cast<ItemType>(outside)), "") << outside;
  }
}

}  // namespace
}  // namespace tess::texts_test
