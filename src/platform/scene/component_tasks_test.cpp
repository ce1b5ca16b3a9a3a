// A component owns the tasks it starts and the tweens bound to its lifetime token: destroying the
// component alone stops them before its memory goes. Disabling it keeps them; deactivating or
// destroying its node stops them. Under the sanitizers a coroutine or tween that outlived its
// component shows as a use after free.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace tess::scene {
namespace {

// Counts, in its own members, every resumption of its coroutine and every step of its tween; the
// counts seen from outside go through a shared record that outlives the component.
class Waiter : public Component {
 public:
  struct Seen {
    int resumes = 0;
    int tweenSteps = 0;
  };
  explicit Waiter(std::shared_ptr<Seen> seen) : seen_(std::move(seen)) {}

  TaskHandle startWaiting() { return startTask(waitThenCount()); }
  tween::Tween startFading() {
    return tween::to<float>(
        lifetimeToken(), [this] { return alpha_; },
        [this](float a) {
          alpha_ = a;  // a member: freed memory once the component is gone
          ++seen_->tweenSteps;
        },
        1.f, 1.f);
  }

 private:
  Task waitThenCount() {
    for (;;) {
      co_await WaitSeconds(0.1);
      label_ += "x";  // a member of the awaiting component
      ++seen_->resumes;
    }
  }

  std::shared_ptr<Seen> seen_;
  std::string label_ = "waiting";
  float alpha_ = 0.f;
};

class ComponentTasksTest : public ::testing::Test {
 protected:
  ComponentTasksTest() { world.attach(engine); }

  Waiter* addWaiter(Node* node) { return node->addComponent<Waiter>(seen); }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 0.05};
  World world;
  Scene& scene = world.createScene("test");
  Node* node = scene.createRoot("n");
  std::shared_ptr<Waiter::Seen> seen = std::make_shared<Waiter::Seen>();
};

TEST_F(ComponentTasksTest, DestroyingTheComponentAloneStopsItsWaitingTaskAndKillsItsTween) {
  Waiter* w = addWaiter(node);
  TaskHandle task = w->startWaiting();
  tween::Tween fade = w->startFading();
  clock.advance(0.3);
  ASSERT_GT(seen->resumes, 0);
  ASSERT_GT(seen->tweenSteps, 0);

  w->destroy();
  clock.step();  // the component goes at the end of this frame
  const Waiter::Seen before = *seen;
  clock.advance(1.0);

  EXPECT_FALSE(task.running());
  EXPECT_FALSE(fade.isActive());
  EXPECT_EQ(seen->resumes, before.resumes);
  EXPECT_EQ(seen->tweenSteps, before.tweenSteps);
  EXPECT_EQ(node->runningTaskCount(), 0u);
  EXPECT_EQ(scene.rootCount(), 1u);  // the node lives on
}

TEST_F(ComponentTasksTest, TheComponentsTokenExpiresWhenItIsDestroyedNotItsNodes) {
  Waiter* w = addWaiter(node);
  LifetimeToken own = w->lifetimeToken();
  EXPECT_FALSE(sameOwner(own, node->lifetimeToken()));
  w->destroy();
  EXPECT_FALSE(own.expired());  // destruction waits for the end of the frame
  clock.step();
  EXPECT_TRUE(own.expired());
  EXPECT_FALSE(node->lifetimeToken().expired());
}

TEST_F(ComponentTasksTest, DisablingTheComponentKeepsItsTasksRunning) {
  Waiter* w = addWaiter(node);
  TaskHandle task = w->startWaiting();
  w->setEnabled(false);
  clock.advance(0.5);
  EXPECT_TRUE(task.running());
  EXPECT_GE(seen->resumes, 4);
}

TEST_F(ComponentTasksTest, DeactivatingTheNodeStopsTheComponentsTasksAndRefusesNewOnes) {
  Node* child = node->createChild("child");
  Waiter* w = addWaiter(child);
  TaskHandle task = w->startWaiting();
  node->setActive(false);
  EXPECT_FALSE(task.running());
  EXPECT_FALSE(w->startWaiting());  // refused while the node is inactive
  clock.advance(0.5);
  EXPECT_EQ(seen->resumes, 0);

  node->setActive(true);
  EXPECT_FALSE(task.running());  // a stopped task stays stopped
  TaskHandle again = w->startWaiting();
  EXPECT_TRUE(again.running());
}

// A parent that comes on starts a task on a child's component from its enable hook (a carousel
// focusing its centre card): the child is on by then, and the refusal of a task on a node that is
// really off names that node.
TEST_F(ComponentTasksTest, AnEnableHookStartsATaskOnAChildThatComesOnWithIt) {
  struct Focuser : Component {
    Waiter* child = nullptr;
    TaskHandle started;
    void onEnable() override {
      if (child) started = child->startWaiting();
    }
  };
  Node* card = node->createChild("card");
  Waiter* w = addWaiter(card);
  node->setActive(false);
  auto* focuser = node->addComponent<Focuser>();
  focuser->child = w;

  ScopedLogCapture log;
  node->setActive(true);
  EXPECT_TRUE(focuser->started.running());
  EXPECT_FALSE(log.contains("start refused"));
  clock.advance(0.25);
  EXPECT_EQ(seen->resumes, 2);

  card->setActive(false);
  EXPECT_FALSE(w->startWaiting());
  EXPECT_TRUE(log.contains("start refused: the host is inactive"));
  EXPECT_TRUE(log.contains("on n/card")) << "the refused host is named";
}

TEST_F(ComponentTasksTest, AComponentAddedToAnInactiveNodeStartsNoTask) {
  node->setActive(false);
  Waiter* w = addWaiter(node);
  EXPECT_FALSE(w->startWaiting());
  node->setActive(true);
  EXPECT_TRUE(w->startWaiting().running());
}

TEST_F(ComponentTasksTest, DestroyingTheNodeStopsItsComponentsTasksAndTweens) {
  Node* child = node->createChild("child");
  Waiter* w = addWaiter(child);
  TaskHandle task = w->startWaiting();
  tween::Tween fade = w->startFading();
  LifetimeToken own = w->lifetimeToken();
  node->destroy();
  clock.step();  // the node goes at the end of this frame
  const Waiter::Seen atDestruction = *seen;
  clock.advance(1.0);
  EXPECT_FALSE(task.running());
  EXPECT_FALSE(fade.isActive());
  EXPECT_TRUE(own.expired());
  EXPECT_EQ(seen->resumes, atDestruction.resumes);
  EXPECT_EQ(seen->tweenSteps, atDestruction.tweenSteps);
}

TEST_F(ComponentTasksTest, ADetachedTreeDroppedWithAWaitingComponentTaskNeverResumesIt) {
  Node* child = node->createChild("child");
  Waiter* w = addWaiter(child);
  TaskHandle task = w->startWaiting();
  std::unique_ptr<Node> detached = child->detach();
  EXPECT_FALSE(task.running());  // out of every scene: inactive
  detached.reset();
  clock.advance(0.5);
  EXPECT_EQ(seen->resumes, 0);
}

// A task a component starts from one of its own tasks belongs to the component too.
TEST_F(ComponentTasksTest, ANestedTaskOfTheComponentStopsWithIt) {
  struct Nester : Component {
    int* steps = nullptr;
    Task inner() {
      for (;;) {
        co_await NextFrame{};
        ++*steps;
      }
    }
    Task outer() { co_await inner(); }
  };
  int steps = 0;
  auto* c = node->addComponent<Nester>();
  c->steps = &steps;
  TaskHandle outer = c->startTask(c->outer());
  clock.step(2);
  ASSERT_EQ(steps, 2);
  c->destroy();
  clock.step();  // the component goes at the end of this frame
  ASSERT_EQ(steps, 3);
  clock.step(3);
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(outer.running());
}

}  // namespace
}  // namespace tess::scene
