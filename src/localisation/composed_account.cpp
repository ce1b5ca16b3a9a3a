// Getters of the sign-in, lobby, store, profile and account screens that compose or choose their text
// from arguments.

#include <array>
#include <utility>

#include <fmt/format.h>

#include "localisation/catalogue_pick.h"
#include "localisation/texts.h"

namespace tess::LanguageManager {
namespace {

// The sign-in networks, numbered as the settings' authorization type.
constexpr int kSignInOK = 1;
constexpr int kSignInFacebook = 2;
// Exit_Text2 answers this value with the Google account text, so "native" means Google Play here
// and not a device-independent login.
constexpr int kSignInNative = 3;

// Where the player reaches us when the real-card delivery form cannot be sent.
constexpr std::string_view kSupportEmail = "support@tessarine.example";
constexpr std::string_view kSupportPhone = "+1 555 0100";

// The static lives inside the function, so it is constructed at the first call and can be set from
// any start-up code without depending on initialisation order. Until something is set it is empty,
// and callers have to test it before calling.
std::function<int()>& signInKindSource() {
  static std::function<int()> source;
  return source;
}

// The position is the meaning: VIP_Info_Text takes the advantage number minus one as index, so
// moving or inserting a row changes the text behind existing numbers. The "500" in the last row is
// plain text, tied to no setting.
constexpr std::array<LanguageTexts, 7> kVipAdvantages{{
    {"Նկարի VIP շրջանակ", "Avatar VIP frame", "VIP рамка аватара"},
    {"Սմայլ ուղարկելու հնարավորություն", "Send smiles", "Отправлять смайлики"},
    {"Ուղարկել նամակներ խաղացողներին", "Message players", "Отправлять сообщения игрокам"},
    {"Փոխել անունը խաղում", "Change your nickname", "Изменить свой ник"},
    {"VIP նվերներ ուղարկել", "Send VIP gifts", "Отправлять VIP подарки"},
    {"Խաղալ առանց գովազդի", "No ads", "Нет рекламы"},
    {"Մինչև 500 անվճար դեղին չիպ", "Up to 500 free gold chips", "До 500 бесплатных золотых фишек"},
}};

}  // namespace

// Replaces the previous source, and nullptr removes it. The function is kept and called later, so
// whatever it captures by reference has to live until it is replaced.
void SetSignInKindSource(std::function<int()> source) { signInKindSource() = std::move(source); }

// Only the number is wrapped in the colour tag, which the label has to interpret as rich text. For
// 5 days the Russian result ends in "5</color>дн. VIP", with no space before the unit. Armenian is
// the text after the switch, so the function returns a string on every path.
std::string UserInfo_VIPDays(int days) {
  const std::string number = fmt::format("<color=#EECDABFF>{}</color>", days);
  switch (language()) {
    case Language::English:
      return number + " VIP days left";
    case Language::Russian:
      return "Осталось " + number + "дн. VIP";
    case Language::Armenian:
      break;
  }
  return number + " VIP օր մնաց";
}

std::string Exit_Text2() {
  const auto& source = signInKindSource();
  // An empty std::function throws when called, hence the test. The 0 matches no case below and
  // leads to the empty text.
  const int kind = source ? source() : 0;
  switch (kind) {
    case kSignInOK:
      return Pick(
          "Եթե ցանկանում եք մուտք գործել այլ Odnoklassniki-յան էջով, նախ պետք է դուրս գաք Ձեր "
          "բրաուզերից (դիտարկչից) կամ Odnoklassniki հավելվածից",
          "If you want to log in the game with another Odnoklassniki account, first you need to "
          "log out from your browser or Odnoklassniki App",
          "Если Вы хотите войти с другого Одноклассники аккаунта, Вам нужно выйти из Вашего "
          "браузера или приложения Одноклассники");
    case kSignInFacebook:
      return Pick(
          "Եթե ցանկանում եք մուտք գործել այլ Facebook-յան էջով, նախ պետք է դուրս գաք Ձեր "
          "բրաուզերից (դիտարկչից) կամ Facebook հավելվածից",
          "If you want to log in the game with another Facebook account, first you need to log "
          "out from your browser or Facebook App",
          "Если Вы хотите войти с другого Фейсбук аккаунта, Вам нужно выйти из Вашего браузера "
          "или приложения Фейсбук");
    case kSignInNative:
      return Pick(
          "Եթե ցանկանում եք մուտք գործել այլ Google-էջով, նախ պետք է դուրս գաք Ձեր էջից  Google "
          "Play-ում։",
          "If you want to log in the game with another Google account, first you need to log out "
          "from your  Google Play account",
          "Если Вы хотите войти с другого Гугл аккаунта, Вам нужно выйти из Вашего аккаунта в "
          "приложении Гугл Плей");
    default:
      // No sign-in, and the networks that keep no account in a browser or an app, have no text.
      return {};
  }
}

std::string VIP_Info_Text(int number) {
  // The check comes before the subtraction and the cast: 0 would otherwise become a huge unsigned
  // index, and INT_MIN minus one would overflow. Valid numbers are 1 to 7.
  if (number < 1 || number > static_cast<int>(kVipAdvantages.size())) return {};
  return std::string(InCurrentLanguage(kVipAdvantages[static_cast<std::size_t>(number - 1)]));
}

// Named a title, but it returns the whole message. The e-mail address comes before the telephone
// number in the three languages.
std::string RealCardOffer_FailTitle() {
  switch (language()) {
    case Language::English:
      return fmt::format("Oops! Something went wrong. Please contact us {} or {}", kSupportEmail,
                         kSupportPhone);
    case Language::Russian:
      return fmt::format("Упс! Что-то пошло не так. Свяжитесь с нами {} или {}", kSupportEmail,
                         kSupportPhone);
    case Language::Armenian:
      break;
  }
  return fmt::format("Վա՛յ, ինչ-որ խնդիր է առաջացել։ Խնդրում ենք կապ հաստատել մեզ հետ՝ {} կամ {}",
                     kSupportEmail, kSupportPhone);
}

}  // namespace tess::LanguageManager
