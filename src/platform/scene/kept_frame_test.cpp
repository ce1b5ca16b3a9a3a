// The scene drawn onto the kept pixels of its last frame: what a change to a node, a text or a
// sprite redraws, and that the kept frame shows what a whole frame shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/kept_frame.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

// The screen, both render targets and the pixel loops share this size, so a screen position and a
// pixel position mean the same thing.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

// One world drawn to two targets: through `kept`, which redraws only damaged areas, and straight
// to `wholeTarget` as the reference. The card is the panel's child so that moving the panel tests
// inherited movement. `far` stands 270 units right of the panel and 200 above the label, out of
// reach of the changes made here.
struct KeptScene {
  KeptScene() {
    EXPECT_TRUE(text.init());
    render::registerProceduralSprites(sprites, &text);
    world.resources() = {&sprites, &text, nullptr};
    world.setScreenSize({kWidth, kHeight});
    Node* canvas = world.createScene("s").createRoot("canvas");
    canvas->addComponent<Canvas>()->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    Node* back = canvas->createChild("back");
    back->transform().stretchToParent();
    back->addComponent<Image>()->setColor(render::Color::rgb(0x1b5e3a));
    panel = canvas->createChild("panel");
    panel->transform().setSizeDelta({120, 80});
    panel->transform().setAnchoredPosition({-100, 50});
    Image* panelImage = panel->addComponent<Image>();
    panelImage->setSpriteByName("panel");
    panelImage->mode = Image::Mode::Sliced;
    card = panel->createChild("card");
    card->transform().setSizeDelta({40, 56});
    card->addComponent<Image>()->setSpriteByName("card/hearts/A");
    label = canvas->createChild("label");
    label->transform().setSizeDelta({200, 30});
    label->transform().setAnchoredPosition({60, -80});
    label->addComponent<Text>()->setText("Bazar");
    far = canvas->createChild("far");
    far->transform().setSizeDelta({30, 30});
    far->transform().setAnchoredPosition({170, 120});
    far->addComponent<Image>()->setSpriteByName("chip/red");
  }

  // One frame drawn onto the kept pixels and, for comparison, whole.
  void frame() {
    // Update and layout run once, before both drawings, so the two targets show the same state of
    // the tree.
    world.update(0.f);
    world.layout();
    drawWorld(world, kept);
    drawWorld(world, *wholeTarget);
  }
  bool sameAsWhole() { return keptTarget->readPixels()->pixels() == wholeTarget->readPixels()->pixels(); }
  bool covered(const render::Rect& r) const {
    const render::PixelRect want = render::PixelRect::covering(r).intersect({0, 0, kWidth, kHeight});
    long long n = 0;
    // Adds up the damaged area inside the wanted rect and compares it with the whole. Two halves
    // of a 10 by 10 rect give 50 + 50 = 100, which counts as covered. The sum is only meaningful
    // while the damage rects do not overlap, since a shared part would count twice. Parts of `r`
    // off the screen are clipped away and not asked for.
    for (const auto& a : kept.lastDamage()) n += a.intersect(want).area();
    return n == want.area();
  }
  bool touched(const render::Rect& r) const {
    for (const auto& a : kept.lastDamage())
      if (a.overlaps(render::PixelRect::covering(r))) return true;
    return false;
  }

  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  World world;
  std::unique_ptr<render::HeadlessRenderer> keptTarget = render::HeadlessRenderer::create(kWidth, kHeight);
  std::unique_ptr<render::HeadlessRenderer> wholeTarget = render::HeadlessRenderer::create(kWidth, kHeight);
  // Built from *keptTarget, so that target has to be declared above it.
  render::KeptFrameRenderer kept{*keptTarget};
  Node* panel = nullptr;
  Node* card = nullptr;
  Node* label = nullptr;
  Node* far = nullptr;
};

// The rect holding a node and its children on the screen.
render::Rect placeOf(Node* n) {
  render::Rect r = screenRectOf(*n);
  // Joins in direct children only, without going deeper; that is enough for the panel, whose card
  // has no children.
  for (std::size_t i = 0; i < n->childCount(); ++i) {
    const render::Rect c = screenRectOf(*n->child(i));
    const float x0 = std::min(r.x, c.x), y0 = std::min(r.y, c.y);
    r = {x0, y0, std::max(r.right(), c.right()) - x0, std::max(r.bottom(), c.bottom()) - y0};
  }
  return r;
}

TEST(KeptSceneChanges, RedrawWhereTheNodeWasAndWhereItIsAndLeaveTheRest) {
  struct Case {
    std::string name;
    // A pointer to member, because every case builds its own KeptScene and the node does not exist
    // yet when the table is written. It is resolved later as s.*c.node.
    Node* KeptScene::*node;            // the node that changes
    std::function<void(KeptScene&)> change;
    // False for a node that is hidden by the change: it has no new place to check, only the old
    // one that must be cleared.
    bool shownAfter = true;
  };
  const std::vector<Case> cases = {
      {"a node moved", &KeptScene::card, [](KeptScene& s) { s.card->transform().setAnchoredPosition({30, -20}); }},
      {"its parent moved, so it moved", &KeptScene::panel,
       [](KeptScene& s) { s.panel->transform().setAnchoredPosition({-60, 20}); }},
      {"a node turned", &KeptScene::card, [](KeptScene& s) { s.card->transform().setLocalEulerAngles({0, 0, 35}); }},
      {"a node grown", &KeptScene::card, [](KeptScene& s) { s.card->transform().setLocalScale({1.6f, 1.6f, 1}); }},
      {"a node faded by a group", &KeptScene::panel,
       [](KeptScene& s) { s.panel->addComponent<CanvasGroup>()->setAlpha(0.4f); }},
      {"a colour changed", &KeptScene::card,
       [](KeptScene& s) { s.card->getComponent<Image>()->setColor(render::Color{1, 0.5f, 0.5f, 1}); }},
      {"another sprite", &KeptScene::card, [](KeptScene& s) { s.card->getComponent<Image>()->setSpriteByName("card/back"); }},
      {"a node hidden", &KeptScene::card, [](KeptScene& s) { s.card->setActive(false); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeptScene s;
    s.frame();
    // The first frame fills the kept pixels. The second, with nothing changed, must report no
    // damage, so whatever the third reports comes from the change alone.
    s.frame();
    ASSERT_TRUE(s.kept.lastDamage().empty()) << "an unchanged frame draws nothing";
    // Has to be taken before the change, as the old place can't be read from the node afterwards.
    // Were that place not redrawn, the old image would stay in the kept pixels.
    const render::Rect before = placeOf(s.*c.node);
    c.change(s);
    s.frame();
    EXPECT_TRUE(s.covered(before)) << "where it was";
    if (c.shownAfter) {
      EXPECT_TRUE(s.covered(placeOf(s.*c.node))) << "where it is";
    }
    EXPECT_FALSE(s.touched(screenRectOf(*s.far))) << "a node nothing changed is not redrawn";
    EXPECT_TRUE(s.sameAsWhole()) << "the kept frame shows what a whole frame shows";
  }
}

// A text's pixels are its glyphs, not its node's rect: every pixel that changed between the two
// whole frames is in what the kept frame redrew.
TEST(KeptSceneChanges, ATextThatChangesRedrawsEveryPixelItsGlyphsChanged) {
  // The new text is longer, shorter or empty: new glyphs must appear beyond the old ones, and old
  // glyphs must be erased where nothing replaces them.
  for (const char* next : {"Bazar 120, contra", "Bz", ""}) {
    SCOPED_TRACE(next);
    KeptScene s;
    s.frame();
    // Both snapshots come from the whole drawing, so the set of changed pixels does not depend on
    // the damage being tested.
    const auto before = s.wholeTarget->readPixels();
    s.label->getComponent<Text>()->setText(next);
    s.frame();
    const auto after = s.wholeTarget->readPixels();
    ASSERT_TRUE(before && after);
    int changed = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        if (before->at(x, y) == after->at(x, y)) continue;
        ++changed;
        // Asks about one pixel at a time, as a rect of 1 by 1.
        if (!s.covered({static_cast<float>(x), static_cast<float>(y), 1, 1})) ++outside;
      }
    // Without this the check below would pass even if the new text had changed nothing.
    EXPECT_GT(changed, 0);
    EXPECT_EQ(outside, 0) << "changed pixels left out of the redrawn areas";
    EXPECT_FALSE(s.touched(screenRectOf(*s.far)));
    EXPECT_TRUE(s.sameAsWhole());
  }
}

}  // namespace
}  // namespace tess::scene
