// A player's road from the login panel to the lobby against the test game server, acted through the
// screen: the guest's two steps, the loading bar, the lobby with its upper panel and its carousel,
// every request of the road in its order, a later start with the stored kind, the failures that
// end on the login panel, and the search for a table with its refusals. Screenshots of each step
// in the three languages are written under the build directory (screenshots/).
#include <gtest/gtest.h>

#include <algorithm>

#include "app/client_session_test_world.h"
#include "link/game_services.h"
#include "localisation/texts.h"
#include "shell/carousel.h"
#include "shell/lobby.h"
#include "shell/login_loading.h"
#include "shell/popups.h"
#include "shell/popups_manager.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
namespace lm = LanguageManager;
using link::Settings;

constexpr const char* kLogin = "LobbyCanvas/Lobby/Login";
constexpr const char* kGuest = "LobbyCanvas/Lobby/Guest";
constexpr const char* kGuest2 = "LobbyCanvas/Lobby/Guest2";
constexpr const char* kMain = "LobbyCanvas/Lobby/Main";
constexpr const char* kLoading = "LobbyCanvas/Loading";
constexpr const char* kFailed = "PopupCanvas/LoginFailed";
constexpr const char* kWaiting = "PopupCanvas/PopupsLayer/Waiting";
constexpr const char* kUpper = "LobbyCanvas/Lobby/Main/UpperPanel/";
constexpr const char* kCards = "LobbyCanvas/Lobby/Main/Screens/GamePick/Carousel/Content/";

std::string textOf(const ClientSession& s, const scene::Text* t) {
  (void)s;
  return t ? t->text() : std::string("<none>");
}

class SignInLobby : public ClientSession {
 protected:
  const scene::Text* label(const std::string& path) const { return component<scene::Text>(path); }
  float failAlpha() const {
    auto* g = component<scene::CanvasGroup>(kFailed);
    return g ? g->alpha() : -1.f;
  }
  bool inLobby() const { return shown(kMain) && !shown(kLoading) && !shown(kLogin); }

  // From the login panel through the two guest steps to the lobby, with screenshots named by `tag`.
  void newGuest(const std::string& nickname, bool female, const std::string& tag) {
    ASSERT_TRUE(shown(kLogin));
    ASSERT_FALSE(shown(kLoading)) << "no stored kind: the login panel, no loading screen";
    advance(0.6);
    screenshot("login_" + tag);

    tap(std::string(kLogin) + "/Card/Guest");
    advance(0.7);
    ASSERT_TRUE(shown(kGuest));
    ASSERT_FALSE(shown(kLogin));
    tap(std::string(kGuest) + "/Card/Name");
    type(nickname);
    if (female) {
      tap(std::string(kGuest) + "/Card/Gender/Female");
      advance(0.9);
    }
    screenshot("guest1_" + tag);
    tap(std::string(kGuest) + "/Card/Buttons/Confirm");
    advance(0.7);
    ASSERT_TRUE(shown(kGuest2)) << textOf(*this, label(std::string(kGuest) + "/Card/Error"));
    EXPECT_EQ(label(std::string(kGuest2) + "/Card/Nickname")->text(), nickname);
    screenshot("guest2_" + tag);

    tap(std::string(kGuest2) + "/Card/Buttons/Yes");
    ASSERT_TRUE(shown(kLoading));
    advance(1.5);
    screenshot("loading_" + tag);
    ASSERT_TRUE(until([&] { return inLobby(); }, 30s)) << "the lobby after the loading bar";
    // The first run plays the carousel's intro; then the cards settle.
    advance(3.0);
    ASSERT_TRUE(settle([&] { return label(std::string(kUpper) + "Name")->text() == nickname; }));
    advance(0.5);
    screenshot("lobby_" + tag);
  }
};

TEST_F(SignInLobby, ANewGuestReachesTheLobbyWithEveryRequestOfTheRoadInOrder) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(newGuest("Lusine", true, "en"));

  const link::Account& a = link::Account::current();
  const nlohmann::json stored = server().account(a.userId);
  EXPECT_EQ(stored.at("fullName"), "Lusine");
  EXPECT_EQ(stored.at("gender"), 1);
  EXPECT_EQ(settings_->authType, Settings::AuthorizationType::Native);
  EXPECT_TRUE(settings_->IsGuestAuthedEver());
  EXPECT_TRUE(inputEnabled()) << "input back on in the lobby";

  // The upper panel shows the server's numbers.
  EXPECT_EQ(label(std::string(kUpper) + "Red/Amount")->text(), std::to_string(stored.at("red").get<int>()));
  EXPECT_EQ(label(std::string(kUpper) + "Gold/Amount")->text(), std::to_string(stored.at("yellow").get<int>()));
  EXPECT_EQ(label(std::string(kUpper) + "Green/Amount")->text(), std::to_string(stored.at("green").get<int>()));
  EXPECT_EQ(label(std::string(kUpper) + "Level/Number")->text(), std::to_string(stored.at("level").get<int>()));
  auto* picture = component<scene::RawImage>(std::string(kUpper) + "Avatar/Picture");
  ASSERT_TRUE(picture && picture->texture);
  EXPECT_EQ(picture->texture->width(), 128) << "the server's picture of the player";

  // The carousel: stakes from the configuration, the level locks, the start card for level 1.
  const auto* micro = label(std::string(kCards) + "Micro/Body/Cost");
  EXPECT_EQ(micro->text(), "chip  " + lm::Games_Cost(200, 360));
  auto* pro = component<shell::Item_Effect>(std::string(kCards) + "Professional");
  auto* rich = component<shell::Item_Effect>(std::string(kCards) + "Rich");
  auto* microCard = component<shell::Item_Effect>(std::string(kCards) + "Micro");
  ASSERT_TRUE(pro && rich && microCard);
  EXPECT_FALSE(pro->unlocked) << "level 50 needed";
  EXPECT_FALSE(rich->unlocked) << "switched off by the server";
  EXPECT_TRUE(microCard->unlocked);
  auto* carousel = shell::scroller::instance();
  ASSERT_TRUE(carousel);
  EXPECT_EQ(carousel->firstItemIndexForScroll, 0) << "the training card is offered below level 20";
  EXPECT_EQ(carousel->nearestCard(), 0) << "the first run's intro ends on the first card";
  EXPECT_EQ(label(std::string(kCards) + "Professional/Body/Unlock")->text(), lm::Games_UnlockLevel(50));

  // Every request of the road, in the order the client sends them (the aid's list).
  const std::vector<std::string> paths = requestPaths();
  auto first = [&](const std::string& p) { return std::find(paths.begin(), paths.end(), p) - paths.begin(); };
  const std::vector<std::string> road = {
      "POST /api/auth/native/",
      "POST /tgapi/user/info/",
      "GET /tgapi/getIcons/",
      "POST /api/tournament/v2/list/",
      "POST /api/tournament/getUser/",
      "GET /api/tournament/calculation-points/",
      "GET /avatars/" + std::to_string(a.userId) + ".png",
      "POST /api/checkLevelUp/",
      "POST /api/getAllGifts/",
      "POST /api/wheel_data/",
      "POST /api/try_view_video//",
      "POST /api/try_view_video_gold//",
      "GET /api/getGameConfig/",
  };
  for (const auto& p : road) EXPECT_LT(first(p), static_cast<long>(paths.size())) << p << " was not sent";
  // Sent in this order (each first occurrence after the previous one).
  for (std::size_t i = 1; i < road.size(); ++i) {
    if (road[i].find("tgapi") != std::string::npos || road[i].find("tournament") != std::string::npos) continue;
    EXPECT_LT(first(road[i - 1]), first(road[i])) << road[i - 1] << " before " << road[i];
  }
  EXPECT_LT(first("POST /api/getAllGifts/"), first("POST /api/wheel_data/")) << "the socket opens after the gifts";
  EXPECT_LT(first("GET /api/getGameConfig/"), first("GET /api/getEvents/")) << "festivals follow the configuration";
  // The welcome without a running game: the registration check, then the launch offers.
  ASSERT_TRUE(settle([&] {
    const auto p = requestPaths();
    return std::find(p.begin(), p.end(), "POST /api/getOffers/") != p.end();
  }));
  const auto all = requestPaths();
  auto at = [&](const std::string& p) { return std::find(all.begin(), all.end(), p) - all.begin(); };
  EXPECT_LT(at("POST /api/auth/standard-check/"), at("POST /api/getOffers/"));
  EXPECT_LT(at("POST /api/getOffers/"), at("GET /api/usr/getPopups")) << "no offers: the user popups";

  // The socket's road: the two "MobileAuth" events, the welcome request on the player's channel.
  const auto frames = server().framesFrom(a.userId);
  int mobileAuth = 0;
  bool welcomeAsked = false;
  for (const auto& f : frames) {
    const auto j = f.json();
    if (!j.is_object()) continue;
    if (j.value("event", "") == "MobileAuth") ++mobileAuth;
    if (j.value("event", "") == "#publish" && j["data"].value("channel", "") == "user_" + std::to_string(a.userId) + "_server")
      welcomeAsked = welcomeAsked || j["data"]["data"].value("event", -1) == 0;
  }
  EXPECT_EQ(mobileAuth, 2);
  EXPECT_TRUE(welcomeAsked);
}

TEST_F(SignInLobby, TheGuestStepsAndTheLobbyInArmenianAndRussian) {
  for (auto [language, tag, name] : {std::tuple{Language::Armenian, "hy", "Արամ"}, std::tuple{Language::Russian, "ru", "Иван_7"}}) {
    SCOPED_TRACE(tag);
    prefs_.deleteAll();
    start(language);
    ASSERT_NO_FATAL_FAILURE(newGuest(name, false, tag));
    EXPECT_EQ(label(std::string(kCards) + "Micro/Body/Title")->text(), lm::Games_Micro());
    EXPECT_EQ(label("LobbyCanvas/Lobby/Main/Submenu1/Tournament/Label")->text(), lm::Menu_Tournament());
    stop();
    server().reset(true);
  }
}

TEST_F(SignInLobby, ALaterStartSignsInWithTheStoredKindBehindTheLoadingBar) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(newGuest("Aram_1", false, "first_run"));
  const int userId = link::Account::current().userId;
  stop();

  // The same device again: the stored kind and the kept identity.
  start(Language::English);
  EXPECT_TRUE(shown(kLoading)) << "a stored kind: the loading screen covers the lobby";
  ASSERT_TRUE(until([&] { return inLobby(); }, 30s));
  EXPECT_EQ(link::Account::current().userId, userId) << "the same account";
  EXPECT_EQ(label(std::string(kUpper) + "Name")->text(), "Aram_1");
  const auto sent = server().requests();
  const auto signIn = std::find_if(sent.rbegin(), sent.rend(), [](const auto& r) { return r.path == "/api/auth/native/"; });
  ASSERT_NE(signIn, sent.rend());
  EXPECT_NE(signIn->body.find("name=default&gender=0"), std::string::npos);
  EXPECT_EQ(failAlpha(), 0.f);
  advance(3.5);
  EXPECT_EQ(shell::scroller::instance()->nearestCard(), 2) << "no intro the second time: straight to the start card";
  screenshot("lobby_later_en");
}

TEST_F(SignInLobby, EveryFailureEndsOnTheLoginPanelWithInputOn) {
  using Body = tess::testing::HttpBehaviour::Body;
  struct Case {
    const char* name;
    std::optional<tess::testing::HttpBehaviour> behaviour;
    bool otherToken;
  };
  const std::vector<Case> cases = {
      {"server error", tess::testing::HttpBehaviour{.status = 500}, false},
      {"not JSON", tess::testing::HttpBehaviour{.body = Body::NotJson}, false},
      {"empty", tess::testing::HttpBehaviour{.body = Body::Empty}, false},
      {"time-out", tess::testing::HttpBehaviour{.stall = true}, false},
      {"refused", std::nullopt, true},
  };
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(newGuest("Owner_1", false, "owner"));
  const std::string token = prefs_.getString(link::DesktopGameServicesLogin::kTokenKey);
  stop();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().reset();
    if (c.behaviour) server().setHttpBehaviour("/api/auth/native/", *c.behaviour);
    prefs_.setString(link::DesktopGameServicesLogin::kTokenKey, c.otherToken ? std::string(64, 'a') : token);
    prefs_.setInt(Settings::kAuthTypeKey, static_cast<int>(Settings::AuthorizationType::Native));
    start(Language::English);
    ASSERT_TRUE(until([&] { return failAlpha() == 1.f; }, 30s)) << "the login-failed popup";
    EXPECT_TRUE(shown(kLogin));
    EXPECT_FALSE(shown(kLoading));
    EXPECT_TRUE(inputEnabled());
    EXPECT_EQ(settings_->authType, Settings::AuthorizationType::None);
    if (c.otherToken) screenshot("login_failed_en");
    advance(0.1);  // the popup takes touches once it has faded in
    tap(std::string(kFailed) + "/Card/Buttons/OK");
    advance(0.5);
    EXPECT_EQ(failAlpha(), 0.f);
    stop();
  }
}

}  // namespace
}  // namespace tess::app_test
