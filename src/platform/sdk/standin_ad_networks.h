#pragma once
// The desktop's rewarded-video networks: one stand-in SDK of our own per network (AdMob, Unity Ads,
// Chartboost, Yandex), each behind that network's SDK interface (platform/sdk/ad_network_sdks.h),
// backed for real by the stand-in ad provider of the local test server
// (tools/devserver/lib/videos.js), which decides under the network's name whether a load fills and
// how a show ends:
//   POST /standin/ads/load {network}  -> {"fill": bool}
//   POST /standin/ads/show {network}  -> {"outcome": "play" | "fail" | "silent"}
// "play" plays the network's video on the overlay (RewardedVideoOverlay, named after the network):
// watched to its end it pays, closed before it does not; "fail" fails the show; "silent" never says
// how the show ended. Against any other server there is no provider: no load fills, so no video is
// ever shown, let alone reported watched.
//
// Threads: called on the main thread (the requests and the overlay are the main thread's). The
// Unity Ads, Chartboost and Yandex stand-ins call back on a thread of their own, as those SDKs may;
// the AdMob stand-in on the main thread once it is asked to (SetRaiseAdEventsOnMainThread), else on
// its own thread. Stop() ends a stand-in's thread; its owner calls it before the listeners go.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/dispatcher.h"
#include "platform/core/lifetime.h"
#include "platform/scene/object.h"
#include "platform/sdk/ad_network_sdks.h"
#include "platform/sdk/rewarded_video.h"

namespace tess::net {
class HttpClient;
}

namespace tess::sdk {

// A thread that runs the callbacks handed to it, in order.
class CallbackThread {
 public:
  CallbackThread();
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;
  void post(std::function<void()> fn);
  // Ends the thread after the callback that runs, if any; what is queued and later posts are dropped.
  void stop();
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

// What the four stand-ins share: the provider, the overlay, the thread of the callbacks.
class StandInAdNetwork {
 public:
  static constexpr const char* kLoadPath = "/standin/ads/load";
  static constexpr const char* kShowPath = "/standin/ads/show";
  enum class Ending { Watched, Closed, Failed };

  struct Config {
    // "https://host" of the provider; empty when the current server has none.
    std::function<std::string()> base;
    std::function<std::string()> caFile;
    net::HttpClient* http = nullptr;  // net::HttpClient::shared() when null
    std::chrono::milliseconds timeout{10000};
    // Makes the overlay of one video over everything; null when it cannot.
    std::function<RewardedVideoOverlay*()> makeOverlay;
    Dispatcher* mainThread = nullptr;  // Dispatcher::main() when null
  };

  // `network`: the provider's name of the network; `title`: the name on the overlay.
  StandInAdNetwork(std::string network, std::string title, Config config);
  ~StandInAdNetwork();
  StandInAdNetwork(const StandInAdNetwork&) = delete;
  StandInAdNetwork& operator=(const StandInAdNetwork&) = delete;

  // Main thread; `done` on the main thread (a later turn when there is no provider).
  void load(std::function<void(bool fill, std::string why)> done);
  // Main thread; `done` on the main thread, never for a "silent" show.
  void show(std::function<void(Ending)> done);
  // Runs `fn` where this SDK delivers its callbacks.
  void deliver(std::function<void()> fn);
  void setCallbacksOnMainThread(bool on) { callbacksOnMain_ = on; }
  void stop();
  bool playing() const { return overlay_.get() != nullptr; }
  const std::string& network() const { return network_; }

 private:
  void request(const char* path, std::function<void(bool ok, std::string body)> done);
  void play(std::function<void(Ending)> done);

  std::string network_, title_;
  Config config_;
  bool callbacksOnMain_ = false;
  CallbackThread thread_;
  scene::Handle<RewardedVideoOverlay> overlay_;
  Lifetime lifetime_;
};

// ---- the four stand-ins ------------------------------------------------------------------------------

class StandInAdMob : public AdMobSdk {
 public:
  explicit StandInAdMob(StandInAdNetwork::Config config) : network_("admob", "AdMob", std::move(config)) {}
  void SetRaiseAdEventsOnMainThread(bool onMainThread) override { network_.setCallbacksOnMainThread(onMainThread); }
  void Initialize(std::function<void(std::string status)> done) override;
  void LoadRewardedAd(const std::string& unitId,
                      std::function<void(std::shared_ptr<AdMobRewardedAd>, std::optional<std::string>)> done) override;
  void Stop() { network_.stop(); }
  StandInAdNetwork& network() { return network_; }

 private:
  StandInAdNetwork network_;
};

class StandInUnityAds : public UnityAdsSdk {
 public:
  explicit StandInUnityAds(StandInAdNetwork::Config config) : network_("unityAdds", "Unity Ads", std::move(config)) {}
  void Initialize(const std::string& gameId, bool testMode, UnityAdsInitializationListener* listener) override;
  void Load(const std::string& placementId, UnityAdsLoadListener* listener) override;
  void Show(const std::string& placementId, UnityAdsShowListener* listener) override;
  void Stop() { network_.stop(); }
  StandInAdNetwork& network() { return network_; }

 private:
  StandInAdNetwork network_;
  std::map<std::string, bool> loaded_;  // by placement
};

class StandInChartboost : public ChartboostSdk {
 public:
  explicit StandInChartboost(StandInAdNetwork::Config config) : network_("chartboost", "Chartboost", std::move(config)) {}
  // A shown video is cached again after it (the SDK's automatic caching).
  void CacheRewardedVideo(const std::string& location) override;
  bool HasRewardedVideo(const std::string& location) const override;
  void ShowRewardedVideo(const std::string& location) override;
  void Stop() { network_.stop(); }
  StandInAdNetwork& network() { return network_; }

 private:
  StandInAdNetwork network_;
  std::map<std::string, bool> cached_;
  std::map<std::string, bool> caching_;
};

class StandInYandex : public YandexAdsSdk {
 public:
  explicit StandInYandex(StandInAdNetwork::Config config) : network_("yandex", "Yandex Ads", std::move(config)) {}
  std::shared_ptr<YandexRewardedAd> CreateRewardedAd(const std::string& blockId) override;
  void Stop() { network_.stop(); }
  StandInAdNetwork& network() { return network_; }

 private:
  StandInAdNetwork network_;
};

}  // namespace tess::sdk
