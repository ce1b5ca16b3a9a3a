#pragma once
// The client as the executable builds it (ClientWiring: settings, server link, session, table,
// start-up scenes) on the scene "Main" with its real templates, against the test game server, for
// the end-to-end tests. What differs from the executable is what a test hands in: preferences in
// memory, the URLs and clipboard texts caught. The client's clock is a manual one; only the network
// runs in real time.
// The test acts through the screen: taps and typing go through the input system to the nodes
// found by name. Screenshots are written under the build directory (screenshots/).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/client_wiring.h"
#include "app/configuration.h"
#include "app/server_link.h"
#include "app/session_wiring.h"
#include "app/table_wiring.h"
#include "app/template_names.h"
#include "link/account.h"
#include "link/settings.h"
#include "localisation/language.h"
#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/event_system.h"
#include "platform/image/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tween.h"
#include "shell/application.h"
#include "shell/durations.h"
#include "shell/language_settings_link.h"
#include "shell/popups.h"
#include "shell/startup_components.h"
#include "shell/startup_scene_names.h"
#include "testing/devserver.h"
#include "testing/e2e_waits.h"
#include "testing/headless_world.h"
#include "testing/pump.h"

namespace tess::app_test {

using namespace std::chrono_literals;

class ClientSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new tess::testing::DevServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  static tess::testing::DevServer& server() { return *server_; }

  // The frames a scene takes to load or unload, and the frame each press, release or typed text
  // gets to reach its handler.
  static constexpr std::uint64_t kSceneFrames = 2;
  static constexpr std::uint64_t kInputFrames = 1;
  // The real time a test gives the screen to show what it waits for (the network runs in real time).
  static constexpr std::chrono::seconds kShownLimit{10};
  // The room carousel's intro on a first run: its wait, its scroll to the first room, its settling
  // and the focus on the card. A tap on a room card waits past it.
  static constexpr double kCarouselIntro = shell::durations::kCarouselIntroWait + shell::durations::kCarouselIntroScroll +
                                           shell::durations::kCarouselIntroSettle + shell::durations::kCarouselFocus;

  void SetUp() override {
    Dispatcher::main().clear();
    server().reset(true);
    tween::killAll();
    app::registerTemplateNames(scene::ComponentRegistry::global(), scene::ActionRegistry::global());
    ASSERT_TRUE(headless_.fontsReady) << drawing().error;
    app::ClientWiring::registerScenes(world_);
    Application::ResetQuit();
    opened_.clear();
    clipboard_.clear();
  }

  // No task of the client is ever started on a node that is off: such a start is a step the
  // client meant to take and silently did not.
  void TearDown() override {
    stop();
    std::error_code ec;
    if (!config_.stateDir.empty()) std::filesystem::remove_all(config_.stateDir, ec);
    for (const auto& r : log_.sink().records())
      EXPECT_EQ(r.message.find("task: start refused"), std::string::npos) << r.message;
  }

  // Fonts and sprites are made once for every test of the program.
  static tess::testing::Drawing& drawing() { return tess::testing::Drawing::shared(); }

  // Starts a client on `prefs` in `language` (stored as the player's choice) as the executable
  // does, then loads "Main".
  void start(LanguageManager::Language language) {
    config_.servers.setEnvironment(link::QuillonEnvironment::Local,
                                   {"127.0.0.1:" + std::to_string(server().port()), server().caFile()});
    // The local environment's team server (the test one) is the test server too.
    config_.servers.setTeamHost(link::TeamServer::Test, "127.0.0.1:" + std::to_string(server().port()));
    config_.requests = {.connectTimeout = 5s, .totalTimeout = 5s};
    config_.reporting = link::ReportingConfig{tess::testing::DevServer::errorLogSecret(), ""};
    // One folder per process: the tests run side by side, each with its own files.
    config_.stateDir =
        std::filesystem::temp_directory_path() / ("tessarine-client-session-test-" + std::to_string(::getpid()));
    config_.dataDir = config_.stateDir / "data";
    prefs_.setString(link::Settings::kLanguageKey, LanguageManager::LanguageName(language));
    link::Account::current() = link::Account{};
    app::ClientWiringOptions options;
    options.start.osVersion = "test";
    options.start.deviceModel = "desk";
    options.serverEnvironment = static_cast<int>(link::QuillonEnvironment::Local);
    options.openUrl = [this](const std::string& url) { opened_.push_back(url); };
    options.setClipboard = [this](const std::string& text) { clipboard_.push_back(text); };
    client_ = std::make_unique<app::ClientWiring>(engine_, config_, prefs_, platformAccounts_, drawing().sprites,
                                                  std::move(options));
    settings_ = &client_->settings();
    link_ = &client_->link();
    session_ = &client_->session();
    table_ = &client_->table();
    events_ = std::make_unique<input::EventSystem>(world_);
    heardAtGame_ = clock_.now();
    heardAtReal_ = std::chrono::steady_clock::now();
    heard_ = link_->hub().OnMessage.subscribe([this] {
      heardAtGame_ = clock_.now();
      heardAtReal_ = std::chrono::steady_clock::now();
    });
    clock_.setBeforeStep([this](double frame) { holdToServerSilence(frame); });
    ASSERT_TRUE(world_.loadScene(startup::kMainScene));
    clock_.step(kSceneFrames);
  }

  void stop() {
    if (!link_) return;
    if (world_.findScene(startup::kMainScene)) world_.unloadSceneAsync(startup::kMainScene);
    clock_.step(kSceneFrames);
    clock_.setBeforeStep({});
    heard_.reset();
    events_.reset();
    std::shared_ptr<link::ScClient::Socket> socket = link_->hub().socket();
    link_->hub().Disconnect();
    table_ = nullptr;
    session_ = nullptr;
    link_ = nullptr;
    settings_ = nullptr;
    client_.reset();
    Dispatcher::main().clear();
    tween::killAll();
    // A connection attempt may still be under way on the transport's thread.
    if (socket) {
      EXPECT_TRUE(socket->WaitUntilTransportIdle(5s)) << "the socket's handlers did not end";
    }
  }

  scene::Node* find(std::string_view path) const {
    scene::Scene* main = world_.findScene(startup::kMainScene);
    return main && main->rootCount() ? main->roots().front()->find(path) : nullptr;
  }
  template <class T>
  T* component(std::string_view path) const {
    scene::Node* n = find(path);
    return n ? n->getComponent<T>() : nullptr;
  }
  bool shown(std::string_view path) const {
    scene::Node* n = find(path);
    return n && n->activeInHierarchy();
  }

  // The client's clock runs ahead of the real one, but a server's silence is real time: once the
  // client has heard nothing for kPaceAfterSilence of its own time, a frame waits, the network
  // running, until the real time since the last frame heard has caught up. Its connection watchdog
  // (7 s) then sees the silences the server made and no others, however loaded the machine.
  static constexpr double kPaceAfterSilence = 4.0;
  void holdToServerSilence(double frame) {
    // Only a silence the watchdog counts: before the first connection attempt nothing is paced.
    shell::PopUps* hub = shell::PopUps::instance();
    if (!hub || !hub->watchdog() || !hub->watchdog()->running()) return;
    for (;;) {
      const double silent = clock_.now() + frame - heardAtGame_;
      if (silent <= kPaceAfterSilence) return;
      const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - heardAtReal_).count();
      if (real >= silent) return;
      engine_.frame(0.0);
      std::this_thread::sleep_for(1ms);
    }
  }

  // Advances the client's clock by `seconds` in frames of 1/60 s, giving the network a moment
  // between frames.
  void advance(double seconds) {
    const int frames = static_cast<int>(seconds / tess::testing::kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
      clock_.stepBy(tess::testing::kFrame);
      std::this_thread::sleep_for(1ms);
    }
  }
  // Runs 1/60 s frames until `done` holds; false after `limit` of real time.
  bool until(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    return tess::testing::pumpUntil(done, limit, [this] {
      clock_.stepBy(tess::testing::kFrame);
      std::this_thread::sleep_for(1ms);
    });
  }
  // Runs frames without moving the clock until `done` holds (the network only).
  bool settle(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    return tess::testing::pumpUntil(done, limit, [this] {
      engine_.frame(0.0);
      std::this_thread::sleep_for(2ms);
    });
  }

  // A tap on the middle of the node, through the input system.
  void tap(std::string_view path) {
    scene::Node* n = find(path);
    ASSERT_NE(n, nullptr) << path;
    ASSERT_TRUE(n->activeInHierarchy()) << path << " is not shown";
    const auto r = n->transform().rect();
    const scene::Vec2 screen = n->transform().localToScreen(r.center());
    events_->pointerDown(0, screen);
    clock_.step(kInputFrames);
    events_->pointerUp(0, screen);
    clock_.step(kInputFrames);
  }
  void type(const std::string& utf8) {
    events_->textInput(utf8);
    clock_.step(kInputFrames);
  }
  bool inputEnabled() const { return events_ && events_->enabled(); }

  // Draws the world and writes build/.../screenshots/<name>.png; returns the pixels' path.
  std::filesystem::path screenshot(const std::string& name) {
    std::string error;
    auto renderer = render::HeadlessRenderer::create(1280, 720, &error);
    EXPECT_TRUE(renderer) << error;
    if (!renderer) return {};
    scene::drawWorld(world_, *renderer);
    auto pixels = renderer->readPixels();
    EXPECT_TRUE(pixels);
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto dir = (ec ? std::filesystem::current_path() : exe.parent_path()) / "screenshots";
    std::filesystem::create_directories(dir);
    const auto path = dir / (name + ".png");
    if (pixels) {
      // Written aside and renamed, so that two runs of one test never leave half a picture.
      auto part = path;
      part += ".part-" + std::to_string(::getpid());
      EXPECT_TRUE(image::savePng(*pixels, part.string()));
      std::filesystem::rename(part, path, ec);
      EXPECT_FALSE(ec) << ec.message();
    }
    return path;
  }

  std::vector<std::string> requestPaths() const {
    std::vector<std::string> out;
    for (const auto& r : server().requests()) out.push_back(r.method + " " + r.path);
    return out;
  }

  static tess::testing::DevServer* server_;
  // The session code posts to the main dispatcher; templates are checked against the names the app
  // registers.
  tess::testing::HeadlessWorld headless_{{.sharedDrawing = true, .ownRegistry = false, .mainDispatcher = true}};
  ScopedLogCapture& log_ = headless_.log;
  Engine& engine_ = headless_.engine;
  ManualClock& clock_ = headless_.clock;
  scene::TemplateLibrary& templates_ = headless_.templates;
  scene::World& world_ = headless_.world;
  MemoryPreferences prefs_;
  // The platform's accounts (game services, social networks): they survive the erased preferences.
  MemoryPreferences platformAccounts_;
  app::Configuration config_;
  std::unique_ptr<app::ClientWiring> client_;
  // The parts of the client the tests reach (owned by client_).
  link::Settings* settings_ = nullptr;
  app::ServerLink* link_ = nullptr;
  app::SessionWiring* session_ = nullptr;
  app::TableWiring* table_ = nullptr;
  std::unique_ptr<input::EventSystem> events_;
  // When the client last heard the server, on its clock and in real time.
  double heardAtGame_ = 0.0;
  std::chrono::steady_clock::time_point heardAtReal_;
  Subscription heard_;
  // The addresses the client asked the system's browser to open and the texts it put on the
  // clipboard.
  std::vector<std::string> opened_;
  std::vector<std::string> clipboard_;
};

inline tess::testing::DevServer* ClientSession::server_ = nullptr;

}  // namespace tess::app_test
