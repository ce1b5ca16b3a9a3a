// A callback bound with whileAlive reaches its component, with the event's arguments, until the
// component is destroyed; after that the event still raises and nothing is called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

class Listener : public Component {
 public:
  explicit Listener(std::vector<std::string>& heard) : heard_(heard) {}
  void Heard(const std::string& what, int times) { heard_.push_back(what + " x" + std::to_string(times)); }

 private:
  std::vector<std::string>& heard_;
};

TEST(WhileAlive, CallsTheMethodWithTheArgumentsUntilTheComponentIsDestroyed) {
  Engine engine;
  World world;
  world.attach(engine);
  Scene& scene = world.createScene("test");
  Node* node = scene.createRoot("listener");
  std::vector<std::string> heard;
  Listener* listener = node->addComponent<Listener>(heard);

  Event<std::string, int> said;
  const Subscription sub = said.subscribe(whileAlive(Handle<Listener>(listener), &Listener::Heard));
  said.raise("hello", 2);
  EXPECT_EQ(heard, std::vector<std::string>{"hello x2"});

  node->destroy();
  world.flushDestroyed();
  said.raise("again", 1);
  EXPECT_EQ(heard, std::vector<std::string>{"hello x2"}) << "a destroyed component is not called";
}

}  // namespace
}  // namespace tess::scene
