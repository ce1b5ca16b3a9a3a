/*
 * Checks which pixels must be redrawn when one recorded frame follows another, and that redrawing
 * just those gives the same picture as drawing everything. The Damage tests compare two DrawLists
 * with damageBetween, or feed random rects to joinAreas. The KeptFrame tests put a
 * KeptFrameRenderer in front of a target: a KeepingSpy that counts the calls reaching it, or a
 * headless renderer whose pixels are compared with those of a second one drawn whole. The kept
 * renderer carries state from frame to frame, so the order of the frames within a test matters.
 */
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/render/kept_frame.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"

namespace tess::render {
namespace {

constexpr Vec2 kOutput{320.f, 240.f};

ImageDraw box(float x, float y, float w, float h, Color tint = Color::white()) {
  ImageDraw d;
  d.rect = {x, y, w, h};
  d.tint = tint;
  return d;
}

// A text layout of one run of `width` x 20 units, as the text engine makes them.
TextLayoutPtr layoutOf(float width) {
  auto layout = std::make_shared<TextLayout>();
  GlyphRun run;
  run.rect = {0.f, 0.f, width, 20.f};
  run.bitmap = std::make_shared<const Bitmap>(static_cast<int>(width), 20);
  layout->runs.push_back(run);
  layout->size = {width, 20.f};
  layout->boxWidth = width;
  return layout;
}

// r is cut to the output first, so a part outside it need not be damaged. The sum proves full
// cover only for disjoint areas: with overlaps, a pixel counted twice could make up for one that
// is missing.
bool covers(const std::vector<PixelRect>& damage, const Rect& r) {
  // Every pixel of r lies in some area: the areas do not overlap, so their overlaps with r add up.
  const PixelRect want = PixelRect::covering(r).intersect({0, 0, 320, 240});
  long long covered = 0;
  for (const PixelRect& a : damage) covered += a.intersect(want).area();
  return covered == want.area();
}

bool touches(const std::vector<PixelRect>& damage, const Rect& r) {
  for (const PixelRect& a : damage)
    if (a.overlaps(PixelRect::covering(r))) return true;
  return false;
}

// What both frames of a case draw from. The sprites, picture and layouts are the same objects
// before and after, so a difference between the frames comes from what the case changed.
struct Shared {
  SpriteHandle red = sprite(Bitmap::Pixel{255, 0, 0, 255});
  SpriteHandle blue = sprite(Bitmap::Pixel{0, 0, 255, 255});
  std::shared_ptr<Bitmap> picture = std::make_shared<Bitmap>(8, 8);
  TextLayoutPtr shortText = layoutOf(40.f);
  TextLayoutPtr longText = layoutOf(120.f);

  static SpriteHandle sprite(Bitmap::Pixel p) {
    Bitmap b(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) b.set(x, y, p);
    Sprite s;
    s.name = "s";
    s.bitmap = std::make_shared<const Bitmap>(std::move(b));
    s.source = {0, 0, 4, 4};
    return std::make_shared<const Sprite>(std::move(s));
  }
};

// Two ways to fill a frame and what their comparison has to give. Areas in neither list are left
// open: damage may take them in without failing the case.
struct DamageCase {
  std::string name;
  std::function<void(DrawList&, Shared&)> before, after;
  std::vector<Rect> mustCover;    // every pixel of these is damaged
  std::vector<Rect> mustNotTouch; // none of these is
  bool whole = false;             // the whole output is damaged
};

// Fills the output, so damage that took in the whole rect of this unchanged draw would reach
// farAway and fail the case.
void background(DrawList& l) { l.drawImage(box(0, 0, 320, 240, Color::rgb(0x204030))); }

TEST(Damage, CoversWhereADrawWasAndWhereItIsAndNothingElse) {
  const Rect farAway{280, 200, 30, 30};
  // In the fractional move, boxes of width 20 at 10.2 and 10.6 end at 30.2 and 30.6, so both reach
  // into column 30 and the damage must span at least 21 columns.
  const std::vector<DamageCase> cases = {
      {"nothing changed",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20)); },
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20)); },
       {},
       {{0, 0, 320, 240}}},
      {"moved: old and new place, no trail left behind",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20)); },
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(100, 50, 20, 20)); },
       {{10, 10, 20, 20}, {100, 50, 20, 20}},
       {farAway}},
      {"moved by a fraction of a pixel",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10.2f, 10, 20, 20)); },
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10.6f, 10, 20, 20)); },
       {{10, 10, 21, 20}},
       {farAway}},
      {"faded",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20)); },
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20, Color{1, 1, 1, 0.5f})); },
       {{10, 10, 20, 20}},
       {farAway}},
      {"faded out to nothing",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20)); },
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20, Color{1, 1, 1, 0})); },
       {{10, 10, 20, 20}},
       {farAway}},
      {"an invisible draw that moves damages nothing",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20, Color::clear())); },
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(90, 90, 20, 20, Color::clear())); },
       {},
       {{0, 0, 320, 240}}},
      {"rotated in place: the turned outline",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(-20, -20, 40, 40)); },
       [](DrawList& l, Shared&) {
         // Half the diagonal of a 40 x 40 box is about 28.3, so turned by 45 degrees around (100,
         // 100) it reaches from about 71.7 to 128.3. The expected rect, 72..128, lies just inside
         // that.
         background(l);
         ImageDraw d = box(-20, -20, 40, 40);
         d.transform = Affine2D::translation(100, 100) * Affine2D::rotation(0.785f);
         l.drawImage(d);
       },
       {{72, 72, 56, 56}},
       {farAway}},
      {"a new text, longer than the old one",
       [](DrawList& l, Shared& s) { background(l), l.drawText({s.shortText, {20, 100, 200, 20}, {}, Color::white()}); },
       [](DrawList& l, Shared& s) { background(l), l.drawText({s.longText, {20, 100, 200, 20}, {}, Color::white()}); },
       {{20, 100, 120, 20}},
       {farAway, {150, 100, 60, 20}}},
      {"a centred text that grows damages both sides",
       [](DrawList& l, Shared& s) {
         // Aligning a copy leaves the shared layout as it was. The 40 wide text starts at (320 -
         // 40) / 2 = 140 and ends at 180; the 120 wide one runs from 100 to 220, so the damage
         // grows by 40 on both sides.
         background(l);
         auto centred = std::make_shared<TextLayout>(*s.shortText);
         centred->halign = HAlign::Center;
         l.drawText({centred, {0, 100, 320, 20}, {}, Color::white()});
       },
       [](DrawList& l, Shared& s) {
         background(l);
         auto centred = std::make_shared<TextLayout>(*s.longText);
         centred->halign = HAlign::Center;
         l.drawText({centred, {0, 100, 320, 20}, {}, Color::white()});
       },
       {{100, 100, 120, 20}},
       {farAway, {0, 100, 90, 20}}},
      {"another sprite",
       [](DrawList& l, Shared& s) {
         background(l);
         ImageDraw d = box(50, 50, 30, 30);
         d.sprite = s.red;
         l.drawImage(d);
       },
       [](DrawList& l, Shared& s) {
         background(l);
         ImageDraw d = box(50, 50, 30, 30);
         d.sprite = s.blue;
         l.drawImage(d);
       },
       {{50, 50, 30, 30}},
       {farAway}},
      {"a picture changed in place and touched",
       [](DrawList& l, Shared& s) { background(l), l.drawTexture({s.picture, {60, 60, 40, 40}, {}, Color::white(), {0, 0, 1, 1}}); },
       [](DrawList& l, Shared& s) {
         // Both frames hold the same bitmap object, so its pointer cannot tell them apart. The
         // touch comes after the first frame is recorded and before the second.
         s.picture->touch();
         background(l), l.drawTexture({s.picture, {60, 60, 40, 40}, {}, Color::white(), {0, 0, 1, 1}});
       },
       {{60, 60, 40, 40}},
       {farAway}},
      {"a draw added between two that stay",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20)), l.drawImage(box(200, 10, 20, 20)); },
       [](DrawList& l, Shared&) {
         // The box at 200 goes from third to fourth draw. Pairing draws by position alone would
         // damage it, which the last list forbids.
         background(l), l.drawImage(box(10, 10, 20, 20)), l.drawImage(box(100, 100, 20, 20)), l.drawImage(box(200, 10, 20, 20));
       },
       {{100, 100, 20, 20}},
       {farAway, {10, 10, 20, 20}, {200, 10, 20, 20}}},
      {"a draw removed",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(10, 10, 20, 20)), l.drawImage(box(100, 100, 20, 20)); },
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(100, 100, 20, 20)); },
       {{10, 10, 20, 20}},
       {farAway, {100, 100, 20, 20}}},
      {"two overlapping draws change places in the order",
       [](DrawList& l, Shared&) {
         // The boxes span 10..50 and 30..70 on both axes. Swapping them changes the picture just
         // where they overlap, 30..50.
         background(l), l.drawImage(box(10, 10, 40, 40, Color::rgb(0xff0000))), l.drawImage(box(30, 30, 40, 40, Color::rgb(0x0000ff)));
       },
       [](DrawList& l, Shared&) {
         background(l), l.drawImage(box(30, 30, 40, 40, Color::rgb(0x0000ff))), l.drawImage(box(10, 10, 40, 40, Color::rgb(0xff0000)));
       },
       {{30, 30, 20, 20}},
       {farAway}},
      {"the clip around a draw changed",
       [](DrawList& l, Shared&) {
         // The box spans 10..70 but the clip ends at 40, then at 60, so columns 40..60 are what
         // newly shows.
         background(l), l.pushClip({0, 0, 40, 240}), l.drawImage(box(10, 10, 60, 20)), l.popClip();
       },
       [](DrawList& l, Shared&) {
         background(l), l.pushClip({0, 0, 60, 240}), l.drawImage(box(10, 10, 60, 20)), l.popClip();
       },
       {{40, 10, 20, 20}},
       {farAway}},
      {"a draw moved from off the output onto it",
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(-100, 10, 20, 20)); },
       [](DrawList& l, Shared&) { background(l), l.drawImage(box(5, 10, 20, 20)); },
       {{5, 10, 20, 20}},
       {farAway}},
      {"another clear colour",
       [](DrawList& l, Shared&) { l.drawImage(box(10, 10, 20, 20)); },
       [](DrawList& l, Shared&) {
         // The loop has already begun this list with black, so the case begins its frame again to
         // set another clear colour. A clear reaches every pixel, hence the whole output as
         // damage.
         l.beginFrame(Color::rgb(0x333333));
         l.drawImage(box(10, 10, 20, 20));
       },
       {},
       {},
       true},
  };
  // The before frame is recorded in full first, so the after function can change shared objects
  // between the two recordings.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shared shared;
    DrawList before(kOutput), after(kOutput);
    before.beginFrame(Color::black());
    c.before(before, shared);
    before.endFrame();
    after.beginFrame(Color::black());
    c.after(after, shared);
    after.endFrame();
    const auto damage = damageBetween(before, after);
    if (c.whole) {
      EXPECT_EQ(damage, (std::vector<PixelRect>{{0, 0, 320, 240}}));
      continue;
    }
    for (const Rect& r : c.mustCover) EXPECT_TRUE(covers(damage, r)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    for (const Rect& r : c.mustNotTouch) EXPECT_FALSE(touches(damage, r)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    // Checked for these cases because covers() adds up overlaps and relies on disjoint areas.
    for (std::size_t i = 0; i < damage.size(); ++i)
      for (std::size_t j = i + 1; j < damage.size(); ++j) EXPECT_FALSE(damage[i].overlaps(damage[j]));
  }
}

TEST(Damage, AnotherOutputSizeDamagesAllOfIt) {
  DrawList before({320, 240}), after({640, 480});
  before.beginFrame(Color::black());
  after.beginFrame(Color::black());
  EXPECT_EQ(damageBetween(before, after), (std::vector<PixelRect>{{0, 0, 640, 480}}));
}

TEST(Damage, JoinedAreasNeverOverlapAndCoverEveryRect) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> pos(0, 300), len(1, 80);
  for (int round = 0; round < 200; ++round) {
    std::vector<PixelRect> rects;
    // Between 1 and 60 rects, so some rounds start below the limit of 16 areas and others can
    // exceed it and force joins.
    const int n = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < n; ++i) {
      const int x = pos(random), y = pos(random);
      rects.push_back({x, y, x + len(random), y + len(random)});
    }
    const auto areas = joinAreas(rects, 16);
    ASSERT_LE(areas.size(), 16u);
    for (std::size_t i = 0; i < areas.size(); ++i)
      for (std::size_t j = i + 1; j < areas.size(); ++j) ASSERT_FALSE(areas[i].overlaps(areas[j]));
    for (const PixelRect& r : rects) {
      // With the areas known to be disjoint, equal sums mean each pixel of r lies in exactly one
      // of them.
      long long covered = 0;
      for (const PixelRect& a : areas) covered += a.intersect(r).area();
      ASSERT_EQ(covered, r.area());
    }
  }
  // Two small rects far apart stay apart; close ones become one.
  EXPECT_EQ(joinAreas({{0, 0, 10, 10}, {200, 200, 210, 210}}).size(), 2u);
  // The gap of 2 columns is taken in: 20 more pixels in exchange for one area instead of two.
  EXPECT_EQ(joinAreas({{0, 0, 10, 10}, {12, 0, 22, 10}}), (std::vector<PixelRect>{{0, 0, 22, 10}}));
}

// A renderer that keeps its pixels and records what it was asked to do.
class KeepingSpy : public DrawList {
 public:
  using DrawList::DrawList;
  void beginFrame(Color clear) override {
    ++begun;
    DrawList::beginFrame(clear);
  }
  // Returning true accepts the partial frame. The base call starts a new recording, and the areas
  // are kept for the test to read.
  bool beginPartialFrame(Color clear, const std::vector<PixelRect>& a) override {
    ++begun;
    areas = a;
    DrawList::beginFrame(clear);
    return true;
  }
  void drawImage(const ImageDraw& d) override {
    ++draws;
    DrawList::drawImage(d);
  }
  int begun = 0;
  int draws = 0;
  // Set by beginPartialFrame alone, so after a whole beginFrame it still holds the earlier areas.
  std::vector<PixelRect> areas;
};

TEST(KeptFrame, AFrameThatChangesNothingDrawsNothingAndAChangeRedrawsOnlyWhatTouchesIt) {
  KeepingSpy target(kOutput);
  KeptFrameRenderer kept(target);
  auto frame = [&](float x) {
    kept.beginFrame(Color::black());
    kept.drawImage(box(0, 0, 320, 240, Color::rgb(0x204030)));
    kept.drawImage(box(x, 10, 20, 20));
    kept.drawImage(box(250, 200, 20, 20));
    kept.endFrame();
  };
  frame(10);
  EXPECT_EQ(target.begun, 1);
  EXPECT_EQ(target.draws, 3) << "the first frame is drawn whole";

  frame(10);
  frame(10);
  EXPECT_EQ(target.begun, 1) << "no frame begun for a frame that changes nothing";
  EXPECT_EQ(target.draws, 3);
  EXPECT_TRUE(kept.lastDamage().empty());
  EXPECT_EQ(kept.counters().frames, 3u);
  EXPECT_EQ(kept.counters().framesDrawn, 1u);

  frame(40);
  EXPECT_EQ(target.begun, 2);
  EXPECT_EQ(target.draws, 3 + 2) << "the background and the moved box, not the box far away";
  ASSERT_FALSE(target.areas.empty());
  // The box moved from 10..30 to 40..60. The rect asked for here, 10..60, includes the ten columns
  // between them, so the gap has to be damaged as well.
  EXPECT_TRUE(covers(target.areas, {10, 10, 50, 20}));

  // The scene stays at x = 40, so without this call the next frame would have no damage and draw
  // nothing.
  kept.invalidate();
  frame(40);
  EXPECT_EQ(target.areas, (std::vector<PixelRect>{{0, 0, 320, 240}})) << "drawn whole after the pixels were lost";
}

TEST(KeptFrame, WhereAnOpaqueDrawCoversTheChangeTheDrawsUnderItAreLeftOut) {
  // Alpha is 255 in every pixel and the sprite's source takes in the full bitmap; a see-through
  // pixel would make the background needed again.
  Bitmap solid(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) solid.set(x, y, {10, 20, 30, 255});
  Sprite card;
  card.name = "card";
  card.bitmap = std::make_shared<const Bitmap>(solid);
  card.source = {0, 0, 8, 8};
  auto cardSprite = std::make_shared<const Sprite>(card);
  KeepingSpy target(kOutput);
  KeptFrameRenderer kept(target);
  // The card spans 40..160 and the small box moves within it, from 80 to 90, so all damage from
  // that move lies on the card.
  auto frame = [&](float x, float alpha) {
    kept.beginFrame(Color::black());
    kept.drawImage(box(0, 0, 320, 240, Color::rgb(0x204030)));
    ImageDraw d = box(40, 40, 120, 120, Color{1, 1, 1, alpha});
    d.sprite = cardSprite;
    kept.drawImage(d);
    kept.drawImage(box(x, 80, 10, 10));
    kept.endFrame();
  };
  frame(80, 1);
  const int whole = target.draws;
  frame(90, 1);
  EXPECT_EQ(target.draws - whole, 2) << "the card and the box on it, not the background under the card";
  // Changing alpha redraws the card itself, so this frame is left out of the count and the next
  // one measures the move alone.
  frame(80, 0.9f);
  const int seeThrough = target.draws;
  frame(90, 0.9f);
  EXPECT_EQ(target.draws - seeThrough, 3) << "a card that lets the background through covers nothing";
}

// Frames of a small scene with sprites scaled, sliced, turned, filled and clipped, changing at
// random: each frame drawn onto the kept pixels of the last shows exactly what the same frame
// drawn whole shows.
TEST(KeptFrame, DrawsTheSamePixelsAsWholeFramesThroughRandomChanges) {
  auto keptTarget = HeadlessRenderer::create(320, 240);
  auto wholeTarget = HeadlessRenderer::create(320, 240);
  ASSERT_TRUE(keptTarget && wholeTarget);
  KeptFrameRenderer kept(*keptTarget);

  SpriteRegistry sprites;
  Bitmap gradient(16, 16);
  // Alpha falls from 255 to 135 across the columns, so no column but the first is opaque and draws
  // beneath show through.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      gradient.set(x, y, {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128, static_cast<uint8_t>(255 - x * 8)});
  SpriteHandle soft = sprites.add("gradient", std::make_shared<const Bitmap>(gradient), 1.f, {4, 4, 4, 4});
  // Opaque but for its corners, like a card: the draws under it are left out where it covers them.
  Bitmap card(24, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 24; ++x) {
      // The four 2 x 2 corners are fully transparent, so what lies under them must still be drawn.
      const bool corner = (x < 2 || x >= 22) && (y < 2 || y >= 30);
      card.set(x, y, {static_cast<uint8_t>(200 - y * 4), static_cast<uint8_t>(x * 9), 60, static_cast<uint8_t>(corner ? 0 : 255)});
    }
  SpriteHandle opaque = sprites.add("card", std::make_shared<const Bitmap>(card), 1.f, {3, 3, 3, 3});
  auto layout = layoutOf(50.f);

  struct Item {
    Rect rect;
    float angle = 0;
    float alpha = 1;
    ImageMode mode = ImageMode::Simple;
    float fill = 1;
    bool clipped = false;
    bool opaque = false;
  };
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  std::vector<Item> items(14);
  auto reshape = [&](Item& it) {
    // x runs from -20 to 260 and the width from 8 to 128, so items may hang over the output's
    // edges, by up to 68 on the right before any turn.
    it.rect = {unit(random) * 280.f - 20.f, unit(random) * 200.f - 20.f, 8.f + unit(random) * 120.f, 8.f + unit(random) * 90.f};
    it.angle = unit(random) < 0.3f ? unit(random) * 6.28f : 0.f;
    it.alpha = 0.3f + 0.7f * unit(random);
    const float m = unit(random);
    it.mode = m < 0.4f ? ImageMode::Simple : m < 0.7f ? ImageMode::Sliced : ImageMode::Filled;
    it.fill = unit(random);
    it.clipped = unit(random) < 0.3f;
    it.opaque = unit(random) < 0.4f;
    // A card must be able to cover what lies under it, so it gets full alpha and no partial fill.
    if (it.opaque) {
      it.alpha = 1;
      it.mode = unit(random) < 0.5f ? ImageMode::Simple : ImageMode::Sliced;
    }
  };
  for (auto& it : items) reshape(it);

  auto draw = [&](Renderer& r) {
    r.beginFrame(Color::rgb(0x1b5e3a));
    for (const Item& it : items) {
      ImageDraw d;
      d.sprite = it.opaque ? opaque : soft;
      // Centred on the origin so that the rotation, applied first, turns the item about its own
      // centre before the translation puts it in place.
      d.rect = {-it.rect.w / 2, -it.rect.h / 2, it.rect.w, it.rect.h};
      d.transform = Affine2D::translation(it.rect.x + it.rect.w / 2, it.rect.y + it.rect.h / 2) * Affine2D::rotation(it.angle);
      d.tint = Color{1, 1, 1, it.alpha};
      d.mode = it.mode;
      d.fillAmount = it.fill;
      if (it.clipped) r.pushClip({it.rect.x + 5.3f, it.rect.y + 2.6f, it.rect.w * 0.6f, it.rect.h * 0.7f});
      r.drawImage(d);
      if (it.clipped) r.popClip();
    }
    r.drawText({layout, {100.5f, 120.25f, 60, 20}, Affine2D::scaling(1.5f, 1.5f), Color{1, 1, 0, 0.8f}});
    r.endFrame();
  };

  for (int frame = 0; frame < 160; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame > 0) {
      // 0, 1 or 2 changes: about a third of the frames change nothing and test that such a frame
      // is skipped.
      const int changes = static_cast<int>(random() % 3);
      for (int c = 0; c < changes; ++c) {
        Item& it = items[random() % items.size()];
        if (unit(random) < 0.5f) {
          it.rect.x += unit(random) * 30.f - 15.f;  // a small step, as an animation makes
          it.rect.y += unit(random) * 20.f - 10.f;
        } else {
          reshape(it);
        }
      }
    }
    draw(kept);
    draw(*wholeTarget);
    const auto a = keptTarget->readPixels();
    const auto b = wholeTarget->readPixels();
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->pixels() == b->pixels()) << "the kept frame differs from the whole frame";
  }
  EXPECT_LT(kept.counters().framesDrawn, kept.counters().frames) << "frames without changes drew nothing";
}

// An animation above a still screen: the base layer takes the still draws under it, is cut back
// when one of them changes and grows again, and every frame shows what a whole frame shows.
TEST(KeptFrame, TheBaseLayerFollowsTheDrawsUnderTheChangesAndKeepsTheFramesExact) {
  auto keptTarget = HeadlessRenderer::create(320, 240);
  auto wholeTarget = HeadlessRenderer::create(320, 240);
  ASSERT_TRUE(keptTarget && wholeTarget);
  KeptFrameRenderer kept(*keptTarget);
  SpriteRegistry sprites;
  // Alpha 200 times the tints' alpha keeps each draw see-through, so a missing or doubled draw in
  // the base layer changes pixels.
  Bitmap gradient(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) gradient.set(x, y, {static_cast<uint8_t>(x * 16), 90, static_cast<uint8_t>(y * 16), 200});
  SpriteHandle soft = sprites.add("gradient", std::make_shared<const Bitmap>(gradient));

  float still = 0;   // moves the fifth draw, under the animation
  float moving = 0;  // the animation on top
  auto draw = [&](Renderer& r) {
    r.beginFrame(Color::rgb(0x1b5e3a));
    for (int i = 0; i < 6; ++i) {
      ImageDraw d;
      d.sprite = soft;
      // i == 4 is the fifth draw, so a change of still leaves four unchanged draws before it.
      d.rect = {10.f + i * 45.f + (i == 4 ? still : 0.f), 20.f + i * 25.f, 90, 70};
      d.tint = Color{1, 1, 1, 0.8f};
      r.drawImage(d);
    }
    ImageDraw top;
    top.sprite = soft;
    top.rect = {40.f + moving, 60.f, 120, 100};
    top.tint = Color{1, 0.6f, 0.6f, 0.7f};
    r.drawImage(top);
    r.endFrame();
  };
  auto frame = [&](const char* what) {
    SCOPED_TRACE(what);
    draw(kept);
    draw(*wholeTarget);
    ASSERT_TRUE(keptTarget->readPixels()->pixels() == wholeTarget->readPixels()->pixels());
  };

  // moving changes after each frame, so each frame but the first has a changed top draw above six
  // that stay still.
  for (int i = 0; i < 12; ++i, moving += 3.5f) frame("the animation runs");
  EXPECT_EQ(kept.baseDraws(), 6u) << "the six still draws";
  // The base layer is built from the bottom up, so a change in the fifth draw leaves draws 0 to 3
  // in it, although the sixth did not move either.
  still = 12;
  frame("a draw under the animation moved");
  EXPECT_EQ(kept.baseDraws(), 4u) << "cut back to the draws before it";
  for (int i = 0; i < 12; ++i, moving += 3.5f) frame("the animation runs on");
  EXPECT_EQ(kept.baseDraws(), 6u) << "grown again once the change stayed above";
  still = 0;
  moving = 0;
  for (int i = 0; i < 3; ++i) frame("back where they were");
}

}  // namespace
}  // namespace tess::render
