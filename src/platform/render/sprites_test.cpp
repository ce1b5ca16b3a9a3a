/*
 * Checks the procedural sprites and the registry that holds them. The fixture tests share one
 * registry and one text engine, filled once for the suite, and they only look names up and read
 * the bitmaps' pixels. The plain SpriteRegistry tests build their own small registries, so they
 * can replace names, ask for missing ones or register without fonts and leave the shared set
 * untouched. Log messages are checked through a capture that lives as long as the test's scope.
 */
#include "platform/render/sprites.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/image/image_io.h"
#include "platform/render/text.h"

namespace tess::render {
namespace {

class ProceduralSprites : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registry_ = new SpriteRegistry();
    text_ = new TextEngine(registry_);
    // A failed assertion leaves this function at once, so nothing is registered without working
    // fonts.
    ASSERT_TRUE(text_->init());
    registerProceduralSprites(*registry_, text_);
  }
  static void TearDownTestSuite() {
    // The engine was given a pointer to the registry, so it goes first.
    delete text_;
    delete registry_;
  }
  static SpriteRegistry* registry_;
  static TextEngine* text_;
};
SpriteRegistry* ProceduralSprites::registry_ = nullptr;
TextEngine* ProceduralSprites::text_ = nullptr;

TEST_F(ProceduralSprites, EveryDocumentedNameIsRegistered) {
  const char* names[] = {
      "card/back", "panel", "panel/small", "panel/outline", "panel/pill", "white", "circle", "circle/outline",
      "ring", "chip/red", "chip/green", "chip/gold", "avatar/player", "avatar/bot", "suit/hearts",
      "suit/diamonds", "suit/clubs", "suit/spades", "icon/close", "icon/back", "icon/settings",
      "icon/sound_on", "icon/sound_off", "icon/music_on", "icon/music_off", "icon/chat", "icon/star",
      "icon/lock", "icon/check", "icon/plus",
  };
  for (const char* name : names) EXPECT_TRUE(registry_->contains(name)) << name;
  for (int suit = 0; suit < 4; ++suit) {
    for (int rank = 0; rank < kRankCount; ++rank) {
      SpriteHandle byIndex = registry_->find(cardSpriteName(suit, rank));
      // Builds the spelled-out alias, e.g. suit 0 and rank 7 give "card/hearts/A", the same card
      // as "card/0/7".
      SpriteHandle byName = registry_->find("card/" + std::string(suitName(static_cast<Suit>(suit))) + "/" +
                                            std::string(rankLabel(rank)));
      ASSERT_TRUE(byIndex) << suit << "/" << rank;
      ASSERT_TRUE(byName);
      // Compares the pointers, not the pixels: both names must share one bitmap.
      EXPECT_EQ(byIndex->bitmap, byName->bitmap);
      // The size is in local units: 240 x 336 texels at 2 texels per unit.
      EXPECT_EQ(byIndex->size(), (Vec2{120.f, 168.f}));
    }
  }
  EXPECT_EQ(registry_->find("card/hearts/A")->bitmap, registry_->find("card/0/7")->bitmap);
  EXPECT_EQ(registry_->find("card/spades/7")->bitmap, registry_->find("card/3/0")->bitmap);
}

TEST_F(ProceduralSprites, CardFacesShowTheirSuitColourAndDiffer) {
  auto countInk = [](const Bitmap& b, bool wantRed) {
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
      for (int x = 0; x < b.width(); ++x) {
        Bitmap::Pixel p = b.at(x, y);
        bool red = p.r > 150 && p.g < 90 && p.b < 90;
        // Alpha is tested because a transparent texel may hold black and would otherwise count as
        // ink. Smoothed edge colours between the two ranges count as neither red nor dark.
        bool dark = p.r < 60 && p.g < 60 && p.b < 80 && p.a > 200;
        if (wantRed ? red : dark) ++n;
      }
    return n;
  };
  const Bitmap& heart = *registry_->find("card/hearts/9")->bitmap;
  const Bitmap& spade = *registry_->find("card/spades/9")->bitmap;
  EXPECT_GT(countInk(heart, true), 2000);
  EXPECT_EQ(countInk(heart, false), 0);
  EXPECT_GT(countInk(spade, false), 2000);
  EXPECT_EQ(countInk(spade, true), 0);
  // White card with opaque body and transparent rounded corners.
  EXPECT_EQ(heart.at(heart.width() / 2, heart.height() / 5).a, 255);
  EXPECT_EQ(heart.at(0, 0).a, 0);
  // Every face is its own picture.
  for (int a = 0; a < 32; ++a)
    for (int b = a + 1; b < 32; ++b)
      EXPECT_NE(registry_->find(cardSpriteName(a / 8, a % 8))->bitmap->pixels(),
                registry_->find(cardSpriteName(b / 8, b % 8))->bitmap->pixels())
          << a << " " << b;
}

// A court card carries a double-ended figure: its picture, turned half a turn, is the same picture,
// so it reads the same upright, upside down and (on the side seats) across; the three court ranks
// of a suit wear different figures, and the figure fills its frame rather than standing as a letter.
// The faces are also written, upright and turned a quarter, to screenshots/court_cards.png.
TEST_F(ProceduralSprites, CourtCardsCarryADoubleEndedFigureOfTheirRank) {
  // The frame inside the corner indices, where the figure lies.
  const int x0 = 66, y0 = 64, x1 = 174, y1 = 272;
  // A channel may differ by up to 48 before two texels count as unlike, which lets edge smoothing
  // pass.
  auto differs = [](Bitmap::Pixel a, Bitmap::Pixel b) {
    return std::abs(a.r - b.r) > 48 || std::abs(a.g - b.g) > 48 || std::abs(a.b - b.b) > 48;
  };
  // 108 x 208 = 22464 texels, so the bounds below come to 224 (a hundredth), 7488 (a third) and
  // 2246 (a tenth).
  const int frameArea = (x1 - x0) * (y1 - y0);
  const int w = 240, h = 336;
  // Twelve columns, one for each court card, and two rows. A cell is as wide as the card is high,
  // since the turned card lies on its side: 12 x 344 by 2 x 344 texels.
  Bitmap sheet(12 * (h + 8), 2 * (h + 8));
  for (int suit = 0; suit < 4; ++suit) {
    for (int rank = 4; rank <= 6; ++rank) {
      SCOPED_TRACE(std::string(rankLabel(rank)) + " of " + std::string(suitName(static_cast<Suit>(suit))));
      ASSERT_TRUE(isCourtRank(rank));
      const Bitmap& face = *registry_->find(cardSpriteName(suit, rank))->bitmap;
      ASSERT_EQ(face.width(), w);
      ASSERT_EQ(face.height(), h);
      int unlikeTurned = 0, figure = 0;
      // A texel near the left edge of the frame, at (69, 138), stands for the background; whatever
      // differs from it counts as figure.
      const Bitmap::Pixel plain = face.at(x0 + 3, (y0 + y1) / 2 - 30);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          // The half turn takes (x, y) to (239 - x, 335 - y), which maps the frame onto itself: 66
          // goes to 173 and 64 to 271. An unlike pair is counted twice, once from either end.
          if (differs(face.at(x, y), face.at(w - 1 - x, h - 1 - y))) ++unlikeTurned;
          if (differs(face.at(x, y), plain)) ++figure;
        }
      EXPECT_LT(unlikeTurned, frameArea / 100) << "texels of the figure unlike the figure turned half a turn";
      EXPECT_GT(figure, frameArea / 3) << "texels of the frame the figure covers";
      // Starting above rank compares each pair once: J with Q, J with K, Q with K.
      for (int other = rank + 1; other <= 6; ++other) {
        const Bitmap& next = *registry_->find(cardSpriteName(suit, other))->bitmap;
        int unlike = 0;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x)
            if (differs(face.at(x, y), next.at(x, y))) ++unlike;
        EXPECT_GT(unlike, frameArea / 10) << "the figures of " << rankLabel(rank) << " and " << rankLabel(other);
      }
      // Three columns to a suit: the king of spades is 3 * 3 + (6 - 4) = 11, the last one.
      const int column = suit * 3 + (rank - 4);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          sheet.set(column * (h + 8) + x, y, face.at(x, y));
          // The top left texel (0, 0) lands at the cell's top right, (335, 0), so the card is
          // turned clockwise.
          sheet.set(column * (h + 8) + (h - 1 - y), h + 8 + x, face.at(x, y));  // a quarter turn
        }
    }
  }
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // Where the link to the executable can't be read, the pictures go below the working directory.
  auto dir = (ec ? std::filesystem::current_path() : exe.parent_path()) / "screenshots";
  std::filesystem::create_directories(dir, ec);
  EXPECT_TRUE(image::savePng(sheet, (dir / "court_cards.png").string()));
}

TEST_F(ProceduralSprites, PanelsAreSliced) {
  for (const char* name : {"panel", "panel/small", "panel/outline", "panel/pill"}) {
    SpriteHandle s = registry_->find(name);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->borders.any()) << name;
    // Both sides are in texels; the borders must leave a middle part to stretch.
    EXPECT_LT(s->borders.left + s->borders.right, s->source.w) << name;
  }
}

TEST(SpriteRegistry, MissingNameIsAClearError) {
  SpriteRegistry registry;
  ScopedLogCapture log;
  // The returned null is only half of the contract: the log must also carry the context, in
  // brackets after the name.
  EXPECT_EQ(registry.require("card/9/9", "lobby.json: Root/Table/Card"), nullptr);
  EXPECT_TRUE(log.contains("unknown sprite: card/9/9 (lobby.json: Root/Table/Card)"));
  EXPECT_EQ(registry.find("anything"), nullptr);
}

TEST(SpriteRegistry, ReplacingANameKeepsOldHandlesValid) {
  SpriteRegistry registry;
  SpriteHandle first = registry.add("x", std::make_shared<const Bitmap>(2, 2));
  SpriteHandle second = registry.add("x", std::make_shared<const Bitmap>(4, 4));
  EXPECT_EQ(registry.find("x"), second);
  // The old handle still describes the 2 x 2 bitmap, although the name now leads to the 4 x 4 one.
  EXPECT_EQ(first->source.w, 2.f);
  EXPECT_EQ(registry.size(), 1u);
}

TEST(SpriteRegistry, WithoutFontsCardFacesAreSkippedWithAnError) {
  SpriteRegistry registry;
  ScopedLogCapture log;
  // No text engine is passed, so sprites that need no letters, such as the card's back, must still
  // be there.
  registerProceduralSprites(registry, nullptr);
  EXPECT_TRUE(registry.contains("card/back"));
  EXPECT_FALSE(registry.contains("card/0/0"));
  EXPECT_TRUE(log.contains("no card faces"));
}

}  // namespace
}  // namespace tess::render
