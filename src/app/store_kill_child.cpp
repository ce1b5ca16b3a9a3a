// A client for the store's kill test, killed by the test with SIGKILL: the scene "Main" with its
// real session (the client's wiring as main() makes it) against a test game
// server that is already running, its preferences, platform accounts and store transactions in
// files of a folder, so that a second run is the same device starting again. It acts only through
// the screen (taps through the input system) and reports on stdout, one line each:
//   LOBBY <red>     the lobby shows, with its red balance
//   BUYING          the sheet's buy was pressed
//   RED <red>       the red balance shown, whenever it changes
//   FAILED <why>    it could not go on
//
//   tess_store_kill_child <port> <ca file> <folder> buy <nickname>   a new guest buys the first red pack
//   tess_store_kill_child <port> <ca file> <folder> resume           the same device starts again
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/client_wiring.h"
#include "app/configuration.h"
#include "app/server_link.h"
#include "app/session_wiring.h"
#include "app/table_wiring.h"
#include "app/template_names.h"
#include "link/account.h"
#include "link/reporting.h"
#include "link/settings.h"
#include "localisation/language.h"
#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/input/event_system.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "shell/language_settings_link.h"
#include "shell/startup_components.h"
#include "shell/startup_scene_names.h"
#include "testing/devserver.h"

namespace {

using namespace std::chrono_literals;
using namespace tess;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class Client {
 public:
  Client(int port, const std::string& caFile, const std::filesystem::path& folder)
      : prefs_(folder / "preferences.json"),
        accounts_(folder / "platform-accounts.json"),
        transactions_(folder / "store-transactions.json") {
    app::registerTemplateNames(scene::ComponentRegistry::global(), scene::ActionRegistry::global());
    std::string error;
    if (!text_.init({}, &error)) say("FAILED fonts: " + error);
    render::registerProceduralSprites(sprites_, &text_);
    world_.attach(engine_);
    world_.resources() = {&sprites_, &text_, &templates_};
    world_.setScreenSize({1280, 720});
    app::ClientWiring::registerScenes(world_);
    config_.servers.setEnvironment(link::QuillonEnvironment::Local, {"127.0.0.1:" + std::to_string(port), caFile});
    config_.requests = {.connectTimeout = 5s, .totalTimeout = 10s};
    config_.reporting = link::ReportingConfig{testing::DevServer::errorLogSecret(), ""};
    config_.stateDir = folder / "state";
    config_.dataDir = folder / "data";
    prefs_.setString(link::Settings::kLanguageKey,
                     LanguageManager::LanguageName(LanguageManager::Language::English));
    app::ClientWiringOptions options;
    options.start.osVersion = "test";
    options.start.deviceModel = "desk";
    options.serverEnvironment = static_cast<int>(link::QuillonEnvironment::Local);
    options.storeTransactions = &transactions_;
    client_ = std::make_unique<app::ClientWiring>(engine_, config_, prefs_, accounts_, sprites_, std::move(options));
    events_ = std::make_unique<input::EventSystem>(world_);
    if (!world_.loadScene(startup::kMainScene)) say("FAILED the scene Main");
    clock_.step(2);
  }

  scene::Node* find(std::string_view path) const {
    scene::Scene* main = world_.findScene(startup::kMainScene);
    return main && main->rootCount() ? main->roots().front()->find(path) : nullptr;
  }
  bool shown(std::string_view path) const {
    scene::Node* n = find(path);
    return n && n->activeInHierarchy();
  }
  std::string textAt(std::string_view path) const {
    scene::Node* n = find(path);
    scene::Text* t = n ? n->getComponent<scene::Text>() : nullptr;
    return t ? t->text() : std::string();
  }
  void frame() {
    clock_.stepBy(1.0 / 60.0);
    std::this_thread::sleep_for(1ms);
  }
  void advance(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) frame();
  }
  bool until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frame();
    }
    return true;
  }
  bool tap(std::string_view path) {
    scene::Node* n = find(path);
    if (!n || !n->activeInHierarchy()) {
      say("FAILED no " + std::string(path) + " to tap");
      return false;
    }
    const scene::Vec2 at = n->transform().localToScreen(n->transform().rect().center());
    events_->pointerDown(0, at);
    clock_.step(1);
    events_->pointerUp(0, at);
    clock_.step(1);
    return true;
  }
  // Taps `path` once it shows (the store's screen and sheet wait for the server's replies).
  bool tapWhenShown(std::string_view path) {
    until([&] { return shown(path); }, 40s);
    return tap(path);
  }
  void type(const std::string& text) {
    events_->textInput(text);
    clock_.step(1);
  }
  bool inLobby() const { return shown("LobbyCanvas/Lobby/Main") && !shown("LobbyCanvas/Loading") && !shown("LobbyCanvas/Lobby/Login"); }
  std::string red() const { return textAt("LobbyCanvas/Lobby/UpperPanel/Red/Amount"); }
  bool storeReady() { return client_->session().store().IsInitialized(); }

 private:
  FilePreferences prefs_, accounts_, transactions_;
  Engine engine_;
  ManualClock clock_{engine_, 1.0 / 60.0};
  render::SpriteRegistry sprites_;
  render::TextEngine text_{&sprites_};
  scene::TemplateLibrary templates_{scene::defaultTemplateRoot(), &sprites_};
  scene::World world_;
  app::Configuration config_;
  std::unique_ptr<app::ClientWiring> client_;
  std::unique_ptr<input::EventSystem> events_;
};

int buy(Client& c, const std::string& nickname) {
  c.advance(0.6);
  if (!c.tap("LobbyCanvas/Lobby/Login/Card/Guest")) return 1;
  c.advance(0.7);
  if (!c.tap("LobbyCanvas/Lobby/Guest/Card/Name")) return 1;
  c.type(nickname);
  if (!c.tap("LobbyCanvas/Lobby/Guest/Card/Buttons/Confirm")) return 1;
  c.advance(0.7);
  if (!c.tap("LobbyCanvas/Lobby/Guest2/Card/Buttons/Yes")) return 1;
  if (!c.until([&] { return c.inLobby() && c.storeReady(); }, 30s)) {
    say("FAILED the lobby with its store");
    return 1;
  }
  c.advance(4.0);
  say("LOBBY " + c.red());
  if (!c.tap("LobbyCanvas/Lobby/UpperPanel/Red/Plus")) return 1;
  c.advance(1.0);
  if (!c.tapWhenShown("LobbyCanvas/Lobby/Main/Screens/BuyChips/Card/BuyChipsStore/Content/Red/Pack0/Buy")) return 1;
  c.advance(0.3);
  if (!c.tapWhenShown("Cover/StoreSheet/Sheet/Buy")) return 1;
  say("BUYING");
  for (;;) c.frame();  // until killed
}

int resume(Client& c) {
  if (!c.until([&] { return c.inLobby(); }, 30s)) {
    say("FAILED the lobby of the returning guest");
    return 1;
  }
  say("LOBBY " + c.red());
  std::string last;
  for (;;) {
    c.frame();
    if (const std::string now = c.red(); now != last) {
      last = now;
      say("RED " + now);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s <port> <ca file> <folder> buy <nickname> | resume\n", argv[0]);
    return 2;
  }
  Client client(std::stoi(argv[1]), argv[2], argv[3]);
  const std::string mode = argv[4];
  if (mode == "buy" && argc > 5) return buy(client, argv[5]);
  if (mode == "resume") return resume(client);
  say("FAILED unknown mode " + mode);
  return 2;
}
