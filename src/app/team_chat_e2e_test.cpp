// The team chat against the test game server through the client's screen, with a second member's
// client (502, a hub of its own on the real transport): a guest taken into LIONS finds the history
// in the dashboard's chat window (the welcome, the joins, the lines), reads 502's line as it is
// said, sends his own by typing it and pressing send (502 gets it, and the window shows it once
// the server sends it back), sees a join and a leave as they happen, finds the lines said while
// his connection was down once it is back, and on reopening finds the kept history (304).
#include <gtest/gtest.h>

#include <thread>

#include "app/team_test_world.h"
#include "link/server_client.h"
#include "link/team_events.h"
#include "platform/core/dispatcher.h"
#include "platform/net/websocket.h"
#include "teams/team_chat.h"
#include "teams/team_intro_screen.h"
#include "testing/e2e_waits.h"
#include "testing/pump.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;

// Another member's client: the hub with the team events, on the team's channel.
class ChatPeer {
 public:
  ChatPeer(const tess::testing::DevServer& server, int player) {
    link::HubEnvironment env;
    env.factory = net::makeTlsWebSocket;
    env.dispatcher = &mainThread;
    env.caFile = server.caFile();
    env.socketAddress = [url = server.socketUrl()] { return url; };
    env.sessionToken = [token = server.mintToken(player)] { return token; };
    env.deviceFacts = [] { return link::DeviceFacts{"6.1", "android", "desk", "0.1.0", ""}; };
    env.teamInfoTeamId = [this] { return teamId_; };
    hub = link::FrontEndManager::create(std::move(env));
    hub->setPlayerId(player);
    link::installTeamEvents(*hub, mainThread, tokens);
    lines_ = hub->OnChatMessage.subscribe([this](const link::ChatMessageReceive& m) { heard.push_back(m); });
  }
  ~ChatPeer() {
    lines_.reset();
    hub.reset();
    mainThread.clear();
  }
  bool join(int teamId) {
    teamId_ = teamId;
    hub->setAccountTeamId(teamId);
    hub->ConnectSocket();
    if (!pump([&] { return hub->welcomed(); })) return false;
    hub->SubscribeTeamChannel(false);
    return true;
  }
  bool pump(const std::function<bool()>& condition) {
    return tess::testing::pumpUntil(condition, std::chrono::seconds(20), [this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      mainThread.drain();
    });
  }

  // Drained by `pump` (no engine of its own: the client's engine is the one its views run on).
  Dispatcher mainThread;
  link::SessionTokens tokens;
  std::shared_ptr<link::FrontEndManager> hub;
  std::vector<link::ChatMessageReceive> heard;

 private:
  std::optional<int> teamId_;
  Subscription lines_;
};

class TeamChatScreen : public TeamSession {
 protected:
  teams::TeamChat* chat() {
    teams::TeamDashboardScreen* d = dashboard();
    return d ? d->chat() : nullptr;
  }
  // The window's items, oldest first: a line as "name: text", a join or leave by its description.
  std::vector<std::string> items() {
    std::vector<std::string> out;
    teams::TeamChat* c = chat();
    if (!c) return out;
    for (const auto& h : c->history()) {
      const teams::BaseChatItem* item = h.get();
      if (auto* m = dynamic_cast<const teams::ChatMessage*>(item)) out.push_back(m->usernameText() + ": " + m->messageText());
      else if (auto* n = dynamic_cast<const teams::ChatNotification*>(item)) out.push_back(n->descriptionText());
      else if (dynamic_cast<const teams::ChatAdminMessage*>(item)) out.push_back("(welcome)");
    }
    return out;
  }
  bool shows(const std::string& line) {
    const auto all = items();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  bool ready() {
    teams::TeamChat* c = chat();
    return c && !c->loading() && c->historyAlpha() == 1.f;
  }
  std::vector<tess::testing::ReceivedRequest> histories() {
    std::vector<tess::testing::ReceivedRequest> out;
    for (const auto& r : server().requests())
      if (r.path == "/tgapi/team/chat/history/") out.push_back(r);
    return out;
  }
  void openDashboard() {
    tap(kTeamButton);
    advance(wellPast(teams::TeamScreens::kCanvasFadeSeconds));
    if (shown(kTeamIntro)) {
      tap(std::string(kTeamIntro) + "/Card/Continue");
      advance(wellPast(teams::TeamIntroScreen::kFadeSeconds));
    }
    ASSERT_TRUE(until([&] { return dashboard() != nullptr; }, 10s)) << "the dashboard";
    ASSERT_TRUE(until([&] { return ready(); }, 15s)) << "the chat's history";
  }
};

TEST_F(TeamChatScreen, LinesGoBothWaysTheHistoryComesBackAfterAGapAndOnReopening) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Lion"));
  me_ = link_->hub().playerId();
  server().updateAccount(me_, {{"level", 24}});
  link::Account::current().level = 24;
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 7}, {"userId", me_}});
  ASSERT_TRUE(settle([&] { return textAt(kTeamRibbon) == "LIONS"; })) << "in LIONS";
  ASSERT_NO_FATAL_FAILURE(openDashboard());
  EXPECT_EQ(items(), (std::vector<std::string>{"(welcome)", "Anahit joined the team", "Anahit: Good game, everyone!",
                                               "Lion joined the team"}));
  EXPECT_FALSE(histories().front().headers.contains("if-none-match")) << "the first history has no tag to send";

  ChatPeer peer(server(), 502);
  ASSERT_TRUE(peer.join(7)) << "502's client on the team channel";
  ASSERT_TRUE(settle([&] {
    for (const auto& f : server().framesFrom(502)) {
      const auto j = f.json();
      if (j.is_object() && j.value("event", "") == "#subscribe" && j["data"].value("channel", "") == "7_team_game_client")
        return true;
    }
    return false;
  }));
  advance(kReplyWindow);

  // 502 speaks: the window shows it with his role and picture.
  peer.hub->SendTeamChannelMessage(link::Json{{"message", "Barev, Lion!"}});
  ASSERT_TRUE(until([&] { return shows("Anahit: Barev, Lion!"); }, 10s)) << ::testing::PrintToString(items());
  auto* line = dynamic_cast<const teams::ChatMessage*>(chat()->history().back().get());
  ASSERT_TRUE(line);
  EXPECT_EQ(line->roleText(), "Member");
  EXPECT_FALSE(line->leftUser());
  EXPECT_FALSE(line->dateText().empty());

  // The player types his line and presses send: 502 hears it, the window shows it when it is back.
  const std::string input = std::string(kTeamDashboard) + "/Chat/Input";
  tap(input);
  type("Hello from the window");
  EXPECT_FALSE(shows("Lion: Hello from the window")) << "nothing is shown before the server sends it back";
  tap(std::string(kTeamDashboard) + "/Chat/Send");
  EXPECT_EQ(chat()->inputField()->text(), "") << "the field is emptied";
  ASSERT_TRUE(until([&] { return shows("Lion: Hello from the window"); }, 10s)) << ::testing::PrintToString(items());
  ASSERT_TRUE(peer.pump([&] {
    return !peer.heard.empty() && peer.heard.back().userId == me_ && peer.heard.back().message == "Hello from the window";
  })) << "502 hears the player's line";
  advance(past(teams::BaseChatItem::kSlideSeconds) + kReplyWindow);
  shots("chat");

  // A join and a leave as they happen.
  server().control("POST", "/teams/member", {{"action", "add"}, {"teamId", 7}, {"userId", 503}});
  server().control("POST", "/teams/member", {{"action", "leave"}, {"userId", 503}});
  ASSERT_TRUE(until([&] { return shows("Davit joined the team") && shows("Davit left the team"); }, 10s))
      << ::testing::PrintToString(items());
  advance(past(teams::BaseChatItem::kSlideSeconds) + kReplyWindow);
  shots("chat_join_leave");

  // The connection drops; a line said meanwhile is there once the connection is back.
  const std::size_t connections = server().connections(me_).size();
  const std::size_t before = items().size();
  server().dropConnections();
  server().control("POST", "/teams/say", {{"teamId", 7}, {"userId", 502}, {"message", "Said while you were away"}});
  ASSERT_TRUE(until([&] { return server().connections(me_).size() > connections && shows("Anahit: Said while you were away"); }, 30s))
      << ::testing::PrintToString(items());
  ASSERT_TRUE(until([&] { return ready(); }, 10s));
  EXPECT_EQ(items().size(), before + 1) << "the items were rebuilt, none doubled: " << ::testing::PrintToString(items());

  // Reopened twice: the second history is unchanged and answered 304; the window shows the kept copy.
  const auto all = items();
  for (int i = 0; i < 2; ++i) {
    tap(std::string(kTeamDashboard) + "/TopPanel/Home");
    ASSERT_TRUE(until([&] { return dashboard() == nullptr; }, 10s));
    advance(past(teams::TeamScreens::kCanvasFadeSeconds));
    ASSERT_NO_FATAL_FAILURE(openDashboard());
  }
  const auto asked = histories();
  ASSERT_GE(asked.size(), 3u);
  const std::string tag = server().control("GET", "/chat?teamId=7", nlohmann::json::object()).value("tag", "");
  EXPECT_EQ(asked.back().headers.value("if-none-match", ""), tag) << "the server had nothing new: 304";
  EXPECT_EQ(items(), all);
}

}  // namespace
}  // namespace tess::app_test
