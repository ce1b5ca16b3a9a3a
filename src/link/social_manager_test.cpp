// The social networks' sign-in through our stand-in SDKs against the test server's stand-in
// provider: each network to an accepted sign-in through the real request, every way a network's
// sign-in ends without a token going the failure path, the OK plugin's answers continuing on the
// main thread whatever thread it called on, no access token in any log line, the stored kinds at
// start-up, the log-out, and every network "not available" against any other server.
#include "link/social_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "link/link_test_session.h"
#include "platform/sdk/social_standins.h"

namespace tess::link {
namespace {

using namespace std::chrono_literals;
using testing::LinkSession;
using Kind = Settings::AuthorizationType;

class SocialTest : public LinkSession {
 protected:
  void SetUp() override {
    LinkSession::SetUp();
    auto& s = signIn_->services;
    s.setInput = [this](bool on) { input_.push_back(on); };
    s.showLoginFailed = [this] {
      ++popups_;
      popupThread_ = std::this_thread::get_id();
    };
    s.startLoading = [this](int) { loading_.push_back("start"); };
    s.stopLoading = [this](float) { loading_.push_back("stop"); };
    makeSocial(true);
  }
  void TearDown() override {
    social_.reset();
    LinkSession::TearDown();
  }

  // The stand-ins against the test server's provider, or against a server without one.
  void makeSocial(bool providerThere) {
    social_.reset();
    sdk::StandInProvider::Config config;
    config.base = [this, providerThere] { return providerThere ? paths_.route() : std::string(); };
    config.caFile = [this] { return server().caFile(); };
    config.http = &http_;
    provider_ = std::make_unique<sdk::StandInProvider>(std::move(config), platformAccounts_);
    ok_ = std::make_unique<sdk::StandInOkPlugin>(*provider_, platformAccounts_);
    facebook_ = std::make_unique<sdk::StandInFacebookSdk>(*provider_, platformAccounts_);
    vk_ = std::make_unique<sdk::StandInVkSdk>(*provider_);
    social_ = std::make_unique<SocialManager>(*signIn_, *hub_, SocialSdks{ok_.get(), facebook_.get(), vk_.get()},
                                              SocialOptions{}, &dispatcher_);
  }

  void answer(const std::string& network, const std::string& how) {
    server().control("POST", "/standin", {{"network", network}, {"answer", how}});
  }
  // Runs frames of 0.05 s (the OK plugin's answer waits on a timer) until `done` holds; false after
  // the real-time limit.
  bool run(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
    return tess::testing::pumpUntil(done, limit, [this] {
      clock_.step();
      std::this_thread::sleep_for(2ms);
    });
  }
  // Runs until the sign-in has come to an end one way or the other.
  void runToEnd(int popupsBefore) {
    ASSERT_TRUE(run([&] { return popups_ > popupsBefore || settings_.authType != Kind::None; }));
    ASSERT_TRUE(run([&] { return !signIn_->signingIn(); }));
    drain(100ms);
  }

  MemoryPreferences platformAccounts_;
  std::unique_ptr<sdk::StandInProvider> provider_;
  std::unique_ptr<sdk::StandInOkPlugin> ok_;
  std::unique_ptr<sdk::StandInFacebookSdk> facebook_;
  std::unique_ptr<sdk::StandInVkSdk> vk_;
  std::unique_ptr<SocialManager> social_;
  std::vector<bool> input_;
  std::vector<std::string> loading_;
  int popups_ = 0;
  std::thread::id popupThread_;
};

std::string fieldOf(const std::string& body, const std::string& key) {
  const std::string prefix = key + "=";
  std::size_t at = body.rfind("&" + prefix);
  at = body.starts_with(prefix) ? 0 : (at == std::string::npos ? at : at + 1);
  if (at == std::string::npos) return "<none>";
  const auto end = body.find('&', at);
  return body.substr(at + prefix.size(), end == std::string::npos ? std::string::npos : end - at - prefix.size());
}

TEST_F(SocialTest, EachNetworkSignsInWithTheProvidersTokenThroughTheRealRequest) {
  ScopedLogCapture log;
  const LogLevel before = Log::minLevel();
  Log::setMinLevel(LogLevel::Debug);
  const struct {
    const char* network;
    void (SocialManager::*entry)();
    Kind kind;
    const char* path;
  } cases[] = {
      {"ok", &SocialManager::AuthOk, Kind::OK, "/api/auth/ok/"},
      {"fb", &SocialManager::InitFB, Kind::FB, "/api/auth/fb/"},
      {"vk", &SocialManager::AuthVK, Kind::VK, "/api/auth/vk/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.network);
    server().reset();
    settings_.SetAuthType(Kind::None);
    ((*social_).*c.entry)();
    ASSERT_NO_FATAL_FAILURE(runToEnd(popups_));
    EXPECT_EQ(popups_, 0);
    EXPECT_EQ(settings_.authType, c.kind);
    EXPECT_EQ(loading_.front(), "start");
    ASSERT_NE(account_.userId, 0);
    // The previous sign-in's last requests may still arrive: the two of this one are found by path.
    const auto sent = server().requests();
    const auto provider = std::find_if(sent.begin(), sent.end(), [](const auto& r) { return r.path == "/standin/oauth/token"; });
    ASSERT_NE(provider, sent.end());
    const auto signedIn = std::find_if(provider, sent.end(), [&](const auto& r) { return r.path == c.path; });
    ASSERT_NE(signedIn, sent.end()) << "the sign-in follows the provider's token";
    const std::string& body = signedIn->body;
    EXPECT_EQ(fieldOf(body, "zone"), c.network);
    EXPECT_TRUE(fieldOf(body, "access_token").starts_with(c.network)) << body;
    if (c.kind == Kind::VK) {
      EXPECT_TRUE(body.starts_with("userId=")) << "VK's user id comes first";
      EXPECT_NE(fieldOf(body, "userId"), "");
    }
    EXPECT_FALSE(log.contains(fieldOf(body, "access_token"))) << "no log line carries the access token";
    const int first = account_.userId;
    // The same stand-in account signs in again.
    settings_.SetAuthType(Kind::None);
    ((*social_).*c.entry)();
    ASSERT_NO_FATAL_FAILURE(runToEnd(popups_));
    EXPECT_EQ(account_.userId, first);
    hub_->Disconnect();
  }
  EXPECT_TRUE(log.contains("onSuccess: ")) << "the plugin's answer is logged, masked";
  Log::setMinLevel(before);
}

TEST_F(SocialTest, EveryWayANetworkEndsWithoutATokenTakesTheFailurePath) {
  int okRefused = 0;
  SubscriptionBag subs;
  subs += hub_->onAuthOKFailed.subscribe([&] { ++okRefused; });
  const struct {
    const char* network;
    void (SocialManager::*entry)();
    const char* how;
    bool reachesServer;
  } cases[] = {
      {"ok", &SocialManager::AuthOk, "cancel", false},
      {"ok", &SocialManager::AuthOk, "error", false},
      {"ok", &SocialManager::AuthOk, "empty", false},
      {"ok", &SocialManager::AuthOk, "invalid", true},  // the server's "error" reply
      {"fb", &SocialManager::InitFB, "cancel", false},
      {"fb", &SocialManager::InitFB, "error", false},
      {"fb", &SocialManager::InitFB, "empty", false},
      {"fb", &SocialManager::InitFB, "invalid", true},
      {"vk", &SocialManager::AuthVK, "cancel", false},
      {"vk", &SocialManager::AuthVK, "error", false},
      {"vk", &SocialManager::AuthVK, "empty", false},  // the token never comes: the short wait ends it
      {"vk", &SocialManager::AuthVK, "invalid", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + c.how);
    server().reset();
    answer(c.network, c.how);
    settings_.SetAuthType(Kind::FB);
    input_.clear();
    loading_.clear();
    const int before = popups_;
    ((*social_).*c.entry)();
    if (std::string(c.network) == "vk" && std::string(c.how) == "empty") {
      ASSERT_TRUE(settle([&] { return social_->waitingForVkToken(); }));
      clock_.step(static_cast<int>(SocialManager::kVkTokenWait / 0.05) - 10);
      EXPECT_EQ(popups_, before) << "still waiting for the token";
      clock_.step(20);
    }
    ASSERT_TRUE(run([&] { return popups_ > before; }));
    ASSERT_TRUE(run([&] { return !signIn_->signingIn(); }));
    EXPECT_EQ(popups_, before + 1) << "the login-failed popup";
    EXPECT_EQ(popupThread_, std::this_thread::get_id()) << "on the main thread";
    EXPECT_EQ(loading_.back(), "stop") << "the loading screen stopped";
    EXPECT_EQ(settings_.authType, Kind::None);
    if (!input_.empty()) {
      EXPECT_TRUE(input_.back()) << "input back on";
    }
    bool signedIn = false;
    for (const auto& r : server().requests()) signedIn = signedIn || r.path.starts_with("/api/auth/");
    EXPECT_EQ(signedIn, c.reachesServer) << "an empty or missing token is never sent";
  }
  EXPECT_EQ(okRefused, 1) << "raised for the server's refusal of an OK sign-in only";
}

// An OK plugin that answers from a thread of its own, as the real one may.
class ThreadedOkPlugin : public sdk::OkPlugin {
 public:
  void Init(const std::string&, const std::string&, std::shared_ptr<sdk::OkLoginCallback> callback) override {
    callback_ = std::move(callback);
  }
  void Auth() override {
    std::thread([cb = callback_, text = next] { cb->onSuccess(text); }).join();
  }
  void CheckToken() override {
    std::thread([cb = callback_] { cb->onError(R"({"error":"no session"})"); }).join();
  }
  std::string next;
  std::shared_ptr<sdk::OkLoginCallback> callback_;
};

TEST_F(SocialTest, TheOkPluginsAnswersContinueOnTheMainThread) {
  ThreadedOkPlugin plugin;
  social_ = std::make_unique<SocialManager>(*signIn_, *hub_, SocialSdks{&plugin, nullptr, nullptr}, SocialOptions{}, &dispatcher_);
  settings_.SetAuthType(Kind::OK);
  social_->InitOK();
  EXPECT_EQ(popups_, 0) << "nothing happens on the plugin's thread";
  ASSERT_TRUE(run([&] { return popups_ == 1; }));
  EXPECT_EQ(popupThread_, std::this_thread::get_id());
  EXPECT_EQ(settings_.authType, Kind::None);

  plugin.next = R"({"status":1})";  // a success without a token
  social_->AuthOk();
  EXPECT_EQ(popups_, 1);
  ASSERT_TRUE(run([&] { return popups_ == 2; }));
  EXPECT_TRUE(server().requests().empty()) << "no request without a token";

  plugin.next = "not JSON";
  social_->AuthOk();
  ASSERT_TRUE(run([&] { return popups_ == 3; }));
}

TEST_F(SocialTest, TheStoredKindsSignInAgainAtStartUpAndAMissingOkSessionFails) {
  // Without an OK session the plugin's token check fails.
  settings_.SetAuthType(Kind::OK);
  signIn_->StartUp(nullptr);
  ASSERT_TRUE(run([&] { return popups_ == 1; }));
  EXPECT_EQ(settings_.authType, Kind::None);

  for (auto [entry, kind] : {std::pair{&SocialManager::AuthOk, Kind::OK}, std::pair{&SocialManager::InitFB, Kind::FB},
                             std::pair{&SocialManager::AuthVK, Kind::VK}}) {
    SCOPED_TRACE(static_cast<int>(kind));
    settings_.SetAuthType(Kind::None);
    ((*social_).*entry)();
    ASSERT_NO_FATAL_FAILURE(runToEnd(popups_));
    const int userId = account_.userId;
    hub_->Disconnect();
    // A later start: a new social manager (as after a restart) and the stored kind.
    makeSocial(true);
    account_.userId = 0;
    ASSERT_EQ(settings_.authType, kind);
    signIn_->StartUp(nullptr);
    ASSERT_TRUE(run([&] { return account_.userId != 0 || popups_ > 1; }));
    ASSERT_TRUE(run([&] { return !signIn_->signingIn(); }));
    EXPECT_EQ(account_.userId, userId);
    EXPECT_EQ(popups_, 1);
    hub_->Disconnect();
  }
}

TEST_F(SocialTest, LoggingOutEndsOnlyAFacebookSession) {
  social_->InitFB();
  ASSERT_NO_FATAL_FAILURE(runToEnd(popups_));
  ASSERT_TRUE(SocialManager::IsFB);
  ASSERT_TRUE(facebook_->IsLoggedIn());
  hub_->Disconnect();
  // An OK sign-in afterwards is not a Facebook session: logging out leaves Facebook alone.
  social_->InitOK();
  EXPECT_FALSE(SocialManager::IsFB);
  social_->LogOut();
  EXPECT_TRUE(facebook_->IsLoggedIn());
  SocialManager::IsFB = true;
  social_->LogOut();
  EXPECT_FALSE(facebook_->IsLoggedIn());
  SocialManager::IsFB = false;
}

TEST_F(SocialTest, AgainstAnyOtherServerEveryNetworkIsNotAvailable) {
  makeSocial(false);
  for (auto entry : {&SocialManager::AuthOk, &SocialManager::InitFB, &SocialManager::AuthVK, &SocialManager::InitOK}) {
    settings_.SetAuthType(Kind::FB);
    const int before = popups_;
    ((*social_).*entry)();
    ASSERT_TRUE(run([&] { return popups_ == before + 1; }));
    EXPECT_EQ(settings_.authType, Kind::None);
  }
  EXPECT_TRUE(server().requests().empty());
  SocialManager::IsFB = false;
}

}  // namespace
}  // namespace tess::link
