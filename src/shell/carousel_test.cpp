// The endless carousel on the manual clock: wrapping at the edges, focusing the item nearest the
// centre, and the scale of the items near the centre.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/canvas.h"
#include "platform/scene/layout.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/selectable.h"
#include "shell/carousel.h"
#include "shell/shell_test_world.h"

namespace tess::shell {
namespace {

using scene::Vec2;

// Eight items 100 wide, 20 apart, in an area 600 wide centred at world x 500; the content hangs
// from the area's left edge by its own left edge.
constexpr float kPitch = 120;
constexpr int kItems = 8;

struct Carousel : shell_test::ShellWorld {
  Carousel() {
    world.setScreenSize({1000, 1000});
    root->addComponent<scene::Canvas>()->setScaleMode(scene::Canvas::ScaleMode::ConstantPixelSize);
    area = root->createChild("Carousel");
    area->transform().setSizeDelta({600, 200});
    scroll = area->addComponent<scene::ScrollRect>();
    scroll->vertical = false;
    scroll->movementType = scene::ScrollRect::Movement::Unrestricted;
    content = area->createChild("Content");
    content->transform().setAnchors({0, 0.5f}, {0, 0.5f});
    content->transform().setPivot({0, 0.5f});
    layout = content->addComponent<scene::HorizontalLayoutGroup>();
    layout->spacing = 20;
    auto* fit = content->addComponent<scene::ContentSizeFitter>();
    fit->horizontalFit = scene::ContentSizeFitter::Fit::PreferredSize;
    scroll->content = content;
    for (int i = 0; i < kItems; ++i) {
      scene::Node* item = content->createChild("Item" + std::to_string(i));
      item->transform().setSizeDelta({100, 100});
      buttons.push_back(item->addComponent<scene::Button>());
    }
    clock.step();  // laid out
  }

  // Puts the content's left edge at `x` from the area's left edge and lays it out.
  void placeContent(float x) {
    content->transform().setAnchoredPosition({x, 0});
    clock.step();
  }
  float worldX(const scene::Node* n) const { return n->transform().worldPosition().x; }
  std::vector<std::string> order() const {
    std::vector<std::string> names;
    for (scene::Node* c : content->children()) names.push_back(c->name());
    return names;
  }

  scene::Node* root = scene.createRoot("Canvas");
  scene::Node* area = nullptr;
  scene::ScrollRect* scroll = nullptr;
  scene::Node* content = nullptr;
  scene::HorizontalLayoutGroup* layout = nullptr;
  std::vector<scene::Button*> buttons;
  scene::PointerEvent pointer;
};

TEST(ScrollItemScale, LargestAtTheMiddleOfItsZone) {
  struct Case {
    float x;
    float expected;
  };
  const Case cases[] = {
      {500, 1.7f}, {200, 1.f}, {800, 1.f}, {350, 1.35f}, {650, 1.35f}, {199, 1.f}, {801, 1.f}, {-1e9f, 1.f},
  };
  for (const auto& c : cases) EXPECT_NEAR(ScrollItemScale::ScaleAt(c.x, 200, 800, 0.7f), c.expected, 1e-5) << c.x;
  // A zone without width, or the wrong way round, scales nothing.
  EXPECT_EQ(ScrollItemScale::ScaleAt(500, 500, 500, 0.7f), 1.f);
  EXPECT_EQ(ScrollItemScale::ScaleAt(500, 800, 200, 0.7f), 1.f);
}

TEST_F(Carousel, ItemsGrowAsTheyNearTheCentre) {
  scene::Node* left = area->createChild("Left");
  left->transform().setAnchoredPosition({-300, 0});
  scene::Node* right = area->createChild("Right");
  right->transform().setAnchoredPosition({300, 0});
  // The scale goes on a face inside each laid-out item, so that a grown item does not push its
  // neighbours apart (the layout group lays out scaled children by their scaled size).
  std::vector<scene::Node*> faces;
  for (scene::Node* item : content->children()) {
    scene::Node* face = item->createChild("Face");
    face->transform().stretchToParent();
    auto* s = face->addComponent<ScrollItemScale>();
    s->leftBorder = left;
    s->rightBorder = right;
    faces.push_back(face);
  }
  // Item 2's centre (50 + 2 x 120 from the content's left) on the area's centre (world x 500, the
  // area's left edge at 200).
  placeContent(500 - 290 - 200);
  clock.step();
  EXPECT_NEAR(faces[2]->transform().localScale().x, 1.7f, 1e-4);
  EXPECT_NEAR(faces[1]->transform().localScale().x, 1.7f - 0.7f * kPitch / 300, 1e-4);
  EXPECT_EQ(faces[7]->transform().localScale().x, 1.f) << "outside the zone";

  // Scaled where they stand, the items give the next frame no work until the row moves.
  auto* scale = faces[1]->getComponent<ScrollItemScale>();
  EXPECT_FALSE(scale->needsUpdate());
  content->transform().setAnchoredPosition({500 - 290 - 200 + 40, 0});
  EXPECT_TRUE(scale->needsUpdate());
  clock.step();
  EXPECT_FALSE(scale->needsUpdate());
}

struct Focusing : Carousel {
  Focusing() { focus = area->addComponent<ScrollerFocus>(); focus->scrollView = scroll; }
  ScrollerFocus* focus = nullptr;
};

TEST_F(Focusing, BetweenTwoItemsTheLaterIsFocusedAndSlidToTheCentre) {
  // The area's centre exactly between items 1 and 2 (their centres at 170 and 290 in the row).
  placeContent(70);
  ASSERT_EQ(worldX(content->child(1)) + 60, 500);
  ASSERT_EQ(worldX(content->child(2)) - 60, 500);
  focus->onBeginDrag(pointer);
  for (auto* b : buttons) EXPECT_FALSE(b->interactable());
  focus->onEndDrag(pointer);
  EXPECT_EQ(focus->focusedItemButton.get(), buttons[2]);
  EXPECT_TRUE(buttons[2]->interactable());
  EXPECT_FALSE(buttons[1]->interactable());
  EXPECT_FALSE(focus->canFocus);
  clock.advance(0.6);
  EXPECT_NEAR(worldX(content->child(2)), 500, 1e-3);
}

TEST_F(Focusing, AReleasedCarouselIsFocusedOnlyOnceItHasSlowedDown) {
  placeContent(70);
  focus->onBeginDrag(pointer);
  scroll->setVelocity({-400, 0});
  focus->onEndDrag(pointer);
  EXPECT_FALSE(focus->focusedItemButton) << "still too fast";
  clock.advance(0.5);
  EXPECT_FALSE(focus->focusedItemButton);
  // The area's inertia falls below 50 a second after about a second.
  clock.advance(1.5);
  ASSERT_TRUE(focus->focusedItemButton);
  EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
  clock.advance(0.6);
  EXPECT_NEAR(worldX(&focus->focusedItemButton->node()), 500, 1e-3);
}

TEST_F(Focusing, ADragUnfocusesAndStopsTheSlide) {
  placeContent(70);
  focus->onBeginDrag(pointer);
  focus->onEndDrag(pointer);
  clock.step(2);
  const float sliding = content->transform().anchoredPosition().x;
  focus->onBeginDrag(pointer);
  EXPECT_FALSE(focus->focusedItemButton);
  for (auto* b : buttons) EXPECT_FALSE(b->interactable());
  clock.advance(0.6);
  EXPECT_EQ(content->transform().anchoredPosition().x, sliding) << "the slide was stopped";
}

TEST_F(Focusing, DisablingResetsTheContentAndEnablingReturnsToTheFocusedItem) {
  placeContent(70);
  focus->onBeginDrag(pointer);
  focus->onEndDrag(pointer);
  clock.advance(0.6);
  focus->setEnabled(false);
  EXPECT_EQ(content->transform().anchoredPosition(), (Vec2{0, 0}));
  EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
  focus->setEnabled(true);
  EXPECT_EQ(content->transform().anchoredPosition(), (Vec2{-buttons[2]->node().transform().localPosition().x, 0}));
}

struct Endless : Focusing {
  Endless() {
    endless = area->addComponent<InfiniteScroll>();
    endless->scrollView = scroll;
    endless->horizontalLayoutGroup = layout;
    focus->infiniteScrollRect = endless;
  }
  InfiniteScroll* endless = nullptr;
};

TEST_F(Endless, NearTheLeftEdgeTheLastItemComesToTheFrontWithoutAnythingMoving) {
  placeContent(-120);  // the row's left edge 120 beyond the area's: normalized x 120/340, no wrap
  EXPECT_EQ(order().front(), "Item0");
  content->transform().setAnchoredPosition({-50, 0});  // normalized x 50/340, below 0.2
  const float item0 = worldX(content->findChild("Item0"));
  clock.step();
  EXPECT_EQ(order().front(), "Item7");
  EXPECT_EQ(order().back(), "Item6");
  EXPECT_NEAR(worldX(content->findChild("Item0")), item0, 1e-3) << "what is seen stays in place";
  EXPECT_NEAR(worldX(content->findChild("Item7")), item0 - kPitch, 1e-3);
  EXPECT_NEAR(content->transform().anchoredPosition().x, -50 - kPitch, 1e-3);
}

TEST_F(Endless, MovingOnItsOwnItWrapsAsItGoes) {
  placeContent(-120);
  scroll->setVelocity({400, 0});  // moving right, towards the row's left end
  clock.advance(0.3);
  EXPECT_EQ(order().front(), "Item7") << "wrapped once normalized x fell to 0.2";
  EXPECT_NEAR(worldX(content->findChild("Item7")), worldX(content->findChild("Item0")) - kPitch, 1e-3);
}

TEST_F(Endless, WithScrollingOffItDoesNotWrapWhileTheAreaMovesOnItsOwn) {
  placeContent(-120);
  endless->SetScroll(false);
  scroll->setVelocity({400, 0});
  clock.advance(1);
  EXPECT_EQ(order().front(), "Item0");
}

TEST_F(Endless, AFocusStopsTheWrappingUntilTheNextDrag) {
  placeContent(70);
  focus->onBeginDrag(pointer);
  EXPECT_TRUE(endless->canScroll);
  focus->onEndDrag(pointer);
  EXPECT_FALSE(endless->canScroll);
}

TEST_F(Endless, UnderAFingerItWrapsOnlyAtTheEdgeAndTheDragCarriesOn) {
  placeContent(-120);
  pointer.position = {500, 500};
  scroll->onBeginDrag(pointer);
  endless->onBeginDrag(pointer);
  // The finger moves right 10 pixels a frame: the row follows it towards its left end.
  for (int i = 0; i < 20; ++i) {
    pointer.position.x += 10;
    scroll->onDrag(pointer);
    endless->onDrag(pointer);
    clock.step();
  }
  EXPECT_EQ(order().front(), "Item7") << "wrapped at the very edge";
  const float item0 = worldX(content->findChild("Item0"));
  pointer.position.x += 10;
  scroll->onDrag(pointer);
  endless->onDrag(pointer);
  clock.step();
  EXPECT_NEAR(worldX(content->findChild("Item0")) - item0, 10, 1e-3) << "the drag goes on from the new place";
  scroll->onEndDrag(pointer);
  endless->onEndDrag(pointer);
}

}  // namespace
}  // namespace tess::shell
