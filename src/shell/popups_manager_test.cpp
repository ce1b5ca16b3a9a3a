/*
 * Drives the popup queue on a simulated clock and checks order, input switching and recovery. The
 * fixture builds a canvas with a manager under it and records each input change through
 * inputSwitch; the last test clears that switch to use the real input blocker. Tests step time
 * past or into the 0.4 s fades, so the moment at which each expectation is read matters. Some
 * popups are built in code and named, others come from the UI templates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "shell/fade_popup.h"
#include "shell/message_popup.h"
#include "shell/popups_manager.h"
#include "shell/shell_test_world.h"
#include "shell/view_components.h"

namespace tess::shell {
namespace {

using shell_test::ShellWorld;

struct NamedData : IViewDataContainer {
  explicit NamedData(std::string n) : name(std::move(n)) {}
  std::string name;
};

// Made directly on a node, without a template; its name lets a test tell which popup is current.
class CodePopup : public FadePopup {
 public:
  void Initialize(const IViewDataContainer* data) override {
    if (auto* d = dynamic_cast<const NamedData*>(data)) name = d->name;
  }
  std::string name;
};

// Its template name is expected to have no template, which drives the failure path of the template
// ShowPopup.
class MissingPopup : public FadePopup {
 public:
  static constexpr std::string_view kPopupName = "NoSuchPopup";
  void Initialize(const IViewDataContainer*) override {}
};

// Built once on first use and kept for the whole run, so the pointer that each fixture's template
// library receives stays valid.
scene::ComponentRegistry& registry() {
  static scene::ComponentRegistry r = [] {
    scene::ComponentRegistry reg;
    scene::registerSceneComponents(reg);
    registerViewComponents(reg);
    return reg;
  }();
  return r;
}

struct PopupQueueTest : ShellWorld {
  scene::TemplateLibrary templates{std::filesystem::path(TESSARINE_SOURCE_DIR) / "assets" / "ui", nullptr, &registry()};
  scene::Node* root = scene.createRoot("Canvas");
  PopupsManager* manager = nullptr;
  std::vector<bool> input;

  PopupQueueTest() {
    world.resources().templates = &templates;
    root->addComponent<scene::Canvas>();
    manager = root->createChild("Popups")->addComponent<PopupsManager>();
    manager->inputSwitch = [this](bool on) { input.push_back(on); };
  }

  CodePopup* makePopup(const std::string& name) {
    auto* p = root->createChild(name)->addComponent<CodePopup>();
    p->name = name;
    return p;
  }
  std::string currentName() const {
    auto* p = dynamic_cast<CodePopup*>(manager->currentPopup());
    return p ? p->name : std::string("<none>");
  }
  float alpha(BasePopup* p) const { return static_cast<FadePopup*>(p)->group()->alpha(); }
  // No recorded change means that input was never switched off, so it counts as on.
  bool inputOn() const { return input.empty() || input.back(); }
  // A hide (0.4 s), its destruction at the end of the frame and the next popup's show (0.4 s).
  void finishTransition() { clock.advance(1.0); }
};

TEST_F(PopupQueueTest, ShowsQueuedPopupsOneAtATimeInRequestOrder) {
  manager->ShowPopup(makePopup("a"));
  manager->ShowPopup(makePopup("b"));
  manager->ShowPopup(makePopup("c"));
  EXPECT_EQ(currentName(), "a");
  EXPECT_EQ(manager->queuedCount(), 2u);
  std::vector<std::string> seen{currentName()};
  for (int i = 0; i < 3; ++i) {
    clock.advance(0.5);
    manager->HidePopup();
    finishTransition();
    seen.push_back(currentName());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "<none>"}));
  EXPECT_TRUE(inputOn());
}

TEST_F(PopupQueueTest, InputIsOffOnlyWhileAPopupFadesIn) {
  CodePopup* a = makePopup("a");
  manager->ShowPopup(a);
  EXPECT_FALSE(inputOn());
  clock.advance(0.5);
  EXPECT_TRUE(inputOn());
  EXPECT_FLOAT_EQ(alpha(a), 1.f);

  // A request that has to wait leaves the shown popup usable.
  auto* waiting = manager->ShowPopup<MessagePopup>(nullptr);
  ASSERT_NE(waiting, nullptr);
  EXPECT_TRUE(inputOn());
  // The waiting popup has been made from its template but not shown, so it must be neither visible
  // nor in the way of clicks.
  EXPECT_FLOAT_EQ(alpha(waiting), 0.f);
  EXPECT_FALSE(waiting->group()->blocksRaycasts());
}

TEST_F(PopupQueueTest, ARequestDuringTheFadeOutShowsWhenTheHideCompletes) {
  CodePopup* a = makePopup("a");
  manager->ShowPopup(a);
  clock.advance(0.5);
  manager->HidePopup();
  // Halfway through the 0.4 s hide, so the popup is still current and the next request has to
  // wait.
  clock.advance(0.2);
  ASSERT_EQ(manager->currentPopup(), a) << "still fading out";

  MessagePopupData data;
  data.title = "Second";
  auto* second = manager->ShowPopup<MessagePopup>(&data);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(manager->queuedCount(), 1u);
  EXPECT_TRUE(inputOn()) << "waiting in the queue blocks nothing";

  // 0.5 s after the hide began: it ended at about 0.4 s, and the second popup is now about 0.1 s
  // into its own show.
  clock.advance(0.3);
  EXPECT_EQ(manager->currentPopup(), second);
  EXPECT_FALSE(inputOn()) << "blocked while it fades in";
  clock.advance(0.5);
  EXPECT_FLOAT_EQ(alpha(second), 1.f);
  EXPECT_TRUE(second->group()->blocksRaycasts());
  EXPECT_TRUE(inputOn());
}

TEST_F(PopupQueueTest, TheSamePopupClassRequestedTwiceShowsTwice) {
  MessagePopupData first, second;
  first.title = "one";
  second.title = "two";
  auto* p1 = manager->ShowPopup<MessagePopup>(&first);
  auto* p2 = manager->ShowPopup<MessagePopup>(&second);
  ASSERT_NE(p1, nullptr);
  ASSERT_NE(p2, nullptr);
  // Each request makes its own instance, so the data of the second cannot overwrite the text of
  // the first.
  EXPECT_NE(p1, p2);
  EXPECT_EQ(p1->title()->text(), "one");
  EXPECT_EQ(p2->title()->text(), "two");
  EXPECT_EQ(manager->currentPopup(), p1);
  clock.advance(0.5);
  manager->HidePopup();
  finishTransition();
  EXPECT_EQ(manager->currentPopup(), p2);
}

TEST_F(PopupQueueTest, AButtonRunsItsActionAndClosesThroughTheQueue) {
  int primary = 0;
  MessagePopupData data;
  data.title = "t";
  data.primaryLabel = "OK";
  data.onPrimary = [&] { ++primary; };
  auto* p = manager->ShowPopup<MessagePopup>(&data);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->secondaryButton()->node().activeSelf()) << "no second label, no second button";
  clock.advance(0.5);
  // The handle lets the test ask whether the node still exists after the popup has destroyed it.
  scene::NodeHandle node(&p->node());
  p->primaryButton()->onClick.raise();
  EXPECT_EQ(primary, 1);
  finishTransition();
  EXPECT_FALSE(node.alive());
  EXPECT_EQ(manager->currentPopup(), nullptr);
  EXPECT_TRUE(inputOn());
}

TEST_F(PopupQueueTest, AMissingTemplateShowsNothingAndGivesInputBack) {
  // ShowPopup switches input off before it looks for the template, so the failing path has to
  // switch it on again.
  EXPECT_EQ(manager->ShowPopup<MissingPopup>(nullptr), nullptr);
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(manager->currentPopup(), nullptr);
}

TEST_F(PopupQueueTest, APopupDestroyedOutsideTheQueueNoLongerHoldsIt) {
  CodePopup* a = makePopup("a");
  manager->ShowPopup(a);
  manager->ShowPopup(makePopup("b"));
  // No hide was started, so hidden is never called for this popup; onUpdate has to notice the
  // empty handle instead. It is also still fading in, so the flags of that show must be cleared as
  // well.
  a->node().destroy();
  clock.step(2);
  EXPECT_EQ(currentName(), "b");
  clock.advance(0.5);
  EXPECT_TRUE(inputOn());
}

}  // namespace
}  // namespace tess::shell

namespace tess::shell {
namespace {

TEST_F(PopupQueueTest, HoldsTheInputBlockerOnlyWhileAPopupFadesIn) {
  // With no switch set, setInput takes its block from the EventSystemManager created on the next
  // line.
  manager->inputSwitch = nullptr;
  auto* blocker = root->createChild("Input")->addComponent<EventSystemManager>();
  CodePopup* a = makePopup("a");
  manager->ShowPopup(a);
  EXPECT_FALSE(blocker->inputEnabled());
  manager->ShowPopup(makePopup("b"));
  // The request for b runs while a fades in, so it asks for input off a second time; the repeat is
  // dropped and the count stays at one.
  EXPECT_EQ(blocker->openBlocks(), 1);
  clock.advance(0.5);
  EXPECT_TRUE(blocker->inputEnabled());
  manager->HidePopup();
  // The hide of a takes 0.4 s of this, which leaves b about 0.1 s into its show.
  clock.advance(0.5);
  EXPECT_FALSE(blocker->inputEnabled()) << "b fades in";
  clock.advance(0.5);
  EXPECT_TRUE(blocker->inputEnabled());
  manager->HidePopup();
  clock.advance(1.0);
  EXPECT_TRUE(blocker->inputEnabled());
  EXPECT_EQ(blocker->openBlocks(), 0);
}

}  // namespace
}  // namespace tess::shell
