// The teams controller on a fake team server: the start-up load, opening by level and first-use
// flags, the token changes, leaving and removal, member reloads, battle progress, and what a
// change of team forgets.
#include "teams/team_game.h"

#include <gtest/gtest.h>

#include <deque>

#include <fmt/format.h>

#include "link/account.h"
#include "link/team_requests.h"
#include "platform/core/log.h"
#include "teams/team_test_support.h"

namespace tess::teams {
namespace {

using nlohmann::json;
using testing::FakeTeamRequests;

// Builds one teamUsers entry of a team server reply. The name follows from the id, so member(777)
// is called "M777". The avatar is left empty where a test needs a member without a picture
// address.
json member(int id, bool leader = false, std::string avatar = "") {
  json m = {{"userId", id}, {"leader", leader}, {"avatar", avatar}, {"level", 30}};
  m["name"] = fmt::format("M{}", id);
  return m;
}

// Gives the text of a team information reply. teamInfo(7) names user 501 as leader and 502 as
// plain member, and fresh() makes the player 501, so he leads the team. Without an id the
// "teamData" key is absent and the user list is empty, which the controller reads as being in no
// team. The battle numbers are present in both forms.
std::string teamInfo(std::optional<int> teamId, bool showIntro = false, bool showCongrats = false) {
  json info = {{"teamUsers", json::array()}, {"FTUE", {{"showIntro", showIntro}, {"showCongrats", showCongrats}}},
               {"battleInfo", {{"games", 4}, {"stars", 9}}}};
  if (teamId) {
    info["teamData"] = {{"teamId", *teamId}, {"name", "LIONS"}, {"logo", {3, 25, 61}}};
    info["teamUsers"] = {member(501, true, "https://pics/501.png"), member(502, false, "https://pics/502.png")};
  }
  return info.dump();
}

// Records the calls made by the controller in the order they come, so tests can compare whole
// sequences. It makes no screens itself: Exists() and Screens() answer from the controller's own
// tracking.
class Screens : public TeamScreenHost {
 public:
  void create(TeamScreen s) override { log.push_back("create " + name(s)); }
  void show(TeamScreen s) override { log.push_back("show " + name(s)); }
  void hide(TeamScreen s) override { log.push_back("hide " + name(s)); }
  void destroy(TeamScreen s) override { log.push_back("destroy " + name(s)); }
  void fadeCanvas(bool open, std::function<void()> done) override {
    log.push_back(open ? "fade in" : "fade out");
    // The end of the fade is held back, not run at once, so a test decides when the animation is
    // over. Tests that close the canvas must run the held callbacks before they look at Screens().
    if (done) fadeDone.push_back(std::move(done));
  }
  static std::string name(TeamScreen s) {
    // Indexed by the enumerator's value, so the order must match TeamScreen: Intro is 0 and gives
    // "intro", TeamInfo is 4 and gives "info". A screen added to the enum needs its name at the
    // same position, or the lookup gives a wrong name or reads past the end.
    const char* names[] = {"intro", "search", "creation", "dashboard", "info", "congrats"};
    return names[static_cast<int>(s)];
  }
  std::vector<std::string> log;
  std::vector<std::function<void()>> fadeDone;
};

class TeamGameTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }

  // A new controller with nothing recorded (for the cases of a table).
  void fresh() {
    // The old controller goes first, before the records are cleared and the next one is built.
    // Anything it records while closing down is thus wiped, and two controllers never live at
    // once, which matters because Instance() knows a single live one.
    game_.reset();
    requests_.calls.clear();
    screens_.log.clear();
    screens_.fadeDone.clear();
    channel_.clear();
    input_.clear();
    downloads_.clear();
    // The player is the leader listed by teamInfo(), and level 24 is above the opening level of
    // 20, so a test that sets nothing else gets an open feature and a team leader.
    account_.userId = 501;
    account_.level = 24;
    // A whole new record, so that a flag such as wasInTeam, set by a removal in an earlier case,
    // does not leak into the next.
    account_.teamUserInfoData = link::TeamUserInfoData{};
    account_.teamUserInfoData->teamId = 7;
    TeamGameEnvironment env;
    env.requests = &requests_;
    env.account = &account_;
    env.screens = &screens_;
    env.tokenChanges = &tokenChanges_;
    env.battleUpdates = &battles_;
    env.notifications = &notes_;
    env.allowPlay = &allowPlay_;
    env.subscribeTeamChannel = [this] { channel_.push_back("subscribe"); };
    env.unsubscribeTeamChannel = [this] { channel_.push_back("unsubscribe"); };
    env.setInput = [this](bool on) { input_.push_back(on); };
    // Keeps the callback with its address. A picture arrives only when a test calls the stored
    // function, which lets it see the default picture first.
    env.downloadPicture = [this](const std::string& url, std::function<void(render::BitmapPtr)> done) {
      downloads_.emplace_back(url, std::move(done));
    };
    env.defaultPicture = defaultPicture_;
    game_ = std::make_unique<TeamGame>(std::move(env));
  }

  // Signs in with the given team information answered.
  void start(const std::string& info) {
    game_->Initialize();
    // A failed assertion here leaves only this helper, not the test that called it, so the test's
    // later checks may fail as well. The first failure reported is the one to read.
    ASSERT_TRUE(requests_.answer("info", info));
    requests_.answer("icons", "[]");
  }

  // The order of these members matters: config_ is passed to the constructor of paths_, and paths_
  // to that of requests_, and members are built in the order they are declared.
  link::ServerConfig config_;
  link::RequestPaths paths_{config_, [] { return link::QuillonEnvironment::Local; }};
  link::Account account_;
  FakeTeamRequests requests_{paths_};
  Screens screens_;
  Event<link::TeamJwtChangeBody> tokenChanges_;
  Event<link::BattleUpdates> battles_;
  Event<std::string> notes_;
  Event<bool, std::string, int, bool, std::optional<std::chrono::system_clock::time_point>> allowPlay_;
  std::vector<std::string> channel_;
  std::vector<bool> input_;
  std::vector<std::pair<std::string, std::function<void(render::BitmapPtr)>>> downloads_;
  // Pictures are compared by pointer, so the size is of no importance; being this one object is
  // what marks a picture as the default.
  render::BitmapPtr defaultPicture_ = std::make_shared<const render::Bitmap>(1, 1);
  // Declared last, so it is destroyed first, while the events it subscribed to and the requests,
  // account and screens it points at still exist.
  std::unique_ptr<TeamGame> game_;
};


TEST_F(TeamGameTest, StartUpLoadsTheTeamTheShieldThePicturesAndTheIconSets) {
  std::vector<std::string> names;
  // Subscribed before Initialize(), because the name is announced while the reply is being
  // applied. Exactly one announcement is expected.
  auto sub = game_->TeamNameChange.subscribe([&](const std::string& n) { names.push_back(n); });
  game_->Initialize();
  EXPECT_TRUE(game_->RequestIsPending());
  game_->ShowTeamScreen();  // a tap while the load runs does nothing
  EXPECT_TRUE(screens_.log.empty());
  ASSERT_TRUE(requests_.answer("info", teamInfo(7)));
  EXPECT_FALSE(game_->RequestIsPending());
  EXPECT_EQ(game_->TeamState(), TeamGame::State::InTeam);
  EXPECT_TRUE(game_->IsLeader());
  EXPECT_EQ(game_->MembersCount(), 2);
  EXPECT_EQ(game_->ShieldIcons().value(), (std::vector<std::int32_t>{3, 25, 61}));
  EXPECT_EQ(names, std::vector<std::string>{"LIONS"});
  EXPECT_EQ(game_->TeamBattleInfo().value(), (link::TeamInfoResponseBody::BattleInfo{4, 9}));
  ASSERT_EQ(downloads_.size(), 2u);
  EXPECT_EQ(game_->Avatar(502)->value(), defaultPicture_);
  auto own = std::make_shared<const render::Bitmap>(4, 4);
  // The downloads are asked for in the order of the member list, so index 1 belongs to user 502.
  // Only then does his picture change from the default.
  downloads_[1].second(own);
  EXPECT_EQ(game_->Avatar(502)->value(), own);

  ASSERT_EQ(game_->SetResponseBody().size(), 1u) << "the free set alone while none came";
  EXPECT_EQ(game_->SetResponseBody()[0].name, "main-set");
  EXPECT_EQ(game_->SetResponseBody()[0].icons.size(), 20u);
  EXPECT_TRUE(game_->SetResponseBody()[0].purchased);
  // A second sign-in on the same controller. A list that does arrive replaces the free set instead
  // of being added to it, so the size stays 1 while the set id becomes 2.
  game_->Initialize();
  requests_.answer("info", teamInfo(7));
  ASSERT_TRUE(requests_.answer("icons", R"([{"setId": 2, "name": "brutal", "icons": [21, 22]}])"));
  ASSERT_EQ(game_->SetResponseBody().size(), 1u);
  EXPECT_EQ(game_->SetResponseBody()[0].setId, 2);
  // Valid JSON that is not a list must neither empty nor extend what the screens are offered.
  requests_.answer("icons", R"({"not": "a list"})");
  EXPECT_EQ(game_->SetResponseBody().size(), 1u);
}

TEST_F(TeamGameTest, OpeningFollowsTheLevelAndTheFirstUseFlags) {
  // The level is decided first: at 19 the introduction appears even for a team member whose
  // showIntro is false. From 20 on, showIntro decides, then membership. Continuing from the
  // introduction leads to the congratulations if they are due, otherwise to the dashboard in a
  // team or to the search without one.
  struct Case {
    const char* name;
    int level;
    std::optional<int> team;
    bool showIntro, showCongrats;
    std::vector<std::string> afterOpen;      // screens made by the tap
    std::vector<std::string> afterContinue;  // and by the intro's continue (empty: not pressed)
  };
  const Case cases[] = {
      {"level 19 in a team", 19, 7, false, false, {"create intro"}, {}},
      {"level 19 without a team", 19, std::nullopt, true, false, {"create intro"}, {}},
      {"level 20 in a team", 20, 7, false, false, {"create dashboard"}, {}},
      {"level 20 without a team", 20, std::nullopt, false, false, {"create search"}, {}},
      {"intro due, no team", 20, std::nullopt, true, false, {"create intro"}, {"destroy intro", "create search"}},
      {"intro due, in a team", 25, 7, true, false, {"create intro"}, {"destroy intro", "create dashboard"}},
      {"intro and congratulations due", 25, 7, true, true, {"create intro"}, {"destroy intro", "create congrats"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    account_.level = c.level;
    start(teamInfo(c.team, c.showIntro, c.showCongrats));
    game_->ShowTeamScreen();
    // Stops the test before the first entry is read and skipped below; with an empty log, begin()
    // + 1 would be out of range. The table leaves out the fade because it comes first in every
    // row.
    ASSERT_GE(screens_.log.size(), 1u);
    EXPECT_EQ(screens_.log[0], "fade in");
    EXPECT_EQ(std::vector<std::string>(screens_.log.begin() + 1, screens_.log.end()), c.afterOpen);
    EXPECT_TRUE(game_->IsOpened());
    if (!c.afterContinue.empty()) {
      screens_.log.clear();
      game_->IntroScreenContinue();
      EXPECT_EQ(screens_.log, c.afterContinue);
      // The continue also sends a "seen" request with 1 for the introduction. It is searched for
      // among the pending requests, since a dashboard opened by the same step adds its own
      // refresh.
      const auto pending = requests_.pending();
      EXPECT_NE(std::find(pending.begin(), pending.end(), "seen 1"), pending.end());
    }
  }
}

TEST_F(TeamGameTest, ASecondOpeningSkipsTheIntroUntilTheDataAreLoadedAgain) {
  start(teamInfo(std::nullopt, true));
  game_->ShowTeamScreen();
  game_->HideTeamScreen();
  // Runs the callbacks held since the opening, in the order of the fades. The second opening below
  // has no new load before it, so the kept data still came with showIntro set, yet the search
  // appears.
  for (auto& done : screens_.fadeDone) done();
  EXPECT_TRUE(game_->Screens().empty()) << "closing destroys every screen there is";
  screens_.log.clear();
  game_->ShowTeamScreen();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"fade in", "create search"}));
}

TEST_F(TeamGameTest, AFailedStartUpLoadMakesTheFirstTapLoadOnlyWithInputBlocked) {
  game_->Initialize();
  ASSERT_TRUE(requests_.fail("info", 500));
  EXPECT_FALSE(game_->RequestIsPending());
  // The failed start-up left no team data, so this tap has nothing to open and starts a load
  // instead, with input switched off until the answer.
  game_->ShowTeamScreen();
  EXPECT_EQ(input_, std::vector<bool>{false});
  EXPECT_TRUE(screens_.log.empty()) << "the first tap only loads";
  game_->ShowTeamScreen();  // pending: nothing
  ASSERT_TRUE(requests_.fail("info", 0));
  EXPECT_EQ(input_, (std::vector<bool>{false, true})) << "input comes back after a failure";
  // A failed load does not use up the retry: this tap loads again, adding another off and on pair
  // to the input record. Even the successful answer opens nothing, so one more tap is needed to
  // see the screen.
  game_->ShowTeamScreen();
  ASSERT_TRUE(requests_.answer("info", teamInfo(7)));
  EXPECT_EQ(input_, (std::vector<bool>{false, true, false, true}));
  game_->ShowTeamScreen();
  EXPECT_TRUE(game_->IsOpened());
}

TEST_F(TeamGameTest, RemovalWhileTheDashboardIsOpen) {
  start(teamInfo(7));
  game_->ShowTeamScreen();
  int removed = 0, kicked = 0;
  // The dashboard's background refresh arrives only after the removal: it changes nothing.
  auto backgroundRefresh = std::move(requests_.calls.front());
  // Taken out of the queue so that the later fail("info") can only reach the reload caused by the
  // removal. The saved callback is run by hand further down, as a reply that comes too late.
  requests_.calls.pop_front();
  ASSERT_EQ(backgroundRefresh.op, "info");
  auto s1 = game_->OnRemoved.subscribe([&] { ++removed; });
  auto s2 = game_->OnKick.subscribe([&] { ++kicked; });
  game_->ChatHistory.emplace();
  // The count is compared with its value before the event, because signing in may already have
  // moved it.
  const int forgottenBefore = requests_.forgotten;
  screens_.log.clear();
  // Type 2 is the player's removal by someone else. The checks that follow run before any reply is
  // given, so these effects must come from the event itself and not wait for the reload.
  tokenChanges_.raise({2, "new"});
  // Before the reply: channel dropped, the player told, the search screen in place.
  EXPECT_EQ(channel_, std::vector<std::string>{"unsubscribe"});
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(kicked, 0) << "a removal of the player is not a member fired by him";
  EXPECT_EQ(game_->TeamState(), TeamGame::State::NotInTeam);
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"destroy dashboard", "create search"}));
  EXPECT_FALSE(account_.teamUserInfoData->teamId);
  EXPECT_TRUE(account_.teamUserInfoData->wasInTeam);
  EXPECT_FALSE(game_->ChatHistory) << "the old team's chat is forgotten";
  EXPECT_GT(requests_.forgotten, forgottenBefore);
  EXPECT_EQ(game_->Avatar(501), nullptr);
  tokenChanges_.raise({2, "again"});  // announced twice: once
  EXPECT_EQ(removed, 1);
  // The late reply still says team 7. If it were applied, the player would be back in a team he
  // was removed from.
  backgroundRefresh.success(teamInfo(7));
  EXPECT_EQ(game_->TeamState(), TeamGame::State::NotInTeam);
  // The reload fails too, and the controller must still hold an empty team and an empty battle
  // record, not the old team's values.
  ASSERT_TRUE(requests_.fail("info", 500));
  EXPECT_EQ(game_->MembersCount(), 0);
  EXPECT_EQ(game_->BattleUpdates().value(), link::BattleUpdates{});
}

TEST_F(TeamGameTest, LeavingRunsItsStepsOnceWhetherTheReplyOrTheTokenEventComesFirst) {
  for (bool replyFirst : {true, false}) {
    SCOPED_TRACE(replyFirst);
    fresh();
    start(teamInfo(7));
    game_->ShowTeamScreen();
    // Answered here so that the single "info" request counted at the end is the reload after
    // leaving and not this refresh.
    ASSERT_TRUE(requests_.answer("info", teamInfo(7)));  // the dashboard's background refresh
    int left = 0;
    auto sub = game_->OnLeave.subscribe([&] { ++left; });
    screens_.log.clear();
    game_->LeaveTeam();
    // Type 3 is the player's own leaving. The server's reply and the token event both report it,
    // in no fixed order; whichever comes first runs the steps and the other must add nothing.
    // OnLeave, the unsubscription and the reload therefore each happen once in both rounds.
    if (replyFirst) {
      ASSERT_TRUE(requests_.answer("leave", "{}"));
      tokenChanges_.raise({3, "t"});
    } else {
      tokenChanges_.raise({3, "t"});
      ASSERT_TRUE(requests_.answer("leave", "{}"));
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(channel_, std::vector<std::string>{"unsubscribe"});
    EXPECT_EQ(screens_.log, (std::vector<std::string>{"destroy dashboard", "create search"}));
    auto pending = requests_.pending();
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "leave"), 0) << "no second leave request";
    EXPECT_EQ(std::count(pending.begin(), pending.end(), "info"), 1);
    EXPECT_FALSE(account_.teamUserInfoData->teamId);
    EXPECT_TRUE(account_.teamUserInfoData->wasInTeam);
  }
}

TEST_F(TeamGameTest, AJoinLoadsTheTeamSubscribesItsChannelAndCongratulatesAnOpenCanvas) {
  // fresh() puts the account in team 7, so the id is cleared to begin without a team.
  account_.teamUserInfoData->teamId.reset();
  start(teamInfo(std::nullopt));
  game_->ShowTeamScreen();
  screens_.log.clear();
  tokenChanges_.raise({1, "joined"});
  ASSERT_TRUE(requests_.answer("info", teamInfo(7)));
  EXPECT_EQ(channel_, std::vector<std::string>{"subscribe"});
  EXPECT_EQ(game_->TeamState(), TeamGame::State::InTeam);
  EXPECT_EQ(account_.teamUserInfoData->teamId, std::nullopt) << "the request layer sets the account";
  // A join on an open canvas brings the congratulations although the reply has showCongrats false.
  // The search screen stays beneath them, which is why the continue destroys two screens before it
  // makes the dashboard.
  EXPECT_EQ(screens_.log, std::vector<std::string>{"create congrats"});
  screens_.log.clear();
  game_->CongratsScreenContinue();
  EXPECT_EQ(screens_.log, (std::vector<std::string>{"destroy congrats", "destroy search", "create dashboard"}));
  // The congratulations are reported as seen with 2, where the introduction uses 1. Reading back()
  // requires this to be the last request sent by the step.
  EXPECT_EQ(requests_.pending().back(), "seen 2");
}

TEST_F(TeamGameTest, MembersReloadOnJoinAndLeaveNotificationsKeepingKnownPictures) {
  start(teamInfo(7));
  game_->ShowTeamScreen();
  ASSERT_TRUE(requests_.answer("info", teamInfo(7)));  // the dashboard's background refresh
  int changed = 0;
  auto sub = game_->OnMembersChanged.subscribe([&] { ++changed; });
  // None of these types concerns the member list, and text that does not parse must be dropped
  // without an exception. The queue was emptied above, so an empty pending list proves that
  // nothing was sent.
  for (int type : {1, 3, 4, 5}) notes_.raise(json{{"_id", "n"}, {"type", type}}.dump());
  notes_.raise("not json");
  EXPECT_TRUE(requests_.pending().empty()) << "only types 0 and 2 reload";
  notes_.raise(json{{"_id", "n"}, {"type", 0}}.dump());
  // Drops the start-up downloads for 501 and 502, so the one counted below can only be the
  // newcomer's.
  downloads_.clear();
  json newcomer = member(777, false, "https://pics/777.png");
  newcomer["isNewUser"] = true;
  // Three cases in one reply: 501 with a changed address, 502 with none, and 777 who was not in
  // the team before. Only 777 may cause a download; 501 keeps the address and picture already
  // held.
  json reply = {{"teamUsers", {member(501, true, "https://elsewhere/501.png"), member(502), newcomer}}};
  ASSERT_TRUE(requests_.answer("members", reply.dump()));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(game_->GetMemberInfo(501)->avatar, "https://pics/501.png") << "a known member keeps his address";
  ASSERT_NE(game_->Avatar(777), nullptr);
  EXPECT_EQ(game_->Avatar(777)->value(), defaultPicture_);
  ASSERT_EQ(downloads_.size(), 1u);
  EXPECT_EQ(downloads_[0].first, "https://pics/777.png");
}

TEST_F(TeamGameTest, BattleProgressDecidesAvailability) {
  start(teamInfo(7));
  // Before any progress has come, a battle is neither available nor used up, the same answer as
  // the 0/0 row below.
  EXPECT_FALSE(game_->BattleAvailable());
  EXPECT_FALSE(game_->MaxBattlesReached());
  struct Case {
    int games, maxGames;
    bool available, reached;
  };
  // Available means games below the maximum: 3 of 5 is open, 5 of 5 is not, and 6 of 5 counts as
  // reached rather than failing an equality test. With a maximum of 0 both answers are false, so
  // 0/0 is not taken for a finished battle.
  for (const Case& c : {Case{3, 5, true, false}, Case{5, 5, false, true}, Case{6, 5, false, true},
                        Case{0, 0, false, false}}) {
    // The record takes the user id, then the maximum, then the games played, the reverse of the
    // order in Case.
    battles_.raise({501, c.maxGames, c.games});
    EXPECT_EQ(game_->BattleAvailable(), c.available) << c.games << "/" << c.maxGames;
    EXPECT_EQ(game_->MaxBattlesReached(), c.reached) << c.games << "/" << c.maxGames;
  }
}

TEST_F(TeamGameTest, TheCurrentBattleRowsGiveThePlayersProgress) {
  start(teamInfo(7));
  auto row = [](int userId, int games, int maxGames) {
    link::MemberProgressData r;
    r.userId = userId;
    r.games = games;
    r.maxGames = maxGames;
    return r;
  };
  // The player's row is deliberately not the first, so the progress must be found by user id.
  // Taking the first row would give 9 of 10 instead of 4 of 10.
  game_->SetCurrentBattleData({row(502, 9, 10), row(501, 4, 10)});
  EXPECT_EQ(game_->BattleUpdates().value(), (link::BattleUpdates{0, 10, 4})) << "the player's row; userId stays 0";
  EXPECT_TRUE(game_->BattleAvailable());
  // Rows without the player must also wipe the 4 of 10 held from the call before, not leave it
  // standing.
  game_->SetCurrentBattleData({row(502, 9, 10)});
  EXPECT_EQ(game_->BattleUpdates().value(), link::BattleUpdates{}) << "no own row: nothing to play";
  game_->SetCurrentBattleData({row(501, 10, 10)});
  EXPECT_TRUE(game_->MaxBattlesReached());
  game_->SetCurrentBattleData({});
  EXPECT_EQ(game_->BattleUpdates().value(), link::BattleUpdates{});
  EXPECT_FALSE(game_->BattleAvailable());

  // Both lists are filled again first, so finding them empty after the removal shows that the
  // change of team cleared them.
  game_->SetCurrentBattleData({row(501, 1, 10)});
  game_->PastBattleData = {row(501, 10, 10)};
  tokenChanges_.raise({2, "removed"});
  EXPECT_TRUE(game_->CurrentBattleData().empty()) << "another team's lists are not kept";
  EXPECT_TRUE(game_->PastBattleData.empty());
}

TEST_F(TeamGameTest, AGameAllowedToStartClosesEveryTeamScreen) {
  // The introduction is reached in two ways, by a level below 20 and by showIntro, and an allowed
  // game closes it in both. The refused search is the counterpart: the same event with false
  // leaves the screens up.
  struct Case {
    const char* name;
    int level;
    bool showIntro;
    bool allowed;
    bool closes;
  };
  const Case cases[] = {
      {"dashboard open", 24, false, true, true},
      {"intro open at level 19", 19, false, true, true},
      {"intro open at level 24", 24, true, true, true},
      {"a refused search", 24, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    account_.level = c.level;
    start(teamInfo(7, c.showIntro));
    game_->ShowTeamScreen();
    ASSERT_FALSE(game_->Screens().empty());
    allowPlay_.raise(c.allowed, "micro", 0, false, std::nullopt);
    for (auto& done : screens_.fadeDone) done();
    EXPECT_EQ(game_->IsOpened(), !c.closes);
    EXPECT_EQ(game_->Screens().empty(), c.closes);
  }
  // Closed already: a game start touches nothing.
  fresh();
  start(teamInfo(7));
  // Signing in is not part of the check; only what the game start itself asks of the screens may
  // appear in the log.
  screens_.log.clear();
  allowPlay_.raise(true, "micro", 0, false, std::nullopt);
  EXPECT_TRUE(screens_.log.empty());
}

TEST_F(TeamGameTest, AReconnectionRefreshFindsTheTeamAsItIsNow) {
  start(teamInfo(7));
  int removed = 0;
  auto sub = game_->OnRemoved.subscribe([&] { ++removed; });
  // The first refresh finds team 7 again, so neither the removal nor the join steps run and the
  // channel is left alone.
  game_->RefreshAfterReconnection();
  ASSERT_TRUE(requests_.answer("info", teamInfo(7)));
  EXPECT_EQ(removed, 0);
  EXPECT_TRUE(channel_.empty());
  game_->RefreshAfterReconnection();
  // No token event was raised here: the missing team in the reply alone must run the removal, with
  // its event, the dropped channel and the cleared account id.
  ASSERT_TRUE(requests_.answer("info", teamInfo(std::nullopt)));
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(channel_, std::vector<std::string>{"unsubscribe"});
  EXPECT_FALSE(account_.teamUserInfoData->teamId);
  game_->RefreshAfterReconnection();
  // From no team to team 9 is a join, found by the refresh alone. channel_ is not cleared between
  // the steps, so it shows the drop followed by the new subscription.
  ASSERT_TRUE(requests_.answer("info", teamInfo(9)));
  EXPECT_EQ(channel_, (std::vector<std::string>{"unsubscribe", "subscribe"}));
  EXPECT_EQ(game_->TeamInfo()->teamId, 9);
}

}  // namespace
}  // namespace tess::teams
