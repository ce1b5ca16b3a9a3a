/*
 * Implements small test components and registers them, with their template properties, under the
 * names that templates use. Properties fill the text, button and address fields, which the start
 * and update callbacks then read. The purchase button reaches the store through one function
 * shared by the whole process, while the quit action finds its behaviour by walking up from the
 * node that sent it.
 */
#include "shell/developer/developer_behaviours.h"

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/application.h"
#include "shell/component_props.h"

namespace tess::shell::developer {
namespace {

// One function for all InappTest components, created on first use, so SetStore may run before or
// after they start.
InappTest::PurchaseRedChips& store() {
  static InappTest::PurchaseRedChips purchase;
  return purchase;
}

}  // namespace

void FPS::onUpdate(float dt) {
  // Moves a tenth of the way to the new frame time: from 16.7 ms, a 116.7 ms frame gives 26.7 ms.
  // It starts at 0, so the first frames read too fast until the average catches up.
  deltaTime += (dt - deltaTime) * 0.1f;
  if (deltaTime <= 0.f) return;  // no frame time yet: no rate to show
  msec = deltaTime * 1000.f;
  fps = 1.f / deltaTime;
  if (auto* t = text.get()) t->setText(fmt::format("{:.1f} ms ({:.0f} fps)", msec, fps));
}

void PingCounter::onStart() { ping = std::make_unique<net::Ping>(address); }

void PingCounter::onDestroy() { ping.reset(); }

void PingCounter::onUpdate(float) {
  if (!ping) return;
  if (auto* t = text.get()) t->setText(std::to_string(ping->time()));
}

void MainMock::onStart() {
  Log::info("LOG TEST");
  Log::warning("WARNING TEST");
  Log::error("ERROR TEST");
}

void Test::qq() { Application::Quit(); }

void InappTest::SetStore(PurchaseRedChips purchase) { store() = std::move(purchase); }

void InappTest::onStart() {
  scene::Button* b = inapp.get();
  // Read once, at start: a button assigned to `inapp` later is not subscribed.
  if (!b) {
    Log::error("purchase test '{}': no button", node().name());
    return;
  }
  scene::Handle<InappTest> self(this);
  click_ = b->onClick.subscribe(scene::whileAlive(self, &InappTest::buy));
}

void InappTest::onDestroy() { click_.reset(); }

void InappTest::buy() {
  if (!store()) {
    Log::warning("purchase test: the client has no store to buy from");
    return;
  }
  store()(0, 0);
}

void RegisterDeveloperBehaviours(scene::ComponentRegistry& r, scene::ActionRegistry& actions) {
  using props::componentProp;
  r.add<FPS>("FPS").prop("text", componentProp<FPS, scene::Text>(&FPS::text));
  r.add<PingCounter>("PingCounter")
      .prop("text", componentProp<PingCounter, scene::Text>(&PingCounter::text))
      .prop("address", [](PingCounter& p, scene::PropertyInput& in) { return in.string(p.address); });
  r.add<MainMock>("MainMock");
  r.add<Test>("Test");
  r.add<InappTest>("InappTest")
      .prop("inapp", componentProp<InappTest, scene::Button>(&InappTest::inapp))
      .prop("price", componentProp<InappTest, scene::Text>(&InappTest::price));
  actions.add("qq", scene::ActionArgument::None, [](const scene::ActionContext& c) {
    // The search goes upwards from the sender, so the button must sit below the node that holds
    // Test.
    if (Test* t = c.sender.getComponentInParent<Test>()) {
      t->qq();
    } else {
      Log::error("qq: '{}' is not under a Test behaviour", c.sender.name());
    }
  });
}

}  // namespace tess::shell::developer
