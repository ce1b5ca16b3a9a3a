// The overlay the desktop's stand-in networks play their video on, and the stand-ins against a
// server without the stand-in ad provider: the overlay runs for its seconds, may be closed only
// once its close button shows, and ends once; without a provider no load fills, a show fails, and
// nothing is ever reported watched.

#include "platform/sdk/rewarded_video.h"

#include <gtest/gtest.h>

#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/sdk/standin_ad_networks.h"

namespace tess::sdk {
namespace {

// The members are built in the order they stand, so the dispatcher exists before the engine that
// is given its address, and the world before the scene it creates. The constructor body then
// attaches the world, once all of them are there.
struct RewardedVideoTest : ::testing::Test {
  RewardedVideoTest() { world.attach(engine); }

  // The overlay as its template makes it: a progress image, the seconds, the title and the close button.
  RewardedVideoOverlay* makeOverlay() {
    // Counted so that a test can show that no overlay was asked for at all. The node stays
    // inactive until the four parts are assigned, so the component is first active with its fields
    // set.
    ++overlaysMade;
    scene::Node* n = scene.createRoot("RewardedVideo");
    n->setActive(false);
    auto* o = n->addComponent<RewardedVideoOverlay>();
    o->progressImage = n->createChild("Progress")->addComponent<scene::Image>();
    o->secondsText = n->createChild("Seconds")->addComponent<scene::Text>();
    o->titleText = n->createChild("Title")->addComponent<scene::Text>();
    o->closeButton = n->createChild("Close")->addComponent<scene::Button>();
    n->setActive(true);
    overlay = o;
    return o;
  }
  // The handle gives null once the overlay is gone. One that is already being destroyed counts as
  // not shown too.
  bool overlayShown() { return overlay.get() != nullptr && !overlay->destroying(); }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 1.0 / 60.0};
  scene::World world;
  scene::Scene& scene = world.createScene("Ads");
  scene::Handle<RewardedVideoOverlay> overlay;
  int overlaysMade = 0;
  std::vector<std::string> endings;
  ScopedLogCapture log;
};

// Both runs share one clock and one scene, so the second also shows that an ended overlay leaves
// nothing behind that would disturb the next.
TEST_F(RewardedVideoTest, TheOverlayPlaysToItsEndOrClosesOnceItsCloseButtonShows) {
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "closed" : "watched");
    endings.clear();
    RewardedVideoOverlay* o = makeOverlay();
    o->finished = [this](bool watched) { endings.push_back(watched ? "watched" : "closed"); };
    o->Play("Unity Ads");
    EXPECT_EQ(o->titleText->text(), "Unity Ads");
    EXPECT_EQ(o->secondsText->text(), "5");
    // Too early to count. Were it taken, "closed" would land in endings and the comparison at the
    // end would fail in both runs.
    o->Close();
    EXPECT_TRUE(o->playing()) << "not closable at first";
    clock.advance(RewardedVideoOverlay::kClosableAfterSeconds - 0.1);
    EXPECT_FALSE(o->closeButton->node().activeSelf());
    // The seconds text began at 5, and 0.58 of five seconds is 2.9 s. The tolerance of 0.02 is 0.1
    // s, or six clock steps of 1/60 s.
    EXPECT_NEAR(o->progressImage->fillAmount(), 0.58f, 0.02f);
    // From 0.1 s before the threshold to 0.1 s after it.
    clock.advance(0.2);
    EXPECT_TRUE(o->closeButton->node().activeSelf());
    if (close) o->closeButton->onClick.raise();
    // A whole video's length more, in both runs. It carries the watched run past its end, and
    // gives the closed run time to report a second ending if it had one.
    clock.advance(RewardedVideoOverlay::kVideoSeconds);
    EXPECT_EQ(endings, std::vector<std::string>{close ? "closed" : "watched"}) << "one ending";
    EXPECT_FALSE(overlayShown());
  }
}

TEST_F(RewardedVideoTest, WithoutTheProviderNoNetworkFillsAndNoShowIsEverWatched) {
  StandInAdNetwork::Config config;
  // With an empty base each request takes the branch that answers "no" through the main thread's
  // dispatcher, without HTTP.
  config.base = [] { return std::string(); };
  config.makeOverlay = [this] { return makeOverlay(); };
  config.mainThread = &dispatcher;
  StandInAdMob admob(config);
  StandInUnityAds unity(config);
  StandInChartboost chartboost(config);
  StandInYandex yandex(config);
  admob.SetRaiseAdEventsOnMainThread(true);

  std::vector<std::string> seen;
  std::mutex m;
  auto note = [&](std::string what) {
    // The networks may report on their own callback threads while the test's thread reads the
    // size, hence the lock.
    std::lock_guard lock(m);
    seen.push_back(std::move(what));
  };
  admob.LoadRewardedAd("unit", [&](std::shared_ptr<AdMobRewardedAd> ad, std::optional<std::string> error) {
    note(ad ? "admob filled" : "admob: " + error.value_or("?"));
  });
  struct UnityListener : UnityAdsLoadListener, UnityAdsShowListener {
    std::function<void(std::string)> note;
    void OnUnityAdsAdLoaded(const std::string&) override { note("unity filled"); }
    void OnUnityAdsFailedToLoad(const std::string&, const std::string&) override { note("unity no fill"); }
    void OnUnityAdsShowFailure(const std::string&, const std::string&) override { note("unity show failed"); }
    void OnUnityAdsShowStart(const std::string&) override {}
    void OnUnityAdsShowClick(const std::string&) override {}
    void OnUnityAdsShowComplete(const std::string&, UnityAdsShowCompletionState) override { note("unity completed"); }
  } listener;
  listener.note = note;
  unity.Load("rewardedVideo", &listener);
  // The load's answer waits for a later turn of the dispatcher, so the placement is not loaded yet
  // and this show fails by itself. That makes Unity Ads report twice and brings the expected total
  // to five.
  unity.Show("rewardedVideo", &listener);
  auto subs = chartboost.didFailToLoadRewardedVideo.subscribe([&](std::string, std::string) { note("chartboost no fill"); });
  auto shown = chartboost.didCompleteRewardedVideo.subscribe([&](std::string, int) { note("chartboost completed"); });
  chartboost.CacheRewardedVideo(ChartboostSdk::kDefaultLocation);
  auto ad = yandex.CreateRewardedAd("block");
  ad->OnRewardedAdFailedToLoad = [&](std::string) { note("yandex no fill"); };
  ad->OnRewarded = [&](int, std::string) { note("yandex rewarded"); };
  ad->LoadAd();

  const auto count = [&] {
    std::lock_guard lock(m);
    return seen.size();
  };
  // Each round steps the clock, which lets the dispatcher's posts run, and sleeps a moment for the
  // callback threads. It ends at the fifth report, or after 200 rounds so that a lost one fails
  // the comparison instead of hanging the test.
  for (int i = 0; i < 200 && count() < 5; ++i) {
    clock.step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Stopping discards callbacks still queued, so it has to follow the wait. After it the list is
  // sorted and read without the lock.
  unity.Stop();
  chartboost.Stop();
  yandex.Stop();
  // The reports come from several threads in no fixed order, so they are sorted before they are
  // compared.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"admob: there is no ad network on this server", "chartboost no fill",
                                            "unity no fill", "unity show failed", "yandex no fill"}));
  EXPECT_FALSE(chartboost.HasRewardedVideo(ChartboostSdk::kDefaultLocation));
  EXPECT_FALSE(ad->IsLoaded());
  EXPECT_EQ(overlaysMade, 0) << "no video is ever played";
}

}  // namespace
}  // namespace tess::sdk
