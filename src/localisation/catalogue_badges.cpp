// Texts of the badge screens and of the point calculation popup of tournament games.
// Getters with three fixed texts, in catalogue order.

#include "localisation/texts.h"

#include "localisation/catalogue_pick.h"

namespace tess::LanguageManager {

// The wording is free: Armenian says "all" and Russian "list", which keeps the caption short in
// both.
std::string Badges_ViewAll() {
  return Pick("Բոլորը",
              "View all",
              "Список");
}

std::string Badges_ClaimButton() {
  return Pick("ՍՏԱՆԱԼ",
              "CLAIM",
              "ЗАБРАТЬ");
}

std::string Badges_NextBadgeText() {
  return Pick("Հաջորդ նվաճումը",
              "Next achievement",
              "Следующее достижение");
}

std::string Badges_YourRewards() {
  return Pick("Քո մրցանակները",
              "Your rewards",
              "Твои награды");
}

std::string Badges_LevelUpDescription() {
  return Pick("Հավաքի՛ր բոլոր բեյջերը և բարձրացրո՛ւ մակարդակդ",
              "Collect all badges and level up",
              "Собери все бейджи и повысь уровень");
}

std::string Badges_AchievementText() {
  return Pick("ՆՎԱՃՈՒՄՆԵՐ",
              "ACHIEVEMENTS",
              "ДОСТИЖЕНИЯ");
}

std::string Badges_PopupDescription() {
  return Pick("Սեղմի՛ր ներքևի կոճակը և ստացի՛ր քո մրցանակները։",
              "Press the button below and claim your Rewards.",
              "Нажми кнопку ниже и забери свои Награды.");
}

// The 1 is part of the text and the noun is singular, so it is right for exactly one new badge.
std::string Badges_RewardsCountTextSingular() {
  return Pick("Դու լավ խաղացիր և ստացար 1 Նոր Բեյջ",
              "You worked hard and got 1 New Badge!",
              "Ты постарался на славу и получил 1 Новый Бейдж!");
}

// Differs from the plural version in the noun ending alone. Nothing here looks at a number, so the
// caller has to choose between the two by its count of rewards.
std::string Badges_ClaimRewardsButtonSingular() {
  return Pick("ՍՏԱՆԱԼ ՄՐՑԱՆԱԿԸ",
              "CLAIM REWARD",
              "ЗАБРАТЬ НАГРАДУ");
}

std::string Badges_ClaimRewardsButtonPlural() {
  return Pick("ՍՏԱՆԱԼ ՄՐՑԱՆԱԿՆԵՐԸ",
              "CLAIM REWARDS",
              "ЗАБРАТЬ НАГРАДЫ");
}

// The Russian form is the plain plural, good for a label but not behind a number such as 5, which
// calls for another ending.
std::string Badges_BadgesTextPlural() {
  return Pick("Բեյջեր",
              "Badges",
              "Бейджи");
}

std::string Badges_BadgesTextSingular() {
  return Pick("Բեյջ",
              "Badge",
              "Бейдж");
}

// An abbreviation without a leading space; whoever puts it behind a number has to add the gap, as
// in "12 pts".
std::string CalculationItemPoints() {
  return Pick("մվ",
              "pts",
              "очк");
}

std::string CalculationPopupTitle() {
  return Pick("Մրցաշարի հաշվարկ",
              "Tournament calculation",
              "Расчет турнира");
}

// The factor 0.04 is plain text and occurs twice in each language, in the rule and in the example.
// By that rule a score of 151 gives 151 * 0.04 = 6.04 points. If the factor used for the
// calculation changes, six places in these strings have to follow.
std::string CalculationPopupDescription() {
  return Pick("Ամենավերջում  խաղի հաշիվը բազմապատկվում է 0.04-ով (Oրինակ 151 * 0.04)",
              "At the end, the game score gets multiplied by 0.04. (For example, 151 * 0.04)",
              "В конце счет игры умножается на 0.04 (Например 151* 0.04)  ");
}

}  // namespace tess::LanguageManager
