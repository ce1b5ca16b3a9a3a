// Signing in: the reply reader, the guest form with its identity token, the road of an accepted
// reply into the account and the lobby's notifications, and every failure ending on the same path.
#include "link/sign_in.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/game_services.h"
#include "link/link_test_session.h"

namespace tess::link {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::LinkSession;
using Kind = Settings::AuthorizationType;

TEST(SignInReplyTest, ReadsTheReplyWholeOrNotAtAll) {
  const json good = {{"jwt", "a.b\"c"}, {"userId", "17"}, {"red", "1200"}, {"vip", "true"}, {"vipDt", 1900000000000},
                     {"fullName", "Ani \"the\" Great"}, {"bages", json::array()}, {"teamInfo", json::object()},
                     {"isDeveloper", nullptr}, {"rate", 0.5}};
  SignInRead read = readSignInReply(good.dump());
  ASSERT_EQ(read.outcome, SignInRead::Outcome::Accepted) << read.reason;
  EXPECT_EQ(read.reply.jwt, "a.b\"c") << "read as a JSON text, escapes and all";
  EXPECT_EQ(read.reply.userId, 17);
  EXPECT_EQ(read.reply.red, 1200);
  EXPECT_TRUE(read.reply.vip);
  EXPECT_EQ(read.reply.vipDt, 1900000000000);
  EXPECT_EQ(read.reply.displayName(), "Ani");
  EXPECT_FALSE(read.reply.isDeveloper.has_value());
  EXPECT_FALSE(read.reply.teamInfo.teamId.has_value());

  struct Case {
    const char* name;
    std::string text;
    SignInRead::Outcome outcome;
    const char* reason;
  };
  auto with = [&](const char* key, json value) {
    json j = good;
    if (value.is_discarded()) {
      j.erase(key);
    } else {
      j[key] = value;
    }
    return j.dump();
  };
  const json gone = json::value_t::discarded;
  const std::vector<Case> cases = {
      {"not JSON", "<html>", SignInRead::Outcome::Unreadable, "not JSON"},
      {"a list", "[]", SignInRead::Outcome::Unreadable, "not an object"},
      {"refused", with("error", "identity check failed"), SignInRead::Outcome::Refused, "identity check failed"},
      {"no token", with("jwt", gone), SignInRead::Outcome::Unreadable, "no session token"},
      {"null token", with("jwt", nullptr), SignInRead::Outcome::Unreadable, "no session token"},
      {"token as a number", with("jwt", 5), SignInRead::Outcome::Unreadable, "no session token"},
      {"empty token", with("jwt", ""), SignInRead::Outcome::Unreadable, "no session token"},
      {"no player id", with("userId", gone), SignInRead::Outcome::Unreadable, "no player id"},
      {"balance in words", with("red", "a lot"), SignInRead::Outcome::Unreadable, "red"},
      {"badges as an object", with("bages", json::object()), SignInRead::Outcome::Unreadable, "bages"},
      {"name as a number", with("fullName", 7), SignInRead::Outcome::Unreadable, "fullName"},
  };
  for (const auto& c : cases) {
    SignInRead r = readSignInReply(c.text);
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.name << ": " << r.reason;
  }

  SignInReply names;
  for (auto [full, shown] : std::vector<std::pair<std::string, std::string>>{
           {"Ani Hakobyan", "Ani"}, {" Ani Hakobyan", " Ani Hakobyan"}, {"Ani", "Ani"}, {"", ""}}) {
    names.fullName = full;
    EXPECT_EQ(names.displayName(), shown) << full;
  }
}

TEST(GameServicesTest, TheDesktopIdentityIsMadeOnceAndKept) {
  MemoryPreferences prefs;
  DesktopGameServicesLogin first(prefs);
  LoginResult a;
  first.Login([&](LoginResult r) { a = std::move(r); });
  ASSERT_TRUE(a.success);
  EXPECT_EQ(a.token.size(), 64u);
  EXPECT_NE(a.email.find('@'), std::string::npos);
  DesktopGameServicesLogin again(prefs);
  LoginResult b;
  again.Login([&](LoginResult r) { b = std::move(r); });
  EXPECT_EQ(b.email, a.email);
  EXPECT_EQ(b.token, a.token);

  prefs.setString(DesktopGameServicesLogin::kTokenKey, "short");
  ScopedLogCapture log;
  LoginResult c;
  again.Login([&](LoginResult r) { c = std::move(r); });
  EXPECT_NE(c.email, a.email) << "a damaged identity is replaced, never sent half";
  EXPECT_EQ(c.token.size(), 64u);
  EXPECT_FALSE(log.contains(c.token));
}

class SignInTest : public LinkSession {
 protected:
  void SetUp() override {
    LinkSession::SetUp();
    auto& s = signIn_->services;
    s.setInput = [this](bool on) { input_.push_back(on); };
    s.showLoginFailed = [this] { ++popups_; };
    s.startLoading = [this](int n) { loading_.push_back("start " + std::to_string(n)); };
    s.stopLoading = [this](float d) { loading_.push_back("stop " + std::to_string(static_cast<int>(d * 10))); };
    s.parseBadges = [this](const json& b, int level) { badges_ = {b, level}; };
    s.initializeTeams = [this] { events_.push_back("teams"); };
    s.initializeTournaments = [this] { events_.push_back("tournaments"); };
    subs_ += hub_->onVIPData.subscribe([this](bool, std::int64_t, std::string) { events_.push_back("vip"); });
    subs_ += hub_->onUserInfo.subscribe([this](float, int, int, int red, int, int, int, int, int, int, int, bool inGame,
                                               json) { events_.push_back("user info " + std::to_string(red) + (inGame ? " game" : "")); });
    subs_ += requests_->onUserInfo2.subscribe([this](std::string name, int, image::BitmapPtr picture) {
      events_.push_back("user info 2 " + name);
      picture_ = std::move(picture);
    });
    subs_ += hub_->onFirstLogin.subscribe([this] { events_.push_back("first login"); });
    LoginService::Instance().Initialize(std::make_unique<DesktopGameServicesLogin>(preferences_));
  }

  // Signs in as a guest and runs until the sign-in has ended and the hand-over of the name came.
  void signInAsGuest(const std::string& name, bool male) {
    signIn_->PostGuestLogin(name, male);
    ASSERT_TRUE(settle([&] { return !signIn_->signingIn(); }));
    drain(100ms);
  }

  std::vector<bool> input_;
  int popups_ = 0;
  std::vector<std::string> loading_;
  std::vector<std::string> events_;
  std::optional<std::pair<json, int>> badges_;
  image::BitmapPtr picture_;
  SubscriptionBag subs_;
};

TEST_F(SignInTest, ANewGuestSignsInAndTheLobbyIsToldInOrder) {
  signInAsGuest("Lusine", false);
  EXPECT_EQ(popups_, 0);
  ASSERT_NE(account_.userId, 0);
  const json stored = server().account(account_.userId);
  EXPECT_EQ(stored.at("fullName"), "Lusine");
  EXPECT_EQ(stored.at("gender"), 1);

  const auto sent = server().requests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].path, "/api/auth/native/");
  std::string body = sent[0].body;
  std::vector<std::string> fieldOrder;
  for (std::size_t at = 0; at < body.size();) {
    auto end = body.find('&', at);
    auto part = body.substr(at, end == std::string::npos ? std::string::npos : end - at);
    fieldOrder.push_back(part.substr(0, part.find('=')));
    at = end == std::string::npos ? body.size() : end + 1;
  }
  EXPECT_EQ(fieldOrder, (std::vector<std::string>{"playerId", "deviceId", "name", "gender", "allowNotifications",
                                                  "device_version", "device_type", "device_model", "game_version",
                                                  "onesignalId", "firebaseToken", "newLvlupRequired", "identityToken"}));
  EXPECT_NE(body.find("name=Lusine&gender=1&"), std::string::npos);

  EXPECT_EQ(settings_.authType, Kind::Native);
  EXPECT_TRUE(settings_.IsGuestAuthedEver());
  EXPECT_EQ(tokens_.JWT.empty(), false);
  EXPECT_EQ(hub_->playerId(), account_.userId);
  ASSERT_TRUE(badges_);
  EXPECT_EQ(badges_->first.size(), 20u);
  EXPECT_EQ(loading_, std::vector<std::string>{"start 1"});
  EXPECT_EQ(input_, (std::vector<bool>{false, true}));
  const std::string red = std::to_string(stored.at("red").get<int>());
  EXPECT_EQ(events_, (std::vector<std::string>{"teams", "tournaments", "vip", "user info " + red,
                                               "first login", "user info 2 Lusine"}))
      << "the picture is downloaded before its hand-over; the socket opens after it";
  ASSERT_TRUE(picture_);
  EXPECT_EQ(picture_->width(), 128) << "the server's picture, not the default";
  ASSERT_TRUE(hub_->socket());

  // The order of the road on the server: sign-in, picture, level-up check and gifts.
  std::vector<std::string> paths;
  for (const auto& r : sent) paths.push_back(r.path);
  auto at = [&](const std::string& p) { return std::find(paths.begin(), paths.end(), p) - paths.begin(); };
  EXPECT_LT(at("/api/auth/native/"), at("/avatars/" + std::to_string(account_.userId) + ".png"));
  EXPECT_LT(at("/avatars/" + std::to_string(account_.userId) + ".png"), at("/api/checkLevelUp/"));
  EXPECT_LT(at("/api/checkLevelUp/"), at("/api/getAllGifts/"));
}

TEST_F(SignInTest, TheDefaultGuestSignInKeepsTheAccountAndItsName) {
  signInAsGuest("Aram_7", false);
  const int first = account_.userId;
  server().reset();
  signIn_->post_defaultGuestLogin();
  ASSERT_TRUE(settle([&] { return !signIn_->signingIn(); }));
  EXPECT_EQ(account_.userId, first);
  EXPECT_EQ(server().account(first).at("fullName"), "Aram_7");
  EXPECT_EQ(popups_, 0);
  // The returning guest signs in with the name and gender the last sign-in left, not "default".
  const auto sent = server().requests();
  const auto signIn = std::find_if(sent.begin(), sent.end(), [](const auto& r) { return r.path == "/api/auth/native/"; });
  ASSERT_NE(signIn, sent.end());
  EXPECT_NE(signIn->body.find("name=Aram_7&gender=1&"), std::string::npos) << signIn->body;
}

TEST_F(SignInTest, EveryFailureEndsOnTheLoginPanelWithTheKindReset) {
  using Body = tess::testing::HttpBehaviour::Body;
  struct Case {
    const char* name;
    std::optional<tess::testing::HttpBehaviour> behaviour;
    bool otherIdentity;  // the stored identity token is replaced: the server refuses the e-mail
  };
  const std::vector<Case> cases = {
      {"server error", tess::testing::HttpBehaviour{.status = 500}, false},
      {"empty reply", tess::testing::HttpBehaviour{.body = Body::Empty}, false},
      {"not JSON", tess::testing::HttpBehaviour{.body = Body::NotJson}, false},
      {"time-out", tess::testing::HttpBehaviour{.stall = true}, false},
      {"refused (another identity token)", std::nullopt, true},
  };
  // An account exists for this device's identity.
  signInAsGuest("Owner", true);
  const std::string token = preferences_.getString(DesktopGameServicesLogin::kTokenKey);
  web_.setSettings({.connectTimeout = 2s, .totalTimeout = 1s});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().reset();
    settings_.SetAuthType(Kind::Native);
    preferences_.deleteKey(Settings::kEverGuestKey);
    input_.clear();
    loading_.clear();
    popups_ = 0;
    if (c.behaviour) server().setHttpBehaviour("/api/auth/native/", *c.behaviour);
    preferences_.setString(DesktopGameServicesLogin::kTokenKey, c.otherIdentity ? std::string(64, 'e') : token);
    const std::string jwtBefore = tokens_.JWT;
    account_.red = -1;
    signIn_->PostGuestLogin("Intruder", true);
    ASSERT_TRUE(settle([&] { return !signIn_->signingIn(); }, 15s));
    drain(100ms);
    EXPECT_EQ(popups_, 1) << "the login-failed popup";
    EXPECT_EQ(input_, (std::vector<bool>{false, true})) << "input back on";
    EXPECT_EQ(loading_, (std::vector<std::string>{"start 1", "stop 0"})) << "the loading screen stopped";
    EXPECT_EQ(settings_.authType, Kind::None);
    EXPECT_FALSE(settings_.IsGuestAuthedEver()) << "nothing stored before a reply is accepted";
    EXPECT_EQ(tokens_.JWT, jwtBefore) << "nothing of the reply applied";
    EXPECT_EQ(account_.red, -1);
  }
}

TEST_F(SignInTest, AStoredSocialKindWithoutItsNetworkFailsTheSameWay) {
  int okFailed = 0;
  subs_ += hub_->onAuthOKFailed.subscribe([&] { ++okFailed; });
  for (Kind kind : {Kind::FB, Kind::OK}) {
    settings_.SetAuthType(kind);
    signIn_->StartUp(std::make_unique<DesktopGameServicesLogin>(preferences_));
    EXPECT_EQ(settings_.authType, Kind::None);
  }
  EXPECT_EQ(popups_, 2);
  EXPECT_EQ(okFailed, 0) << "only a server's refusal of an OK sign-in raises it";
  settings_.SetAuthType(Kind::Apple);
  signIn_->StartUp(std::make_unique<DesktopGameServicesLogin>(preferences_));
  EXPECT_EQ(popups_, 2) << "Apple's entry does nothing on this platform";
  EXPECT_TRUE(server().requests().empty());
}

TEST_F(SignInTest, StartUpFollowsTheStoredKind) {
  settings_.SetAuthType(Kind::None);
  signIn_->StartUp(std::make_unique<DesktopGameServicesLogin>(preferences_));
  drain(100ms);
  EXPECT_TRUE(server().requests().empty()) << "None: the login panel stays";

  settings_.SetAuthType(Kind::VK);
  signIn_->StartUp(std::make_unique<DesktopGameServicesLogin>(preferences_));
  EXPECT_EQ(popups_, 0) << "VK waits one frame";
  clock_.step();
  EXPECT_EQ(popups_, 1);

  settings_.SetAuthType(Kind::Native);
  signIn_->StartUp(std::make_unique<DesktopGameServicesLogin>(preferences_));
  ASSERT_TRUE(settle([&] { return !signIn_->signingIn() && !server().requests().empty(); }));
  EXPECT_EQ(server().requests()[0].path, "/api/auth/native/");
  EXPECT_NE(server().requests()[0].body.find("name=default&gender=0"), std::string::npos);
}

TEST_F(SignInTest, SocialFormsKeepTheirFieldOrder) {
  settings_.deviceUniqueId = "dev";
  auto joined = [](const network::FormFields& f) {
    std::string out;
    for (const auto& [k, v] : f) out += k + "=" + v + "&";
    return out;
  };
  const std::string tail =
      "deviceId=dev&device_version=test 1&device_type=android&device_model=desk&game_version=0.1.0&onesignalId=&"
      "firebaseToken=&newLvlupRequired=true&";
  EXPECT_EQ(joined(signIn_->socialForm("T", Kind::OK, {}, "")),
            "allowNotifications=1&access_token=T&zone=ok&" + tail);
  EXPECT_EQ(joined(signIn_->socialForm("T", Kind::VK, {}, "99")),
            "userId=99&allowNotifications=1&access_token=T&zone=vk&" + tail);
  EXPECT_EQ(joined(signIn_->socialForm("T", Kind::Apple, {"a1", "", "B"}, "")),
            "userId=a1&first_name=TessarinePlayer&last_name=B&allowNotifications=1&access_token=T&zone=apple&" + tail);
}

}  // namespace
}  // namespace tess::link
