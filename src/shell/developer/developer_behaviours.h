#pragma once
// Behaviours for developers' test scenes, built into development builds only (TESSARINE_DEV_TOOLS):
// a frame-time counter, a ping counter, a log generator that exercises the diagnostics console, a
// quit action and a button that buys the first red-chip pack.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/net/ping.h"
#include "platform/scene/component.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::scene {
class ActionRegistry;
class ComponentRegistry;
}  // namespace tess::scene

namespace tess::shell::developer {

// The smoothed frame time and rate: "16.7 ms (60 fps)".
class FPS : public scene::Component {
 public:
  scene::Handle<scene::Text> text;
  float deltaTime = 0.f;
  float msec = 0.f;
  float fps = 0.f;

  void onUpdate(float dt) override;
};

// Pings `address` (a numeric "ip:port") when it starts and shows the time in milliseconds every
// frame, -1 until the answer arrives.
class PingCounter : public scene::Component {
 public:
  static constexpr const char* kDefaultAddress = "127.0.0.1:443";

  scene::Handle<scene::Text> text;
  std::string address = kDefaultAddress;
  std::unique_ptr<net::Ping> ping;

  void onUpdate(float dt) override;

 protected:
  void onStart() override;
  void onDestroy() override;
};

// Writes one plain line, one warning and one error when it starts.
class MainMock : public scene::Component {
 protected:
  void onStart() override;
};

// Its action "qq" (a button's click in a template) quits the application.
class Test : public scene::Component {
 public:
  void qq();
};

// `inapp` buys the first red-chip pack of the first price row through the store.
class InappTest : public scene::Component {
 public:
  // The store's purchase of a red-chip pack: (pack index, price row). Unset while the client has
  // no store.
  using PurchaseRedChips = std::function<void(int index, int discount)>;
  static void SetStore(PurchaseRedChips purchase);

  scene::Handle<scene::Button> inapp;
  scene::Handle<scene::Text> price;  // never filled

  void buy();

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  Subscription click_;
};

// Makes "FPS", "PingCounter", "MainMock", "Test" and "InappTest" nameable in templates, and the
// action "qq".
void RegisterDeveloperBehaviours(scene::ComponentRegistry& components, scene::ActionRegistry& actions);

}  // namespace tess::shell::developer
