/*
 * Drives the event system with synthetic presses on a small scene and compares what the nodes
 * received. Probe components append to the shared `g_events`, so the tests can check order as well
 * as delivery. Layout has to run after nodes are added or resized and before a tap, because hits
 * depend on the resulting rectangles. The last tests cover buttons and toggles.
 */
#include "platform/input/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/selectable.h"
#include "platform/scene/world.h"

namespace tess::input {
namespace {

using namespace tess::scene;

// Shared by all probes and global, so the fixture empties it before each test.
std::vector<std::string> g_events;

// Records every pointer event it gets, prefixed with its name.
class Probe : public Component,
              public PointerDownHandler,
              public PointerUpHandler,
              public PointerClickHandler,
              public PointerEnterHandler,
              public PointerExitHandler,
              public BeginDragHandler,
              public DragHandler,
              public EndDragHandler,
              public DropHandler {
 public:
  explicit Probe(std::string name) : name_(std::move(name)) {}
  void onPointerDown(PointerEvent&) override { g_events.push_back(name_ + ":down"); }
  void onPointerUp(PointerEvent&) override { g_events.push_back(name_ + ":up"); }
  void onPointerClick(PointerEvent&) override { g_events.push_back(name_ + ":click"); }
  void onPointerEnter(PointerEvent&) override { g_events.push_back(name_ + ":enter"); }
  void onPointerExit(PointerEvent&) override { g_events.push_back(name_ + ":exit"); }
  void onBeginDrag(PointerEvent&) override { g_events.push_back(name_ + ":begin"); }
  // Adds the horizontal delta, cut to an int: a move from 104 to 130 is logged as "drag26".
  void onDrag(PointerEvent& e) override { g_events.push_back(name_ + ":drag" + std::to_string(static_cast<int>(e.delta.x))); }
  void onEndDrag(PointerEvent&) override { g_events.push_back(name_ + ":end"); }
  void onDrop(PointerEvent&) override { g_events.push_back(name_ + ":drop"); }

 private:
  std::string name_;
};

// A 1000 x 500 screen with one canvas in screen pixels. "left" covers x 0..500, "right" x 500..1000.
class EventSystemTest : public ::testing::Test {
 protected:
  // `world` is declared before `events`, so it exists when the event system takes its reference
  // and is destroyed after it.
  EventSystemTest() : events(world) {
    g_events.clear();
    world.setScreenSize({1000, 500});
    Scene& s = world.createScene("s");
    canvasNode = s.createRoot("canvas");
    canvas = canvasNode->addComponent<Canvas>();
    canvas->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    left = panel(canvasNode, "left", {0, 0}, {0.5f, 1});
    right = panel(canvasNode, "right", {0.5f, 0}, {1, 1});
    world.layout();
  }
  Node* panel(Node* parent, const char* name, Vec2 amin, Vec2 amax) {
    Node* n = parent->createChild(name);
    n->transform().setAnchors(amin, amax);
    // With no extra size the panel fills exactly the area between its anchors: 0 to 0.5 of 1000
    // pixels is x 0..500.
    n->transform().setSizeDelta({0, 0});
    // The image makes the panel something a raycast can hit; the probe then handles the events.
    n->addComponent<Image>();
    n->addComponent<Probe>(name);
    return n;
  }
  // The default id 0 is a finger, so the release also ends the hover and logs an exit; the mouse
  // would keep hovering.
  void tap(Vec2 p, int id = 0) {
    events.pointerDown(id, p);
    events.pointerUp(id, p);
  }
  using Log = std::vector<std::string>;

  World world;
  EventSystem events;
  Node* canvasNode;
  Canvas* canvas;
  Node* left;
  Node* right;
};

TEST_F(EventSystemTest, TapDeliversEnterDownUpClickExitToTheNodeUnderThePointer) {
  tap({100, 100});
  EXPECT_EQ(g_events, (Log{"left:enter", "left:down", "left:up", "left:click", "left:exit"}));
}

TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheTree) {
  Node* child = left->createChild("icon");
  child->transform().setSizeDelta({50, 50});
  child->addComponent<Image>();
  world.layout();
  tap({250, 250});  // the icon sits at the centre of "left"
  // The icon is the node hit but has no probe, so the events climb to "left" and the log looks as
  // if the panel itself had been touched.
  EXPECT_EQ(g_events, (Log{"left:enter", "left:down", "left:up", "left:click", "left:exit"}));
}

TEST_F(EventSystemTest, NoClickAfterADragBegan) {
  events.pointerDown(0, {100, 100});
  // 4 pixels from the press: 16 is below 10 * 10, so nothing is logged.
  events.pointerMove(0, {104, 100});  // under the threshold
  // 30 pixels from the press starts the drag, but the delta counts from the previous move: 130 -
  // 104 = 26.
  events.pointerMove(0, {130, 100});
  events.pointerMove(0, {600, 100});  // ends over "right"
  events.pointerUp(0, {600, 100});
  // Hover is updated before the drag is delivered, so the exit and enter come ahead of "drag470"
  // (600 - 130). The up still goes to "left", where the press began.
  EXPECT_EQ(g_events, (Log{"left:enter", "left:down", "left:begin", "left:drag26", "left:exit", "right:enter",
                           "left:drag470", "left:up", "right:drop", "left:end", "right:exit"}));
}

TEST_F(EventSystemTest, ReleaseOverAnotherNodeIsNoClick) {
  events.pointerDown(0, {100, 100});
  events.dragThreshold = 10000;  // no drag: only the release position differs
  // The press chose "left" as its click target, but the release finds "right", so neither is
  // clicked.
  events.pointerUp(0, {600, 100});
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "left:click"), 0);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "right:click"), 0);
}

TEST_F(EventSystemTest, RaycastTargetsGroupsAndMasksDecideWhatIsHit) {
  // An overlay over everything, added last so it is on top.
  Node* overlay = panel(canvasNode, "overlay", {0, 0}, {1, 1});
  world.layout();
  tap({100, 100});
  // Entry 0 is the hover enter, so entry 1 shows which panel took the press.
  EXPECT_EQ(g_events.at(1), "overlay:down");

  g_events.clear();
  overlay->getComponent<Image>()->setRaycastTarget(false);
  tap({100, 100});
  EXPECT_EQ(g_events.at(1), "left:down");

  g_events.clear();
  overlay->getComponent<Image>()->setRaycastTarget(true);
  auto* group = overlay->addComponent<CanvasGroup>();
  group->setBlocksRaycasts(false);
  tap({100, 100});
  EXPECT_EQ(g_events.at(1), "left:down") << "a group that blocks no raycasts lets touches through";

  g_events.clear();
  group->setBlocksRaycasts(true);
  group->setInteractable(false);
  tap({100, 100});
  // Even the enter is missing, since a blocked hit gives an empty hover chain.
  EXPECT_TRUE(g_events.empty()) << "a group that is not interactable blocks and swallows";

  g_events.clear();
  overlay->setActive(false);
  // A child of "left" that sticks out to the right, clipped by a mask on "left".
  Node* wide = left->createChild("wide");
  // Centred on "left" at x 250, the child spans x -250..750. So 700 is inside the child but
  // outside the mask's 0..500, while 300 is inside both.
  wide->transform().setSizeDelta({1000, 50});
  wide->addComponent<Image>();
  wide->addComponent<Probe>("wide");
  left->addComponent<RectMask>();
  world.layout();
  tap({700, 250});
  EXPECT_EQ(g_events.at(1), "right:down") << "the masked part of a child is not hit";
  g_events.clear();
  tap({300, 250});
  // Both "left" and its child are entered first, parent before child, which moves the press to
  // entry 2.
  EXPECT_EQ(g_events.at(2), "wide:down");
}

TEST_F(EventSystemTest, HigherSortingOrderIsHitFirst) {
  Node* top = canvasNode->createChild("popup");
  top->transform().stretchToParent();
  auto* c = top->addComponent<Canvas>();
  c->setSortingOrder(10);
  Node* p = panel(top, "popupPanel", {0, 0}, {1, 1});
  (void)p;
  // The nested canvas comes first in the tree but draws above the base canvas.
  top->setAsFirstSibling();
  world.layout();
  tap({100, 100});
  EXPECT_EQ(g_events.at(1), "popupPanel:down");
}

TEST_F(EventSystemTest, GlobalSwitchAndMultiTouch) {
  events.setEnabled(false);
  tap({100, 100});
  EXPECT_TRUE(g_events.empty());
  events.setEnabled(true);

  events.setMultiTouchEnabled(false);
  events.pointerDown(0, {100, 100});
  // The ignored finger gets no entry, so its release is ignored too and the first finger's click
  // goes through.
  events.pointerDown(1, {600, 100});  // a second finger is ignored
  events.pointerUp(1, {600, 100});
  events.pointerUp(0, {100, 100});
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "right:down"), 0);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "left:click"), 1);
}

TEST_F(EventSystemTest, SwitchingOffMidPressForgetsThePress) {
  events.pointerDown(0, {100, 100});
  events.setEnabled(false);
  events.setEnabled(true);
  // Input is on again, but the press was forgotten, so this release has nothing to finish.
  events.pointerUp(0, {100, 100});
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "left:click"), 0);
}

TEST_F(EventSystemTest, AClickThatSwitchesInputOffEndsThePressCleanly) {
  // A button that starts a request switches input off inside its own click.
  Node* b = canvasNode->createChild("button");
  b->transform().setSizeDelta({100, 100});
  b->addComponent<Image>();
  auto* button = b->addComponent<Button>();
  int clicks = 0;
  auto sub = button->onClick.subscribe([&] {
    ++clicks;
    // Runs inside pointerUp, which must notice that its pointer entry has just been cleared.
    events.setEnabled(false);
  });
  world.layout();
  // Both ids are tried because a release ends differently: a finger's entry is erased, while the
  // mouse's stays.
  for (int id : {0, -1}) {  // a finger and the mouse
    events.setEnabled(true);
    // The button is 100 pixels square at the screen's centre, so (500, 250) hits its middle.
    tap({500, 250}, id);
  }
  EXPECT_EQ(clicks, 2);
  EXPECT_FALSE(events.isPointerDown(0));
  events.setEnabled(true);
  tap({500, 250});
  EXPECT_EQ(clicks, 3) << "the next press works as usual";
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractable) {
  Node* b = canvasNode->createChild("button");
  b->transform().setSizeDelta({100, 100});
  b->addComponent<Image>();
  auto* button = b->addComponent<Button>();
  int clicks = 0;
  auto sub = button->onClick.subscribe([&] { ++clicks; });
  world.layout();
  tap({500, 250});
  EXPECT_EQ(clicks, 1);
  button->setInteractable(false);
  tap({500, 250});
  EXPECT_EQ(clicks, 1);
  // Made interactable again so that the group alone accounts for the last missing click.
  button->setInteractable(true);
  b->addComponent<CanvasGroup>()->setInteractable(false);
  tap({500, 250});
  EXPECT_EQ(clicks, 1);
}

// Sets the toggles directly, without pointer input: turning one on switches the other off.
TEST_F(EventSystemTest, ToggleGroupKeepsOneOn) {
  auto* groupNode = canvasNode->createChild("group");
  auto* group = groupNode->addComponent<ToggleGroup>();
  Toggle* a = groupNode->createChild("a")->addComponent<Toggle>();
  Toggle* b = groupNode->createChild("b")->addComponent<Toggle>();
  a->setGroup(group);
  b->setGroup(group);
  a->setIsOn(true);
  b->setIsOn(true);
  EXPECT_FALSE(a->isOn());
  b->setIsOn(false);
  EXPECT_TRUE(b->isOn()) << "without allowSwitchOff the last one stays on";
  group->allowSwitchOff = true;
  b->setIsOn(false);
  EXPECT_FALSE(b->isOn());
}

}  // namespace
}  // namespace tess::input
