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
#include "shell/durations.h"
#include "shell/guest_menu.h"
#include "shell/lobby.h"
#include "shell/login_loading.h"
#include "shell/popups.h"
#include "shell/popups_manager.h"
#include "shell/request_log.h"
#include "shell/table_carousel.h"
#include "table/durations.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "table/won_info.h"
#include "testing/e2e_waits.h"
#include "testing/table_screen_player.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;
namespace lm = LanguageManager;
using link::Settings;
namespace durations = shell::durations;
using tess::testing::kFrame;
using tess::testing::kReplyWindow;
using tess::testing::kSettle;
using tess::testing::past;
using tess::testing::wellPast;

// The loading screen is photographed this far into its bar (which fills for LoginLoading::minLoadTime).
constexpr double kLoadingShotAt = 1.5;
// How long before the table search's wait ends the test looks that it still waits.
constexpr double kJustBefore = 0.2;
// The window in which a second stop message would have come: a whole search's wait and a second.
constexpr double kNoSecondStopWindow = durations::kTableSearch + 1.0;

constexpr const char* kLogin = "LobbyCanvas/Lobby/Login";
constexpr const char* kGuest = "LobbyCanvas/Lobby/Guest";
constexpr const char* kGuest2 = "LobbyCanvas/Lobby/Guest2";
constexpr const char* kMain = "LobbyCanvas/Lobby/Main";
constexpr const char* kLoading = "LobbyCanvas/Loading";
constexpr const char* kFailed = "PopupCanvas/LoginFailed";
constexpr const char* kWaiting = "PopupCanvas/PopupsLayer/Waiting";
constexpr const char* kUpper = "LobbyCanvas/Lobby/UpperPanel/";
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

  // From the login panel through the two guest steps to the lobby, with screenshots named by `tag`
  // (none without one: tests that run at the same time must not write the same files).
  void newGuest(const std::string& nickname, bool female, const std::string& tag) {
    const auto shot = [&](const std::string& step) {
      if (!tag.empty()) screenshot(step + "_" + tag);
    };
    ASSERT_TRUE(shown(kLogin));
    ASSERT_FALSE(shown(kLoading)) << "no stored kind: the login panel, no loading screen";
    advance(past(durations::kPanelMove));
    shot("login");

    tap(std::string(kLogin) + "/Card/Guest");
    advance(wellPast(durations::kPanelMove));
    ASSERT_TRUE(shown(kGuest));
    ASSERT_FALSE(shown(kLogin));
    tap(std::string(kGuest) + "/Card/Name");
    type(nickname);
    if (female) {
      tap(std::string(kGuest) + "/Card/Gender/Female");
      advance(past(2 * shell::GuestGenderImageSwitcher::kDuration));
    }
    shot("guest1");
    tap(std::string(kGuest) + "/Card/Buttons/Confirm");
    advance(wellPast(durations::kPanelMove));
    ASSERT_TRUE(shown(kGuest2)) << textOf(*this, label(std::string(kGuest) + "/Card/Error"));
    EXPECT_EQ(label(std::string(kGuest2) + "/Card/Nickname")->text(), nickname);
    shot("guest2");

    tap(std::string(kGuest2) + "/Card/Buttons/Yes");
    ASSERT_TRUE(shown(kLoading));
    advance(kLoadingShotAt);
    shot("loading");
    ASSERT_TRUE(until([&] { return inLobby(); }, 30s)) << "the lobby after the loading bar";
    // The first run plays the carousel's intro; then the cards settle.
    advance(past(kCarouselIntro));
    ASSERT_TRUE(settle([&] { return label(std::string(kUpper) + "Name")->text() == nickname; }));
    // The launch chain after the welcome (registration check, offers, user popups) ends with input
    // on: a slow machine may still be in it when the lobby shows.
    ASSERT_TRUE(settle([&] {
      const auto p = requestPaths();
      return std::find(p.begin(), p.end(), "GET /api/usr/getPopups") != p.end() && inputEnabled();
    }));
    advance(kReplyWindow);
    shot("lobby");
  }
};

// Keeps the lines the client logs while it lives: with the request log switched on (the device
// preference the developers set), its "Request sent : <url>" lines give the order the client sent
// its requests in (the server may receive requests that travel at the same time in another order).
struct SentRequests {
  explicit SentRequests(Preferences& preferences) {
    preferences.setInt(shell::Lumbermill::PrefsLogsEnabledKey, 1);
    Log::addSink(sink);
  }
  ~SentRequests() { Log::removeSink(sink); }
  // The paths of the requests sent, in order.
  std::vector<std::string> paths() const {
    static constexpr std::string_view kSent = "Request sent : ";
    std::vector<std::string> out;
    for (const auto& r : sink->records()) {
      const std::string line = plainText(r.message);
      const auto at = line.find(kSent);
      if (at == std::string::npos) continue;
      std::string url = line.substr(line.find_first_not_of(' ', at + kSent.size()));
      const auto scheme = url.find("://");
      const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
      url = slash == std::string::npos ? std::string() : url.substr(slash);
      out.push_back(url.substr(0, url.find('?')));
    }
    return out;
  }
  std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
};

TEST_F(SignInLobby, ANewGuestReachesTheLobbyWithEveryRequestOfTheRoadInOrder) {
  SentRequests sent(prefs_);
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
  // Sent in this order by the client (each first occurrence after the previous one); the picture
  // is fetched by the download, outside the request log.
  const std::vector<std::string> sentPaths = sent.paths();
  auto sentAt = [&](const std::string& methodAndPath) {
    const std::string path = methodAndPath.substr(methodAndPath.find(' ') + 1);
    return std::find(sentPaths.begin(), sentPaths.end(), path) - sentPaths.begin();
  };
  std::vector<std::string> ordered;
  for (const auto& p : road) {
    if (p.find("tgapi") != std::string::npos || p.find("tournament") != std::string::npos) continue;
    if (p.rfind("GET /avatars/", 0) == 0) continue;
    ordered.push_back(p);
  }
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    EXPECT_LT(sentAt(ordered[i - 1]), sentAt(ordered[i])) << ordered[i - 1] << " sent before " << ordered[i];
  }
  EXPECT_LT(sentAt(ordered.back()), static_cast<long>(sentPaths.size()));
  EXPECT_LT(sentAt("POST /api/getAllGifts/"), sentAt("POST /api/wheel_data/")) << "the socket opens after the gifts";
  EXPECT_LT(sentAt("GET /api/getGameConfig/"), sentAt("GET /api/getEvents/")) << "festivals follow the configuration";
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
  EXPECT_NE(signIn->body.find("name=Aram_1&gender=0"), std::string::npos) << "the stored name and gender";
  EXPECT_EQ(failAlpha(), 0.f);
  advance(past(kCarouselIntro) + kReplyWindow);
  EXPECT_EQ(shell::scroller::instance()->nearestCard(), 2) << "no intro the second time: straight to the start card";
  screenshot("lobby_later_en");
}

// Without a game configuration the room cards show no stakes: one that fails at sign-in is asked
// for again 5 s later, three more times at most.
TEST_F(SignInLobby, AFailedConfigurationAtSignInIsAskedForAgainEveryFiveSecondsThreeTimesAtMost) {
  struct Case {
    int failures;  // answers of 500 before the server answers normally
    int requests;  // game configuration requests in all
    bool stakesShown;
  };
  const auto configRequests = [&] {
    const auto p = requestPaths();
    return static_cast<int>(std::count(p.begin(), p.end(), "GET /api/getGameConfig/"));
  };
  for (const Case c : {Case{2, 3, true}, Case{9, 4, false}}) {
    SCOPED_TRACE(c.failures);
    server().reset();
    prefs_.deleteAll();
    platformAccounts_.deleteAll();
    server().setHttpBehaviour("/api/getGameConfig/", tess::testing::HttpBehaviour{.status = 500});
    start(Language::English);
    ASSERT_NO_FATAL_FAILURE(newGuest("Config_1", false, ""));
    // The client's time at which each later request reached the server.
    const int duringSignIn = configRequests();
    ASSERT_GE(duringSignIn, 1);
    std::vector<double> askedAt;
    const auto end = std::chrono::steady_clock::now() + 60s;
    bool cleared = false;
    const double from = clock_.now();
    for (int seen = duringSignIn; clock_.now() < from + 25.0 && std::chrono::steady_clock::now() < end;) {
      const int n = configRequests();
      if (n >= c.failures && !cleared) {
        server().clearHttpBehaviour("/api/getGameConfig/");
        cleared = true;
      }
      for (; seen < n; ++seen) askedAt.push_back(clock_.now());
      clock_.stepBy(kFrame);
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(duringSignIn + static_cast<int>(askedAt.size()), c.requests);
    for (std::size_t i = 1; i < askedAt.size(); ++i)
      EXPECT_NEAR(askedAt[i] - askedAt[i - 1], 5.0, 0.5) << "request " << i + 1;
    const auto* micro = label(std::string(kCards) + "Micro/Body/Cost");
    ASSERT_NE(micro, nullptr);
    EXPECT_EQ(micro->text() == "chip  " + lm::Games_Cost(200, 360), c.stakesShown) << micro->text();
    stop();
  }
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
  const std::string token = platformAccounts_.getString(link::DesktopGameServicesLogin::kTokenKey);
  stop();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().reset();
    if (c.behaviour) server().setHttpBehaviour("/api/auth/native/", *c.behaviour);
    platformAccounts_.setString(link::DesktopGameServicesLogin::kTokenKey, c.otherToken ? std::string(64, 'a') : token);
    prefs_.setInt(Settings::kAuthTypeKey, static_cast<int>(Settings::AuthorizationType::Native));
    start(Language::English);
    ASSERT_TRUE(until([&] { return failAlpha() == 1.f; }, 30s)) << "the login-failed popup";
    EXPECT_TRUE(shown(kLogin));
    EXPECT_FALSE(shown(kLoading));
    EXPECT_TRUE(inputEnabled());
    EXPECT_EQ(settings_->authType, Settings::AuthorizationType::None);
    if (c.otherToken) screenshot("login_failed_en");
    advance(kSettle);  // the popup takes touches once it has faded in
    tap(std::string(kFailed) + "/Card/Buttons/OK");
    advance(past(shell::durations::kPopupFade));
    EXPECT_EQ(failAlpha(), 0.f);
    stop();
  }
}

}  // namespace
}  // namespace tess::app_test

namespace tess::app_test {
namespace {

class RoomSearch : public SignInLobby {
 protected:
  void SetUp() override {
    SignInLobby::SetUp();
    // Pings this often keep the test world from holding the client's clock back to real time
    // between two server frames (see ClientSession).
    server().setPings({.send = true, .interval = std::chrono::milliseconds(100)});
    start(Language::English);
    ASSERT_NO_FATAL_FAILURE(newGuest("Seeker_9", false, ""));
    advance(kReplyWindow);
  }
  bool waiting() const { return shown(kWaiting); }
  void searchFromTheCentreCard() {
    const int before = static_cast<int>(server().searches().size());
    ASSERT_TRUE(inputEnabled());
    tap(std::string(kCards) + "Training");
    ASSERT_TRUE(settle([&] { return static_cast<int>(server().searches().size()) > before; }));
  }
};

TEST_F(RoomSearch, NoTableWithinFiveSecondsStopsTheWait) {
  server().setRoomSearch({.mode = tess::testing::RoomSearch::Mode::Wait});
  searchFromTheCentreCard();
  const auto search = server().searches().back();
  EXPECT_EQ(search.roomType, "training");
  EXPECT_EQ(search.tournament, false);
  EXPECT_FALSE(search.battle);
  EXPECT_TRUE(waiting());
  screenshot("searching_en");
  advance(durations::kTableSearch - kJustBefore);
  EXPECT_TRUE(waiting());
  EXPECT_EQ(server().stopWaitingCount(), 0);
  advance(wellPast(kJustBefore));
  EXPECT_FALSE(waiting());
  ASSERT_TRUE(settle([&] { return server().stopWaitingCount() == 1; })) << "stop waiting sent once";
  advance(kNoSecondStopWindow);
  EXPECT_EQ(server().stopWaitingCount(), 1);
  EXPECT_FALSE(shell::MenuManager::inGame);
}

TEST_F(RoomSearch, EachRefusalShowsItsOwnPopup) {
  struct Case {
    int code;
    const char* shows;  // a node of the popup canvas; none for a code no popup stands for
  };
  const char* popups[] = {"PopupCanvas/NotEnoughGreen", "PopupCanvas/NotEnoughRed", "PopupCanvas/NotEnoughGold",
                          "PopupCanvas/Maintenance",    "PopupCanvas/BlockedUser",
                          "PopupCanvas/RichGameUnavailablePopup"};  // the last: the table's rich-room notice
  const std::vector<Case> cases = {
      {0, popups[0]}, {1, popups[1]}, {2, popups[2]}, {-2, popups[3]}, {4, popups[4]}, {6, popups[5]}, {7, nullptr},
  };
  ScopedLogCapture log(LogLevel::Error);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    server().setRoomSearch({.mode = tess::testing::RoomSearch::Mode::Refuse, .code = c.code,
                            .blockedUntil = c.code == 4 ? "2031-01-01T00:00:00Z" : ""});
    searchFromTheCentreCard();
    ASSERT_TRUE(until([&] { return !waiting(); }, 10s)) << "the refusal hides the waiting overlay";
    advance(wellPast(durations::kPopupFade));
    if (!c.shows) {
      for (const char* p : popups) EXPECT_FALSE(shown(p)) << p;
      EXPECT_TRUE(log.contains("room search: the server refused a table with the unknown code 7; nothing is shown"));
      EXPECT_TRUE(inLobby());
      continue;
    }
    EXPECT_TRUE(shown(c.shows));
    if (c.code == 1) screenshot("not_enough_red_en");
    if (c.code == 4) {
      EXPECT_EQ(component<scene::Text>(std::string(c.shows) + "/Card/Title")->text(), lm::BlockedUser_Title());
    }
    find(c.shows)->setActive(false);
    EXPECT_EQ(server().stopWaitingCount(), 0) << "a refusal is no reason to stop waiting";
  }
}

TEST_F(RoomSearch, PermissionFadesIntoTheTableAndTheRoomChannelsExist) {
  // The server's own tables answer by default: a seat at once, with three bots.
  searchFromTheCentreCard();
  ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 10s)) << "1 s wait and 0.6 s fade";
  advance(wellPast(durations::kScreenFade));
  EXPECT_TRUE(shown("LobbyCanvas/Lobby/Gameplay"));
  EXPECT_FALSE(shown(kMain));
  EXPECT_FALSE(waiting());
  auto channel = link_->hub().channel_game_client();
  ASSERT_TRUE(channel);
  EXPECT_NE(channel->GetChannelName().find("room_training-"), std::string::npos);
  advance(durations::kTableSearch - durations::kToTableDelay);
  EXPECT_EQ(server().stopWaitingCount(), 0) << "a table came: no stop message";
  screenshot("table_waiting_en");

  // The back button asks first: "no" stays at the table, "yes" leaves it.
  constexpr const char* kSureLeave = "LobbyCanvas/Lobby/Gameplay/Table/Menu/SureLeave";
  const auto leaves = [&] {
    int n = 0;
    for (const auto& frame : server().framesFrom(link_->hub().playerId())) {
      const auto json = frame.json();
      if (json.is_discarded() || json.value("event", "") != "#publish") continue;
      const auto& message = json["data"]["data"];
      if (message.is_object() && message.value("event", 0) == 24) ++n;
    }
    return n;
  };
  tap("LobbyCanvas/Lobby/Gameplay/InGame/Back");
  advance(past(table::durations::kSureLeaveFade));
  ASSERT_TRUE(shown(kSureLeave)) << "the leave confirmation";
  screenshot("table_sure_leave_en");
  tap(std::string(kSureLeave) + "/Card/No");
  advance(past(table::durations::kSureLeaveFade));
  EXPECT_FALSE(shown(kSureLeave));
  EXPECT_TRUE(shell::MenuManager::inGame);
  settle([] { return false; }, 200ms);
  EXPECT_EQ(leaves(), 0) << "no leave message";
  tap("LobbyCanvas/Lobby/Gameplay/InGame/Back");
  advance(past(table::durations::kSureLeaveFade));
  tap(std::string(kSureLeave) + "/Card/Yes");
  ASSERT_TRUE(until([&] { return !shell::MenuManager::inGame; }, 10s));
  ASSERT_TRUE(settle([&] { return leaves() == 1; })) << "one leave message";
  advance(wellPast(durations::kScreenFade));
  EXPECT_TRUE(shown(kMain));
  ASSERT_TRUE(settle([&] {
    const auto p = requestPaths();
    return std::count(p.begin(), p.end(), "POST /api/userUpdates/") == 1 &&
           std::count(p.begin(), p.end(), "GET /api/getGameConfig/") == 2;
  })) << "back in the lobby: the user info and the lobby's data again";
}

// The road a player takes with the lobby's table choice: the training card, the fade into the
// table, the seats, the deals, the bazar and every trick played through the screen, the rounds'
// sheets, and by itself back to the lobby after the game.
TEST_F(RoomSearch, AWholeTrainingGameFromTheLobbysCardAndBack) {
  const int player = link_->hub().playerId();
  ASSERT_NE(player, 0);
  server().setGameSettings({.timeScale = 0.0, .seed = 5});
  server().setTableSetup(player, tess::testing::TableSetup{.scoreEnd = 21});
  searchFromTheCentreCard();
  ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 10s)) << "1 s wait and 0.6 s fade";

  table::GameManager* game = table::GameManager::instance();
  ASSERT_NE(game, nullptr);
  table::testing::TableTouch touch(*events_);
  table::testing::TableOnScreen screen{game, game->cardsManager.get(), game->gameMenuManager.get(), &touch, &clock_};
  table::testing::ScreenPlayer table(screen, server(), player);
  bool shot = false;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  std::uint64_t frames = 0;
  while (shell::MenuManager::inGame || shell::MenuManager::Instance()->InGame()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the game did not end; turns " << table.checkedTurns;
    clock_.stepBy(kFrame);
    table.look();
    if (!shot && table.checkedTurns == 3) {
      screenshot("table_play_en");
      shot = true;
    }
    if (++frames % 64 == 0) std::this_thread::sleep_for(200us);
  }
  advance(wellPast(durations::kScreenFade));
  EXPECT_TRUE(shown(kMain)) << "back in the lobby";
  EXPECT_TRUE(table.mismatches.empty()) << ::testing::PrintToString(table.mismatches);
  EXPECT_GE(table.checkedTurns, 8);
  const auto state = server().tableState(player);
  EXPECT_TRUE(state.gameEnded);
  EXPECT_TRUE(state.rejected.empty() || state.rejected.is_null()) << state.rejected.dump();
}

}  // namespace
}  // namespace tess::app_test

namespace tess::app_test {
namespace {

// A whole game of a table with a partner, from the lobby's card: every round's sheet, the game end's
// summary and its questions, and "no" twice back to the lobby and its carousel.
TEST_F(RoomSearch, AWholeMicroGameEndsOnItsScreenAndNoTwiceGoesBackToTheCarousel) {
  const int player = link_->hub().playerId();
  ASSERT_NE(player, 0);
  server().setGameSettings({.timeScale = 0.0, .seed = 11});
  server().setTableSetup(player, tess::testing::TableSetup{.scoreEnd = 21});
  // A tap right of the middle moves the carousel one card on; a tap on the middle card chooses it.
  const int before = static_cast<int>(server().searches().size());
  for (int i = 0; i < 4 && static_cast<int>(server().searches().size()) == before; ++i) {
    tap(std::string(kCards) + "Micro");
    advance(past(durations::kCarouselFocus));
    settle([&] { return static_cast<int>(server().searches().size()) > before; }, 1s);
  }
  ASSERT_GT(static_cast<int>(server().searches().size()), before) << "no search from the micro card";
  ASSERT_TRUE(until([&] { return shell::MenuManager::inGame; }, 10s)) << "1 s wait and 0.6 s fade";

  table::GameManager* game = table::GameManager::instance();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(client_->tableSession().roomType, "micro");
  table::testing::TableTouch touch(*events_);
  table::testing::TableOnScreen screen{game, game->cardsManager.get(), game->gameMenuManager.get(), &touch, &clock_};
  table::testing::ScreenPlayer table(screen, server(), player);
  int sheets = 0;
  bool sheetUp = false;
  auto step = [&] {
    clock_.stepBy(kFrame);
    table.look();
    const table::Won_Info* sheet = table::Won_Info::instance();
    const bool up = sheet && sheet->shown();
    if (up && !sheetUp) ++sheets;
    sheetUp = up;
  };
  auto runUntil = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
    std::uint64_t frames = 0;
    return tess::testing::pumpUntil(done, limit, [&] {
      step();
      if (++frames % 64 == 0) std::this_thread::sleep_for(200us);
    });
  };
  table::GameEnd* end = table::GameEnd::instance();
  ASSERT_NE(end, nullptr);
  ASSERT_TRUE(runUntil([&] { return end->shown(); }, 60s)) << "the game did not end; turns " << table.checkedTurns;
  EXPECT_TRUE(table.mismatches.empty()) << ::testing::PrintToString(table.mismatches);
  const auto state = server().tableState(player);
  EXPECT_TRUE(state.gameEnded);
  int roundEnds = 0;
  for (const auto& e : server().tableEvents(player))
    if (e.payload.value("event", 0) == 6 && !e.toUser) ++roundEnds;
  EXPECT_EQ(sheets, roundEnds) << "a sheet for every end of a round";

  // The upper panel fades in over the table while the chips fly to it, and goes with the summary.
  constexpr const char* kUpperPanel = "LobbyCanvas/Lobby/UpperPanel";
  const auto upperAlpha = [&] {
    const auto* g = component<scene::CanvasGroup>(kUpperPanel);
    return shown(kUpperPanel) && g ? g->alpha() : 0.f;
  };
  EXPECT_FALSE(shown(kUpperPanel)) << "no upper panel over the table during the game";
  ASSERT_TRUE(runUntil([&] { return upperAlpha() == 1.f; }, 15s)) << "the upper panel over the game end";
  EXPECT_EQ(end->stage(), table::GameEnd::Stage::Summary);
  screenshot("game_end_summary_en");

  // The summary, then the replay question: no, and no to a new game.
  ASSERT_TRUE(runUntil([&] { return end->stage() == table::GameEnd::Stage::Replay && touch.touchable(end->replayCancelButton->node()); },
                       30s));
  for (int i = 0; i < 40; ++i) step();  // the fade out ends 0.25 s after the question came
  EXPECT_FALSE(shown(kUpperPanel)) << "gone with the summary";
  touch.tap(end->replayCancelButton->node());
  ASSERT_TRUE(runUntil([&] { return touch.touchable(end->partnerNoButton->node()); }, 5s));
  touch.tap(end->partnerNoButton->node());
  ASSERT_TRUE(runUntil([&] { return !shell::MenuManager::inGame && !shell::MenuManager::Instance()->InGame(); }, 10s))
      << "back to the lobby";
  advance(wellPast(durations::kScreenFade));
  EXPECT_TRUE(shown(kMain)) << "back in the lobby";
  EXPECT_TRUE(shown(std::string(kCards) + "Micro")) << "the carousel";
  EXPECT_EQ(upperAlpha(), 1.f) << "the lobby's upper panel, whole";
  EXPECT_FALSE(end->shown());
  EXPECT_TRUE(state.rejected.empty() || state.rejected.is_null()) << state.rejected.dump();
}

}  // namespace
}  // namespace tess::app_test
