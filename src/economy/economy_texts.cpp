/*
 * Writes the texts of the store, VIP, real-card and countdown screens into their labels in the
 * current language. For each component a table ties a property name to a label member and to the
 * function that gives its text. The same table serves twice: Translate writes the labels through
 * it, and registerEconomyTexts registers the component with it. What a table cannot express, such
 * as a text with a percentage, numbered lines, a dropdown or a picture for each language, is
 * handled in that component's Translate and registered by separate properties. Translate has to
 * run again after a language change, since the labels keep what was last written.
 */
#include "economy/economy_texts.h"

#include <fmt/format.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/scene/component_registry.h"
#include "shell/component_props.h"

namespace tess::economy {
namespace {

namespace lm = tess::LanguageManager;
using shell::LabelTable;
using shell::registerMember;
using shell::member_props::textListRef;
using shell::member_props::textRef;

using BC = Localization_BuyChips;
// The texts are named without being called, so they are looked up when the table is written, not
// when it is built. The week, month and year texts are also used by kVipBuy, and each
// playing-cards and bonus text serves both its plain and its VIP label, so changing one changes
// every place. The labels txt_free, txt_free2 and txt_chips are missing here because they are
// lists; Translate fills them itself.
const LabelTable<BC> kBuyChips{{"txt_tab_red", &BC::txt_tab_red, lm::Menu_BuyChips_Tab_RedChips},
                               {"txt_tab_gold", &BC::txt_tab_gold, lm::Menu_BuyChips_Tab_GoldChips},
                               {"txt_tab_vip", &BC::txt_tab_vip, lm::Menu_BuyChips_Tab_VIP},
                               {"txt_tab_offer", &BC::txt_tab_offer, lm::Menu_BuyChips_Tab_Offer},
                               {"txt_vip_week", &BC::txt_vip_week, lm::VIP_Buy_Week},
                               {"txt_vip_month", &BC::txt_vip_month, lm::VIP_Buy_Month},
                               {"txt_vip_year", &BC::txt_vip_year, lm::VIP_Buy_Year},
                               {"txt_best_seller", &BC::txt_best_seller, lm::Menu_BuyChips_BestSeller},
                               {"txt_best_value", &BC::txt_best_value, lm::Menu_BuyChips_BestValue},
                               {"playingCardsText", &BC::playingCardsText, lm::RealCardOffer_PlayingCards},
                               {"vipPlayingCardsText", &BC::vipPlayingCardsText, lm::RealCardOffer_PlayingCards},
                               {"bonusText", &BC::bonusText, lm::RealCardOffer_Bonus},
                               {"vipBonusText", &BC::vipBonusText, lm::RealCardOffer_Bonus}};

using FC = Localization_FreeChips;
// One table covers two groups of texts, the free-chips menu and the prompt to watch a video,
// because one component holds the labels of both.
const LabelTable<FC> kFreeChips{{"txt_title", &FC::txt_title, lm::Menu_FreeChips_Title},
                                {"txt_video", &FC::txt_video, lm::Menu_FreeChips_Video},
                                {"txt_friend", &FC::txt_friend, lm::Menu_FreeChips_Friend},
                                {"txt_watch_title", &FC::txt_watch_title, lm::WatchAd_Title},
                                {"txt_watch_description", &FC::txt_watch_description, lm::WatchAd_Description},
                                {"txt_watch", &FC::txt_watch, lm::WatchAd_Button}};

using VB = Localization_VIP_Buy;
const LabelTable<VB> kVipBuy{{"txt_flag", &VB::txt_flag, lm::VIP_Buy_Flag},
                             {"txt_week", &VB::txt_week, lm::VIP_Buy_Week},
                             {"txt_month", &VB::txt_month, lm::VIP_Buy_Month},
                             {"txt_year", &VB::txt_year, lm::VIP_Buy_Year}};

using VE = Localization_VIP_EditName;
const LabelTable<VE> kVipEditName{{"txt_save", &VE::txt_save, lm::VIP_EditName_Save},
                                  {"txt_cancel", &VE::txt_cancel, lm::VIP_EditName_Cancel},
                                  {"txt_placeholder", &VE::txt_placeholder, lm::VIP_EditName_EnterNickname}};

using VX = Localization_VIP_Expired;
const LabelTable<VX> kVipExpired{{"txt_text", &VX::txt_text, lm::VIP_Expired_Text},
                                 {"txt_button", &VX::txt_button, lm::VIP_Expired_Button}};

using VI = Localization_VIP_Info;
// Holds only the single labels. The numbered lines of txt_text are filled by index in Translate
// and bound one by one at registration.
const LabelTable<VI> kVipInfo{{"txt_flag", &VI::txt_flag, lm::VIP_Info_Flag},
                              {"txt_button", &VI::txt_button, lm::VIP_Info_Button}};


using RC = Localization_RealCardOffer;
// The labels txt_cancel and txt_cancel_button share one text, while txt_cancel_title has its own;
// txt_ok takes the common text rather than one of this offer.
const LabelTable<RC> kRealCard{{"txt_title", &RC::txt_title, lm::RealCardOffer_Title},
                               {"txt_fill", &RC::txt_fill, lm::RealCardOffer_Fill},
                               {"txt_full_name", &RC::txt_full_name, lm::RealCardOffer_FullName},
                               {"txt_email", &RC::txt_email, lm::RealCardOffer_Email},
                               {"txt_city", &RC::txt_city, lm::RealCardOffer_City},
                               {"txt_address", &RC::txt_address, lm::RealCardOffer_Address},
                               {"txt_zip", &RC::txt_zip, lm::RealCardOffer_ZIP},
                               {"txt_phone", &RC::txt_phone, lm::RealCardOffer_Phone},
                               {"txt_submit", &RC::txt_submit, lm::RealCardOffer_SubmitButton},
                               {"txt_cancel", &RC::txt_cancel, lm::RealCardOffer_CancelButton},
                               {"txt_fail_title", &RC::txt_fail_title, lm::RealCardOffer_FailTitle},
                               {"txt_success_title", &RC::txt_success_title, lm::RealCardOffer_SuccessTitle},
                               {"txt_cancel_title", &RC::txt_cancel_title, lm::RealCardOffer_CancelTitle},
                               {"txt_cancel_button", &RC::txt_cancel_button, lm::RealCardOffer_CancelButton},
                               {"txt_yes", &RC::txt_yes, lm::RealCardOffer_Yes},
                               {"txt_no", &RC::txt_no, lm::RealCardOffer_No},
                               {"txt_ok", &RC::txt_ok, lm::Common_OK}};

using CD = Localization_CountDownTimer;
const LabelTable<CD> kCountDown{{"txt_getcoins", &CD::txt_getcoins, lm::Menu_CountDown}};

// The enum's numeric value serves as an index into the countdown's layouts and pictures.
// Reordering the languages means reordering both of those with them.
int languageIndex() { return static_cast<int>(LanguageManager::language()); }

}  // namespace

// ---- store ------------------------------------------------------------------------------------

void Localization_BuyChips::SetFreePercent(int percent) {
  // The percentage is stored before the texts are written because Translate reads it from the
  // member; that is also how it survives a later change of language.
  freePercent = percent;
  Translate();
}

void Localization_BuyChips::Translate() {
  kBuyChips.write(*this);
  // With 20 the text is "20% " followed by the translated word; with 0 or a negative number it is
  // the word alone, so a "0%" is never shown.
  const std::string free =
      freePercent > 0 ? fmt::format("{}% {}", freePercent, lm::NotEnough_Free()) : lm::NotEnough_Free();
  // Both lists receive the same text, which keeps every such label in the store in step.
  write(txt_free, free);
  write(txt_free2, free);
  write(txt_chips, lm::Menu_BuyChips_Chips());
}

void Localization_FreeChips::Translate() { kFreeChips.write(*this); }

// ---- VIP --------------------------------------------------------------------------------------

void Localization_VIP_Buy::Translate() { kVipBuy.write(*this); }
void Localization_VIP_EditName::Translate() { kVipEditName.write(*this); }
void Localization_VIP_Expired::Translate() { kVipExpired.write(*this); }

void Localization_VIP_Info::Translate() {
  kVipInfo.write(*this);
  // The size is set on each translation, not just for Armenian, so that switching from Armenian to
  // another language brings the usual size back.
  const float size = LanguageManager::language() == LanguageManager::Language::Armenian ? kArmenianFontSize : kFontSize;
  for (std::size_t i = 0; i < txt_text.size(); ++i) {
    scene::Text* t = txt_text[i].get();
    // An unbound line is skipped without shifting the others: if the third label is missing, the
    // fourth still gets text 4.
    if (!t) continue;
    t->setFontSize(size);
    // The labels count from 0 and the texts from 1, so label 0 takes text 1 and label 6 takes text
    // 7.
    t->setText(lm::VIP_Info_Text(static_cast<int>(i) + 1));
  }
}

// ---- real-card offer --------------------------------------------------------------------------

void Localization_RealCardOffer::Translate() {
  kRealCard.write(*this);
  scene::Dropdown* list = countryDropdown.get();
  if (!list) return;
  // Works on a copy of the options and hands the whole list back, since only the first entry
  // changes; the entries after it keep their order and wording.
  std::vector<std::string> options = list->options();
  const std::string country = lm::RealCardOffer_Country();
  // The first option is taken to be the prompt, not a real country: whatever stands there is
  // replaced. An empty list gets the prompt as its only entry, because front() on an empty vector
  // is undefined behaviour.
  if (options.empty()) {
    options.push_back(country);
  } else {
    options.front() = country;
  }
  list->setOptions(std::move(options));
  if (scene::Text* caption = list->caption.get()) caption->setText(country);
}

// ---- countdown --------------------------------------------------------------------------------

const std::array<Localization_CountDownTimer::Layout, 3> Localization_CountDownTimer::kLayouts{{
    {{506, 96}, {141, -63}, {185.2f, 3}},
    {{427, 96}, {102, -63}, {146.2f, 3}},
    {{516, 96}, {148, -63}, {192.2f, 3}},
}};

void Localization_CountDownTimer::Translate() {
  kCountDown.write(*this);
  const int lang = languageIndex();
  // A language without a layout of its own still gets its translated label from the table above,
  // while the picture and positions stay as they were. The check for a negative value has to come
  // before the cast, which would turn it into a huge index.
  if (lang < 0 || lang >= static_cast<int>(kLayouts.size())) return;
  const Layout& layout = kLayouts[static_cast<std::size_t>(lang)];
  if (scene::Image* image = MyImageComponent.get()) {
    // The pictures stand in the same order as the rows of kLayouts, and one index picks from both:
    // 1 gives img_eng with the second row. A new language needs an entry in each.
    const render::SpriteHandle* pictures[] = {&img_arm, &img_eng, &img_rus};
    image->setSprite(*pictures[lang]);
    image->node().transform().setSize(layout.imageSize);
  }
  // Each part is looked up on its own, so a scene that binds only some of them still gets those
  // placed.
  if (scene::Node* timer = Timer.get()) timer->transform().setAnchoredPosition(layout.timerPosition);
  if (scene::Text* text = ThreeText.get()) text->node().transform().setAnchoredPosition(layout.textPosition);
}

// ---- registration -----------------------------------------------------------------------------

void registerEconomyTexts(scene::ComponentRegistry& r) {
  // The three list properties are added by hand, as the table holds single labels only. The quoted
  // names are the link to the data that fills the components, so a rename here has to be made
  // there too.
  registerMember(r, "Localization_BuyChips", kBuyChips)
      .prop("txt_free", textListRef<BC>(&BC::txt_free))
      .prop("txt_free2", textListRef<BC>(&BC::txt_free2))
      .prop("txt_chips", textListRef<BC>(&BC::txt_chips));
  registerMember(r, "Localization_FreeChips", kFreeChips);
  registerMember(r, "Localization_VIP_Buy", kVipBuy);
  registerMember(r, "Localization_VIP_EditName", kVipEditName);
  registerMember(r, "Localization_VIP_Expired", kVipExpired);
  auto info = registerMember(r, "Localization_VIP_Info", kVipInfo);
  // The names count from 1 and are matched to labels by position: "txt_text_1" fills txt_text[0].
  static const char* const kInfoLines[] = {"txt_text_1", "txt_text_2", "txt_text_3", "txt_text_4",
                                           "txt_text_5", "txt_text_6", "txt_text_7"};
  // The count has to agree with the names above and with the size of txt_text. The index is
  // captured by value because the setter is kept beyond the loop, where a reference to `i` would
  // dangle.
  for (std::size_t i = 0; i < 7; ++i) {
    info.prop(kInfoLines[i], shell::props::nodeProp<VI>([i](VI& v, scene::Node* n) {
      // A missing node, or one without a text component, leaves the label empty, and Translate
      // passes over it.
      v.txt_text[i] = n ? n->getComponent<scene::Text>() : nullptr;
    }));
  }
  registerMember(r, "Localization_RealCardOffer", kRealCard)
      .prop("countryDropdown", shell::props::componentProp<RC, scene::Dropdown>(&RC::countryDropdown));
  // The three pictures are sprites, not components, so they are read straight from the property
  // input into their members; Translate later picks one of them by language.
  registerMember(r, "Localization_CountDownTimer", kCountDown)
      .prop("MyImageComponent", shell::props::componentProp<CD, scene::Image>(&CD::MyImageComponent))
      .prop("img_arm", [](CD& c, scene::PropertyInput& in) { return in.sprite(c.img_arm); })
      .prop("img_eng", [](CD& c, scene::PropertyInput& in) { return in.sprite(c.img_eng); })
      .prop("img_rus", [](CD& c, scene::PropertyInput& in) { return in.sprite(c.img_rus); })
      .prop("Timer", shell::props::nodeHandleProp<CD>(&CD::Timer))
      .prop("ThreeText", textRef<CD>(&CD::ThreeText));
}

}  // namespace tess::economy
