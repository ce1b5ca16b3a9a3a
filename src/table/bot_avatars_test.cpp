#include "table/bot_avatars.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/storage/preferences.h"
#include "shell/shell_test_world.h"

namespace tess::table {
namespace {

struct BotAvatarsTest : shell_test::ShellWorld {
  MemoryPreferences prefs;
  BotAvatars* bots = nullptr;

  BotAvatarsTest() {
    BotAvatars::setStorage(&prefs);
    scene::Node* n = scene.createRoot("BotAvatars");
    bots = n->addComponent<BotAvatars>();
    for (int i = 0; i < 4; ++i) {
      auto s = std::make_shared<render::Sprite>();
      s->name = "bot" + std::to_string(i);
      bots->avatarSprites.push_back(s);
    }
    bots->seed(7);
  }
  ~BotAvatarsTest() override { BotAvatars::setStorage(nullptr); }

  int indexOf(const render::SpriteHandle& s) const { return s ? std::stoi(s->name.substr(3)) : -1; }
};

TEST_F(BotAvatarsTest, EachSeatOfAGameGetsAPictureOfItsOwnWithTheNameThatGoesWithIt) {
  EXPECT_EQ(BotAvatars::instance(), bots);
  std::set<int> seen;
  for (int place = 0; place < 4; ++place) {
    std::string name;
    const int index = indexOf(bots->GetAvatar(name, place, false));
    ASSERT_GE(index, 0);
    EXPECT_EQ(name, BotAvatars::names[static_cast<std::size_t>(index)]);
    EXPECT_EQ(prefs.getInt(BotAvatars::key(place)), index);
    seen.insert(index);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(BotAvatarsTest, WhenEveryPictureIsTakenATakenOneIsUsedAgain) {
  std::string name;
  for (int i = 0; i < 4; ++i) bots->GetAvatar(name, i, false);
  ASSERT_EQ(bots->busyAvatars.size(), 4u);
  // Every picture shows already: the draw still ends, with one of them.
  for (int place = 0; place < 4; ++place) EXPECT_GE(indexOf(bots->GetAvatar(name, place, false)), 0);
  // With no pictures at all there is nothing to draw from; it says so and ends too.
  bots->avatarSprites.clear();
  EXPECT_EQ(bots->GetAvatar(name, 0, false), nullptr);
  EXPECT_EQ(name, BotAvatars::names[0]);
}

TEST_F(BotAvatarsTest, ARejoinedGameShowsTheStoredChoiceAndANewGameForgetsIt) {
  prefs.setInt(BotAvatars::key(2), 3);
  std::string name;
  EXPECT_EQ(indexOf(bots->GetAvatar(name, 2, true)), 3);
  EXPECT_EQ(name, BotAvatars::names[3]);
  EXPECT_TRUE(bots->busyAvatars.contains(3));
  // A missing key reads as picture 0.
  EXPECT_EQ(indexOf(bots->GetAvatar(name, 1, true)), 0);

  bots->RescueOldAvatars();
  for (int place = 0; place < 4; ++place) EXPECT_EQ(prefs.getInt(BotAvatars::key(place)), BotAvatars::kNone);
  bots->ResetAvatars();
  EXPECT_TRUE(bots->busyAvatars.empty());
  // "None" stored, or a stored number that is no picture: a fresh draw.
  prefs.setInt(BotAvatars::key(0), 99);
  for (int place : {0, 3}) {
    const int index = indexOf(bots->GetAvatar(name, place, true));
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 4);
    EXPECT_EQ(prefs.getInt(BotAvatars::key(place)), index);
  }
}

}  // namespace
}  // namespace tess::table
