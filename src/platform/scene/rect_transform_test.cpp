#include "platform/scene/rect_transform.h"

#include <gtest/gtest.h>

#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

// A parent of 400 x 200 with its pivot at its centre, at the world origin, as the reference.
class RectTransformTest : public ::testing::Test {
 protected:
  RectTransformTest() {
    world.setScreenSize({1000, 500});
    Scene& s = world.createScene("test");
    parent = s.createRoot("parent");
    parent->transform().setAnchors({0, 0}, {0, 0});
    parent->transform().setPivot({0.5f, 0.5f});
    parent->transform().setSizeDelta({400, 200});
    parent->transform().setAnchoredPosition({0, 0});
    child = parent->createChild("child");
  }
  World world;
  Node* parent;
  Node* child;
};

struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expectedRect;     // in the child's own space
  Vec2 expectedLocal;    // pivot in the parent's space (the parent's pivot is the origin)
};

TEST_F(RectTransformTest, AnchorPivotAndSizeCases) {
  const RectCase cases[] = {
      {"centred point anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
      {"stretch fills the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
      {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
      {"top-left anchor, top-left pivot", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 30}, {0, -30, 50, 30}, {-190, 90}},
      {"bottom-right anchor, centre pivot", {1, 0}, {1, 0}, {0.5f, 0.5f}, {-25, 25}, {50, 50}, {-25, -25, 50, 50}, {175, -75}},
      {"horizontal stretch at top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {-200, -40, 400, 40}, {0, 100}},
      {"pivot off centre moves the rect, not the point", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0}, {0, 0}, {80, 60}, {-80, 0, 80, 60}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& t = child->transform();
    t.setAnchors(c.anchorMin, c.anchorMax);
    t.setPivot(c.pivot);
    t.setAnchoredPosition(c.anchoredPosition);
    t.setSizeDelta(c.sizeDelta);
    EXPECT_EQ(t.rect(), c.expectedRect);
    EXPECT_EQ(xy(t.localPosition()), c.expectedLocal);
  }
}

TEST_F(RectTransformTest, ParentChangesReachCachedChildren) {
  child->transform().setAnchors({0, 0}, {1, 1});
  child->transform().setSizeDelta({0, 0});
  EXPECT_EQ(child->transform().rect().w, 400);
  parent->transform().setSizeDelta({600, 200});
  EXPECT_EQ(child->transform().rect().w, 600);
  parent->transform().setAnchoredPosition({100, 50});
  EXPECT_EQ(child->transform().worldPosition(), (Vec3{100, 50, 0}));
}

TEST_F(RectTransformTest, LocalAndWorldPositionRoundTrip) {
  child->transform().setAnchors({1, 1}, {1, 1});
  child->transform().setLocalPosition({30, -40, 2});
  EXPECT_EQ(child->transform().localPosition(), (Vec3{30, -40, 2}));
  EXPECT_EQ(child->transform().anchoredPosition(), (Vec2{30 - 200, -40 - 100}));

  parent->transform().setLocalEulerAngles({0, 0, 90});
  parent->transform().setLocalScale({2, 2, 1});
  child->transform().setWorldPosition({10, 20, 0});
  Vec3 w = child->transform().worldPosition();
  EXPECT_NEAR(w.x, 10, 1e-3);
  EXPECT_NEAR(w.y, 20, 1e-3);
}

TEST_F(RectTransformTest, RotationAndScaleInTheWorldMatrix) {
  child->transform().setSizeDelta({100, 50});
  child->transform().setLocalEulerAngles({0, 0, 90});
  // The child's right edge midpoint (50, 0) turns to (0, 50).
  Vec2 p = child->transform().localToWorld({50, 0});
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 50, 1e-3);
  // A turn of 60 degrees about y halves the drawn width.
  child->transform().setLocalEulerAngles({0, 60, 0});
  p = child->transform().localToWorld({50, 0});
  EXPECT_NEAR(p.x, 25, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-3);
}

TEST_F(RectTransformTest, ScreenConversionsFlipY) {
  // Parent at the screen's bottom-left corner (world origin); screen y grows down.
  child->transform().setSizeDelta({100, 100});
  Vec2 screen = child->transform().localToScreen({0, 0});
  EXPECT_EQ(screen, (Vec2{0, 500}));
  EXPECT_EQ(child->transform().screenToLocal({10, 490}), (Vec2{10, 10}));
  EXPECT_TRUE(child->transform().containsScreenPoint({10, 490}));
  EXPECT_FALSE(child->transform().containsScreenPoint({10, 300}));
}

TEST_F(RectTransformTest, RootCanvasScalesReferenceUnitsToTheScreen) {
  Node* canvasNode = world.activeScene()->createRoot("canvas");
  auto* canvas = canvasNode->addComponent<Canvas>();
  canvas->setReferenceResolution({1920, 1080});
  canvas->setMatchWidthOrHeight(1);
  world.setScreenSize({1280, 720});
  world.layout();
  EXPECT_NEAR(canvas->scaleFactor(), 720.f / 1080.f, 1e-5);
  Rect r = canvasNode->transform().rect();
  EXPECT_NEAR(r.h, 1080, 1e-2);
  EXPECT_NEAR(r.w, 1920, 1e-2);
  // A child at the canvas's right edge lands on the screen's right edge.
  Node* edge = canvasNode->createChild("edge");
  edge->transform().setAnchors({1, 0.5f}, {1, 0.5f});
  Vec2 s = edge->transform().localToScreen({0, 0});
  EXPECT_NEAR(s.x, 1280, 1e-2);
  EXPECT_NEAR(s.y, 360, 1e-2);
  // A wider window keeps the height at 1080 units.
  world.setScreenSize({2000, 720});
  world.layout();
  EXPECT_NEAR(canvasNode->transform().rect().h, 1080, 1e-2);
}

TEST(CanvasScale, MatchBlendsWidthAndHeightInLogSpace) {
  EXPECT_FLOAT_EQ(Canvas::scaleFor({1920, 1080}, {1920, 1080}, 0.5f), 1.f);
  EXPECT_FLOAT_EQ(Canvas::scaleFor({960, 1080}, {1920, 1080}, 0.f), 0.5f);
  EXPECT_FLOAT_EQ(Canvas::scaleFor({960, 1080}, {1920, 1080}, 1.f), 1.f);
  EXPECT_NEAR(Canvas::scaleFor({960, 1080}, {1920, 1080}, 0.5f), std::sqrt(0.5f), 1e-6);
}

}  // namespace
}  // namespace tess::scene
