/*
 * Joins the offers, the VIP popups and the discount banner to the shell and the server in two
 * stages. The constructor fills the shared service tables and subscribes to the hub; a hook at the
 * end of the frame then watches for the popup canvas, the lobby and the profile panel, which
 * appear later and can be replaced, and sets up each new one once. The last game config is kept,
 * so that a banner made after its arrival still receives it. Handlers look the banner up anew
 * through its handle, and the destructor stops the hook and subscriptions before emptying the
 * tables.
 */
#include "app/offers_wiring.h"

#include "economy/discount_banner.h"
#include "economy/offers.h"
#include "economy/store.h"
#include "economy/vip_popups.h"
#include "link/account.h"
#include "link/requests.h"
#include "link/server_client.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "platform/sdk/page_view.h"
#include "shell/application.h"
#include "shell/lobby.h"
#include "shell/message_popup.h"
#include "shell/popups.h"
#include "shell/popups_manager.h"
#include "shell/user_info_panel.h"

namespace tess::app {
namespace {

// Without the popup queue the text is still shown, as a toast; with it the player gets a message
// with an OK button.
void tellPlayer(const std::string& text) {
  auto* queue = shell::PopupsManager::Instance();
  if (!queue) {
    shell::PopUps::ShowToast(text);
    return;
  }
  shell::MessagePopupData data;
  data.text = text;
  data.primaryLabel = LanguageManager::Common_OK();
  queue->ShowPopup<shell::MessagePopup>(&data);
}

// Returns null when the parent is in no world or the template cannot be instantiated, so callers
// must check. The name replaces the template's own and becomes part of the node's path.
scene::Node* make(scene::Node& parent, const char* templateName, const char* name) {
  scene::World* w = parent.world();
  scene::Node* made = w ? scene::instantiate(*w, templateName, &parent) : nullptr;
  if (!made) {
    Log::error("offers: {} cannot be made", templateName);
    return nullptr;
  }
  made->setName(name);
  return made;
}

}  // namespace

// The references are kept, so what they refer to must outlive this object. The service tables are
// shared by the whole process: a second instance would overwrite the first one's entries, and
// destroying either would empty them for both.
OffersWiring::OffersWiring(Engine& engine, const link::RequestPaths& paths, const link::ServerConfig& servers,
                           link::FrontEndManager& hub, link::HubRequests& requests, link::Settings& settings,
                           OffersOptions options)
    : paths_(paths), servers_(servers), requests_(requests), settings_(settings), options_(std::move(options)) {
  auto& o = economy::Offers::services();
  o.rateUs = [this](int state) { requests_.post_rateUs(state); };
  // With no update page set, the button does nothing.
  o.openUpdatePage = [this] {
    if (!options_.updatePage.empty()) Application::OpenURL(options_.updatePage);
  };
  o.switchMenuElement = [](const std::string& element) { shell::MenuManager::StaticSwitchMenuElement(element); };
  // Read at each call, so a token renewed in the meantime is the one used.
  o.sessionToken = [] { return link::SessionTokens::current().JWT; };
  o.pageHosts = [this] { return pageHosts(); };

  auto& v = economy::vipServices();
  v.changeName = [this](const std::string& name, std::function<void(bool)> done) {
    requests_.post_changeVipName(name, std::move(done));
  };
  v.showName = [](const std::string& name) { shell::MenuManager::ChangeName(name); };
  v.currentName = [] { return link::Account::current().username; };
  v.showMessage = tellPlayer;
  v.inGame = [] { return shell::MenuManager::inGame; };
  v.openVipBuy = [] { shell::PopUps::VIP_Buy(); };
  v.openStoreVip = [] { shell::MenuManager::StaticSwitchMenuElement("BuyChips VIP"); };
  v.buyVip = [](int index) { economy::IAPManager::PurchaseProduct_VIP(index); };
  // Index 0, 1 or 2 picks week, month or year; with 1, the first pack of type "month" gives its
  // "red" bonus. The answer is 0 without a lobby, outside that range, without such a pack or
  // without a "red" entry. The range is checked before kTypes is read.
  v.vipBonusRed = [](int index) {
    static constexpr const char* kTypes[] = {"week", "month", "year"};
    const shell::MenuManager* m = shell::MenuManager::Instance();
    if (!m || index < 0 || index > 2) return 0;
    for (const shell::VipPack& p : m->vipPacks)
      if (p.type == kTypes[index]) {
        auto red = p.bonus.find("red");
        return red == p.bonus.end() ? 0 : red->second;
      }
    return 0;
  };

  subs_ += hub.onGameConfig.subscribe([this](link::Json config) {
    // Stored even when there is no banner yet, for attachBanner to replay.
    lastConfig_ = config;
    if (economy::DiscountTimer* b = banner()) b->OnGameConfig(config);
  });
  // A failed connection asks for the offers once a launch (not at every failed attempt), and only
  // for a signed-in player.
  subs_ += hub.onConnectError.subscribe([this, &hub](const std::string&) {
    // The player is checked before the flag is set, so a failure before sign-in does not use up
    // the one request.
    if (offersAfterConnectError_ || hub.playerId() == 0) return;
    offersAfterConnectError_ = true;
    requests_.post_getOffers(link::AppState::AppLaunch);
  });
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
}

OffersWiring::~OffersWiring() {
  hook_.reset();
  subs_.clear();
  lobbySubs_.clear();
  economy::Offers::services() = {};
  economy::vipServices() = {};
}

// The host list from the options replaces the default entirely, it does not add to it. The default
// loop relies on the environments being numbered from 0 without gaps.
std::vector<std::string> OffersWiring::pageHosts() const {
  if (!options_.pageHosts.empty()) return options_.pageHosts;
  std::vector<std::string> hosts;
  for (int e = 0; e < link::kEnvironmentCount; ++e)
    hosts.push_back(servers_.environment(static_cast<link::QuillonEnvironment>(e)).host);
  return hosts;
}

// Null before the lobby exists and after its node has gone.
economy::DiscountTimer* OffersWiring::banner() const {
  scene::Node* n = banner_.get();
  return n ? n->getComponent<economy::DiscountTimer>() : nullptr;
}

void OffersWiring::bindNew() {
  shell::PopUps* hub = shell::PopUps::instance();
  scene::Node* canvas = hub ? hub->node().parent() : nullptr;
  if (canvas && canvas_.get() != canvas) {
    // Remembered before the popups are made, so a template that fails is logged once and not tried
    // again at the end of each frame.
    canvas_ = canvas;
    makePopups(*canvas);
    // Captures nothing and looks the view up when an offer comes, so it does not depend on
    // makePopups having succeeded.
    hub->services.openOffers = [](int kind, bool closeButton, bool okButton, std::deque<std::string> urls) {
      if (economy::Offers* view = economy::Offers::instance()) {
        view->Open(kind, closeButton, okButton, std::move(urls));
      } else {
        Log::error("offers: no offers view; the offer is not shown");
      }
    };
  }
  shell::MenuManager* lobby = shell::MenuManager::Instance();
  if (lobby && lobby_.get() != &lobby->node()) {
    lobby_ = &lobby->node();
    attachBanner(*lobby);
  }
  shell::UserInfoPanel* profile = shell::UserInfoPanel::instance();
  if (profile && profile_.get() != &profile->node()) {
    profile_ = &profile->node();
    // The panel has its own table, so a replaced panel needs these entries again.
    profile->services.eraseLeaveRate = [this](std::function<void(bool)> done) {
      requests_.post_eraseLeaveRate(std::move(done));
    };
    profile->services.showMessage = tellPlayer;
  }
}

void OffersWiring::makePopups(scene::Node& canvas) {
  shell::PopUps* hub = shell::PopUps::instance();
  struct Popup {
    const char* templateName;
    const char* name;
    scene::NodeHandle shell::PopUps::*slot;
  };
  const Popup popups[] = {{"views/VipBuyPopup", "VipBuy", &shell::PopUps::vipBuyGameobject},
                          {"views/VipEditNamePopup", "VipEditName", &shell::PopUps::vipEditNameGameobject},
                          {"views/VipExpiredPopup", "VipExpired", &shell::PopUps::vipExpiredGameobject},
                          {"views/VipInfoPopup", "VipInfo", &shell::PopUps::vipInfoGameobject}};
  // A popup that cannot be made is skipped and the others are still offered. They start inactive;
  // the hub reaches each through its slot.
  for (const Popup& p : popups) {
    scene::Node* made = make(canvas, p.templateName, p.name);
    if (!made) continue;
    made->setActive(false);
    if (hub) hub->*p.slot = made;
  }
  scene::Node* offers = make(canvas, kOffers, "Offers");
  auto* view = offers ? offers->getComponent<economy::Offers>() : nullptr;
  // A missing node, component or page view all end in null here and are reported together below.
  sdk::StandInPageView* page = view ? view->webView.get() : nullptr;
  if (!page) {
    Log::error("offers: the offers view has no page view");
    return;
  }
  sdk::StandInPageView::Config c;
  // Asked through a lambda and not stored as a value, so a change of environment in the settings
  // takes effect. Pages load in the Local environment alone.
  c.available = [this] { return settings_.Environment() == link::QuillonEnvironment::Local; };
  c.caFile = [this] { return paths_.caFile(); };
  c.scheme = options_.messageScheme;
  page->configure(std::move(c));
}

void OffersWiring::attachBanner(shell::MenuManager& target) {
  shell::MenuManager* lobby = &target;
  scene::Node* pick = lobby->gamePickRect.get();
  if (!pick) {
    Log::error("offers: the lobby has no game pick for the discount banner");
    return;
  }
  scene::Node* made = make(*pick, kBanner, "DiscountBanner");
  auto* timer = made ? made->getComponent<economy::DiscountTimer>() : nullptr;
  if (!timer) return;
  banner_ = made;
  // Our game pick shows the cash games' carousel in the middle and the tournament and team entries
  // in the bottom bar, which has no room below it: the carousel alone makes room for the banner (its
  // content is centred by the carousel, which a scale of its own would throw off).
  timer->_cashGames = pick->find("Carousel");
  // The first pair of brackets fetches the shared clock function, the second calls it, so a clock
  // replaced later is picked up.
  timer->clock = [] { return economy::storeWallClock()(); };
  // A handle, not the raw pointer: once the lobby is gone, the element's name is empty and the tap
  // does nothing.
  scene::Handle<shell::MenuManager> menu(lobby);
  timer->services.currentElement = [menu] { return menu ? menu->CurrentMenuElementName() : std::string(); };
  timer->services.openStore = [menu] {
    if (shell::MenuManager* m = menu.get()) m->OnDiscountButtonClick();
  };
  // Drops the subscriptions to the previous lobby before adding those to the new one.
  lobbySubs_.clear();
  auto enter = [this](std::string screen) {
    if (economy::DiscountTimer* b = banner()) b->OnEnter(screen);
  };
  auto exit = [this](std::string screen) {
    if (economy::DiscountTimer* b = banner()) b->OnExit(screen);
  };
  // The game pick and the cash games share both handlers; the screen's name tells the banner which
  // one it is.
  lobbySubs_ += lobby->OnGamePickEnter.subscribe(enter);
  lobbySubs_ += lobby->OnCashGamesEnter.subscribe(enter);
  lobbySubs_ += lobby->OnGamePickExit.subscribe(exit);
  lobbySubs_ += lobby->OnCashGamesExit.subscribe(exit);
  // Comes last because the config may start the banner at once, and it then needs its clock and
  // services.
  if (lastConfig_) timer->OnGameConfig(*lastConfig_);
}

}  // namespace tess::app
