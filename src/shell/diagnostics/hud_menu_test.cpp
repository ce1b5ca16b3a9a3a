// The overlay's ring menu from its shipped templates: three taps open it, rings of nodes around the
// centre, toggles and sub-rings, the way back, and the widgets it opens at the start.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/event_system.h"
#include "platform/scene/image.h"
#include "platform/scene/text.h"
#include "shell/diagnostics/diagnostics_test_world.h"
#include "shell/diagnostics/hud_nodes.h"

namespace tess::Hexmoor::Log::testing {
namespace {

// Adds nothing to the shared world; the type only gives these tests a suite name of their own.
struct HudMenu : DiagnosticsWorld {};

TEST_F(HudMenu, EveryOverlayTemplateBuildsWithoutAnError) {
  ASSERT_TRUE(fontsReady);
  install();  // the overlay itself, from its template "HUD"
  scene::TemplateLibrary library(ShippedTemplates(), &sprites, &registry);
  const auto names = library.listAll();
  // A lower bound on the names keeps the loop below from passing on an empty list, where it would
  // build nothing.
  EXPECT_GE(names.size(), 8u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The overlay's own template was already built by install(), so it is not built a second time.
    if (name == DiagnosticsOverlay::kTemplate) continue;
    scene::TemplateError error;
    ASSERT_TRUE(library.load(name, &error)) << error.text();
    // The holder stands outside the overlay and no HUDNode makes these widgets, so they have to
    // run with ParentNode unset.
    scene::Node* built = library.instantiate(name, lobby.createRoot("Holder"), &error);
    ASSERT_NE(built, nullptr) << error.text();
  }
  // A few frames let updates and tasks run, so that errors raised after construction are counted
  // as well.
  clock.step(3);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(HudMenu, StartsClosedWithTheStartWidgetsOpenAndSurvivesSceneLoads) {
  install();
  EXPECT_FALSE(hud().isPresented);
  EXPECT_FALSE(hud().rootNode->activeSelf());
  auto* openImage = hud().preferences.openBtn->node().getComponent<scene::Image>();
  EXPECT_EQ(openImage->color().a, 0) << "the open button is invisible while closed";
  EXPECT_NE(widget("ConsoleWidget_hud"), nullptr);
  EXPECT_NE(widget("FpsWidget_hud"), nullptr);
  EXPECT_NE(widget("ScreenInfoWidget_hud"), nullptr);
  // Heap is not a start node; finding its widget here would mean that isActiveOnStart was ignored.
  EXPECT_EQ(widget("HeapWidget_hud"), nullptr);
  // No scene is loaded in this test; what it checks is that the overlay belongs to the persistent
  // scene, which stays when others are unloaded.
  EXPECT_EQ(overlay->root()->scene(), &world.persistentScene());
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

// With _openCondition at 3, taps 1 and 2 only count and tap 3 opens. Tap 4 closes at once and the
// count starts afresh, so taps 5 and 6 leave the menu closed and tap 7 opens it.
TEST_F(HudMenu, ThreeTapsOpenTheMenuAndTheNextOneClosesIt) {
  install();
  tapOpenButton();
  tapOpenButton();
  EXPECT_FALSE(hud().isPresented) << "two taps do nothing";
  EXPECT_FALSE(hud().rootNode->activeSelf());
  tapOpenButton();
  EXPECT_TRUE(hud().isPresented);
  EXPECT_TRUE(hud().rootNode->activeSelf());
  EXPECT_EQ(hud().preferences.openBtn->node().getComponent<scene::Image>()->color().a, 1);
  EXPECT_EQ(ringNames(), (std::vector<std::string>{"Console", "FPS", "Heap", "Memory", "Screen", "More"}));
  EXPECT_EQ(hud().rootNode->findChild("Text")->getComponent<scene::Text>()->text(), "Root");
  tapOpenButton();
  EXPECT_FALSE(hud().isPresented);
  EXPECT_FALSE(hud().rootNode->activeSelf());
  tapOpenButton();
  tapOpenButton();
  EXPECT_FALSE(hud().isPresented) << "three more taps are needed";
  tapOpenButton();
  EXPECT_TRUE(hud().isPresented);
  // If the second opening added a ring without clearing the first, there would be 12 nodes here.
  EXPECT_EQ(hud().nodes.size(), 6u) << "the ring is built once";
}

TEST_F(HudMenu, TheInvisibleButtonTakesRealTaps) {
  install();
  input::EventSystem events(world);
  // The taps go through the event system at the button's own origin, so this fails if an image
  // with alpha 0 stops being a target for the pointer.
  const scene::Vec2 at = hud().preferences.openBtn->node().transform().localToScreen({0, 0});
  for (int i = 0; i < 3; ++i) {
    events.pointerDown(0, at);
    events.pointerUp(0, at);
  }
  EXPECT_TRUE(hud().isPresented);
}

TEST_F(HudMenu, RingNodesGoRoundTheCentreClockwiseFromTheTop) {
  install();
  for (int i = 0; i < 3; ++i) tapOpenButton();
  const auto& nodes = hud().nodes;
  ASSERT_EQ(nodes.size(), 6u);
  const scene::Vec2 size = hud().rootNode->transform().size();
  // The radius comes from the centre's height: with the default nodeRadius of 2, a centre 200 high
  // puts the nodes 100 from its middle.
  const float r = size.y / hud().preferences.nodeRadius;
  EXPECT_NEAR(nodes[0]->transform().anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(nodes[0]->transform().anchoredPosition().y, r, 1e-3) << "straight above";
  // Six nodes stand 60 degrees apart, so node 1 has x = r * sin 60, about 0.87 r, and node 3 is at
  // 180 degrees. An anticlockwise ring would make this x negative.
  EXPECT_GT(nodes[1]->transform().anchoredPosition().x, 0) << "then to the right";
  EXPECT_NEAR(nodes[3]->transform().anchoredPosition().y, -r, 1e-3) << "half way round: straight below";
  // Six nodes are within nodesLimit (10), so they keep their full size.
  EXPECT_EQ(nodes[0]->transform().localScale().x, 1);
  // Nodes with a title show it; a node with an icon shows the icon instead.
  EXPECT_EQ(nodes[0]->findChild("Title")->getComponent<scene::Text>()->text(), "Console");
  EXPECT_FALSE(nodes[0]->findChild("Icon")->activeSelf());
  EXPECT_TRUE(nodes[5]->findChild("Icon")->activeSelf());
}

TEST_F(HudMenu, ARingOfTwentyNodesIsDrawnAtHalfScale) {
  install();
  std::vector<RootNode> many;
  scene::Node* holder = overlay->root()->createChild("Many");
  // The entries only describe the ring, so their holder is inactive, as the entries in the
  // overlay's template are.
  holder->setActive(false);
  for (int i = 0; i < 20; ++i) {
    const std::string number = std::to_string(i);
    auto* n = holder->createChild(number)->addComponent<Node::HUDNode>();
    n->title = number;
    many.push_back({n, false});
  }
  // The menu was not opened before this call, so no other ring is on screen and the count below is
  // exactly the 20 nodes added.
  hud().ShowHUDRoot("Many", many);
  ASSERT_EQ(hud().nodes.size(), 20u);
  // Past nodesLimit the nodes shrink in proportion: 10 / 20 = 0.5.
  for (const auto& n : hud().nodes) EXPECT_FLOAT_EQ(n->transform().localScale().x, 0.5f);
}

TEST_F(HudMenu, TogglingANodeOpensAndClosesItsWidget) {
  install();
  for (int i = 0; i < 3; ++i) tapOpenButton();
  scene::Node* heap = hud().nodes[2].get();
  // The node is taken by its place in the ring; checking the name makes a reordered template fail
  // here and not further down on the wrong widget.
  ASSERT_EQ(heap->name(), "Heap");
  heap->getComponent<scene::Button>()->onClick.raise();
  clock.step();
  ASSERT_NE(widget("HeapWidget_hud"), nullptr);
  EXPECT_LT(heap->getComponent<scene::Image>()->color().r, 1) << "an active node is grey";
  heap->getComponent<scene::Button>()->onClick.raise();
  clock.step();
  EXPECT_EQ(widget("HeapWidget_hud"), nullptr);
  EXPECT_EQ(heap->getComponent<scene::Image>()->color(), render::Color::white());
  // A start widget toggles off with its node.
  scene::Node* fps = hud().nodes[1].get();
  // This widget was opened without a click, so the node must already count as on. Otherwise the
  // first click would open a second widget and leave one to be found below.
  fps->getComponent<scene::Button>()->onClick.raise();
  clock.step();
  EXPECT_EQ(widget("FpsWidget_hud"), nullptr);
}

TEST_F(HudMenu, AButtonNodeOpensItsRingAndTheCentreGoesBack) {
  install();
  for (int i = 0; i < 3; ++i) tapOpenButton();
  scene::Node* more = hud().nodes[5].get();
  ASSERT_EQ(more->name(), "More");
  // The click clears the ring that this node belongs to, so the pointer is not used after it.
  more->getComponent<scene::Button>()->onClick.raise();
  clock.step();
  EXPECT_EQ(ringNames(), std::vector<std::string>{"Orientation"});
  EXPECT_EQ(hud().rootNode->findChild("Text")->getComponent<scene::Text>()->text(), "More");
  // Id 0 stands for the first ring, so a node that opens a ring must have been given another Id;
  // with 0 the way back could not tell the two apart.
  EXPECT_NE(hud().currentNodeID, 0);
  // Back to the first ring.
  hud().rootNode->getComponent<scene::Button>()->onClick.raise();
  clock.step();
  EXPECT_EQ(hud().currentNodeID, 0);
  EXPECT_EQ(ringNames().size(), 6u);
  EXPECT_EQ(hud().rootNode->findChild("Text")->getComponent<scene::Text>()->text(), "Root");
  // On the first ring the centre does nothing.
  hud().rootNode->getComponent<scene::Button>()->onClick.raise();
  EXPECT_EQ(ringNames().size(), 6u);
}

TEST_F(HudMenu, TheOrientationNodeTurnsTheScreen) {
  install();
  std::vector<Node::ScreenOrientation> turns;
  // The handler lives in a static and captures a local by reference, so it has to be taken out
  // again before the test returns.
  Node::OrientationNode::SetOrientationHandler([&](Node::ScreenOrientation o) { turns.push_back(o); });
  for (int i = 0; i < 3; ++i) tapOpenButton();
  hud().nodes[5]->getComponent<scene::Button>()->onClick.raise();
  clock.step();
  // The ring of "More" holds a single node, so index 0 is now the orientation entry and no longer
  // the console.
  scene::Node* orientation = hud().nodes[0].get();
  // The entry starts off: the first click turns it on, which asks for portrait, and the second
  // turns it off, which asks for landscape.
  orientation->getComponent<scene::Button>()->onClick.raise();
  orientation->getComponent<scene::Button>()->onClick.raise();
  Node::OrientationNode::SetOrientationHandler(nullptr);
  EXPECT_EQ(turns, (std::vector<Node::ScreenOrientation>{Node::ScreenOrientation::Portrait,
                                                          Node::ScreenOrientation::LandscapeLeft}));
}

TEST_F(HudMenu, RemovingTheOverlayTakesItsFeedOffTheLog) {
  install();
  // A weak pointer watches the feed without owning it; a shared copy here would itself keep the
  // feed alive and the last check would fail.
  std::weak_ptr<EventLogSink> feed = hud().logFeed;
  overlay.reset();
  clock.step();
  EXPECT_EQ(HUDDelegate::Instance(), nullptr);
  // A line logged with the overlay gone shows that the log works without the feed.
  tess::Log::info("after the overlay");
  EXPECT_TRUE(feed.expired()) << "nothing holds the feed any more, the log included";
}

}  // namespace
}  // namespace tess::Hexmoor::Log::testing
