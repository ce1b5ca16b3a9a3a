/*
 * Checks when the localization members write their labels, in a test world whose clock is advanced
 * by hand. A counting member goes through showing, hiding and changes of language for each kind,
 * and the number of language listeners shows that a destroyed member has let go. Two further tests
 * cover lobby members with rules of their own: a label that is left alone while the player is in a
 * team, and a list of buy buttons.
 */
#include "shell/localization_member.h"

#include <gtest/gtest.h>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "shell/shell_test_world.h"

namespace tess::shell {
namespace {

namespace lm = tess::LanguageManager;

// A member of each kind writing one label, counting its writes.
class CountingMember : public LocalizationMember {
 public:
  explicit CountingMember(Writes writes) : LocalizationMember(writes) {}
  TextRef label;
  // Hides the base's writes() accessor, so member->writes in the tests is this count and not the
  // kind.
  int writes = 0;
  void Translate() override {
    ++writes;
    write(label, lm::Menu_Back());
  }
};

// The language is shared by the whole program, so the fixture sets English before each test and
// Armenian after it.
struct MemberTest : shell_test::ShellWorld {
  MemberTest() { lm::ApplyStoredLanguage(lm::Language::English); }
  ~MemberTest() override { lm::ApplyStoredLanguage(lm::Language::Armenian); }

  struct Screen {
    scene::Node* node;
    scene::Text* label;
    CountingMember* member;
  };
  // The node is inactive before the member is added, so neither onEnable nor onStart can write
  // until show() is called.
  Screen make(LocalizationMember::Writes writes) {
    scene::Node* n = scene.createRoot("Screen");
    n->setActive(false);
    auto* label = n->createChild("Label")->addComponent<scene::Text>();
    auto* m = n->addComponent<CountingMember>(writes);
    m->label = label;
    return {n, label, m};
  }
  void show(const Screen& s) {
    s.node->setActive(true);
    clock.advance(0.05);  // the first active frame starts the member
  }
  void hide(const Screen& s) { s.node->setActive(false); }
};

TEST_F(MemberTest, EachKindWritesAtItsOwnMoments) {
  using W = LocalizationMember::Writes;
  // The counts are running totals. OnShowAndLanguageChange writes on the first show (1), on
  // Armenian (2), on Russian while hidden (3) and on the second show (4).
  struct Case {
    W kind;
    int afterFirstShow, afterLanguageChangeWhileShown, afterLanguageChangeWhileHidden, afterSecondShow;
    const char* textAfterSecondShow;
  };
  const Case cases[] = {
      {W::OnShow, 1, 1, 1, 2, "Назад"},
      {W::OnStartAndLanguageChange, 1, 2, 3, 3, "Назад"},
      {W::OnShowAndLanguageChange, 1, 2, 3, 4, "Назад"},
      {W::OnceAtStart, 1, 1, 1, 1, "Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // The case before left Russian set, and the first show expects "Back".
    lm::ApplyStoredLanguage(lm::Language::English);
    Screen s = make(c.kind);
    EXPECT_EQ(s.member->writes, 0) << "nothing before the screen is first shown";
    show(s);
    EXPECT_EQ(s.member->writes, c.afterFirstShow);
    EXPECT_EQ(s.label->text(), "Back");
    lm::SetLanguage(lm::Language::Armenian);
    EXPECT_EQ(s.member->writes, c.afterLanguageChangeWhileShown);
    hide(s);
    lm::SetLanguage(lm::Language::Russian);
    EXPECT_EQ(s.member->writes, c.afterLanguageChangeWhileHidden);
    show(s);
    EXPECT_EQ(s.member->writes, c.afterSecondShow);
    EXPECT_EQ(s.label->text(), c.textAfterSecondShow);
    s.node->destroy();
    clock.advance(0.05);
  }
}

TEST_F(MemberTest, ADestroyedMemberIsNeverWrittenAgain) {
  // Compared as a difference, so listeners from elsewhere do not matter.
  const std::size_t listeners = lm::OnLanguageChange().subscriberCount();
  Screen s = make(LocalizationMember::Writes::OnStartAndLanguageChange);
  show(s);
  EXPECT_EQ(lm::OnLanguageChange().subscriberCount(), listeners + 1);
  s.node->destroy();
  clock.advance(0.05);
  EXPECT_EQ(lm::OnLanguageChange().subscriberCount(), listeners);
  lm::SetLanguage(lm::Language::Russian);  // reaches no destroyed screen
}

}  // namespace
}  // namespace tess::shell

#include "shell/lobby_texts.h"

namespace tess::shell {
namespace {

TEST_F(MemberTest, TheLeagueLabelIsWrittenOnlyWhileThePlayerIsInNoTeam) {
  bool inTeam = false;
  Localization_GamePick::SetInTeamSource([&] { return inTeam; });
  scene::Node* n = scene.createRoot("GamePick");
  auto* m = n->addComponent<Localization_GamePick>();
  auto* team = n->createChild("Team")->addComponent<scene::Text>();
  // The label is set before the clock moves, because the member starts and writes in that first
  // frame.
  m->txt_team = team;
  clock.advance(0.05);
  EXPECT_EQ(team->text(), "LEAGUE");

  inTeam = true;
  team->setText("Night Owls");  // the team screens put the team's name there
  lm::SetLanguage(lm::Language::Russian);
  EXPECT_EQ(team->text(), "Night Owls");
  inTeam = false;
  lm::SetLanguage(lm::Language::English);
  EXPECT_EQ(team->text(), "LEAGUE");
  // The source refers to the local inTeam, so it has to be cleared before the test returns.
  Localization_GamePick::SetInTeamSource(nullptr);
}

TEST_F(MemberTest, EveryBuyButtonOfTheNotEnoughGoldPopupTakesTheGreenBuyText) {
  scene::Node* n = scene.createRoot("NotEnoughGold");
  auto* m = n->addComponent<Localization_NotEnoughGold>();
  for (int i = 0; i < 2; ++i) m->buyTexts.emplace_back(n->createChild("Buy")->addComponent<scene::Text>());
  clock.advance(0.05);
  for (const auto& b : m->buyTexts) EXPECT_EQ(b->text(), lm::NotEnoughGreenBuy());
}

}  // namespace
}  // namespace tess::shell
