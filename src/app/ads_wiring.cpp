/*
 * Connects the rewarded-video networks and the ads manager to the rest of the client through
 * callbacks. Requests to load or show a video come from the lobby, the buttons and the fast-game
 * popup and go through ads(), which builds the manager on first use. The manager reaches the
 * client through services_: popups, a toast and server requests. A hook at the end of the frame
 * ties in the canvas and the lobby once they exist.
 */
#include "app/ads_wiring.h"

#include "economy/free_chips.h"
#include "link/account.h"
#include "link/requests.h"
#include "link/server_client.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/lobby.h"
#include "shell/popups.h"
#include "table/fast_game.h"

namespace tess::app {
namespace {

// The waiting screen while a video plays has no time-out of its own: the manager's time limit ends it.
constexpr float kNoTimeout = 0.f;

sdk::StandInAdNetwork::Config standInConfig(const link::RequestPaths& paths, link::Settings& settings,
                                           std::function<sdk::RewardedVideoOverlay*()> makeOverlay) {
  sdk::StandInAdNetwork::Config c;
  // Evaluated at each call, so it follows the environment the settings hold at that moment. Both
  // objects are captured by reference and must outlive the networks.
  c.base = [&paths, &settings] {
    return settings.Environment() == link::QuillonEnvironment::Local ? paths.route() : std::string();
  };
  c.caFile = [&paths] { return paths.caFile(); };
  c.makeOverlay = std::move(makeOverlay);
  return c;
}

// The try-view body of the free-chips screen.
link::TryViewVideoRequestBody freeChipsBody() {
  const link::Settings* s = link::Settings::instance();
  return {link::Account::current().userId, s ? s->osType : "android", "default", false, "default", "reward"};
}

}  // namespace

// The makeOverlay callbacks capture this before canvas_ is constructed, so they may run only after
// construction. The adapters take the SDK objects as arguments, so the header must keep declaring
// those first.
AdsWiring::AdsWiring(Engine& engine, const link::RequestPaths& paths, link::FrontEndManager& hub,
                     link::HubRequests& requests, link::Settings& settings, float showTimeLimitSeconds)
    : requests_(requests),
      admobSdk_(standInConfig(paths, settings, [this] { return makeVideo(); })),
      unitySdk_(standInConfig(paths, settings, [this] { return makeVideo(); })),
      chartboostSdk_(standInConfig(paths, settings, [this] { return makeVideo(); })),
      yandexSdk_(standInConfig(paths, settings, [this] { return makeVideo(); })),
      admob_(admobSdk_, kAdMobUnitId),
      unity_(unitySdk_, kUnityGameId, false, Dispatcher::main()),
      chartboost_(chartboostSdk_, Dispatcher::main()),
      yandex_(yandexSdk_, kYandexBlockId, Dispatcher::main()),
      showTimeLimitSeconds_(showTimeLimitSeconds) {
  admob_.Start();
  economy::AdsServices s;
  s.setWaitingScreen = [](bool shown) { shell::PopUps::SetWaitingScreen(shown, kNoTimeout, false); };
  s.hideFastGamePopup = [] {
    if (table::FastGamePopup* p = table::FastGamePopup::instance()) p->Hide();
  };
  s.showNoAds = [this] {
    // Looked up at call time: the handle is empty until bindNew() has made the popup, and the
    // toast covers that case.
    if (economy::NoAdsPopup* p = noAds_.get()) {
      p->Show();
    } else {
      shell::PopUps::ShowToast(LanguageManager::Ads_NotAvailable());
    }
  };
  s.redChipsViewed = [this] { requests_.post_videoViewed(); };
  s.goldChipsViewed = [this] { requests_.post_videoViewed_gold(); };
  s.fastGameViewed = [this] { requests_.post_fastGameVideoViewed(); };
  // ads() hands services_ to the manager when it builds it, so the callbacks must be in place
  // before anything calls ads().
  services_ = std::move(s);
  // The networks start with the first game configuration (the server's order of them): nobody can
  // ask for a video before it, and their loads do not compete with the sign-in's requests.
  subs_ += hub.onGameConfig.subscribe([this](link::Json config) { ads().OnGameConfig(config); });

  table::FastGamePopup::showVideo = [this] { ads().ShowFastGame(); };
  auto& buttons = economy::FreeChipsVideoButton::services();
  buttons.showVideo = [this](link::VideoType type) {
    if (type == link::VideoType::Red) {
      ads().ShowRedChips();
    } else {
      ads().ShowGoldChips();
    }
  };
  buttons.askAgain = [this](link::VideoType type) {
    if (type == link::VideoType::Red) {
      requests_.post_tryViewVideo(freeChipsBody());
    } else {
      requests_.post_tryViewVideo_gold(freeChipsBody());
    }
  };
  // Only the address is kept, so the hub requests must live until the destructor clears these
  // services.
  buttons.tryViewAnswers = &requests_.onTryViewVideo;
  auto& watchAd = economy::WatchAdPopup::services();
  watchAd.redVideoReady = [this] { return ads().IsRedChipsAvailable(); };
  watchAd.openFreeChips = [] { shell::MenuManager::StaticSwitchMenuElement("FreeChips"); };

  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
}

AdsWiring::~AdsWiring() {
  // The hook goes first so that bindNew() cannot run during the teardown. Further down, subs_ is
  // cleared before manager_, because a game configuration arriving after the reset would make
  // ads() build a new manager.
  hook_.reset();
  // No network calls back once the wiring goes.
  admobSdk_.Stop();
  unitySdk_.Stop();
  chartboostSdk_.Stop();
  yandexSdk_.Stop();
  table::FastGamePopup::showVideo = nullptr;
  economy::FreeChipsVideoButton::services() = {};
  economy::WatchAdPopup::services() = {};
  subs_.clear();
  manager_.reset();
}

// Does its work only when the canvas or lobby node differs from the remembered one: with canvas A
// bound, later frames skip it, and a new canvas B gets its own popup.
void AdsWiring::bindNew() {
  shell::PopUps* hub = shell::PopUps::instance();
  scene::Node* canvas = hub ? hub->node().parent() : nullptr;
  if (canvas && canvas_.get() != canvas) {
    // Remembered before the popup is made, so a failure is logged once for this canvas instead of
    // on every frame.
    canvas_ = canvas;
    scene::World* w = canvas->world();
    scene::Node* made = w ? scene::instantiate(*w, kNoAds, canvas) : nullptr;
    if (made) made->setActive(false);  // hidden, and taking no touches, until shown
    noAds_ = made ? made->getComponent<economy::NoAdsPopup>() : nullptr;
    if (!noAds_) Log::error("ads: the no-ads popup cannot be made");
  }
  shell::MenuManager* lobby = shell::MenuManager::Instance();
  if (lobby && lobby_.get() != &lobby->node()) {
    lobby_ = &lobby->node();
    auto& s = lobby->services;
    s.freeChips.loadRedChips = [this] { ads().LoadRedChips(); };
    s.freeChips.loadGoldChips = [this] { ads().LoadGoldChips(); };
    s.fastGame.loadFastGame = [this] { ads().LoadFastGame(); };
    s.freeChips.setFreeChips = [](int red, int gold) { economy::FreeChipsMenu::SetPayouts(red, gold); };
    attachFreeChips(*lobby);
  }
}

// The free-chips screen's behaviour on the lobby's screen (its look is the lobby's template).
void AdsWiring::attachFreeChips(shell::MenuManager& lobby) {
  scene::Node* screen = lobby.freeChipsRect.get();
  if (!screen) {
    Log::error("ads: the lobby has no free-chips screen");
    return;
  }
  if (!screen->getComponent<economy::FreeChipsMenu>()) screen->addComponent<economy::FreeChipsMenu>();
  for (auto [path, type] : {std::pair{"Card/Red/Watch", link::VideoType::Red}, std::pair{"Card/Gold/Watch", link::VideoType::Gold}}) {
    scene::Node* watch = screen->find(path);
    // A missing button does not end the loop: without "Card/Red/Watch" the gold button is still
    // set up.
    if (!watch) {
      Log::error("ads: the free-chips screen has no {}", path);
      continue;
    }
    auto* b = watch->getComponent<economy::FreeChipsVideoButton>();
    if (!b) b = watch->addComponent<economy::FreeChipsVideoButton>();
    // Set on an existing component too, so the path decides the type whatever the template gave
    // it.
    b->_type = type;
  }
}

// services_ and the time limit are read once, when the manager is built. The returned reference
// holds until the destructor resets manager_.
economy::AdsManager& AdsWiring::ads() {
  if (!manager_) {
    manager_ = std::make_unique<economy::AdsManager>(
        economy::AdsManager::Adapters{admob_, unity_, chartboost_, yandex_}, services_, Dispatcher::main(),
        showTimeLimitSeconds_);
  }
  return *manager_;
}

// Climbs from the popup canvas to its topmost ancestor and looks for "Cover" there. While canvas_
// is still empty, each step passes the null on, and the caller gets null after one logged error.
sdk::RewardedVideoOverlay* AdsWiring::makeVideo() {
  // Over everything of the scene "Main" (the waiting screen too), as a network's video is over the app.
  scene::Node* root = canvas_.get();
  while (root && root->parent()) root = root->parent();
  scene::Node* canvas = root ? root->find("Cover") : nullptr;
  scene::World* w = canvas ? canvas->world() : nullptr;
  scene::Node* n = w ? scene::instantiate(*w, kVideo, canvas) : nullptr;
  auto* overlay = n ? n->getComponent<sdk::RewardedVideoOverlay>() : nullptr;
  if (!overlay) Log::error("ads: the video's overlay cannot be made");
  return overlay;
}

}  // namespace tess::app
