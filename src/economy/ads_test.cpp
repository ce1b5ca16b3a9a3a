// The ads manager over four scripted adapters on the manual clock: the order the configuration
// gives (unknown and repeated names, an empty list, no key, a key that is no list), the first
// network with a video of the kind, the loads and the red-chips question over every network, the
// waiting screen, the server's report after a reward, the time limit of a show that never ends, a
// late reward, and one show at a time.

#include "economy/ads.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tess::economy {
namespace {

using Calls = std::vector<std::string>;

// Stands in for a network without acting on its own: it logs each call under its name and plays
// nothing, so a show goes on until the test itself invokes one of the stored callbacks. The log is
// the fixture's own list, shared with the services, so adapter calls and service calls appear in
// the order they really happened.
struct FakeAdapter : AdNetworkAdapter {
  FakeAdapter(std::string name, Calls& calls) : name(std::move(name)), calls(calls) {}
  void Initialize(AdCallbacks c) override {
    callbacks = std::move(c);
    calls.push_back("init " + name);
  }
  bool RedChipsAvailable() const override { return ready[0]; }
  bool GoldChipsAvailable() const override { return ready[1]; }
  bool FastGameAvailable() const override { return ready[2]; }
  void ShowRedChips() override { calls.push_back("show red " + name); }
  void ShowGoldChips() override { calls.push_back("show gold " + name); }
  void ShowFastGame() override { calls.push_back("show fast " + name); }
  void LoadRedChips() override { calls.push_back("load red " + name); }
  void LoadGoldChips() override { calls.push_back("load gold " + name); }
  void LoadFastGame() override { calls.push_back("load fast " + name); }
  void all(bool r) { ready = {r, r, r}; }

  std::string name;
  Calls& calls;
  AdCallbacks callbacks;
  // Index 0 is red chips, 1 gold chips, 2 the fast game. All start false, so no network has a
  // video until a test gives it one.
  std::array<bool, 3> ready{};
};

// The order of the members matters. The adapters keep a reference to `calls`, and the manager's
// constructor already logs through them, so `calls` comes first, then the adapters, then `ads`.
// Destruction runs the other way, which lets the adapters outlive the manager as its contract
// asks.
struct AdsTest : ::testing::Test {
  AdsServices services() {
    AdsServices s;
    s.setWaitingScreen = [this](bool shown) { calls.push_back(shown ? "waiting on" : "waiting off"); };
    s.hideFastGamePopup = [this] { calls.push_back("hide fast popup"); };
    s.showNoAds = [this] { calls.push_back("no ads"); };
    s.redChipsViewed = [this] { calls.push_back("report red"); };
    s.goldChipsViewed = [this] { calls.push_back("report gold"); };
    s.fastGameViewed = [this] { calls.push_back("report fast"); };
    return s;
  }
  // Empties the log as it returns it, so each expectation covers only what happened since the
  // previous take().
  Calls take() { return std::exchange(calls, {}); }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 1.0 / 60.0};
  Calls calls;
  FakeAdapter admob{"admob", calls}, unity{"unity", calls}, chartboost{"chartboost", calls}, yandex{"yandex", calls};
  // A limit of 5 seconds instead of the default 120 keeps the time-limit test short.
  AdsManager ads{{admob, unity, chartboost, yandex}, services(), dispatcher, 5.f};
  ScopedLogCapture log;
};

// The first take() holds what the constructor did, before any other call. Chartboost, third in the
// starting order, is then the only network with a video, so the show must pass over the two before
// it.
TEST_F(AdsTest, StartInitialisesTheFourInOrderUnderTheServersNames) {
  EXPECT_EQ(take(), (Calls{"init admob", "init unity", "init chartboost", "init yandex"}));
  EXPECT_EQ(ads.order(), (std::vector<std::string>{"admob", "unityAdds", "chartboost", "yandex"}));
  chartboost.all(true);
  ads.ShowGoldChips();
  EXPECT_EQ(take(), (Calls{"waiting on", "show gold chartboost"}));
}

TEST_F(AdsTest, TheConfigurationsOrderDecidesWhichNetworkShows) {
  take();
  // `ready` runs after all flags are cleared, so it states the whole availability for its case.
  struct Case {
    const char* name;
    nlohmann::json config;
    std::function<void()> ready;
    Calls expected;  // of a red show
  };
  // The order and the kind are checked apart: in "only AdMob has red" Yandex comes first and has
  // gold and fast-game videos, yet the red show has to go on to AdMob.
  const Case cases[] = {
      {"yandex first", {{"videoAddsData", {"yandex", "admob"}}}, [&] { admob.ready[0] = yandex.ready[0] = true; },
       {"waiting on", "show red yandex"}},
      {"only AdMob has red", {{"videoAddsData", {"yandex", "admob"}}}, [&] { yandex.ready = {false, true, true}; admob.ready[0] = true; },
       {"waiting on", "show red admob"}},
      {"unknown names skipped", {{"videoAddsData", {"facebook", "", "unityAdds"}}}, [&] { admob.all(true); unity.all(true); },
       {"waiting on", "show red unity"}},
      {"repeated name", {{"videoAddsData", {"chartboost", "chartboost"}}}, [&] { chartboost.all(true); },
       {"waiting on", "show red chartboost"}},
      {"unlisted networks are never tried", {{"videoAddsData", {"yandex"}}}, [&] { admob.all(true); unity.all(true); },
       {"hide fast popup", "no ads"}},
      {"empty list", {{"videoAddsData", nlohmann::json::array()}}, [&] { admob.all(true); }, {"hide fast popup", "no ads"}},
      {"no key", {{"rooms", 1}}, [&] { admob.all(true); }, {"hide fast popup", "no ads"}},
      {"non-text entries skipped", {{"videoAddsData", {7, nullptr, "admob"}}}, [&] { admob.all(true); },
       {"waiting on", "show red admob"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The adapters are shared by all cases; without this a video from an earlier case would still
    // be on offer in the next.
    for (FakeAdapter* a : {&admob, &unity, &chartboost, &yandex}) a->all(false);
    ads.OnGameConfig(c.config);
    c.ready();
    ads.ShowRedChips();
    EXPECT_EQ(take(), c.expected);
    // A show left in progress would make the next case's ShowRedChips do nothing. Cases that found
    // no video have no show to end.
    if (ads.showing()) {
      admob.callbacks.onClose();  // every adapter reports to the same manager
      take();
    }
  }
  // A "videoAddsData" that is no list keeps the order in force.
  ads.OnGameConfig({{"videoAddsData", {"unityAdds"}}});
  // The order in force is a single name, unlike the starting four, so the check tells an order
  // that was kept from one reset to the start.
  ads.OnGameConfig({{"videoAddsData", "admob"}});
  EXPECT_EQ(ads.order(), std::vector<std::string>{"unityAdds"});
  EXPECT_TRUE(log.contains("\"videoAddsData\" is not a list"));
}

TEST_F(AdsTest, EachReportEndsTheShowItsWay) {
  take();
  admob.all(true);
  struct Case {
    const char* name;
    std::function<void()> show;
    std::function<void()> report;
    Calls expected;
  };
  // AdMob leads the starting order and has every kind, so it plays each show. In "fast reward,
  // then close" the reward has already ended the show, so the close must not add a second "waiting
  // off".
  const Case cases[] = {
      {"red reward", [&] { ads.ShowRedChips(); }, [&] { admob.callbacks.onFreeRedChipsReward(); },
       {"waiting on", "show red admob", "waiting off", "report red"}},
      {"gold reward", [&] { ads.ShowGoldChips(); }, [&] { admob.callbacks.onFreeGoldChipsReward(); },
       {"waiting on", "show gold admob", "waiting off", "report gold"}},
      {"fast reward, then close", [&] { ads.ShowFastGame(); }, [&] { admob.callbacks.onFastGameReward(); admob.callbacks.onClose(); },
       {"waiting on", "show fast admob", "waiting off", "report fast"}},
      {"close", [&] { ads.ShowRedChips(); }, [&] { admob.callbacks.onClose(); }, {"waiting on", "show red admob", "waiting off"}},
      {"failure", [&] { ads.ShowFastGame(); }, [&] { admob.callbacks.onFailedToShow(); },
       {"waiting on", "show fast admob", "waiting off", "hide fast popup", "no ads"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    c.report();
    // Runs two frames before the log is compared, so anything the report left for later is in it
    // too.
    clock.step(2);
    EXPECT_EQ(take(), c.expected);
    EXPECT_FALSE(ads.showing());
  }
}

TEST_F(AdsTest, AShowWithoutEndingEndsAtTheTimeLimitAndALateRewardStillGoesToTheServer) {
  take();
  unity.all(true);
  ads.ShowRedChips();
  // Comes while the red show is still running, so it leaves no trace, not even a second "waiting
  // on".
  ads.ShowGoldChips();
  EXPECT_EQ(take(), (Calls{"waiting on", "show red unity"})) << "one show at a time";
  // 4.9 seconds is still within the limit of 5; the next 0.2 brings the total to 5.1 and past it.
  clock.advance(4.9);
  EXPECT_TRUE(calls.empty());
  clock.advance(0.2);
  EXPECT_EQ(take(), (Calls{"waiting off", "hide fast popup", "no ads"}));
  EXPECT_FALSE(ads.showing());
  // The waiting screen came down at the limit, so only the report to the server is expected now.
  unity.callbacks.onFreeRedChipsReward();
  clock.step(2);
  EXPECT_EQ(take(), Calls{"report red"}) << "the server decides whether a late reward pays";
  unity.callbacks.onClose();
  unity.callbacks.onFailedToShow();
  EXPECT_TRUE(take().empty()) << "the endings of a show already ended change nothing";

  // A show that ended in time does not end again at the limit.
  ads.ShowGoldChips();
  unity.callbacks.onClose();
  // Goes past the 5-second limit: a limit still running after the close would add "hide fast
  // popup" and "no ads".
  clock.advance(6);
  EXPECT_EQ(take(), (Calls{"waiting on", "show gold unity", "waiting off"}));
}

// No network has a video ready here, so every load request reaches its adapter. Chartboost is
// absent from the expected list because the manager's loads leave it out.
TEST_F(AdsTest, LoadsGoToTheirNetworksAndTheRedQuestionToAll) {
  take();
  ads.LoadRedChips();
  ads.LoadGoldChips();
  ads.LoadFastGame();
  EXPECT_EQ(take(), (Calls{"load red unity", "load red admob", "load red yandex", "load gold unity", "load gold admob",
                           "load gold yandex", "load fast unity", "load fast admob"}));
  // With no network left in the order, the answers below can come only from asking the adapters
  // directly.
  ads.OnGameConfig({{"videoAddsData", nlohmann::json::array()}});
  EXPECT_FALSE(ads.IsRedChipsAvailable());
  chartboost.ready[1] = true;
  EXPECT_FALSE(ads.IsRedChipsAvailable()) << "gold is not red";
  chartboost.ready[0] = true;
  EXPECT_TRUE(ads.IsRedChipsAvailable()) << "whatever the order";
}

}  // namespace
}  // namespace tess::economy
