// Where things lie on the table, drawn headless in the three languages and written as PNGs under the
// build directory (screenshots/layout_*.png): the speech clouds and the played cards leave every
// seat's name and the chat tabs in sight, the offered announcement's lifted cards stand clear of
// the Announce/Cancel panel, and the settings slide-in takes the whole table along, dims it, hides
// what lies behind its own panel and leaves the gear to close it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "localisation/texts.h"
#include "platform/render/types.h"
#include "platform/scene/graphic.h"
#include "table/table_screenshot_world.h"
#include "table/table_touch.h"

namespace tess::table::testing {
namespace {

namespace lm = LanguageManager;

struct Language {
  lm::Language language;
  const char* name;
};

struct TableLayout : TableScreenshotWorld, ::testing::WithParamInterface<Language> {
  void SetUp() override {
    TableScreenshotWorld::SetUp();
    lm::SetLanguage(GetParam().language);
  }
  void TearDown() override { lm::ApplyStoredLanguage(lm::Language::English); }

  std::string shot(const std::string& what) { return "layout_" + what + "_" + GetParam().name; }

  static render::Rect rectOf(const scene::Node& n) { return scene::screenRectOf(n); }
  static bool overlap(const render::Rect& a, const render::Rect& b) { return !a.intersect(b).empty(); }

  User* seatAt(int i) const {
    User* seats[] = {game->bottomUser.get(), game->leftUser.get(), game->topUser.get(), game->rightUser.get()};
    return seats[i];
  }
  static const char* seatName(int i) {
    static const char* names[] = {"bottom", "left", "top", "right"};
    return names[i];
  }

  // Every seat's name plate and the chat panel's tabs: what a cloud or a played card must not cover.
  struct Label {
    std::string what;
    render::Rect rect;
  };
  std::vector<Label> namesAndTabs() const {
    std::vector<Label> out;
    for (int i = 0; i < 4; ++i)
      if (scene::Node* plate = seatAt(i)->node().find("NamePlate")) out.push_back({std::string(seatName(i)) + "'s name", rectOf(*plate)});
    if (scene::Node* tabs = menu->node().find("ChatPanel/Panel/Tabs"))
      for (auto& tab : tabs->children()) out.push_back({"the chat tab " + tab->name(), rectOf(*tab)});
    return out;
  }

  void bid(int userId, int number, int suit, std::array<int, 2> next) {
    Talk t;
    t.state = 40;
    t.userId = userId;
    t.talkNumber = number;
    t.cardType = suit;
    t.nextUsers = next;
    t.timeout = 15;
    game->Talked(t);
  }
};

// Each seat bids, so the four clouds show at once; then a whole trick lies on the board.
TEST_P(TableLayout, CloudsAndPlayedCardsLeaveEverySeatsNameInSight) {
  seat();
  deal(hand);
  bid(102, 9, 2, {103, 0});
  bid(103, 10, 1, {104, 0});
  bid(104, 11, 3, {kPlayer, 0});
  bid(kPlayer, 12, 0, {102, 0});
  clock.advance(0.8);
  shoot(shot("clouds"));
  const auto labels = namesAndTabs();
  ASSERT_GE(labels.size(), 6u);
  for (int i = 0; i < 4; ++i) {
    scene::Node* cloud = seatAt(i)->node().find("Cloud/Parent/Body");
    ASSERT_TRUE(cloud && cloud->activeInHierarchy()) << seatName(i);
    ASSERT_FALSE(seatAt(i)->cloudShown().empty()) << seatName(i);
    for (const Label& l : labels) {
      if (l.what == std::string(seatName(i)) + "'s name") continue;
      EXPECT_FALSE(overlap(rectOf(*cloud), l.rect)) << seatName(i) << "'s cloud covers " << l.what;
    }
  }

  Contract c;
  c.userId = kPlayer;
  c.talkNumber = 12;
  c.cardType = 0;
  game->FirstPlay(c);
  game->CardPlayed({2, 7}, 102, 50, true, 3);
  game->CardPlayed({2, 3}, 103, 51, true, 3);
  game->CardPlayed({2, 5}, 104, 52, true, 3);
  game->CardPlayed({2, 0}, kPlayer, 53, false, 3);
  clock.advance(0.7);  // every card has landed; the collection waits 0.75 s
  shoot(shot("trick"));
  ASSERT_EQ(cards->board().size(), 4u);
  for (Card played : cards->board()) {
    const render::Rect r = rectOf(cards->card(played)->node());
    for (const Label& l : labels) EXPECT_FALSE(overlap(r, l.rect)) << "card " << played.cardType << "/" << played.cardNumber << " covers " << l.what;
  }
}

// The offer comes with the first trick: three cards lie on the board, the player's turn is open.
// The offered cards are the two ends of the hand and its middle, where the arc lifts them most apart.
TEST_P(TableLayout, TheOfferedCardsStandClearOfTheAnnouncePanel) {
  seat();
  deal(hand);
  Contract c;
  c.userId = 102;
  c.talkNumber = 9;
  c.cardType = 2;
  game->FirstPlay(c);
  game->CardPlayed({2, 7}, 102, 50, true, 3);
  game->CardPlayed({2, 3}, 103, 51, true, 3);
  game->CardPlayed({2, 5}, 104, 52, true, 3);
  clock.advance(0.7);
  const CardList offered{{0, 0}, {2, 4}, {3, 7}};  // "a", "u", "F": first, fourth and last in the hand
  game->ValidCards({{0, 0}, {2, 4}});
  game->AnnouncementOffer("", offered);
  clock.advance(0.7);
  shoot(shot("announce"));
  scene::Node* panel = menu->announcePanelGameobject.get();
  ASSERT_TRUE(panel && panel->activeInHierarchy());
  const render::Rect p = rectOf(*panel);
  EXPECT_TRUE(render::Rect({0, 0, 1280, 720}).intersect(p) == p) << "the panel lies wholly on the screen";
  for (Card card : cards->hand()) {
    const render::Rect r = rectOf(cards->card(card)->node());
    EXPECT_FALSE(overlap(r, p)) << "hand card " << card.cardType << "/" << card.cardNumber << " under the panel";
  }
  for (Card played : cards->board())
    EXPECT_FALSE(overlap(rectOf(cards->card(played)->node()), p)) << "the played card " << played.cardType << "/" << played.cardNumber;
  for (const char* button : {"Announce", "Cancel"}) {
    scene::Node* b = panel->find(button);
    ASSERT_TRUE(b) << button;
    EXPECT_TRUE(TableTouch(world).touchable(*b)) << button << " is within reach";
  }
}

// With the bid panel open and a trick in the last-trick strip, the gear slides the settings in.
TEST_P(TableLayout, TheSettingsSlideTheWholeTableAndDimIt) {
  seat();
  deal(hand);
  bid(102, 9, 2, {kPlayer, 0});
  menu->ShowPlayedCards({Card{1, 1}, Card{1, 4}, Card{1, 5}, Card{1, 6}}, 2);
  clock.advance(1.2);
  ASSERT_TRUE(menu->talkMenuOpen());
  auto closed = shoot(shot("settings_closed"));
  ASSERT_TRUE(closed);

  // What belongs to the table: its felt, a seat, the bid panel, a hand card.
  scene::Node* gameRect = menu->gameRect.get();
  ASSERT_TRUE(gameRect);
  struct Part {
    const char* what;
    scene::Node* node;
    render::Rect before{};
  };
  std::vector<Part> parts{{"the table's felt", gameRect->find("Inner")},
                          {"the bottom seat", &game->bottomUser->node()},
                          {"the bid panel", menu->talkMenuGameobject.get()},
                          {"a hand card", &cards->playerCards().front()->node()}};
  for (Part& part : parts) {
    ASSERT_TRUE(part.node) << part.what;
    part.before = rectOf(*part.node);
  }

  TableTouch touch(world);
  scene::Node& gear = menu->settingsButton->node();
  ASSERT_TRUE(touch.tap(gear));
  clock.advance(0.6);
  ASSERT_TRUE(menu->isSettingsOpened);
  auto open = shoot(shot("settings_open"));
  ASSERT_TRUE(open);

  const float slide = rectOf(game->bottomUser->node()).x - parts[1].before.x;
  EXPECT_LT(slide, -200.f) << "the table slides left by the panel's width";
  for (const Part& part : parts) EXPECT_NEAR(rectOf(*part.node).x - part.before.x, slide, 1.f) << part.what << " slides with the table";

  // The mask darkens the table: a bare spot of its felt, right of the bid panel, slid along.
  auto luminance = [](render::Bitmap::Pixel p) { return 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b; };
  const int felt = 1000, slid = felt + static_cast<int>(std::lround(slide));
  EXPECT_LT(luminance(open->at(slid, 300)), 0.55f * luminance(closed->at(felt, 300))) << "the table under the dark mask";

  // The panel hides what lies behind it: without the last-trick strip and the chat tabs under it,
  // it looks the same, pixel for pixel (the gear above it aside).
  const render::Rect panel = rectOf(*menu->settingsRect.get());
  const render::Rect gearRect = rectOf(gear);
  menu->lastCardsRect->setActive(false);
  menu->node().find("ChatPanel")->setActive(false);
  auto bare = shoot(shot("settings_open_bare"));
  ASSERT_TRUE(bare);
  int differing = 0;
  for (int y = static_cast<int>(panel.y); y < static_cast<int>(panel.bottom()) && y < 720; ++y)
    for (int x = static_cast<int>(panel.x) + 6; x < static_cast<int>(panel.right()) && x < 1280; ++x)
      if (!gearRect.contains({static_cast<float>(x), static_cast<float>(y)}) && !(open->at(x, y) == bare->at(x, y))) ++differing;
  EXPECT_EQ(differing, 0) << "pixels of the settings panel that show what lies behind it";

  // The gear stays on top and closes the slide-in; a press on the dimmed table does not.
  EXPECT_FALSE(touch.tap(game->bottomUser->node()));
  EXPECT_TRUE(menu->isSettingsOpened);
  ASSERT_TRUE(touch.tap(gear));
  clock.advance(0.6);
  EXPECT_FALSE(menu->isSettingsOpened);
  EXPECT_NEAR(rectOf(game->bottomUser->node()).x, parts[1].before.x, 1.f);
}

INSTANTIATE_TEST_SUITE_P(ThreeLanguages, TableLayout,
                         ::testing::Values(Language{lm::Language::Armenian, "hy"}, Language{lm::Language::English, "en"},
                                           Language{lm::Language::Russian, "ru"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tess::table::testing
