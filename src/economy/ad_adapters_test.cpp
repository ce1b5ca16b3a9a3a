// The four adapters against scripted fakes of their SDKs: for each network, a table of SDK event
// sequences and the one report the manager gets (a reward of the kind shown, a close, a failure, or
// none); readiness and loads as each network has them; and SDK callbacks raised on another thread
// reaching the reports on the main thread only.

#include "economy/ad_adapters.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/dispatcher.h"
#include "platform/core/log.h"
#include "platform/core/thread_check.h"

namespace tess::economy {
namespace {

using sdk::UnityAdsShowCompletionState;
using Reports = std::vector<std::string>;

// Collects the adapters' reports as short words in the order they arrive, so a test can compare
// the whole sequence with one list. The callbacks hold this log's address, so it must stay in
// place for as long as an adapter can still report.
struct ReportLog {
  AdCallbacks callbacks() {
    auto note = [this](const char* what) {
      return [this, what] {
        // The thread is checked at the moment of the report, so one made straight from an SDK's
        // thread fails the test even when its word and order are right.
        EXPECT_TRUE(MainThread::isCurrent()) << what << " reported off the main thread";
        reports.push_back(what);
      };
    };
    // The initialiser goes by position and the five fields share one type: a change in the field
    // order of AdCallbacks would swap the words here without a compile error.
    return {note("red"), note("gold"), note("fast"), note("failed"), note("closed")};
  }
  Reports reports;
};

// Runs `fn` on a thread of its own, as an SDK may.
void onOtherThread(const std::function<void()>& fn) { std::thread(fn).join(); }

// ---- AdMob ---------------------------------------------------------------------------------------------

struct FakeAdMobAd : sdk::AdMobRewardedAd {
  // Lets a test make an ad refuse to show after it has loaded.
  bool canShow = true;
  int shows = 0;
  bool destroyed = false;
  // Kept from Show so that a case decides when the reward comes, if at all. It is empty until Show
  // has run.
  std::function<void(sdk::AdMobReward)> reward;
  bool CanShowAd() const override { return canShow; }
  void Show(std::function<void(sdk::AdMobReward)> onReward) override {
    ++shows;
    reward = std::move(onReward);
  }
  void Destroy() override { destroyed = true; }
  std::string GetResponseInfo() const override { return "fake"; }
};

// Leaves every load open until the test answers it, so the order and the outcome of the loads are
// the test's choice. After Initialize the positions are 0 red, 1 fast game and 2 gold; a reload
// after a close becomes 3.
struct FakeAdMob : sdk::AdMobSdk {
  using Done = std::function<void(std::shared_ptr<sdk::AdMobRewardedAd>, std::optional<std::string>)>;
  bool mainThreadEvents = false;
  std::vector<Done> loads;
  void SetRaiseAdEventsOnMainThread(bool on) override { mainThreadEvents = on; }
  void Initialize(std::function<void(std::string)>) override {}
  // The unit id is dropped because the three holders share one; only the position in `loads` tells
  // their requests apart.
  void LoadRewardedAd(const std::string&, Done done) override { loads.push_back(std::move(done)); }
  // Answers the oldest open load with an ad.
  std::shared_ptr<FakeAdMobAd> fill(std::size_t index) {
    auto ad = std::make_shared<FakeAdMobAd>();
    // `at` throws for a load nobody asked for, which fails the test instead of reading past the
    // end. The entry stays in the list after its answer, so positions hold and the size counts
    // every load so far.
    loads.at(index)(ad, std::nullopt);
    return ad;
  }
};

TEST(AdmobAdapterTest, ThreeHoldersLoadAtOnceAndEachShowEndsInOneReport) {
  FakeAdMob sdk;
  AdmobAdsAdapter adapter(sdk, "ca-app-pub-0/1");
  ReportLog log;
  adapter.Start();
  EXPECT_TRUE(sdk.mainThreadEvents);
  adapter.Initialize(log.callbacks());
  ASSERT_EQ(sdk.loads.size(), 3u) << "red, fast game and gold load at once";
  EXPECT_FALSE(adapter.RedChipsAvailable());
  // Red and fast game get an ad; gold, the third request, gets none and an error, so one run
  // covers both outcomes of a load.
  sdk.fill(0);
  auto fast = sdk.fill(1);
  sdk.loads[2](nullptr, std::string("no fill"));
  EXPECT_TRUE(adapter.RedChipsAvailable());
  EXPECT_TRUE(adapter.FastGameAvailable());
  EXPECT_FALSE(adapter.GoldChipsAvailable()) << "a failed load leaves the kind unavailable";
  adapter.LoadRedChips();
  EXPECT_EQ(sdk.loads.size(), 3u) << "an available holder is not loaded again";

  // Asked to show an ad it can no longer show, the holder says so (the show would never end).
  fast->canShow = false;
  // The holder became available when its ad loaded, and the SDK has changed its answer since. The
  // refusal has to come out as a report, or the manager would wait for its time limit.
  adapter.ShowFastGame();
  EXPECT_EQ(fast->shows, 0);
  EXPECT_EQ(log.reports, Reports{"failed"});
  log.reports.clear();
  adapter.ShowGoldChips();
  EXPECT_EQ(log.reports, Reports{"failed"}) << "no ad at all";
}

TEST(AdmobAdapterTest, TheEventsOfAShowGiveOneReportAndACloseReloads) {
  struct Case {
    const char* name;
    std::function<void(FakeAdMobAd&)> events;
    Reports expected;
    // True for the rows that raise the closed event. Reload count, availability and destruction of
    // the old ad are all derived from it.
    bool closes;
  };
  // A watched video gives two reports, the reward and then the close; the adapter passes on both,
  // and the manager has to take the second as the end of a show already ended.
  const Case cases[] = {
      {"watched", [](FakeAdMobAd& a) { a.reward({1, "chips"}); a.OnAdFullScreenContentClosed(); }, {"gold", "closed"}, true},
      {"closed early", [](FakeAdMobAd& a) { a.OnAdFullScreenContentClosed(); }, {"closed"}, true},
      {"failed to open", [](FakeAdMobAd& a) { a.OnAdFullScreenContentFailed("boom"); }, {"failed"}, false},
      {"opened, never ended", [](FakeAdMobAd& a) { a.OnAdFullScreenContentOpened(); a.OnAdImpressionRecorded(); }, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own SDK and adapter, since load positions and counts would otherwise carry
    // over from the row before.
    FakeAdMob sdk;
    AdmobAdsAdapter adapter(sdk, "ca-app-pub-0/1");
    ReportLog log;
    adapter.Start();
    adapter.Initialize(log.callbacks());
    auto gold = sdk.fill(2);
    adapter.ShowGoldChips();
    ASSERT_EQ(gold->shows, 1);
    c.events(*gold);
    EXPECT_EQ(log.reports, c.expected);
    // Three loads come from the start and a close adds the fourth. After a failed or unfinished
    // show the count stays at three and the holder still counts as available.
    EXPECT_EQ(sdk.loads.size(), c.closes ? 4u : 3u) << "a close reloads the holder at once";
    EXPECT_EQ(adapter.GoldChipsAvailable(), !c.closes) << "unavailable until the reload finishes";
    EXPECT_EQ(gold->destroyed, c.closes);
    if (c.closes) {
      // Position 3 is the reload; answering it makes gold available again, which shows that the
      // holder took the new ad.
      sdk.fill(3);
      EXPECT_TRUE(adapter.GoldChipsAvailable());
    }
  }
}

// ---- Unity Ads -------------------------------------------------------------------------------------------

struct FakeUnity : sdk::UnityAdsSdk {
  int loads = 0, shows = 0;
  // Neither listener is owned, and each is null until the first Load or Show. Both lead into the
  // adapter, so events may be raised through them just while it lives.
  sdk::UnityAdsLoadListener* loadListener = nullptr;
  sdk::UnityAdsShowListener* showListener = nullptr;
  void Initialize(const std::string&, bool, sdk::UnityAdsInitializationListener*) override {}
  void Load(const std::string& placement, sdk::UnityAdsLoadListener* l) override {
    EXPECT_EQ(placement, "rewardedVideo");
    ++loads;
    loadListener = l;
  }
  void Show(const std::string&, sdk::UnityAdsShowListener* l) override {
    ++shows;
    showListener = l;
  }
};

// Callbacks handed to `mainThread` wait there until the test calls drain(). That gap lets a test
// see that nothing has changed or been reported before the main thread takes its turn.
struct ThreadedAdapterTest : ::testing::Test {
  Dispatcher mainThread;
  ReportLog log;
  MainThread::Adopt adopt;
};

TEST_F(ThreadedAdapterTest, UnityAdsOnePlacementForAllKindsAndTheCurrentKindPaid) {
  FakeUnity sdk;
  UnityAdsAdapter adapter(sdk, "1234567", false, mainThread);
  adapter.Initialize(log.callbacks());
  EXPECT_EQ(sdk.loads, 0) << "nothing loads until the lobby asks";
  adapter.LoadRedChips();
  // The other thread is joined before this call returns, so the callback is over by the next line
  // and the unchanged state there is no matter of timing.
  onOtherThread([&] { sdk.loadListener->OnUnityAdsAdLoaded("rewardedVideo"); });
  EXPECT_FALSE(adapter.RedChipsAvailable()) << "the callback is handled on the main thread";
  mainThread.drain();
  EXPECT_TRUE(adapter.RedChipsAvailable() && adapter.GoldChipsAvailable() && adapter.FastGameAvailable());
  // The load asked for red made gold ready too, so this request must not reach the SDK.
  adapter.LoadGoldChips();
  EXPECT_EQ(sdk.loads, 1) << "a ready kind is not loaded again";

  using S = UnityAdsShowCompletionState;
  struct Case {
    const char* name;
    std::function<void(UnityAdsAdapter&)> show;
    std::function<void(sdk::UnityAdsShowListener&)> events;
    Reports expected;
  };
  // One adapter serves all rows, so state runs on from row to row. In "gold after red" the second
  // show replaces the current kind, and the single completion pays gold alone. The unfinished row
  // has to stay last, because the loop after the table completes its red show.
  const Case cases[] = {
      {"red completed", [](auto& a) { a.ShowRedChips(); }, [](auto& l) { l.OnUnityAdsShowComplete("rewardedVideo", S::Completed); }, {"red"}},
      {"gold after red", [](auto& a) { a.ShowRedChips(); a.ShowGoldChips(); },
       [](auto& l) { l.OnUnityAdsShowComplete("rewardedVideo", S::Completed); }, {"gold"}},
      {"fast completed", [](auto& a) { a.ShowFastGame(); }, [](auto& l) { l.OnUnityAdsShowComplete("rewardedVideo", S::Completed); }, {"fast"}},
      {"skipped", [](auto& a) { a.ShowRedChips(); }, [](auto& l) { l.OnUnityAdsShowComplete("rewardedVideo", S::Skipped); }, {"closed"}},
      {"unknown", [](auto& a) { a.ShowGoldChips(); }, [](auto& l) { l.OnUnityAdsShowComplete("rewardedVideo", S::Unknown); }, {"failed"}},
      {"show failure", [](auto& a) { a.ShowRedChips(); }, [](auto& l) { l.OnUnityAdsShowFailure("rewardedVideo", "x"); }, {"failed"}},
      {"started, never ended", [](auto& a) { a.ShowRedChips(); }, [](auto& l) { l.OnUnityAdsShowStart("rewardedVideo"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.reports.clear();
    // A completed show has cleared the kinds, so they are made ready again before the next row
    // shows a video.
    adapter.LoadRedChips();
    onOtherThread([&] { sdk.loadListener->OnUnityAdsAdLoaded("rewardedVideo"); });
    mainThread.drain();
    c.show(adapter);
    onOtherThread([&] { c.events(*sdk.showListener); });
    EXPECT_TRUE(log.reports.empty());
    mainThread.drain();
    EXPECT_EQ(log.reports, c.expected);
    // Readiness is checked just for the rows that raise a completion: the show failure is left out
    // by its name, so renaming that row brings it under the check, and the unfinished row by its
    // empty list.
    if (std::string(c.name) != "show failure" && !c.expected.empty()) {
      EXPECT_FALSE(adapter.RedChipsAvailable() || adapter.GoldChipsAvailable() || adapter.FastGameAvailable())
          << "a completion clears every kind";
    }
  }
  // The show that never ended ends now; a completion after it, with no current kind, pays nothing.
  for (const Reports& expected : {Reports{"red"}, Reports{}}) {
    log.reports.clear();
    // Nothing has been shown since the last row, so the listener is still the one from its red
    // show.
    onOtherThread([&] { sdk.showListener->OnUnityAdsShowComplete("rewardedVideo", S::Completed); });
    mainThread.drain();
    EXPECT_EQ(log.reports, expected);
  }
  // A failed load clears all three.
  adapter.LoadRedChips();
  // The kinds are made ready first; after the completions above they were already cleared, and the
  // failed load would have had nothing to change.
  onOtherThread([&] { sdk.loadListener->OnUnityAdsAdLoaded("rewardedVideo"); });
  mainThread.drain();
  // Raised on the test's own thread this time. The adapter queues its callbacks whatever thread
  // they come on, so the drain is still needed before the check.
  sdk.loadListener->OnUnityAdsFailedToLoad("rewardedVideo", "no fill");
  mainThread.drain();
  EXPECT_FALSE(adapter.RedChipsAvailable() || adapter.GoldChipsAvailable() || adapter.FastGameAvailable());
}

// ---- Chartboost ------------------------------------------------------------------------------------------

struct FakeChartboost : sdk::ChartboostSdk {
  int caches = 0, shows = 0;
  // Set by the test alone; a show does not reset it, so every row finds a video ready.
  bool has = false;
  void CacheRewardedVideo(const std::string& location) override {
    EXPECT_EQ(location, kDefaultLocation);
    ++caches;
  }
  bool HasRewardedVideo(const std::string&) const override { return has; }
  void ShowRewardedVideo(const std::string&) override { ++shows; }
};

TEST_F(ThreadedAdapterTest, ChartboostOneCacheTheSameAnswerForEveryKindAndTheCurrentKindPaid) {
  FakeChartboost sdk;
  ChartboostAdapter adapter(sdk, mainThread);
  adapter.Initialize(log.callbacks());
  EXPECT_EQ(sdk.caches, 1);
  EXPECT_FALSE(adapter.RedChipsAvailable());
  // The adapter keeps no readiness of its own and asks the SDK at each call, so the change is seen
  // at once, without a drain.
  sdk.has = true;
  EXPECT_TRUE(adapter.RedChipsAvailable() && adapter.GoldChipsAvailable() && adapter.FastGameAvailable());
  const std::string at = sdk::ChartboostSdk::kDefaultLocation;
  struct Case {
    const char* name;
    std::function<void(ChartboostAdapter&)> show;
    std::function<void(FakeChartboost&)> events;
    Reports expected;
  };
  // The rows tell a dismissal from a close: a dismissal after the reward adds no report, and a
  // dismissal followed by a close gives one "closed", not two. The last row leaves its red show
  // open for the loop below, so it has to stay last.
  const Case cases[] = {
      {"gold after red", [](auto& a) { a.ShowRedChips(); a.ShowGoldChips(); },
       [at](auto& s) { s.didDisplayRewardedVideo.raise(at); s.didCompleteRewardedVideo.raise(at, 5); s.didDismissRewardedVideo.raise(at); },
       {"gold"}},
      {"watched then closed", [](auto& a) { a.ShowFastGame(); },
       [at](auto& s) { s.didCompleteRewardedVideo.raise(at, 5); s.didCloseRewardedVideo.raise(at); }, {"fast", "closed"}},
      {"closed early", [](auto& a) { a.ShowRedChips(); }, [at](auto& s) { s.didDismissRewardedVideo.raise(at); s.didCloseRewardedVideo.raise(at); }, {"closed"}},
      {"show failure", [](auto& a) { a.ShowRedChips(); }, [at](auto& s) { s.didFailToShowRewardedVideo.raise(at, "x"); }, {"failed"}},
      {"load failure and clicks only", [](auto& a) { a.ShowRedChips(); },
       [at](auto& s) { s.didFailToLoadRewardedVideo.raise(at, "x"); s.didClickRewardedVideo.raise(at); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.reports.clear();
    c.show(adapter);
    onOtherThread([&] { c.events(sdk); });
    EXPECT_TRUE(log.reports.empty());
    mainThread.drain();
    EXPECT_EQ(log.reports, c.expected);
  }
  // The show that never ended ends now; a completion after it, with no current kind, pays nothing.
  for (const Reports& expected : {Reports{"red"}, Reports{}}) {
    log.reports.clear();
    // The first completion uses up red, the kind left by the last row; the second finds no kind
    // and must give an empty list, not a close or a failure.
    sdk.didCompleteRewardedVideo.raise(at, 5);
    mainThread.drain();
    EXPECT_EQ(log.reports, expected);
  }
}

// ---- Yandex --------------------------------------------------------------------------------------------

// Raises an SDK event the way the SDK does: only when someone listens.
template <class F, class... A>
void fire(const F& event, A&&... args) {
  if (event) event(std::forward<A>(args)...);
}

struct FakeYandexAd : sdk::YandexRewardedAd {
  // Set by the test; LoadAd just counts, so an ad never becomes loaded by itself.
  bool loaded = false;
  int loads = 0, shows = 0;
  void LoadAd() override { ++loads; }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
  void Destroy() override {}
};

struct FakeYandex : sdk::YandexAdsSdk {
  // Every ad made, in order of creation: 0 red, 1 gold, 2 fast game, which differs from the AdMob
  // order. Sharing ownership keeps an ad within the test's reach after the adapter has replaced
  // it.
  std::vector<std::shared_ptr<FakeYandexAd>> made;
  std::shared_ptr<sdk::YandexRewardedAd> CreateRewardedAd(const std::string&) override {
    made.push_back(std::make_shared<FakeYandexAd>());
    return made.back();
  }
};

TEST_F(ThreadedAdapterTest, YandexHoldersReportADismissalAsACloseAndAShowFailureAsAFailure) {
  FakeYandex sdk;
  YandexAdsAdapter adapter(sdk, "R-M-0-1", mainThread);
  adapter.Initialize(log.callbacks());
  ASSERT_EQ(sdk.made.size(), 3u) << "red, gold and fast game, each loading at once";
  for (auto& ad : sdk.made) EXPECT_EQ(ad->loads, 1);
  // These references stay valid when `made` grows, because the vector moves its pointers and not
  // the ads they point to.
  FakeYandexAd& red = *sdk.made[0];
  FakeYandexAd& gold = *sdk.made[1];
  red.loaded = true;
  EXPECT_TRUE(adapter.RedChipsAvailable());
  EXPECT_FALSE(adapter.GoldChipsAvailable());
  adapter.LoadRedChips();
  EXPECT_EQ(sdk.made.size(), 3u) << "a loaded holder is not loaded again";
  struct Case {
    const char* name;
    FakeYandexAd* ad;
    std::function<void(FakeYandexAd&)> events;
    Reports expected;
  };
  const Case cases[] = {
      {"red watched", &red, [](auto& a) { fire(a.OnRewardedAdShown); fire(a.OnRewarded, 1, "chips"); fire(a.OnRewardedAdDismissed); },
       {"red", "closed"}},
      {"gold dismissed", &gold, [](auto& a) { fire(a.OnRewardedAdShown); fire(a.OnRewardedAdDismissed); }, {"closed"}},
      {"red failed", &red, [](auto& a) { fire(a.OnRewardedAdFailedToShow, "x"); }, {"failed"}},
      {"left the app", &red, [](auto& a) { fire(a.OnLeftApplication); fire(a.OnReturnedToApplication); fire(a.OnAdClicked); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.reports.clear();
    // The table shows red and gold only, so anything that is not red is gold; a fast game row
    // would need a branch of its own.
    if (c.ad == &red) {
      adapter.ShowRedChips();
    } else {
      adapter.ShowGoldChips();
    }
    onOtherThread([&] { c.events(*c.ad); });
    EXPECT_TRUE(log.reports.empty());
    mainThread.drain();
    EXPECT_EQ(log.reports, c.expected);
  }
  // The same call as before the table, now with the ad no longer loaded: the holder asks the SDK
  // for a new one, and the count goes from three to four.
  red.loaded = false;
  adapter.LoadRedChips();
  EXPECT_EQ(sdk.made.size(), 4u) << "an unloaded holder gets a new ad";
}

TEST_F(ThreadedAdapterTest, AReportQueuedForAnAdapterThatIsGoneIsDropped) {
  FakeUnity sdk;
  // Held by pointer so that the adapter can be destroyed in mid-test, before the dispatcher and
  // the log.
  auto adapter = std::make_unique<UnityAdsAdapter>(sdk, "1234567", false, mainThread);
  adapter->Initialize(log.callbacks());
  adapter->LoadRedChips();
  sdk.loadListener->OnUnityAdsAdLoaded("rewardedVideo");
  mainThread.drain();
  adapter->ShowRedChips();
  sdk.showListener->OnUnityAdsShowComplete("rewardedVideo", UnityAdsShowCompletionState::Completed);
  // The order is the point of the test: the completion is queued, the adapter goes, and only then
  // does the queue run. The queued work has to notice this and drop out, or it would use a
  // destroyed object.
  adapter.reset();
  mainThread.drain();
  EXPECT_TRUE(log.reports.empty());
}

}  // namespace
}  // namespace tess::economy
