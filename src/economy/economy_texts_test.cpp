/*
 * Hangs the economy's text components on small scenes of labels and checks what they write on
 * start, on show and after a language change. Expected words mostly come from the localisation
 * functions, called after the language is set, so they follow the current language; a few literals
 * pin exact wording. The language is shared by the whole process, so the fixture sets it around
 * each test.
 */
#include "economy/economy_texts.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/render/sprites.h"
#include "shell/shell_test_world.h"

namespace tess::economy {
namespace {

namespace lm = tess::LanguageManager;
using Language = lm::Language;

// Each test begins in English and leaves Armenian behind, because the language outlives the scene
// and would otherwise carry over into the next test.
struct EconomyTextsTest : shell_test::ShellWorld {
  EconomyTextsTest() { lm::ApplyStoredLanguage(Language::English); }
  ~EconomyTextsTest() override { lm::ApplyStoredLanguage(Language::Armenian); }

  scene::Node* screen = scene.createRoot("Screen");
  scene::Text* label(const char* name) { return screen->createChild(name)->addComponent<scene::Text>(); }
  // Gives the components their first frame. Call it after the references are set, since the texts
  // are written at start.
  void start() { clock.advance(0.05); }
};

TEST_F(EconomyTextsTest, TheStoresFreeRibbonsTakeTheirShareFromTheStore) {
  auto* m = screen->addComponent<Localization_BuyChips>();
  std::vector<scene::Text*> ribbons;
  // Ribbons 0 to 3 go to txt_free and 4 to 7 to txt_free2, so one loop over the ribbons covers
  // both lists.
  for (int i = 0; i < 8; ++i) {
    ribbons.push_back(label("Free"));
    (i < 4 ? m->txt_free : m->txt_free2).emplace_back(ribbons.back());
  }
  scene::Text* cards = label("Cards");
  m->vipPlayingCardsText = cards;
  start();
  for (auto* r : ribbons) EXPECT_EQ(r->text(), lm::NotEnough_Free()) << "no share from the store yet";
  EXPECT_EQ(cards->text(), lm::RealCardOffer_PlayingCards());

  m->SetFreePercent(45);
  for (auto* r : ribbons) EXPECT_EQ(r->text(), "45% " + lm::NotEnough_Free());
  lm::SetLanguage(Language::Russian);
  // The expected string is built after the switch and so holds the Russian word, while the 45 has
  // to come from what the component kept.
  for (auto* r : ribbons) EXPECT_EQ(r->text(), "45% " + lm::NotEnough_Free()) << "the kept share in the new language";
  EXPECT_EQ(cards->text(), lm::RealCardOffer_PlayingCards());
}

TEST_F(EconomyTextsTest, TheVipAdvantagesAreSmallerInArmenian) {
  auto* m = screen->addComponent<Localization_VIP_Info>();
  std::vector<scene::Text*> lines;
  for (auto& ref : m->txt_text) {
    lines.push_back(label("Line"));
    ref = lines.back();
  }
  // Hidden first, so that each setActive(true) in the loop is a real show; this component writes
  // on show.
  screen->setActive(false);
  for (Language lang : {Language::Armenian, Language::English, Language::Russian}) {
    lm::ApplyStoredLanguage(lang);
    screen->setActive(true);  // written on every show
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i]->text(), lm::VIP_Info_Text(static_cast<int>(i) + 1));
      EXPECT_EQ(lines[i]->fontSize(), lang == Language::Armenian ? 49.f : 58.f);
    }
    screen->setActive(false);
  }
  lm::ApplyStoredLanguage(Language::English);
  screen->setActive(true);
  // Index 6 is advantage 7, as the texts count from 1. The literal ties the numbering to a known
  // line.
  EXPECT_EQ(lines[6]->text(), "Up to 500 free gold chips");
}

TEST_F(EconomyTextsTest, TheCountdownPlacesItsPictureTimerAndLabelPerLanguage) {
  render::SpriteRegistry sprites;
  auto* m = screen->addComponent<Localization_CountDownTimer>();
  scene::Node* picture = screen->createChild("Picture");
  m->MyImageComponent = picture->addComponent<scene::Image>();
  // Three separate sprites, so that the comparison below can tell which language's picture was
  // chosen.
  m->img_arm = std::make_shared<render::Sprite>();
  m->img_eng = std::make_shared<render::Sprite>();
  m->img_rus = std::make_shared<render::Sprite>();
  scene::Node* timer = screen->createChild("Timer");
  m->Timer = timer;
  m->ThreeText = label("Three");
  m->txt_getcoins = label("GetCoins");
  start();
  struct Case {
    Language lang;
    const render::SpriteHandle* picture;
    scene::Vec2 size, timer, text;
    const char* label;
  };
  // Armenian comes first because the test starts in English, which makes each step a real change.
  // In all three the label lies 44.2 to the right of the timer, as in 185.2 - 141.
  const Case cases[] = {
      {Language::Armenian, &m->img_arm, {506, 96}, {141, -63}, {185.2f, 3}, "ՍՏԱՑԻ՛Ր  X"},
      {Language::English, &m->img_eng, {427, 96}, {102, -63}, {146.2f, 3}, "GET   X"},
      {Language::Russian, &m->img_rus, {516, 96}, {148, -63}, {192.2f, 3}, "ПОЛУЧИ   X"},
  };
  for (const Case& c : cases) {
    lm::SetLanguage(c.lang);
    EXPECT_EQ(m->MyImageComponent->sprite(), *c.picture);
    EXPECT_EQ(picture->transform().size(), c.size);
    EXPECT_EQ(timer->transform().anchoredPosition(), c.timer);
    EXPECT_EQ(m->ThreeText->node().transform().anchoredPosition(), c.text);
    EXPECT_EQ(m->txt_getcoins->text(), c.label);
  }
}

TEST_F(EconomyTextsTest, TheCountryListAlwaysStartsWithItsCaptionInTheCurrentLanguage) {
  auto* m = screen->addComponent<Localization_RealCardOffer>();
  auto* list = screen->createChild("Countries")->addComponent<scene::Dropdown>();
  list->caption = label("Caption");
  m->countryDropdown = list;
  start();
  // An assertion that ends the test, because the next line reads option 0.
  ASSERT_EQ(list->options().size(), 1u) << "an empty list gets its first option";
  EXPECT_EQ(list->options()[0], lm::RealCardOffer_Country());
  // The caption is still in English here; the switch must replace option 0 and leave the countries
  // as they are.
  list->setOptions({lm::RealCardOffer_Country(), "Armenia", "France"});
  lm::SetLanguage(Language::Russian);
  EXPECT_EQ(list->options(), (std::vector<std::string>{lm::RealCardOffer_Country(), "Armenia", "France"}));
  EXPECT_EQ(list->caption->text(), lm::RealCardOffer_Country());
}

}  // namespace
}  // namespace tess::economy
