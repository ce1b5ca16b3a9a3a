/*
 * Checks when component hooks run, when nodes really go away, and how tasks, the tree and scene
 * loads behave around that. Recorder components append "tag:hook" lines to the shared `g_log`, and
 * most hook tests compare that log in full, so order and repetition both count. The fixture
 * attaches a World to an Engine, and frames run when a test steps the clock. Many tests look at
 * the state before and after a step, to separate what happens inside a call from what waits for
 * the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/task.h"
#include "platform/core/thread_check.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

// Global, so that recorders can still write to it while the fixture's world is being destroyed. It
// therefore carries lines over from one test to the next until the fixture clears it.
std::vector<std::string> g_log;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  void onUpdate(float) override { g_log.push_back(tag_ + ":update"); }
  void onFixedUpdate(float) override { g_log.push_back(tag_ + ":fixed"); }
  std::function<void()> onStartAction;

 protected:
  void onCreated() override { g_log.push_back(tag_ + ":created"); }
  void onEnable() override { g_log.push_back(tag_ + ":enable"); }
  void onStart() override {
    g_log.push_back(tag_ + ":start");
    // Runs after the start line is logged, so whatever the action causes appears later in the log.
    if (onStartAction) onStartAction();
  }
  void onDisable() override { g_log.push_back(tag_ + ":disable"); }
  void onDestroy() override { g_log.push_back(tag_ + ":destroy"); }

 private:
  std::string tag_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() : clock(engine, 0.01) {
    g_log.clear();
    world.attach(engine);
    scene = &world.createScene("test");
  }
  // Keeps only the lines that are not per-frame updates.
  static std::vector<std::string> hooks() {
    std::vector<std::string> out;
    for (auto& l : g_log)
      if (l.find(":update") == std::string::npos && l.find(":fixed") == std::string::npos) out.push_back(l);
    return out;
  }
  Engine engine;
  ManualClock clock;
  World world;
  Scene* scene;
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderAcrossTheFirstFrames) {
  Node* n = scene->createRoot("n");
  n->addComponent<Recorder>();
  // Creation and enabling happen inside addComponent(); the start hook waits for the first frame
  // and comes before that frame's update.
  EXPECT_EQ(g_log, (Log{"r:created", "r:enable"}));
  clock.step();
  EXPECT_EQ(g_log, (Log{"r:created", "r:enable", "r:start", "r:update"}));
  clock.step();
  EXPECT_EQ(g_log.back(), "r:update");
  EXPECT_EQ(hooks(), (Log{"r:created", "r:enable", "r:start"}));
}

TEST_F(LifecycleTest, InactiveNodeDefersCreationUntilFirstActivation) {
  Node* parent = scene->createRoot("p");
  parent->setActive(false);
  Node* child = parent->createChild("c");
  child->addComponent<Recorder>();
  clock.step();
  EXPECT_TRUE(g_log.empty());
  parent->setActive(true);
  EXPECT_EQ(g_log, (Log{"r:created", "r:enable"}));
  // Switched off and on before any frame has run: the enable hook repeats, creation does not, and
  // start still comes once, at the next step.
  parent->setActive(false);
  parent->setActive(true);
  clock.step();
  EXPECT_EQ(hooks(), (Log{"r:created", "r:enable", "r:disable", "r:enable", "r:start"}));
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButWasCreated) {
  Node* n = scene->createRoot("n");
  auto* r = n->addComponent<Recorder>();
  // Disabled before its first frame, so the start hook is held back through three steps and runs
  // only after the component is enabled again.
  r->setEnabled(false);
  clock.step(3);
  EXPECT_EQ(hooks(), (Log{"r:created", "r:enable", "r:disable"}));
  r->setEnabled(true);
  clock.step();
  EXPECT_EQ(hooks(), (Log{"r:created", "r:enable", "r:disable", "r:enable", "r:start"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesExpire) {
  Node* n = scene->createRoot("n");
  n->addComponent<Recorder>();
  Node* child = n->createChild("child");
  child->addComponent<Recorder>("c");
  NodeHandle h = n->handle();
  NodeHandle hc = child->handle();
  clock.step();
  g_log.clear();
  bool seenDuringFrame = false;
  // Destroys the node from inside a frame, so the lambda can see that the handle still works after
  // destroy() while destroying() is already true.
  auto sub = engine.addHook(FramePhase::Update, [&](const Time&) {
    if (Node* live = h.get()) {
      live->destroy();
      seenDuringFrame = h.alive() && live->destroying();
    }
  });
  clock.step();
  EXPECT_TRUE(seenDuringFrame);
  EXPECT_FALSE(h.alive());
  EXPECT_FALSE(hc.alive());
  // The whole subtree is disabled first, parent before child, and only then destroyed in the same
  // order.
  EXPECT_EQ(hooks(), (Log{"r:disable", "c:disable", "r:destroy", "c:destroy"}));
  EXPECT_EQ(scene->rootCount(), 0u);
}

// Counts before it first waits, so a count appears as soon as the task starts. The counter is
// taken by reference and has to outlive the task.
Task countFrames(int& frames) {
  for (;;) {
    ++frames;
    co_await NextFrame{};
  }
}

TEST_F(LifecycleTest, TasksStopOnDeactivationAndDestruction) {
  Node* n = scene->createRoot("n");
  int frames = 0;
  TaskHandle t = n->startTask(countFrames(frames));
  clock.step(2);
  // One count from startTask() itself and one for each of the two steps.
  EXPECT_EQ(frames, 3);
  n->setActive(false);
  // Deactivation ends the task within the call instead of pausing it, which is why a new one is
  // started below after reactivation.
  EXPECT_FALSE(t.running());
  clock.step(2);
  EXPECT_EQ(frames, 3);

  n->setActive(true);
  TaskHandle t2 = n->startTask(countFrames(frames));
  ASSERT_TRUE(t2.running());
  n->destroy();
  clock.step();
  EXPECT_FALSE(t2.running());
}

TEST_F(LifecycleTest, DestroyedNodeExpiresItsLifetimeToken) {
  Node* n = scene->createRoot("n");
  LifetimeToken token = n->lifetimeToken();
  EXPECT_FALSE(token.expired());
  n->destroy();
  EXPECT_FALSE(token.expired());  // still alive until the end of the frame
  clock.step();
  EXPECT_TRUE(token.expired());
}

TEST_F(LifecycleTest, ComponentAddedDuringStartStartsInTheSameFrame) {
  Node* n = scene->createRoot("n");
  auto* r = n->addComponent<Recorder>("a");
  // Adds a component while the start hooks are running; the new one must be picked up in this same
  // frame and not in the next.
  r->onStartAction = [n] { n->addComponent<Recorder>("b"); };
  clock.step();
  EXPECT_EQ(hooks(), (Log{"a:created", "a:enable", "a:start", "b:created", "b:enable", "b:start"}));
}

TEST_F(LifecycleTest, FixedUpdateRunsAtTheFixedStep) {
  Node* n = scene->createRoot("n");
  n->addComponent<Recorder>();
  clock.step();  // start
  g_log.clear();
  clock.setFrameDelta(0.05);  // fixed step 0.02: two or three fixed steps per frame
  clock.step(2);
  int fixed = 0;
  for (auto& l : g_log) fixed += l == "r:fixed";
  // Two frames of 0.05 s make 0.1 s, which holds five steps of 0.02 s. Only the total is checked,
  // because how it splits between the two frames depends on time left over.
  EXPECT_EQ(fixed, 5);
}

TEST_F(LifecycleTest, ReparentingRunsHooksOnlyWhenActivityChanges) {
  Node* a = scene->createRoot("a");
  Node* b = scene->createRoot("b");
  b->setActive(false);
  Node* c = a->createChild("c");
  c->addComponent<Recorder>();
  g_log.clear();
  EXPECT_TRUE(c->setParent(b));
  // Moving under an inactive parent disables the component and nothing more: it is neither
  // destroyed nor created again.
  EXPECT_EQ(g_log, (Log{"r:disable"}));
  EXPECT_EQ(c->parent(), b);
}

TEST_F(LifecycleTest, RefusesCycles) {
  Node* a = scene->createRoot("a");
  Node* c = a->createChild("c");
  // setParent() reports a refusal by returning false and leaves the tree as it was, both for a
  // descendant and for the node itself.
  EXPECT_FALSE(a->setParent(c));
  EXPECT_EQ(c->parent(), a);
  EXPECT_FALSE(a->setParent(a));
}

TEST_F(LifecycleTest, SiblingOrderAndLookups) {
  Node* root = scene->createRoot("root");
  Node* x = root->createChild("x");
  Node* y = root->createChild("y");
  Node* z = root->createChild("z");
  z->createChild("deep")->createChild("leaf");
  EXPECT_EQ(z->siblingIndex(), 2);
  z->setAsFirstSibling();
  EXPECT_EQ(root->firstChild(), z);
  EXPECT_EQ(root->lastChild(), y);
  // An index past the end is cut to the last place. The order goes from x, y, z to z, x, y and now
  // to z, y, x.
  x->setSiblingIndex(99);
  EXPECT_EQ(root->lastChild(), x);
  EXPECT_EQ(root->find("z/deep/leaf")->name(), "leaf");
  EXPECT_EQ(root->find("z/nothing"), nullptr);
  EXPECT_EQ(x->findSibling("y"), y);
  EXPECT_EQ(root->findDescendant("leaf")->pathFrom(root), "z/deep/leaf");
}

TEST_F(LifecycleTest, ComponentLookupsUpAndDownTheTree) {
  Node* root = scene->createRoot("root");
  auto* top = root->addComponent<Recorder>("top");
  Node* mid = root->createChild("mid");
  Node* leaf = mid->createChild("leaf");
  auto* low = leaf->addComponent<Recorder>("low");
  // The upward search begins at the node itself, so the leaf finds its own component, while `mid`
  // has none and climbs to the root.
  EXPECT_EQ(leaf->getComponentInParent<Recorder>(), low);
  EXPECT_EQ(mid->getComponentInParent<Recorder>(), top);
  EXPECT_EQ(mid->getComponentInChildren<Recorder>(), low);
  leaf->setActive(false);
  EXPECT_EQ(mid->getComponentInChildren<Recorder>(), nullptr);
  // Inactive nodes are left out of the downward search unless true is passed.
  EXPECT_EQ(mid->getComponentInChildren<Recorder>(true), low);
  EXPECT_EQ(world.findFirstComponent<Recorder>(), top);
}

TEST_F(LifecycleTest, SurvivorsOutliveASingleLoad) {
  world.sceneRegistry().add({"Next", 1, [](Scene& s) { s.createRoot("fresh"); }, {}});
  Node* keep = scene->createRoot("keep");
  keep->addComponent<Recorder>("keep");
  scene->createRoot("gone")->addComponent<Recorder>("gone");
  // Moves the node out of the fate of its scene: after the load it is the single root of the
  // persistent scene, while "gone" is destroyed with "test".
  keep->setSurvivesSceneLoad(true);
  ASSERT_TRUE(world.loadScene(1));
  clock.step();
  EXPECT_EQ(world.findScene("test"), nullptr);
  ASSERT_NE(world.findScene("Next"), nullptr);
  EXPECT_EQ(world.activeScene()->name(), "Next");
  EXPECT_TRUE(world.persistentScene().roots().size() == 1);
  auto log = hooks();
  EXPECT_NE(std::find(log.begin(), log.end(), "gone:destroy"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "keep:destroy"), log.end());
  EXPECT_FALSE(world.loadScene("Missing"));
}

TEST_F(LifecycleTest, AdditiveLoadReportsProgressAndCompletesHandlersAddedLate) {
  world.sceneRegistry().add({"Main", 2, [](Scene& s) { s.createRoot("lobby")->addComponent<Recorder>("lobby"); }, {}});
  auto op = world.loadSceneAdditiveAsync("Main");
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0.f);
  clock.step();
  // Loading is spread over frames: after one step progress lies strictly between 0 and 1, and the
  // second step completes it.
  EXPECT_GT(op->progress(), 0.f);
  EXPECT_LT(op->progress(), 1.f);
  clock.step();
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.f);
  EXPECT_EQ(world.activeScene(), scene);  // additive: the active scene stays
  bool ran = false;
  // The operation has already finished, so the handler runs inside this call instead of waiting
  // for an event that has passed.
  op->onCompleted([&](AsyncOperation&) { ran = true; });
  EXPECT_TRUE(ran);
  clock.step();
  auto log = hooks();
  EXPECT_EQ(log, (Log{"lobby:created", "lobby:enable", "lobby:start"}));

  // Unloads the active scene, so the world has to make the remaining one, "Main", active.
  auto unload = world.unloadSceneAsync(scene);
  clock.step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(unload->failed());
  EXPECT_EQ(world.activeScene()->name(), "Main");
  // An unknown scene name still gives an operation object, one that has already failed, so callers
  // need no null check here.
  EXPECT_TRUE(world.unloadSceneAsync("nope")->failed());
}

// The tree is main-thread only: in the thread-check build a change from another thread aborts and
// names the node.
TEST_F(LifecycleTest, ChangingTheTreeFromAnotherThreadAbortsNamingTheNode) {
  // This style runs the death test in a freshly started process instead of a plain fork, which
  // matters when threads are involved.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Node* n = scene->createRoot("Scoreboard");
  // Joins at once, so the change made on the other thread is over before touch() returns.
  auto touch = [n] { std::thread([n] { n->setActive(false); }).join(); };
  // Without the checks touch() would really change the tree from another thread, so it is only
  // called when the abort is expected.
  if constexpr (kThreadChecks) {
    EXPECT_DEATH(touch(), "node 'Scoreboard' is main-thread only");
  } else {
    SUCCEED() << "no thread checks in this build";
  }
}

}  // namespace
}  // namespace tess::scene
