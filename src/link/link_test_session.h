#pragma once
// For the link's tests against the test game server: one server for the test suite, and per test a
// client session of its own (settings over preferences in memory, the account, the tokens, the
// hub, the hub's requests and the sign-in), run on a manual clock. Only the network runs in real
// time; the test waits for it by running frames that do not move the clock.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "link/account.h"
#include "link/hub_requests.h"
#include "link/server_client.h"
#include "link/settings.h"
#include "link/sign_in.h"
#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/net/websocket.h"
#include "platform/storage/preferences.h"
#include "testing/devserver.h"
#include "testing/pump.h"

namespace tess::link::testing {

using namespace std::chrono_literals;

class LinkSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new tess::testing::DevServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    server().reset();
    config_.setEnvironment(QuillonEnvironment::Local, {"127.0.0.1:" + std::to_string(server().port()), server().caFile()});
    settings_.SetEnvironment(QuillonEnvironment::Local);
    Settings::StartOptions options;
    options.osVersion = "test 1";
    options.deviceModel = "desk";
    settings_.start(options);
    web_.setSettings({.connectTimeout = 5s, .totalTimeout = 5s});

    HubEnvironment hubEnv;
    hubEnv.factory = [](const net::WebSocketOptions& o) { return net::makeTlsWebSocket(o); };
    hubEnv.dispatcher = &dispatcher_;
    hubEnv.caFile = server().caFile();
    hubEnv.socketAddress = [this] { return paths_.url_socket_connect(); };
    hubEnv.sessionToken = [this] { return tokens_.JWT; };
    hubEnv.deviceFacts = [] { return DeviceFacts{"test 1", "android", "desk", "0.1.0", ""}; };
    hubEnv.teamInfoTeamId = [this] { return teamInfoTeamId ? teamInfoTeamId() : std::nullopt; };
    hub_ = FrontEndManager::create(std::move(hubEnv));

    HubRequestsEnvironment env;
    env.paths = &paths_;
    env.hub = hub_.get();
    env.web = &web_;
    env.http = &http_;
    env.dispatcher = &dispatcher_;
    env.tokens = &tokens_;
    env.account = &account_;
    env.settings = &settings_;
    env.report = [this](const std::exception& e) { reports_.push_back(e.what()); };
    env.errorLog = [this](const std::string& line) { errorLines_.push_back(line); };
    requests_ = std::make_unique<HubRequests>(std::move(env));
    requests_->defaultAvatar = [this](int gender) { return gender == 1 ? female_ : male_; };

    SignInEnvironment signEnv;
    signEnv.hub = hub_.get();
    signEnv.requests = requests_.get();
    signEnv.paths = &paths_;
    signEnv.web = &web_;
    signEnv.settings = &settings_;
    signEnv.account = &account_;
    signEnv.tokens = &tokens_;
    signEnv.dispatcher = &dispatcher_;
    signIn_ = std::make_unique<SignIn>(std::move(signEnv));
  }

  void TearDown() override {
    signIn_.reset();
    requests_.reset();
    std::shared_ptr<ScClient::Socket> socket = hub_ ? hub_->socket() : nullptr;
    if (hub_) hub_->Disconnect();
    hub_.reset();
    LoginService::Instance().Reset();
    // A connection attempt may still be under way on the transport's thread.
    if (socket) {
      EXPECT_TRUE(socket->WaitUntilTransportIdle(5s)) << "the socket's handlers did not end";
    }
  }

  static tess::testing::DevServer& server() { return *server_; }

  // Runs frames that do not move the clock until `done` holds; false after the real-time limit.
  bool settle(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    return tess::testing::pumpUntil(done, limit, [this] {
      engine_.frame(0.0);
      std::this_thread::sleep_for(2ms);
    });
  }
  // Runs frames for a short real time, so that whatever was under way arrives.
  void drain(std::chrono::milliseconds span = 300ms) { settle([] { return false; }, span); }

  // The paths of the HTTPS requests the server received, in order.
  std::vector<std::string> requestPaths() const {
    std::vector<std::string> out;
    for (const auto& r : server().requests()) out.push_back(r.method + " " + r.path);
    return out;
  }

  static tess::testing::DevServer* server_;
  // What the hub reads as the teams controller's team (none when unset).
  std::function<std::optional<int>()> teamInfoTeamId;
  Dispatcher dispatcher_;
  Engine engine_{EngineOptions{&dispatcher_}};
  ManualClock clock_{engine_, 0.05};
  net::HttpClient http_{[this](net::HttpClient::Task t) { dispatcher_.post(std::move(t)); }};
  ServerConfig config_;
  RequestPaths paths_{config_, [this] { return settings_.Environment(); }};
  network::WebClient web_{http_, {}, [this] { return paths_.caFile(); }};
  MemoryPreferences preferences_;
  Settings settings_{preferences_};
  Account account_;
  SessionTokens tokens_;
  std::shared_ptr<FrontEndManager> hub_;
  std::unique_ptr<HubRequests> requests_;
  std::unique_ptr<SignIn> signIn_;
  image::BitmapPtr male_ = std::make_shared<const image::Bitmap>(2, 2);
  image::BitmapPtr female_ = std::make_shared<const image::Bitmap>(3, 3);
  std::vector<std::string> reports_;
  std::vector<std::string> errorLines_;
};

inline tess::testing::DevServer* LinkSession::server_ = nullptr;

}  // namespace tess::link::testing
