/*
 * Plays the part of four ad networks by asking a provider over HTTP whether an ad fills and how a
 * show goes. StandInAdNetwork holds the shared path: load and show go through request, and a show
 * answered with "play" puts up the video overlay, whose ending travels back to the network's
 * adapter. The adapters turn fills and endings into their SDK's callbacks and send them through
 * deliver, on the main thread or on a callback thread. A loaded ad is good for one show, and its
 * mark is cleared as that show starts.
 */
#include "platform/sdk/standin_ad_networks.h"

#include <atomic>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/scene/node.h"

namespace tess::sdk {
namespace {

// Upper limit for a provider reply; load and show each read a single field from it.
constexpr std::size_t kMaxReplyBytes = 4096;

}  // namespace

// ---- the callbacks' thread ------------------------------------------------------------------------------

CallbackThread::CallbackThread() : thread_([this] { run(); }) {}

CallbackThread::~CallbackThread() { stop(); }

// Work posted after stop is dropped without a word. The notification comes after the lock is
// released, so the woken thread need not wait for it.
void CallbackThread::post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(fn));
  }
  wake_.notify_one();
}

// Discards what is queued and waits for a callback already running. It may be called repeatedly:
// once joined, the thread is no longer joinable.
void CallbackThread::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_one();
  // A callback may itself call stop, and a thread cannot join itself, so the wait is skipped
  // there.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void CallbackThread::run() {
  while (true) {
    std::function<void()> fn;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Woken with nothing queued, which happens only when stopping.
      if (queue_.empty()) return;
      fn = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs without the lock, so the callback may post more work. An exception leaving the thread's
    // function would end the program, so standard ones are caught and logged, and the next
    // callback still gets its turn.
    try {
      fn();
    } catch (const std::exception& e) {
      Log::error("ad network stand-in: a callback failed: {}", e.what());
    }
  }
}

// ---- what the stand-ins share --------------------------------------------------------------------------

StandInAdNetwork::StandInAdNetwork(std::string network, std::string title, Config config)
    : network_(std::move(network)), title_(std::move(title)), config_(std::move(config)) {
  if (!config_.mainThread) config_.mainThread = &Dispatcher::main();
}

StandInAdNetwork::~StandInAdNetwork() {
  // First the lifetime, so that answers still under way are dropped. Then the overlay, which may
  // outlive the network, loses its way back here. Last the callback thread is stopped.
  lifetime_.end();
  if (RewardedVideoOverlay* o = overlay_.get()) o->finished = nullptr;
  stop();
}

void StandInAdNetwork::stop() { thread_.stop(); }

void StandInAdNetwork::deliver(std::function<void()> fn) {
  // The route is chosen for each callback as it is delivered, so changing the setting leaves those
  // already queued where they are.
  if (callbacksOnMain_) {
    config_.mainThread->post(std::move(fn));
  } else {
    thread_.post(std::move(fn));
  }
}

// done gets either true and the reply's body, or false and the reason in the same string. It is
// not called once the network is gone, which is why the lambdas given to it here use `this`
// without a check of their own.
void StandInAdNetwork::request(const char* path, std::function<void(bool ok, std::string body)> done) {
  const std::string base = config_.base ? config_.base() : std::string();
  if (base.empty()) {
    // No provider: the answer comes on a later turn, and it is "no".
    config_.mainThread->post([alive = lifetime_.token(), done = std::move(done)] {
      if (!alive.expired()) done(false, "there is no ad network on this server");
    });
    return;
  }
  net::HttpRequest r;
  r.method = "POST";
  r.url = base + path;
  r.headers = {{"Content-Type", "application/json"}};
  r.body = nlohmann::json{{"network", network_}}.dump();
  r.connectTimeout = config_.timeout;
  r.totalTimeout = config_.timeout;
  r.caFile = config_.caFile ? config_.caFile() : std::string();
  r.maxBodyBytes = kMaxReplyBytes;
  net::HttpClient& http = config_.http ? *config_.http : net::HttpClient::shared();
  http.send(std::move(r), [alive = lifetime_.token(), done = std::move(done)](net::HttpResponse response) {
    if (alive.expired()) return;
    if (!response.succeeded()) {
      // No transport failure means that a reply came with an unsuccessful status: 503 gives "the
      // provider answered 503".
      done(false, response.failure == net::HttpFailure::None ? "the provider answered " + std::to_string(response.status)
                                                             : "the provider cannot be reached: " + response.error);
      return;
    }
    done(true, std::move(response.body));
  });
}

void StandInAdNetwork::load(std::function<void(bool fill, std::string why)> done) {
  request(kLoadPath, [this, done = std::move(done)](bool ok, std::string body) {
    if (!ok) {
      Log::info("{} stand-in: no ad: {}", network_, body);
      done(false, body);
      return;
    }
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    // For a reply that is no object, fill is set to end() and the test below stops before reading
    // through it.
    const auto fill = reply.is_object() ? reply.find("fill") : reply.end();
    // Only a boolean counts: {"fill": false} is an ordinary "no fill", whereas {"fill": 1} is
    // logged as unreadable. Both reach the caller as no ad.
    if (!reply.is_object() || fill == reply.end() || !fill->is_boolean()) {
      Log::error("{} stand-in: the provider's load answer cannot be read", network_);
      done(false, "unreadable answer");
      return;
    }
    done(fill->get<bool>(), fill->get<bool>() ? std::string() : "no fill");
  });
}

void StandInAdNetwork::show(std::function<void(Ending)> done) {
  if (playing()) {
    Log::error("{} stand-in: a video was asked for while one plays", network_);
    // Posted instead of called, so the caller's show has returned before it hears of the failure.
    config_.mainThread->post([alive = lifetime_.token(), done = std::move(done)] {
      if (!alive.expired()) done(Ending::Failed);
    });
    return;
  }
  // mutable, because done is moved on into play.
  request(kShowPath, [this, done = std::move(done)](bool ok, std::string body) mutable {
    if (!ok) {
      Log::warning("{} stand-in: the show failed: {}", network_, body);
      done(Ending::Failed);
      return;
    }
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    const auto outcome = reply.is_object() ? reply.find("outcome") : reply.end();
    // A missing or non-string outcome becomes an empty string, which falls to the last branch:
    // logged, and reported as Failed.
    const std::string o = outcome != reply.end() && outcome->is_string() ? outcome->get<std::string>() : std::string();
    if (o == "play") {
      play(std::move(done));
    } else if (o == "silent") {
      // done is dropped uncalled here, so whoever asked for the show hears no ending at all.
      Log::info("{} stand-in: the show goes silent (its ending is never reported)", network_);
    } else {
      // "fail" is a proper answer and is not logged; any other unknown word is.
      if (o != "fail") Log::error("{} stand-in: the provider's show answer cannot be read", network_);
      done(Ending::Failed);
    }
  });
}

void StandInAdNetwork::play(std::function<void(Ending)> done) {
  RewardedVideoOverlay* overlay = config_.makeOverlay ? config_.makeOverlay() : nullptr;
  if (!overlay) {
    Log::error("{} stand-in: the video's overlay could not be made", network_);
    done(Ending::Failed);
    return;
  }
  // Kept so that the destructor can detach an overlay that is still up.
  overlay_ = overlay;
  // Set before Play, so that no ending can come before there is someone to take it.
  overlay->finished = [done = std::move(done)](bool watched) { done(watched ? Ending::Watched : Ending::Closed); };
  overlay->Play(title_);
}

// ---- AdMob ---------------------------------------------------------------------------------------------

namespace {

// One filled ad, good for a single show. The callbacks hold a shared pointer to it, so it stays
// alive until they have run even if the game lets go of it. The network is held by reference only
// and must outlive any use of the ad.
class StandInAdMobAd : public AdMobRewardedAd, public std::enable_shared_from_this<StandInAdMobAd> {
 public:
  explicit StandInAdMobAd(StandInAdNetwork& network) : network_(network) {}
  bool CanShowAd() const override { return canShow_ && !destroyed_; }
  std::string GetResponseInfo() const override { return "stand-in:" + network_.network(); }
  void Destroy() override { destroyed_ = true; }
  void Show(std::function<void(AdMobReward)> onReward) override {
    auto self = shared_from_this();
    if (!CanShowAd()) {
      network_.deliver([self] {
        if (!self->destroyed_ && self->OnAdFullScreenContentFailed) self->OnAdFullScreenContentFailed("the ad cannot be shown");
      });
      return;
    }
    // Spent before the show is requested, so a second Show fails at once, and so does one after a
    // failed show.
    canShow_ = false;
    network_.show([self, onReward = std::move(onReward)](StandInAdNetwork::Ending ending) {
      self->network_.deliver([self, onReward, ending] {
        // Checked when the callback runs and not when it is queued, so a Destroy in between still
        // silences it.
        if (self->destroyed_) return;
        switch (ending) {
          case StandInAdNetwork::Ending::Watched:
            // The reward comes before the closing, so a game that settles up on close already
            // knows of it. A video closed early reports the closing alone.
            if (onReward) onReward({1, "chips"});
            if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed();
            break;
          case StandInAdNetwork::Ending::Closed:
            if (self->OnAdFullScreenContentClosed) self->OnAdFullScreenContentClosed();
            break;
          case StandInAdNetwork::Ending::Failed:
            if (self->OnAdFullScreenContentFailed) self->OnAdFullScreenContentFailed("the show failed");
            break;
        }
      });
    });
    // Queued without waiting for the provider's answer. A show that then fails has therefore
    // reported its opening and impression first.
    network_.deliver([self] {
      if (self->destroyed_) return;
      if (self->OnAdFullScreenContentOpened) self->OnAdFullScreenContentOpened();
      if (self->OnAdImpressionRecorded) self->OnAdImpressionRecorded();
    });
  }

 private:
  StandInAdNetwork& network_;
  bool canShow_ = true;
  // Atomic because Destroy may be called on one thread while a callback reads the flag on another.
  std::atomic<bool> destroyed_{false};
};

}  // namespace

void StandInAdMob::Initialize(std::function<void(std::string status)> done) {
  network_.deliver([done = std::move(done)] {
    if (done) done("stand-in ready");
  });
}

void StandInAdMob::LoadRewardedAd(const std::string&,
                                  std::function<void(std::shared_ptr<AdMobRewardedAd>, std::optional<std::string>)> done) {
  network_.load([this, done = std::move(done)](bool fill, std::string why) {
    // Without a fill the ad is null and the reason goes along, such as (null, "no fill"); with one
    // the error is absent.
    std::shared_ptr<AdMobRewardedAd> ad = fill ? std::make_shared<StandInAdMobAd>(network_) : nullptr;
    network_.deliver([done, ad, fill, why] {
      if (done) done(ad, fill ? std::nullopt : std::optional<std::string>(why));
    });
  });
}

// ---- Unity Ads -------------------------------------------------------------------------------------------

void StandInUnityAds::Initialize(const std::string&, bool, UnityAdsInitializationListener* listener) {
  // The listener is kept as a bare pointer, here and in Load and Show, so it must live until its
  // callbacks have run or the network is stopped.
  network_.deliver([listener] {
    if (listener) listener->OnInitializationComplete();
  });
}

void StandInUnityAds::Load(const std::string& placementId, UnityAdsLoadListener* listener) {
  network_.load([this, placementId, listener](bool fill, std::string why) {
    // Recorded before the listener is told, so a Show made from OnUnityAdsAdLoaded finds the
    // placement loaded. A load without a fill also overwrites an earlier true.
    loaded_[placementId] = fill;
    network_.deliver([listener, placementId, fill, why] {
      if (!listener) return;
      if (fill) {
        listener->OnUnityAdsAdLoaded(placementId);
      } else {
        listener->OnUnityAdsFailedToLoad(placementId, why);
      }
    });
  });
}

void StandInUnityAds::Show(const std::string& placementId, UnityAdsShowListener* listener) {
  // An unknown placement is entered as false by the lookup and so counts as not loaded.
  if (!loaded_[placementId]) {
    network_.deliver([listener, placementId] {
      if (listener) listener->OnUnityAdsShowFailure(placementId, "NOT_READY: the placement is not loaded");
    });
    return;
  }
  loaded_[placementId] = false;
  network_.show([this, listener, placementId](StandInAdNetwork::Ending ending) {
    network_.deliver([listener, placementId, ending] {
      if (!listener) return;
      switch (ending) {
        case StandInAdNetwork::Ending::Watched:
          listener->OnUnityAdsShowComplete(placementId, UnityAdsShowCompletionState::Completed);
          break;
        case StandInAdNetwork::Ending::Closed:
          // An early close is also a completion here. Only the state tells it from a watched
          // video, so a listener must look at the state before it rewards.
          listener->OnUnityAdsShowComplete(placementId, UnityAdsShowCompletionState::Skipped);
          break;
        case StandInAdNetwork::Ending::Failed: listener->OnUnityAdsShowFailure(placementId, "INTERNAL_ERROR"); break;
      }
    });
  });
  network_.deliver([listener, placementId] {
    if (listener) listener->OnUnityAdsShowStart(placementId);
  });
}

// ---- Chartboost ------------------------------------------------------------------------------------------

void StandInChartboost::CacheRewardedVideo(const std::string& location) {
  // Returns without raising an event when a video is cached or already being loaded, so repeated
  // calls cost one request.
  if (cached_[location] || caching_[location]) return;
  caching_[location] = true;
  network_.load([this, location](bool fill, std::string why) {
    // Cleared whatever the answer, or a location that once had no fill could not be tried again.
    caching_[location] = false;
    cached_[location] = fill;
    network_.deliver([this, location, fill, why] {
      if (fill) {
        didCacheRewardedVideo.raise(location);
      } else {
        didFailToLoadRewardedVideo.raise(location, why);
      }
    });
  });
}

bool StandInChartboost::HasRewardedVideo(const std::string& location) const {
  // A lookup that adds no entry, as this method is const; an unknown location has no video.
  const auto it = cached_.find(location);
  return it != cached_.end() && it->second;
}

void StandInChartboost::ShowRewardedVideo(const std::string& location) {
  if (!HasRewardedVideo(location)) {
    network_.deliver([this, location] { didFailToShowRewardedVideo.raise(location, "no cached video"); });
    return;
  }
  cached_[location] = false;
  network_.show([this, location](StandInAdNetwork::Ending ending) {
    network_.deliver([this, location, ending] {
      switch (ending) {
        case StandInAdNetwork::Ending::Watched:
          // The reward is raised first, then dismiss and close. A video closed early raises only
          // the latter two.
          didCompleteRewardedVideo.raise(location, 1);
          didDismissRewardedVideo.raise(location);
          didCloseRewardedVideo.raise(location);
          break;
        case StandInAdNetwork::Ending::Closed:
          didDismissRewardedVideo.raise(location);
          didCloseRewardedVideo.raise(location);
          break;
        case StandInAdNetwork::Ending::Failed: didFailToShowRewardedVideo.raise(location, "the show failed"); break;
      }
    });
    // Fetches the next video after any ending, a failed one included. It runs beside the delivery
    // above, not inside it. A silent show does not get here, so its location stays empty until the
    // game caches again.
    CacheRewardedVideo(location);
  });
  network_.deliver([this, location] { didDisplayRewardedVideo.raise(location); });
}

// ---- Yandex --------------------------------------------------------------------------------------------

namespace {

class StandInYandexAd : public YandexRewardedAd, public std::enable_shared_from_this<StandInYandexAd> {
 public:
  explicit StandInYandexAd(StandInAdNetwork& network) : network_(network) {}
  void LoadAd() override {
    auto self = shared_from_this();
    network_.load([self](bool fill, std::string why) {
      // Tested when the answer comes and again when the callback runs, since Destroy may fall
      // between the two. An ad destroyed before the answer does not become loaded.
      if (self->destroyed_) return;
      self->loaded_ = fill;
      self->network_.deliver([self, fill, why] {
        if (self->destroyed_) return;
        if (fill && self->OnRewardedAdLoaded) self->OnRewardedAdLoaded();
        if (!fill && self->OnRewardedAdFailedToLoad) self->OnRewardedAdFailedToLoad(why);
      });
    });
  }
  bool IsLoaded() const override { return loaded_ && !destroyed_; }
  void Destroy() override { destroyed_ = true; }
  void Show() override {
    auto self = shared_from_this();
    if (!IsLoaded()) {
      network_.deliver([self] {
        if (!self->destroyed_ && self->OnRewardedAdFailedToShow) self->OnRewardedAdFailedToShow("the ad is not loaded");
      });
      return;
    }
    // Spent as the show begins. Unlike the AdMob ad, this object can be used again after another
    // LoadAd.
    loaded_ = false;
    network_.show([self](StandInAdNetwork::Ending ending) {
      self->network_.deliver([self, ending] {
        if (self->destroyed_) return;
        switch (ending) {
          case StandInAdNetwork::Ending::Watched:
            // As with AdMob, the reward precedes the dismissal, and an early close brings the
            // dismissal only.
            if (self->OnRewarded) self->OnRewarded(1, "chips");
            if (self->OnRewardedAdDismissed) self->OnRewardedAdDismissed();
            break;
          case StandInAdNetwork::Ending::Closed:
            if (self->OnRewardedAdDismissed) self->OnRewardedAdDismissed();
            break;
          case StandInAdNetwork::Ending::Failed:
            if (self->OnRewardedAdFailedToShow) self->OnRewardedAdFailedToShow("the show failed");
            break;
        }
      });
    });
    // Does not wait for the provider either, so a failed show may follow a reported one.
    network_.deliver([self] {
      if (self->destroyed_) return;
      if (self->OnRewardedAdShown) self->OnRewardedAdShown();
      if (self->OnImpression) self->OnImpression();
    });
  }

 private:
  StandInAdNetwork& network_;
  bool loaded_ = false;
  std::atomic<bool> destroyed_{false};
};

}  // namespace

std::shared_ptr<YandexRewardedAd> StandInYandex::CreateRewardedAd(const std::string&) {
  // Made as a shared pointer because LoadAd and Show call shared_from_this, which throws for an
  // object that no shared pointer owns. The ad starts unloaded.
  return std::make_shared<StandInYandexAd>(network_);
}

}  // namespace tess::sdk
