// Getters of the table types, the table and its chat that compose or choose their text from
// arguments.

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "localisation/catalogue_pick.h"
#include "localisation/texts.h"

namespace tess::LanguageManager {
namespace {

struct Texts {
  std::string_view armenian;
  std::string_view english;
  std::string_view russian;
};

constexpr std::array<Texts, 6> kChatPhrases{{
    {"Լավն էր", "Cool", "Круто"},
    {"Վայ քու", "Oops!", "Упс!"},
    {"Ափսոս", "Too bad!", "Жаль"},
    {"Ապրի՛ ընկերս", "Good Job", "Молодцом"},
    {"Ոչ մի սայի թշնամուն", "No points to the enemy", "Никаких очков противнику"},
    {"Շնորհակալություն", "Thanks", "Спасибо"},
}};

// A number with at most two decimals and a point, trailing zeros dropped ("1.5", "2", "0.13"):
// halves round away from zero.
std::string UpToTwoDecimals(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "∞" : "-∞";
  const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
  std::string text = fmt::format("{:.2f}", rounded);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

}  // namespace

std::string Games_Fast_Description(int chipRequired, int endScore, float timeBetweenVideos) {
  const std::string hours = UpToTwoDecimals(timeBetweenVideos);
  switch (language()) {
    case Language::English:
      return fmt::format(
          "Watch the ad and bet {} red chips to play the Fast game. The score is till {} and the "
          "game is available once in {} hour(s).",
          chipRequired, endScore, hours);
    case Language::Russian:
      return fmt::format(
          "Смотри рекламу и сделай ставку в {} красных фишек для участия в Быстрой игре. Игра до "
          "{} и доступна раз в {} часа.",
          chipRequired, endScore, hours);
    case Language::Armenian:
      break;
  }
  return fmt::format(
      "Դիտի՛ր գովազդ և դի՛ր {} կարմիր միավոր Արագ խաղին մասնակցելու համար: Խաղը մինչև {} է և "
      "հասանելի է {} ժամը մեկ:",
      chipRequired, endScore, hours);
}

std::string Games_Fast_InGame_Description(std::string_view time, int chipRequired) {
  switch (language()) {
    case Language::English:
      return fmt::format(
          "Next ad available in {}. Watch the ad and bet {} red chips to play the Fast game.", time,
          chipRequired);
    case Language::Russian:
      return fmt::format(
          "Следующая реклама доступна через {}. Посмотри рекламу и сделай ставку {} красных фишек "
          "для участия в Быстрой игре.",
          time, chipRequired);
    case Language::Armenian:
      break;
  }
  return fmt::format(
      "Հաջորդ գովազդը հասանելի է {}-ից: Դիտի՛ր գովազդը և դի՛ր {} կարմիր միավոր Արագ խաղին "
      "մասնակցելու համար:",
      time, chipRequired);
}

std::string Games_Cost(int bet, int win) {
  switch (language()) {
    case Language::English:
      return fmt::format("BET {} - WIN {}", bet, win);
    case Language::Russian:
      return fmt::format("СТАВКА {} - ВЫИГРЫШ {}", bet, win);
    case Language::Armenian:
      break;
  }
  return fmt::format("ԴԻ՛Ր {} - ՀԱՂԹԻ՛Ր {}", bet, win);
}

std::string Games_Bonus_Cost(int bet) {
  return fmt::format("{}{}", PickView("ԴԻ՛Ր ", "BET ", "СТАВКА "), bet);
}

std::string Games_UnlockLevel(int lvl) {
  switch (language()) {
    case Language::English:
      return fmt::format("Unlock On Level {}", lvl);
    case Language::Russian:
      return fmt::format("Будет доступна на {} уровне", lvl);
    case Language::Armenian:
      break;
  }
  return fmt::format("Հասանելի է {}-րդ մակարդակից", lvl);
}

std::string Friends_Price(int price) {
  switch (language()) {
    case Language::English:
      return fmt::format("FOR {0}", price);
    case Language::Russian:
      return fmt::format("ЗА {0}", price);
    case Language::Armenian:
      break;
  }
  return fmt::format("{0} ՉԻՊՈՎ", price);
}

std::string Gameplay_ChatDialogue(int id) {
  if (id < 1 || id > static_cast<int>(kChatPhrases.size())) return {};
  const Texts& texts = kChatPhrases[static_cast<std::size_t>(id - 1)];
  return Pick(texts.armenian, texts.english, texts.russian);
}

std::string Gameplay_TalkString(std::string_view s) {
  // Keys are compared exactly; a word without a text (a new announcement, say) is shown as sent.
  if (s == "Order") return Gameplay_Order();
  if (s == "4x") return Gameplay_4x();
  if (s == "blot") return Gameplay_Blot();
  if (s == "reblot") return Gameplay_Reblot();
  if (s == "tierce") return Gameplay_Tierce();
  if (s == "quarte") return "50";
  if (s == "quint") return "100";
  if (s == "Total") return Gameplay_Total();
  if (s == "Taken") return Gameplay_Taken();
  if (s == "Pass") return Gameplay_Pass();
  if (s == "Contra") return Gameplay_Contra();
  if (s == "Recontra") return Gameplay_Recontra();
  if (s == "Hello") return Gameplay_Hello();
  return std::string(s);
}

}  // namespace tess::LanguageManager
