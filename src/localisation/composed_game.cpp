// Getters of the table types, the table and its chat that compose or choose their text from
// arguments.

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "localisation/catalogue_pick.h"
#include "localisation/texts.h"

namespace tess::LanguageManager {
namespace {

constexpr std::array<LanguageTexts, 6> kChatPhrases{{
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

std::string Gameplay_ChatDialogue(int id) {
  if (id < 1 || id > static_cast<int>(kChatPhrases.size())) return {};
  return std::string(InCurrentLanguage(kChatPhrases[static_cast<std::size_t>(id - 1)]));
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
