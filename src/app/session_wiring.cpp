/*
 * Builds the objects of a player's session in order of need and joins them by callbacks: the hub's
 * requests first, then the sign-in, the teams, the tournaments, the social networks and the store.
 * The constructor ties what lives as long as the session. Screens come and go with the scene, so
 * bindNew looks for them at the end of every frame and ties each one whose live instance differs
 * from the handle remembered at the last binding. Many callbacks look their screen up at the
 * moment they run, because it may not exist yet or may have been replaced. The destructor stops
 * the frame hook first and then takes the objects down, users before what they use.
 */
#include "app/session_wiring.h"

#include "app/account_table_ties.h"
#include "app/team_members_wiring.h"
#include "app/team_wiring.h"

#include "economy/free_chips.h"
#include "economy/store_screen.h"
#include "link/friends_games.h"
#include "link/team_events.h"
#include "link/game_services.h"
#include "link/reporting.h"
#include "link/welcome.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/template_library.h"
#include "rewards/badges.h"
#include "rewards/chest.h"
#include "app/hot_offer_wiring.h"
#include "economy/hot_offer.h"
#include "rewards/level_up_popup.h"
#include "rewards/wheel.h"
#include "rewards/wheel_popup.h"
#include "shell/account_popups.h"
#include "shell/blocked_user_popup.h"
#include "shell/friends_popup.h"
#include "shell/festivals.h"
#include "shell/lobby.h"
#include "shell/login_loading.h"
#include "shell/menu_settings.h"
#include "shell/message_popup.h"
#include "shell/popups.h"
#include "shell/popups_manager.h"
#include "shell/registration_screen.h"
#include "shell/sound.h"
#include "shell/user_info_panel.h"
#include "table/game_manager.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/tournament_model.h"

namespace tess::app {
namespace {

// Queues a plain message with one OK button. Without a popup queue the message is dropped and its
// title goes to the log, which is why the strings are moved from only after that check.
void showMessage(std::string title, std::string text) {
  auto* queue = shell::PopupsManager::Instance();
  if (!queue) {
    Log::warning("popups: no popup queue for \"{}\"", title);
    return;
  }
  shell::MessagePopupData data;
  data.title = std::move(title);
  data.text = std::move(text);
  data.primaryLabel = LanguageManager::Common_OK();
  queue->ShowPopup<shell::MessagePopup>(&data);
}

// The popups of a user-popup list, queued one after the other; none while a game runs: the offer
// of a video for red chips (type 0, only while one is ready) and the account-issue notices (type 2).
void queueUserPopups(const link::Json& popups) {
  // The running game is tested once for the whole list, so a list that arrives during a game is
  // dropped here and not kept for later.
  if (!popups.is_array() || shell::MenuManager::inGame) return;
  for (const link::Json& entry : popups) {
    if (!entry.is_object()) continue;
    auto type = entry.find("type");
    // A malformed entry is passed over without ending the loop, so the entries after it still
    // show. The type must be a JSON integer: {"type": 2} is handled, {"type": "2"} is skipped.
    if (type == entry.end() || !type->is_number_integer()) continue;
    if (type->get<int>() == 0) {
      // The readiness callback may be unset, and an unset one counts as "no video ready". The test
      // comes before the popup is queued so that the player is not offered a video that cannot be
      // played.
      const auto& ready = economy::WatchAdPopup::services().redVideoReady;
      if (!ready || !ready()) {
        Log::info("user popups: the offer of a video is skipped, no red-chips video is ready");
        continue;
      }
      economy::WatchAdPopup::DataContainer none;
      if (auto* queue = shell::PopupsManager::Instance()) queue->ShowPopup<economy::WatchAdPopup>(&none);
      continue;
    }
    // Type 1 is a hot offer. The whole entry is handed over together with a function that reads
    // the in-game flag, so the flag can be asked again later than the check at the top of this
    // function.
    if (type->get<int>() == 1) {
      economy::queueHotOffer(entry, [] { return shell::MenuManager::inGame; });
      continue;
    }
    if (type->get<int>() != 2) continue;
    auto data = entry.find("data");
    if (data == entry.end()) {
      Log::error("user popups: an account-issue entry without \"data\" is skipped");
      continue;
    }
    // Read may give no container for the data it gets; such a notice is skipped and the loop goes
    // on.
    auto container = shell::AccountIssuesPopup::Read(*data);
    if (!container) continue;
    if (auto* queue = shell::PopupsManager::Instance()) queue->ShowPopup<shell::AccountIssuesPopup>(&*container);
  }
}

}  // namespace

SessionWiring::SessionWiring(Engine& engine, ServerLink& link, link::Settings& settings,
                             table::TableSession& tableSession, const render::SpriteRegistry& sprites, Preferences& platformAccounts,
                             Preferences* storeTransactions)
    : link_(link), settings_(settings), sprites_(sprites), platformAccounts_(platformAccounts) {
  link::HubRequestsEnvironment env;
  env.paths = &link.paths();
  env.hub = &link.hub();
  env.settings = &settings;
  env.report = [](const std::exception& e) { link::ReportingService::instance().Send(e); };
  // The error log is looked up at each call and may be null; the line then goes to the local log,
  // so it is not lost.
  env.errorLog = [this](const std::string& line) {
    if (auto* log = link_.errorLog()) {
      log->post_errorLog(line);
    } else {
      Log::error("{}", line);
    }
  };
  // Without an error log just the record's type and user id are written locally; the rest of the
  // record is not kept.
  env.recordLog = [this](const link::ReportData& record) {
    if (auto* log = link_.errorLog()) {
      log->RecordLog(record);
    } else {
      Log::error("error log: {} of user {} is not sent (no error log)", record.type, record.userId);
    }
  };
  env.setInput = [this](bool on) { setInput(on); };
  requests_ = std::make_unique<link::HubRequests>(std::move(env));
  requests_->markPlayerVip = [] { table::GameManager::SetPlayerVIP(); };
  requests_->defaultAvatar = [this](int gender) { return defaultAvatar(gender); };

  link::SignInEnvironment signEnv;
  signEnv.hub = &link.hub();
  signEnv.requests = requests_.get();
  signEnv.paths = &link.paths();
  signEnv.settings = &settings;
  signIn_ = std::make_unique<link::SignIn>(std::move(signEnv));
  // Makes a new adapter on each call. All of them work over the same platformAccounts_, which
  // outlives the session.
  signIn_->makeGuestAdapter = [this] {
    return std::make_unique<link::DesktopGameServicesLogin>(platformAccounts_);
  };
  // A reference into the sign-in itself, so the callbacks set through it below take effect on
  // signIn_ although it has already been made.
  auto& services = signIn_->services;
  services.setInput = [this](bool on) { setInput(on); };
  services.showLoginFailed = [] { shell::PopUps::ShowLoginFailed(); };
  services.startLoading = [](int n) { shell::LoginLoading::StartLoading(n); };
  services.stopLoading = [](float delay) { shell::LoginLoading::Stop(delay); };
  teams_ = std::make_unique<TeamWiring>(engine, link, *requests_, settings, [this](bool on) { setInput(on); }, defaultAvatar(0));
  services.initializeTeams = [this] { teams_->game().Initialize(); };
  tournaments_ = std::make_unique<TournamentWiring>(engine, link, *requests_, tableSession);
  teamMembers_ = std::make_unique<TeamMembersWiring>(engine, link, *teams_, tournaments_->model());
  gifts_ = std::make_unique<GiftWiring>(link);
  // The sign-in's fast-game data goes where the answers of the fast-game data request go.
  services.processFastGameData = [this](const nlohmann::json& data) { requests_->onFastGameData.raise(data); };
  services.initializeTournaments = [this] { tournaments_->signedIn(); };
  services.setReportedUserId = [](int id) { link::ReportingService::instance().SetUserId(id); };
  // Signing in brings the badges and the level together. Later changes come as two separate
  // events, onUserBadges and onBadgesLevel, which are subscribed below and feed the same Badges
  // instance.
  services.parseBadges = [](const nlohmann::json& badges, int level) {
    auto& b = rewards::Badges::instance();
    b.ParseBadges(badges);
    b.SetLevel(level);
  };
  subs_ += requests_->onUserBadges.subscribe([](nlohmann::json badges) { rewards::Badges::instance().ParseBadges(badges); });
  subs_ += requests_->onFestivals.subscribe([](nlohmann::json list) {
    if (auto* festivals = shell::FestivalsManager::instance()) festivals->Parse(list);
  });
  subs_ += requests_->onBadgeReInitializeAllowed.subscribe([] { rewards::Badges::instance().ReInitializeAllowed = true; });
  subs_ += requests_->onBadgesLevel.subscribe([](int level) { rewards::Badges::instance().SetLevel(level); });
  subs_ += requests_->onBadgeRewards.subscribe([this](nlohmann::json claims) { showBadgeRewards(claims); });

  sdk::StandInProvider::Config provider;
  // The environment is read whenever the provider asks for its base, not fixed here, so a change
  // of the setting is seen at the next call. The store's base in makeStore works the same way.
  provider.base = [this] {
    return settings_.Environment() == link::QuillonEnvironment::Local ? link_.paths().route() : std::string();
  };
  provider.caFile = [this] { return link_.paths().caFile(); };
  socialProvider_ = std::make_unique<sdk::StandInProvider>(std::move(provider), platformAccounts_);
  okPlugin_ = std::make_unique<sdk::StandInOkPlugin>(*socialProvider_, platformAccounts_);
  facebook_ = std::make_unique<sdk::StandInFacebookSdk>(*socialProvider_, platformAccounts_);
  vk_ = std::make_unique<sdk::StandInVkSdk>(*socialProvider_);
  social_ = std::make_unique<link::SocialManager>(*signIn_, link.hub(),
                                                  link::SocialSdks{okPlugin_.get(), facebook_.get(), vk_.get()});

  makeStore(storeTransactions);

  rooms_.install(link.hub(), Dispatcher::main());
  link::installFriendsGameEvents(link.hub(), Dispatcher::main());
  link::installTeamEvents(link.hub(), Dispatcher::main(), link::SessionTokens::current());
  link::installWelcomeTask(link.hub(), *requests_, Dispatcher::main());
  registration_ = requests_->onRegistrationRequired.subscribe([] {
    if (auto* manager = shell::RegistrationManager::Instance()) {
      manager->ShowRegistrationScreen();
    } else {
      Log::warning("registration: the server asks for it, but there is no registration screen");
    }
  });
  // A grant from the server (event 36): its popups hold their chips, the balances are asked for
  // again, and each popup counts its colours in as the chips land.
  requests_->InstallChargeEvent([] { return shell::MenuManager::inGame; });
  subs_ += requests_->onChargeNotifications.subscribe([this](nlohmann::json notifications) { showGrants(notifications); });
  userPopups_ = requests_->onUserPopups.subscribe([](link::Json popups) { queueUserPopups(popups); });
  // Screens can appear in any frame, so the check runs at the end of every one. When nothing is
  // new it costs a few instance lookups and comparisons.
  hook_ = engine.addHook(FramePhase::EndOfFrame, [this](const Time&) { bindNew(); });
}

// The hook goes first so that bindNew cannot run on objects that are already gone. Then each user
// goes before what it holds: the purchase flow before its store, the social manager before the
// three networks, the networks before their provider, the sign-in before the requests it points
// to.
SessionWiring::~SessionWiring() {
  hook_.reset();
  userPopups_.reset();
  registration_.reset();
  // Gives input back if the session ends while a request or the sign-in has it blocked.
  inputBlock_.release();
  // The hub belongs to the server link and outlives this object. Its welcome task was installed
  // with a reference to the requests, so it must be taken out before they are destroyed.
  link_.hub().setWelcomeTask(nullptr);
  iap_.reset();
  standInStore_.reset();
  social_.reset();
  vk_.reset();
  facebook_.reset();
  okPlugin_.reset();
  socialProvider_.reset();
  signIn_.reset();
  tournaments_.reset();
  requests_.reset();
}

void SessionWiring::makeStore(Preferences* storeTransactions) {
  sdk::StandInStore::Config store;
  store.base = [this] {
    return settings_.Environment() == link::QuillonEnvironment::Local ? link_.paths().route() : std::string();
  };
  store.caFile = [this] { return link_.paths().caFile(); };
  store.makeSheet = [this] { return makeStoreSheet(); };
  store.texts = [] {
    namespace lm = LanguageManager;
    return sdk::StoreSheetTexts{lm::Store_Sheet_Name(),    lm::Store_Sheet_Buy(),      lm::Store_Sheet_Cancel(),
                                lm::Common_OK(),           lm::Store_Sheet_Processing(), lm::Store_Sheet_Declined(),
                                lm::Store_Sheet_Pending(), lm::Store_Sheet_Failed()};
  };
  // Without a file for the transactions the store uses memoryTransactions_, a member, so that the
  // reference stays valid as long as the store. Purchases left unfinished there do not survive the
  // end of the session.
  standInStore_ = std::make_unique<sdk::StandInStore>(std::move(store), platformAccounts_,
                                                      storeTransactions ? *storeTransactions : memoryTransactions_);
  economy::StoreServices services;
  services.hideWaitingScreen = [] { shell::PopUps::SetWaitingScreen(false, 0.f, false); };
  services.setNums = [](int discount, std::int64_t endDate) { economy::BuyChips::SetNums(discount, endDate); };
  services.report = [](const std::exception& e) { link::ReportingService::instance().Send(e); };
  services.sendBuyChips = [this](const std::string& receipt, const std::string& currency, const std::string& amount,
                                 bool report, std::function<void(link::BuyChipsOutcome)> done) {
    requests_->post_sendBuyChips(receipt, currency, amount, report, std::move(done));
  };
  // The title is the same in both cases; the text tells the player whether the credit will be
  // tried again or was refused.
  services.showCreditDelayed = [](bool willRetry) {
    showMessage(LanguageManager::Store_CreditDelayed_Title(),
                willRetry ? LanguageManager::Store_CreditDelayed() : LanguageManager::Store_CreditRefused());
  };
  iap_ = std::make_unique<economy::IAPManager>(*standInStore_, std::move(services));
}

void SessionWiring::makeStoreScreen(shell::MenuManager& lobby) const {
  // The store's tabs and packs on the lobby's store screen (the screen's frame is the lobby's).
  scene::Node* screen = lobby.buyChipsRect.get();
  scene::Node* card = screen ? screen->findChild("Card") : nullptr;
  // Does nothing when the lobby has no store card or the card already holds the store, so a
  // repeated call does not add a second copy.
  if (!card || card->findChild("BuyChipsStore")) return;
  scene::World* world = card->world();
  scene::Node* store = world ? scene::instantiate(*world, "views/BuyChipsStore", card) : nullptr;
  if (!store) {
    Log::error("store: the store screen's content cannot be made");
    return;
  }
  store->setSiblingIndex(0);  // under the screen's title and back button
}

// Makes a new sheet at each call and returns null, with an error in the log, when any step fails.
// The popup hub serves as the way into the scene: the code climbs from its node to the root and
// looks for "Cover" from there, so without a live hub no sheet can be made.
sdk::StoreSheet* SessionWiring::makeStoreSheet() const {
  // Over everything of the scene "Main", as a platform store's sheet is over the app.
  shell::PopUps* popups = shell::PopUps::instance();
  scene::Node* root = popups ? &popups->node() : nullptr;
  while (root && root->parent()) root = root->parent();
  scene::World* world = root ? root->world() : nullptr;
  scene::Node* canvas = root ? root->find("Cover") : nullptr;
  scene::Node* sheet = world && canvas ? scene::instantiate(*world, "sdk/StoreSheet", canvas) : nullptr;
  sdk::StoreSheet* s = sheet ? sheet->getComponent<sdk::StoreSheet>() : nullptr;
  if (!s) Log::error("store: the store's sheet cannot be made");
  return s;
}

void SessionWiring::bindWheel(shell::MenuManager& lobby) {
  // The wheel's screen on the lobby's wheel page, and the turning picture on its button.
  scene::Node* page = lobby.wheelGameobject.get();
  if (page && !page->findChild("WheelScreen")) {
    scene::World* world = page->world();
    if (!world || !scene::instantiate(*world, "views/WheelScreen", page)) Log::error("wheel: the wheel's screen cannot be made");
  }
  // The component is added once; a button that already has a WheelButton is left as it is.
  if (scene::Button* b = lobby.wheelMenuButton.get(); b && !b->node().getComponent<rewards::WheelButton>())
    b->node().addComponent<rewards::WheelButton>();
  auto& s = lobby.services;
  // The reply has three outcomes. Data that cannot be read gives false, so there is no wheel this
  // time; a live wheel whose Init refuses the data gives nullopt; otherwise the result is the
  // data's own `allowed`. With no wheel view yet, `allowed` is returned at once and bindNew passes
  // the stored data on when the view appears.
  s.upperPanel.loadWheel = [this](const nlohmann::json& reply) -> std::optional<bool> {
    std::string problem;
    const std::optional<rewards::WheelData> data = rewards::readWheelData(reply, problem);
    if (!data) {
      Log::error("wheel: the wheel data cannot be drawn ({}); no wheel this time", problem);
      return false;
    }
    // The wheel's view is made when it is first opened: until then the data waits here.
    wheelData_ = *data;
    rewards::Wheel_Controller* wheel = rewards::Wheel_Controller::Instance();
    if (!wheel) return data->allowed;
    if (!wheel->Init(*data, 2.f)) return std::nullopt;
    return data->allowed;
  };
  s.upperPanel.startWheel = [] {
    if (auto* wheel = rewards::Wheel_Controller::Instance()) wheel->StartGrow();
  };
  // OnEndReward is static and outlives any one lobby. Without clearing, a second lobby would add a
  // second handler and each finished prize would close the wheel twice.
  wheelSubs_.clear();
  // The wheel goes when its popup closes (the prize's chips have landed by then), not at the
  // collect press: the prize waits for the server's answer, and its flight must not be cut off.
  wheelSubs_ += rewards::Wheel_Controller::OnEndReward.subscribe([] {
    shell::MenuManager* m = shell::MenuManager::Instance();
    rewards::Wheel_Controller* wheel = rewards::Wheel_Controller::Instance();
    if (wheel) {
      wheel->FadeShine(1.5f);
      wheel->DisableAfterDelay(3.f);
    }
    // The state is read now, not when the wheel is disabled. The lobby gets the same 3 seconds as
    // DisableAfterDelay, so both delays should be changed together.
    const bool another = wheel && wheel->state() == rewards::Wheel_Controller::State::Idle;
    if (m) m->wheelClosed(another, 3.f);
  });
}

// Gender 1 gives the female picture and every other value the male one, so the 0 passed to the
// teams' wiring gives "avatar/male". The result is null when the registry lacks the sprite.
render::BitmapPtr SessionWiring::defaultAvatar(int gender) const {
  auto sprite = sprites_.find(gender == 1 ? "avatar/female" : "avatar/male");
  return sprite ? sprite->bitmap : nullptr;
}

// The requests, the sign-in and the teams all share this one block, and calls are not counted:
// after off, off, on the input is free again. A caller that turns input on therefore also ends a
// block that another caller asked for.
void SessionWiring::setInput(bool enabled) {
  if (enabled) {
    inputBlock_.release();
    return;
  }
  // Keeps the block already held. With no event system manager nothing is blocked, and the request
  // is not remembered for later.
  if (inputBlock_.held()) return;
  if (auto* esm = EventSystemManager::Instance()) inputBlock_ = esm->Block();
}

// Each section follows one pattern: fetch the live instance, compare it with the remembered
// handle, and on a difference store the handle and set the callbacks. A screen already bound is
// skipped, so its callbacks are set once per instance, and a call at any time is harmless when
// nothing has changed.
void SessionWiring::bindNew() {
  shell::PopUps* popups = shell::PopUps::instance();
  if (popups && popups_.get() != popups) {
    popups_ = popups;
    auto& s = popups->services;
    s.hideTeamScreen = [this] { teams_->game().HideTeamScreen(); };
    s.showLoginFailed = [] {
      if (auto* p = shell::LoginFailPopup::instance()) p->Show();
    };
    s.showBlockedUser = [](std::chrono::system_clock::time_point until) {
      auto* popup = shell::BlockedUserPopup::instance();
      if (!popup) {
        Log::warning("popups: no blocked-account popup");
        return;
      }
      popup->Initialize(until);
      popup->Show();
    };
    s.showRichUnavailable = [] { showMessage(LanguageManager::Game_Rich(), LanguageManager::RichGamePopup_Description()); };
    s.inGame = [] { return shell::MenuManager::inGame; };
    s.sendStopWaiting = [this] { link::sendStopWaiting(link_.hub()); };
    s.requestGameConfig = [this] { requests_->GetGameConfig(); };
    s.goMenuFromGame = [] { shell::MenuManager::GoMenuFromGame(); };
    s.switchMenuElement = [](std::string_view name) { shell::MenuManager::StaticSwitchMenuElement(std::string(name)); };
    s.storeInitialized = [this] { return iap_->IsInitialized(); };
    s.devMode = [this] { return settings_.devMode(); };
    bindGrants(*popups);
    s.hideTournament = [this] { tournaments_->model().HideTournament(); };
    // Shows the level-up popup, making it on first use. Capturing `popups` fits here because the
    // callback is stored in that same hub's services. A popup made here gets its afterClose and
    // its chest's collect point at the next bindNew, which is after this Show.
    s.levelUp = [popups](const std::vector<std::string>& levels, int red, int green, int gold) {
      std::vector<int> numbers;
      // The levels arrive as text, for example "12" and "13" become 12 and 13. std::stoi throws on
      // text that does not begin with a number, so the caller must pass numeric strings.
      for (const std::string& l : levels) numbers.push_back(std::stoi(l));
      if (!rewards::LevelUpPopUp::Instance()) {
        // The popup is made the first time it shows, over the popup layer's queue.
        scene::Node* root = &popups->node();
        while (root->parent()) root = root->parent();
        scene::Node* layer = root->find("PopupCanvas/PopupsLayer");
        scene::World* world = layer ? layer->world() : nullptr;
        scene::Node* made = world ? scene::instantiate(*world, "views/LevelUpPopup", layer) : nullptr;
        if (made) made->setName("LevelUp");
        else Log::error("level-up: the level-up popup cannot be made");
      }
      // Asked again because making the popup may have failed. In that case the chips are added
      // straight to the lobby's counters with no delays, so that the reward still shows in the
      // balances.
      if (auto* popup = rewards::LevelUpPopUp::Instance()) {
        popup->Show(numbers, red, green, gold);
      } else {
        Log::warning("level-up: no level-up popup; the chips are counted in at once");
        shell::MenuManager::AddChips(red, green, gold, 0.f, 0.f, 0.f);
      }
    };
  }
  rewards::LevelUpPopUp* levelUp = rewards::LevelUpPopUp::Instance();
  if (levelUp && levelUp_.get() != levelUp) {
    levelUp_ = levelUp;
    levelUp->afterClose = [this] { requests_->post_getBadgeRewards(); };
    if (rewards::ChestController* chest = levelUp->chest())
      chest->collectPoint = [](rewards::ChestController::Colour colour) -> std::optional<scene::Vec3> {
        shell::MenuManager* m = shell::MenuManager::Instance();
        if (!m) return std::nullopt;
        // Any colour other than Red and Green is aimed at the yellow counter. No point is given
        // when there is no lobby or the counter is not active in the scene.
        const scene::Handle<scene::Text>& t = colour == rewards::ChestController::Red     ? m->redChipsText
                                              : colour == rewards::ChestController::Green ? m->greenChipsText
                                                                                          : m->yellowChipsText;
        scene::Node* n = t ? &t->node() : nullptr;
        if (!n || !n->activeInHierarchy()) return std::nullopt;
        return n->transform().worldPosition();
      };
  }
  shell::FriendsPopup* friends = shell::FriendsPopup::instance();
  if (friends && friends_.get() != friends) {
    friends_ = friends;
    friends->bindHub(link_.hub());
    tieFriendsPopupToTable(*friends);
  }
  shell::UserInfoPanel* profile = shell::UserInfoPanel::instance();
  if (profile && profile_.get() != profile) {
    profile_ = profile;
    profile->services.defaultAvatar = [this](int gender) { return defaultAvatar(gender); };
    bindBadgeStrip(*profile);
    // Gives null when the teams' game has no picture for the user, so the panel must accept a null
    // bitmap.
    profile->services.cachedTeamAvatar = [this](int userId) -> render::BitmapPtr {
      const auto* picture = teams_->game().Avatar(userId);
      return picture ? picture->value() : nullptr;
    };
  }
  shell::MenuManager* lobby = shell::MenuManager::Instance();
  if (lobby && lobby_.get() != lobby) {
    lobby_ = lobby;
    // The lobby gets the hub, the requests and the room events first; its service callbacks and
    // the content of its wheel, badge, resource and offer parts follow.
    lobby->bind(link_.hub(), *requests_, rooms_);
    makeStoreScreen(*lobby);
    auto& s = lobby->services;
    s.store.storeInitialized = [this] { return iap_->IsInitialized(); };
    s.store.initializePurchasing = [this](int discount, std::int64_t endDate) { iap_->InitializePurchasing(discount, endDate); };
    s.store.buyChipsAppear = [](bool value) { economy::BuyChips::Appear(value); };
    s.store.buyChipsEnableTab = [](int index) { economy::BuyChips::EnableTab(index); };
    s.store.buyChipsInit = [] { economy::BuyChips::Init(); };
    s.upperPanel.openSettings = [] { shell::MenuSettings::OpenSettings(); };
    s.upperPanel.openUserPanel = [] {
      if (auto* panel = shell::UserInfoPanel::instance()) panel->ShowPlayerPanel();
    };
    s.playLobbyMusic = [] {
      if (auto* music = shell::MusicManager::instance()) music->PlayMusic();
    };
    s.fastGame.showFastGamePopup = [] { showMessage(LanguageManager::Games_Fast_Game(), LanguageManager::Games_Fast_Availability()); };
    s.tournaments.setTournamentMinLevel = [](int level) { tournaments::TournamentManager::minLevel = level; };
    s.tournaments.setTournamentBetWin = [](const std::string& type, int bet, int win) {
      tournaments::TournamentGamePick::SetBetWin(type, bet, win);
    };
    s.tournaments.setTournamentMinimumLevel = [](const std::string& type, int level) {
      tournaments::TournamentGamePick::SetMinimumLevel(type, level);
    };
    s.tournaments.hideTournament = [this] { tournaments_->model().HideTournament(); };
    s.tournaments.updateTournamentUser = [this] { tournaments_->model().UpdateGetUser(); };
    bindWheel(*lobby);
    bindBadges(*lobby);
    bindAddResources(*lobby);
    bindHotOffersAndRealCard(*requests_, *lobby);
  }
  rewards::Wheel_Controller* wheel = rewards::Wheel_Controller::Instance();
  if (wheel && wheel_.get() != wheel) {
    wheel_ = wheel;
    wheel->sendRolled = [this](std::function<void(bool)> done) { requests_->post_sendWheelRolled(std::move(done)); };
    // Covers the wheel whose data came before its view: loadWheel could not call Init then, so it
    // happens here with the same 2.f. The data is not cleared afterwards, so a wheel view made
    // later starts from the last data received.
    if (wheelData_) wheel->Init(*wheelData_, 2.f);
  }
  rewards::Wheel_PopUP* wheelPopup = rewards::Wheel_PopUP::Instance();
  if (wheelPopup && wheelPopup_.get() != wheelPopup) {
    wheelPopup_ = wheelPopup;
    auto& w = wheelPopup->services;
    w.refreshBalances = [this](std::function<void(bool)> done) { requests_->post_refreshBalances(std::move(done)); };
    // A discount won on the wheel has to reach three places: the purchase flow, the buy-chips
    // screen and the account. The account keeps a point in time instead of a duration, so 3600000
    // milliseconds become an end date one hour from now.
    w.applyDiscount = [this](int multiplier, std::int64_t milliseconds) {
      iap_->InitializePurchasing(multiplier, milliseconds);
      economy::BuyChips::SetNums(multiplier, milliseconds);
      link::Account& a = link::Account::current();
      a.discountType = multiplier;
      a.discountEndDate = link::Account::Clock::now() + std::chrono::milliseconds(milliseconds);
    };
    w.showCounters = [] {
      if (shell::MenuManager* m = shell::MenuManager::Instance()) m->showUpperPanelOverWheel();
    };
    // Chooses where the prize flies: chips to the counter of their colour, a discount to the
    // button that buys red chips. The target stays null for a missing widget or another kind of
    // reward, and the check after the switch turns that into nullopt.
    w.collectPoint = [](rewards::RewardType kind) -> std::optional<scene::Vec3> {
      shell::MenuManager* m = shell::MenuManager::Instance();
      if (!m) return std::nullopt;
      scene::Node* target = nullptr;
      switch (kind) {
        case rewards::RewardType::red: target = m->redChipsText ? &m->redChipsText->node() : nullptr; break;
        case rewards::RewardType::green: target = m->greenChipsText ? &m->greenChipsText->node() : nullptr; break;
        case rewards::RewardType::yellow: target = m->yellowChipsText ? &m->yellowChipsText->node() : nullptr; break;
        case rewards::RewardType::discount:
          target = m->upperPanelBuyRedChipsButton ? &m->upperPanelBuyRedChipsButton->node() : nullptr;
          break;
      }
      // A counter that is not on screen (green has none in the top bar): the popup's own point.
      if (!target || !target->activeInHierarchy()) return std::nullopt;
      return target->transform().worldPosition();
    };
  }
}

}  // namespace tess::app
