// The seat view, the round's sheet and the table menu on the shipped table template and a manual
// clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/account.h"
#include "localisation/texts.h"
#include "table/avatar_menu.h"
#include "table/emoji_show.h"
#include "table/game_end.h"
#include "table/table_test_world.h"
#include "table/timeout_counter.h"
#include "table/won_info.h"

namespace tess::table::testing {
namespace {

namespace lm = LanguageManager;

// The seat views exist before seat() puts players on them, so a test may fill or query one
// straight away. Both accessors dereference the handle unchecked.
struct SeatTest : TableWorld {
  User& left() { return *game->leftUser.get(); }
  User& bottom() { return *game->bottomUser.get(); }
  // A null handle reads as off, so a false result covers both a missing node and an inactive one.
  static bool on(const scene::NodeHandle& h) { return h.get() && h->activeSelf(); }
  // The display name and the login name differ on purpose, so a test can tell which of them
  // reached the name plate.
  static SeatPlayer player(int id, int level, bool vip = false, bool bot = false) {
    SeatPlayer p;
    p.userId = id;
    p.name = "Bob";
    p.username = "bob_login";
    p.level = level;
    p.isVIP = vip;
    p.isBot = bot;
    return p;
  }
};

TEST_F(SeatTest, TheLevelBadgeFollowsTheLevelAndAVipSeatShowsTheVipBadgeInGold) {
  // The levels sit on both sides of each step: 50 still gives badge 0 and 51 gives 1, 100 gives 1
  // and 101 gives 2, 500 gives 2 and 501 gives 3. The VIP rows take one low and one high level to
  // show that the level no longer picks the badge, though its number is still written.
  const struct {
    int level;
    bool vip;
    std::string badge;
  } cases[] = {{50, false, "badge/level/0"}, {51, false, "badge/level/1"},  {100, false, "badge/level/1"},
               {101, false, "badge/level/2"}, {500, false, "badge/level/2"}, {501, false, "badge/level/3"},
               {3, true, "badge/level/4"},    {900, true, "badge/level/4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // One seat takes the cases in turn without a reset between them, so this call has to replace
    // whatever the case before left on the badge and the avatars.
    left().setUserInfo(player(102, c.level, c.vip), false);
    EXPECT_EQ(left().levelBackgroundImage->spriteName(), c.badge);
    EXPECT_EQ(left().levelText->text(), std::to_string(c.level));
    EXPECT_EQ(left().levelText->color(), c.vip ? User::kVipLevelColour : render::Color::black());
    EXPECT_EQ(on(left().avatarVIPGameobject), c.vip);
    EXPECT_EQ(on(left().avatarSimpleGameobject), !c.vip);
    EXPECT_EQ(left()._username->nameText(), "Bob") << "the display name, not the login name";
  }
}

TEST_F(SeatTest, ABotTakesAPictureAndANameOnceAndTheLocalSeatNeverBecomesABot) {
  seat();
  left().SwitchToBot(true);
  // Both are copied before the second SwitchToBot, so a fresh pick of name or picture would show
  // up as a difference.
  const std::string name = left()._username->nameText();
  const std::string picture = left().avatarBotImage->spriteName();
  EXPECT_TRUE(on(left().avatarBotGameobject));
  EXPECT_FALSE(on(left().avatarSimpleGameobject));
  // With a start position of 0, rfind can match only at the very beginning, so the result 0 means
  // that the name starts with "Mr".
  EXPECT_EQ(name.rfind("Mr", 0), 0u) << name;
  left().SwitchToBot(true);  // a second time changes nothing
  EXPECT_EQ(left()._username->nameText(), name);
  EXPECT_EQ(left().avatarBotImage->spriteName(), picture);
  // The swap of the signs is animated. Once it has run, the bot sign faces the viewer at 0 degrees
  // and the level sign stands edge-on at 270, which hides it.
  clock.advance(0.4);
  EXPECT_NEAR(left().botSignRect->transform().localEulerAngles().y, 0.f, 1e-3) << "the bot badge turned into view";
  EXPECT_NEAR(left().levelSignRect->transform().localEulerAngles().y, 270.f, 1e-3);
  // The local player's seat ignores the switch: isBot stays false even when asked for true.
  bottom().SwitchToBot(true);
  EXPECT_FALSE(bottom().isBot);
  // Back at the next reset: the plain avatar, the level badge, a fresh name plate.
  left().ResetStates();
  // The clock is not advanced after the reset, so the sign's rotation and the texts must be put
  // back at once and not by an animation.
  EXPECT_FALSE(left().isBot);
  EXPECT_TRUE(on(left().avatarSimpleGameobject));
  EXPECT_NEAR(left().levelSignRect->transform().localEulerAngles().y, 0.f, 1e-3);
  EXPECT_EQ(left().levelText->text(), "0");
  EXPECT_EQ(left()._username->nameText(), "");
  EXPECT_EQ(left().avatarSimpleImage->spriteName(), "avatar/player");
}

TEST_F(SeatTest, AScoreBoxCountsUpByTwoEveryTwentiethOfASecond) {
  seat();
  User& right = *game->rightUser.get();
  // SetScore writes the starting value directly, while UpdateScore counts towards the new one as
  // the clock runs.
  right.SetScore(10);
  right.UpdateScore(15);
  std::vector<std::string> shown;
  // Four ticks from 10 to 15 in steps of two: 12, 14, then 16, which oversteps the target for one
  // tick, and the last tick writes the exact 15.
  for (int i = 0; i < 4; ++i) {
    clock.advance(0.05);
    shown.push_back(right.scoreText->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"12", "14", "16", "15"}));
  // A seat without a box shows nothing.
  left().UpdateScore(8);
  // The stored score stays at 0 as well, not just the display.
  EXPECT_EQ(left().score, 0);
}

TEST_F(SeatTest, TheContractSignRevealsItsNumberAndThenItsCapoutMark) {
  seat();
  // The recontra comes before the contract here, so setTalk has to move a sign that is already in
  // place.
  left().setRecontra();
  left().setTalk(27, kNoTrump, true);
  EXPECT_TRUE(on(left().talkedGameobject));
  EXPECT_EQ(left().talkedTypeImage->spriteName(), "suit/notrump");
  EXPECT_FALSE(on(left().talkedNumberGameobject));
  EXPECT_NEAR(left().recontraRect->transform().anchoredPosition().x, 170.f, 1e-3) << "beside a capout contract";
  // The reveal is staged: by 1.25 s the number is out while the capout mark is still hidden, and
  // by 1.45 s the mark has followed and the circle has widened to 230.
  clock.advance(1.25);
  EXPECT_TRUE(on(left().talkedNumberGameobject));
  EXPECT_FALSE(on(left().talkedCapoutGameobject));
  clock.advance(0.2);
  EXPECT_TRUE(on(left().talkedCapoutGameobject));
  EXPECT_NEAR(left().talkedCircleRect->transform().size().x, 230.f, 0.5f);
  // On the top seat a recontra goes to 240 beside a capout contract; without one it stays in place.
  User& top = *game->topUser.get();
  top.setRecontra();
  top.setTalk(25, 1, true);
  EXPECT_NEAR(top.recontraRect->transform().anchoredPosition().x, 240.f, 1e-3);
  // The signs were just shifted to 240. The expected 0 below shows that clearing them and setting
  // a contract without capout leaves nothing of that shift.
  top.ClearSigns();
  top.setTalk(9, 1, false);
  EXPECT_NEAR(top.recontraRect->transform().anchoredPosition().x, 0.f, 1e-3);
}

TEST_F(SeatTest, TheInfoButtonOpensTheProfileOfAFilledHumanSeatOnlyAndTheAvatarMenuOnTheOwn) {
  // The handler captures the counter by reference, so the counter is declared first and outlives
  // the subscription object.
  int profiles = 0;
  Subscription s = User::onProfileRequested().subscribe([&](const User&) { ++profiles; });
  left().OnInfoButton();  // the level text still reads "0"
  EXPECT_EQ(profiles, 0);
  seat();
  left().OnInfoButton();
  EXPECT_EQ(profiles, 1);
  left().SwitchToBot(true);
  left().OnInfoButton();
  EXPECT_EQ(profiles, 1);
  // On the local seat the same button toggles the avatar menu: the first press opens it and grows
  // the avatar to kGrownScale, the second closes it and brings the scale back to 1. The 0.6 s
  // waits let those animations finish.
  bottom().OnInfoButton();
  clock.advance(0.6);
  EXPECT_TRUE(menu->avatarMenu->IsOpen());
  EXPECT_TRUE(bottom().timeoutCounter->isAvatarMenuOpen);
  EXPECT_NEAR(bottom().timeoutCounter->avatarRect->transform().localScale().x, TimeoutCounter::kGrownScale, 1e-3);
  bottom().OnInfoButton();
  clock.advance(0.6);
  EXPECT_FALSE(menu->avatarMenu->IsOpen());
  EXPECT_NEAR(bottom().timeoutCounter->avatarRect->transform().localScale().x, 1.f, 1e-3);
}

TEST_F(SeatTest, InTheBazarTheAvatarMenusButtonsCannotBePressedAndTheirIconsTurnGrey) {
  seat();
  // Dealing opens the bidding, which locks the avatar menu's buttons. FirstPlay with a contract
  // ends it, and both the button and the icon colour must recover without any clock time passing.
  deal({"a", "b", "c", "d", "e", "f", "g", "h"});
  AvatarMenu& m = *menu->avatarMenu.get();
  EXPECT_FALSE(m._emojiButton->interactable());
  EXPECT_EQ(m._emojiIcon->color(), AvatarMenu::kBazarIconColour);
  Contract c;
  c.userId = 102;
  c.talkNumber = 9;
  c.cardType = 2;
  game->FirstPlay(c);
  EXPECT_TRUE(m._emojiButton->interactable());
  EXPECT_EQ(m._emojiIcon->color(), render::Color::white());
}

struct RoundSheetTest : TableWorld {
  const Won_Info& sheet() { return *Won_Info::instance(); }
  // Returns the seven texts from top to bottom. Judging by the cases below, index 0 is the order,
  // 1 the taken points, 2 the tierce, 3 the blot, 5 the quint together with the 4x, and 6 the
  // total.
  std::vector<std::string> rows(bool us) {
    std::vector<std::string> out;
    for (const auto& t : us ? sheet().txt_scores1 : sheet().txt_scores2) out.push_back(t->text());
    return out;
  }
  // A hidden mark counts as an empty string, whatever text it still holds. Objects and texts are
  // matched by index, so the two lists must run in parallel.
  std::vector<std::string> marks(bool us) {
    std::vector<std::string> out;
    const auto& objects = us ? sheet().obj_multi_us : sheet().obj_multi_them;
    const auto& texts = us ? sheet().txt_multi_us : sheet().txt_multi_them;
    for (std::size_t i = 0; i < objects.size(); ++i)
      out.push_back(objects[i]->activeSelf() ? texts[i]->text() : "");
    return out;
  }
};

TEST_F(RoundSheetTest, TheRowsTakeTheirEntriesAndTheMarksTheirMultiples) {
  RoundSheet s;
  s.side1 = {{"Order", 16, 2}, {"Taken", 11, 1}, {"tierce", 4, 2}, {"blot", 2, 2}, {"quint", 10, 1}, {"Total", 96, 1}};
  // Entries find their row by name, not by their place in the list, and a name with no row is
  // dropped along with its multiple. The 4x and the quint share a row, so 20 and 10 add up to 30.
  s.side2 = {{"Taken", 5, 1}, {"blot", 2, 3}, {"4x", 20, 1}, {"quint", 10, 1}, {"Total", 0, 1}, {"unknown", 7, 9}};
  // An unrounded score is put in brackets behind the taken points, giving "11(108)"; the -1 adds
  // nothing, so the other side reads plain "5".
  s.unroundedPlayerScores = {108, -1};
  s.ribbonCase = "THEY LOSE";
  s.ribbonColor = "brown";
  Won_Info::Show(s);
  EXPECT_EQ(rows(true), (std::vector<std::string>{"16", "11(108)", "4", "2", "-", "10", "96"}));
  EXPECT_EQ(rows(false), (std::vector<std::string>{"-", "5", "-", "2", "-", "30", "0"}));
  EXPECT_EQ(marks(true), (std::vector<std::string>{"x2", "x2", "", "", ""})) << "the own blot row has no multiple";
  EXPECT_EQ(marks(false), (std::vector<std::string>{"", "", "x3", "", ""}));
  EXPECT_EQ(sheet().ribbonNumber, 2);
  EXPECT_EQ(sheet().txt_ribbons[2]->text(), lm::Flag_TheyLost());
  EXPECT_FALSE(sheet().obj_redText->activeSelf());
  // Empty lists leave every row at "-"; an unknown verdict shows as it came, on the ribbon kept.
  RoundSheet empty;
  // No ribbon colour is set here, which is why ribbon 2 from the first sheet stays in use. The
  // rows, by contrast, must not keep the first sheet's numbers.
  empty.ribbonCase = "DRAW";
  Won_Info::Show(empty);
  EXPECT_EQ(rows(true), std::vector<std::string>(7, "-"));
  EXPECT_EQ(rows(false), std::vector<std::string>(7, "-"));
  EXPECT_EQ(sheet().ribbonNumber, 2);
  EXPECT_EQ(sheet().txt_ribbons[2]->text(), "DRAW");
}

TEST_F(RoundSheetTest, TheRedLineIsWrittenWheneverItShowsAndKeepsTheLastContract) {
  struct Case {
    const char* what;
    std::vector<ScoreRow> side1, side2;
    bool orderX2, contraX2, contraX4;
    std::string line;  // empty: hidden
  };
  // The order of the cases matters, as they share one sheet: the fifth has no "Order" row and
  // reuses the 9 of the fourth. Contra multiplies by 2 and recontra by 4, and a doubled order adds
  // one more, so 9 with recontra becomes 9 x 5 = 45. When both sides carry an order, the second
  // side's value is used, 12 and not 16.
  const Case cases[] = {
      {"contra", {{"Order", 16, 1}}, {}, false, true, false, "16 x 2 = 32"},
      {"the opponents' order wins", {{"Order", 16, 1}}, {{"Order", 12, 1}}, false, true, false, "12 x 2 = 24"},
      {"recontra alone", {{"Order", 9, 1}}, {}, false, false, true, "9 x 4 = 36"},
      {"recontra with a doubled order", {{"Order", 9, 2}}, {}, true, false, true, "9 x 5 = 45"},
      {"no contract this round keeps the last", {}, {}, false, true, false, "9 x 2 = 18"},
      {"no contra", {{"Order", 30, 1}}, {}, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoundSheet s;
    s.side1 = c.side1;
    s.side2 = c.side2;
    s.orderX2 = c.orderX2;
    s.contraX2 = c.contraX2;
    s.contraX4 = c.contraX4;
    Won_Info::Show(s);
    EXPECT_EQ(sheet().obj_redText->activeSelf(), !c.line.empty());
    if (!c.line.empty()) {
      EXPECT_EQ(sheet().txt_redText->text(), c.line);
    }
    // Only the fourth case gets here. Its order row has a multiple of 2 and would normally show
    // "x2", but the doubling is already part of the 5 in the red line.
    if (c.orderX2) {
      EXPECT_FALSE(sheet().obj_multi_us[0]->activeSelf()) << "the doubled order's mark gives way";
    }
  }
}

TEST_F(RoundSheetTest, TheSheetShowsForAboutFiveAndAHalfSeconds) {
  RoundSheet s;
  s.side1 = {{"Total", 12, 1}};
  s.ribbonColor = "yellow";
  game->RoundScore(s);
  EXPECT_TRUE(sheet().shown());
  // The background grows first and the information fades in after it, so at 0.2 s the one is
  // partly scaled and the other still fully transparent. By 0.9 s both are complete.
  clock.advance(0.2);
  EXPECT_LT(sheet().rect_background->transform().localScale().x, 1.f);
  EXPECT_EQ(sheet().cgroup_info->alpha(), 0.f) << "the sheet waits 0.3 s";
  clock.advance(0.7);
  EXPECT_FLOAT_EQ(sheet().rect_background->transform().localScale().x, 1.f);
  EXPECT_NEAR(sheet().cgroup_info->alpha(), 1.f, 0.05f);
  // The sheet is already fading but still counts as shown; shown() turns false only once the fade
  // is over.
  clock.advance(4.2);  // 5.1 s
  EXPECT_LT(sheet().cgroup_this->alpha(), 1.f);
  EXPECT_TRUE(sheet().shown());
  clock.advance(0.45);  // 5.55 s
  EXPECT_FALSE(sheet().shown());
  // The scale is back at 0, ready for the next sheet to grow from nothing.
  EXPECT_EQ(sheet().rect_background->transform().localScale().x, 0.f);
}

struct MenuTest : TableWorld {};

TEST_F(MenuTest, TricksAlternateBetweenTheTwoGroupsAndAWinnerOutsideTheSeatsMarksNothing) {
  seat();
  const int first = menu->lastShowCard;
  // Each group owns four consecutive images, so position i of group g is at 4 * g + i; for group 1
  // that is 4 to 7. A missing card shows its back, and the last argument is the position whose
  // background marks the winner.
  menu->ShowPlayedCards({Card{0, 7}, Card{1, 0}, std::nullopt, Card{3, 3}}, 3);
  const int g = menu->lastShowCard;
  EXPECT_NE(g, first);
  EXPECT_EQ(menu->showCardImages[static_cast<std::size_t>(4 * g)]->spriteName(), "card/hearts/A");
  EXPECT_EQ(menu->showCardImages[static_cast<std::size_t>(4 * g + 2)]->spriteName(), "card/back");
  EXPECT_TRUE(menu->showCardBackgroundImages[static_cast<std::size_t>(4 * g + 3)]->node().activeSelf());
  // Position 7 matches none of the four seats, so no background may be lit, including one left
  // over from earlier use of this group.
  menu->ShowPlayedCards({Card{0, 7}, Card{1, 0}, Card{2, 1}, Card{3, 3}}, 7);
  EXPECT_EQ(menu->lastShowCard, first);
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(menu->showCardBackgroundImages[static_cast<std::size_t>(4 * first + i)]->node().activeSelf());
  // Showing the backs swaps the groups too, so the index returns to g.
  menu->ShowCardsBack();
  EXPECT_EQ(menu->lastShowCard, g) << "a third swap reuses the first group";
}

TEST_F(MenuTest, TheSettingsSlideFromWhereTheyAreWhenPressedAgain) {
  seat();
  menu->onSettingsButton();
  clock.advance(0.2);
  // Closed is x = 0 and open is the negative kSettingsX, so a value strictly between them proves
  // that the slide is still under way.
  const float part = menu->settingsRect->transform().anchoredPosition().x;
  EXPECT_LT(part, 0.f);
  EXPECT_GT(part, GameMenuManager::kSettingsX);
  menu->onSettingsButton();  // within the 0.5 s: back from where it is
  // The flag changes with the press, not when the slide ends.
  EXPECT_FALSE(menu->isSettingsOpened);
  clock.advance(0.1);
  // Had the way back started from the fully open position, x could still lie left of the recorded
  // point after 0.1 s.
  EXPECT_GT(menu->settingsRect->transform().anchoredPosition().x, part);
  clock.advance(0.5);
  EXPECT_NEAR(menu->settingsRect->transform().anchoredPosition().x, 0.f, 0.5f);
  // The dark mask returns to half width when the settings close; open, it reaches an anchor of 1.
  EXPECT_NEAR(menu->settingsDarkMaskRect->transform().anchorMax().x, 0.5f, 1e-4);
}

TEST_F(MenuTest, TheLanguageButtonsSetTheLanguageAndTheLogoFollows) {
  seat();
  // An assertion that stops the test, because the lines below dereference the logo text.
  ASSERT_NE(menu->tableLogoText.get(), nullptr);
  EXPECT_EQ(menu->tableLogoText->text(), lm::Games_Micro());
  menu->languageButtons[2]->onClick.raise();
  EXPECT_EQ(lm::language(), lm::Language::Russian);
  EXPECT_EQ(menu->tableLogoText->text(), lm::Games_Micro());
  // The check above compares with the text table itself; the literal also pins what the table
  // holds for Russian.
  EXPECT_EQ(menu->tableLogoText->text(), "МИКРО") << menu->tableLogoText->text();
  // The language is shared by the whole process, so English is put back for the tests that follow.
  lm::ApplyStoredLanguage(lm::Language::English);
}

TEST_F(MenuTest, ATrainingGameGoesBackToTheLobbyAfterSixSecondsWithoutTheGameEnd) {
  int lobby = 0;
  // The services are shared too. The copy is restored at the end, which also drops the callback
  // before the local counter it refers to goes away.
  TableMenuServices saved = GameMenuManager::services();
  GameMenuManager::services().goMenuFromGame = [&] { ++lobby; };
  seat();
  GameEndResult r;
  // The room type alone selects this path: no game end screen, only a delayed return. The checks
  // at 5.9 s and 6.1 s bracket the six seconds.
  r.roomType = "training";
  menu->GameEnded(r);
  clock.advance(5.9);
  EXPECT_EQ(lobby, 0);
  EXPECT_FALSE(GameEnd::instance()->shown());
  clock.advance(0.2);
  EXPECT_EQ(lobby, 1);
  // Stopped in time, it stays.
  menu->GameEnded(r);
  // Stopped at 3 s and then run on to 7 s, past the moment when the return would have come, so a
  // count still at 1 means that it was cancelled.
  clock.advance(3.0);
  menu->StopCloseTrainingIE();
  clock.advance(4.0);
  EXPECT_EQ(lobby, 1);
  GameMenuManager::services() = saved;
}

TEST_F(MenuTest, OnlyAVipPlayerSendsAnEmojiAndThePanelClosesEitherWay) {
  seat();
  // The cast is unchecked and relies on the handle really holding an EmojiPanel.
  EmojiPanel& panel = *static_cast<EmojiPanel*>(menu->emojiPanel.get());
  std::vector<int> sent;
  // Replaces the real sending with a recorder that reports success.
  panel.sendEmoji = [&](int id) {
    sent.push_back(id);
    return true;
  };
  // The account is shared between tests, so its VIP flag is saved here and put back at the end.
  const bool vip = link::Account::current().isVIP;
  link::Account::current().isVIP = true;
  menu->ShowEmojiPanel();
  clock.advance(0.6);
  // The opened panel pushes the game area up by its own container's height; closing brings it back
  // to 0.
  EXPECT_NEAR(menu->gameRect->transform().anchoredPosition().y, menu->bottomPanelsContainer->transform().size().y, 0.5f);
  // Emoji ids count from 1 while the buttons count from 0, so button 4 sends id 5.
  panel.emojiButtons[4]->onClick.raise();
  EXPECT_EQ(sent, (std::vector<int>{5}));
  clock.advance(0.6);
  EXPECT_FALSE(panel.node().activeSelf());
  EXPECT_NEAR(menu->gameRect->transform().anchoredPosition().y, 0.f, 0.5f);
  link::Account::current().isVIP = false;
  menu->ShowEmojiPanel();
  clock.advance(0.6);
  // Calls the click handler directly with an id. The list still holds only the 5 from the VIP
  // part, so the 2 was never sent.
  panel.OnEmojiClick(2);
  EXPECT_EQ(sent, (std::vector<int>{5})) << "not VIP: offered VIP, nothing sent";
  link::Account::current().isVIP = vip;
}

}  // namespace
}  // namespace tess::table::testing
