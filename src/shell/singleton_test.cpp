// A manager replaced by a newcomer on the same node is destroyed alone; the tasks it started end
// with it, so none resumes into the freed manager.

#include <gtest/gtest.h>

#include <memory>

#include "shell/shell_test_world.h"
#include "shell/singleton.h"

namespace tess {
namespace {

class Ticker : public Singleton<Ticker> {
 public:
  explicit Ticker(std::shared_ptr<int> ticks) : ticks_(std::move(ticks)) {}

 protected:
  void onCreated() override {
    Singleton<Ticker>::onCreated();
    startTask(tick());
  }

 private:
  Task tick() {
    for (;;) {
      co_await WaitSeconds(0.1);
      ++own_;  // a member: freed memory once the manager is gone
      ++*ticks_;
    }
  }

  std::shared_ptr<int> ticks_;
  int own_ = 0;
};

struct SingletonTest : shell_test::ShellWorld {};

TEST_F(SingletonTest, ANewcomerOnTheSameNodeEndsTheOlderManagersTasks) {
  scene::Node* node = scene.createRoot("Managers");
  auto olderTicks = std::make_shared<int>(0);
  node->addComponent<Ticker>(olderTicks);
  clock.advance(0.3);
  ASSERT_GT(*olderTicks, 0);

  auto newerTicks = std::make_shared<int>(0);
  auto* newer = node->addComponent<Ticker>(newerTicks);
  clock.step();  // the older manager goes at the end of this frame
  const int olderAtReplacement = *olderTicks;
  clock.advance(1.0);

  EXPECT_EQ(Ticker::Instance(), newer);
  EXPECT_EQ(node->getComponents<Ticker>().size(), 1u);
  EXPECT_EQ(*olderTicks, olderAtReplacement);
  EXPECT_GE(*newerTicks, 9);
}

}  // namespace
}  // namespace tess
