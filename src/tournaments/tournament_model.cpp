/*
 * Ties the server requests, the store and the tournament screens together. Replies go into the
 * store, and a player's choice is answered from what it holds: openDashboard and openInfo look the
 * tournament up, build a data container and pass it through ShowScreen to showScreen, which swaps
 * the screens. Two ids are kept apart: _tourId belongs to the latest rooms request and
 * dashboardId_ to the latest dashboard, so a change to one does not move the other. A dashboard
 * can open only once the joined tournaments are in the store.
 */
#include "tournaments/tournament_model.h"

#include "link/account.h"
#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "tournaments/tournament_dashboard.h"
#include "tournaments/tournament_info_screen.h"

namespace tess::tournaments {
namespace {

Tournament* g_model = nullptr;
scene::Handle<TournamentScreenHost> g_host;

std::string gameVersion() {
  const link::Settings* s = link::Settings::instance();
  return s ? s->version : std::string();
}

std::string platform() {
  const link::Settings* s = link::Settings::instance();
  return s ? s->osType : std::string("android");
}


}  // namespace

// ---- the screen host ------------------------------------------------------------------------------

TournamentScreenHost* TournamentScreenHost::instance() { return g_host.get(); }

void TournamentScreenHost::onCreated() { g_host = scene::Handle<TournamentScreenHost>(this); }

void TournamentScreenHost::onDestroy() {
  // A new host may be created before the old one is destroyed; the test keeps the old one from
  // clearing the new one's handle.
  if (g_host.get() == this) g_host.reset();
}

// ---- the model -------------------------------------------------------------------------------------------

Tournament::Tournament(network::INetworkService& service, TournamentStore& store)
    : requests_(service), store_(store) {
  g_model = this;
}

// alive_ is the last member declared, so it is released first, right after this body. Callbacks
// that hold it weakly then find it expired and leave the dead model alone.
Tournament::~Tournament() {
  *alive_ = false;
  if (g_model == this) g_model = nullptr;
}

Tournament* Tournament::instance() { return g_model; }

// The three requests do not wait for one another, and each reply fills its own part of the store.
// A failed one is only logged, so what the store held before stays.
void Tournament::Initialize() {
  const std::int32_t userId = link::Account::current().userId;
  std::weak_ptr<bool> alive = alive_;
  requests_.List(
      TournamentListRequestBody::Create(platform(), gameVersion(), userId),
      [this, alive](std::vector<TournamentDto> list) {
        if (!alive.expired()) store_.ReplaceList(std::move(list));
      },
      [](int status, const std::string&) { Log::warning("tournaments: the list request failed ({})", status); });
  UpdateGetUser();
  requests_.CalculationPoints(
      [this, alive](CalculationPoints points) {
        if (!alive.expired()) store_.ReplacePoints(std::move(points));
      },
      [](int status, const std::string&) { Log::warning("tournaments: the point table request failed ({})", status); });
}

void Tournament::UpdateGetUser() {
  std::weak_ptr<bool> alive = alive_;
  requests_.GetUser(
      TournamentGetUserRequestBody::Create(link::Account::current().userId, gameVersion()),
      [this, alive](TournamentGetUserResponseBody reply) {
        if (!alive.expired()) getUserUpdate(std::move(reply));
      },
      [](int status, const std::string&) {
        Log::warning("tournaments: the player's tournaments request failed ({})", status);
      });
}

// Serves both the refresh and a successful join. The store is replaced before the event is raised,
// so listeners that read it see the new tournaments.
void Tournament::getUserUpdate(TournamentGetUserResponseBody reply) {
  store_.ReplaceJoined(std::move(reply));
  onJoinedUpdated.raise();
}

// ---- choosing a tournament ---------------------------------------------------------------------------------

void Tournament::TournamentSelected(const std::string& tournamentId) {
  if (store_.IsJoined(tournamentId)) {
    openDashboard(tournamentId);
    return;
  }
  openInfo(tournamentId, false);
}

void Tournament::ReturnToDashboard(const std::string& tourId) { openDashboard(tourId); }

void Tournament::RewardButtonClicked(const std::string& tourId) { openInfo(tourId, true); }

void Tournament::TournamentNameClickHandler(const std::string& tourId) { openInfo(tourId, false); }

void Tournament::openDashboard(const std::string& tourId) {
  const TournamentDto* tournament = store_.JoinedTournament(tourId);
  if (!tournament) {
    Log::error("tournaments: {} is not among the player's tournaments; no dashboard opens", tourId);
    return;
  }
  const ToursGameScore* scores = store_.ScoresOf(tourId);
  if (!scores) return;
  const auto data = TournamentDashboardScreen::DataContainer::Create(*tournament, *scores);
  ShowScreen<TournamentDashboardScreen>(data);
}

void Tournament::openInfo(const std::string& tourId, bool rewardsTab) {
  const TournamentDto* tournament = store_.Tournament(tourId);
  // A joined tournament may be absent from the general list, so the joined ones are the second
  // place to look; its information screen then still opens.
  if (!tournament) tournament = store_.JoinedTournament(tourId);
  if (!tournament) {
    Log::error("tournaments: {} is not in the tournament list; no information screen opens", tourId);
    return;
  }
  using State = TournamentInfoScreen::State;
  const auto data = TournamentInfoScreen::DataContainer::Create(*tournament, rewardsTab ? State::Rewards : State::Intro);
  ShowScreen<TournamentInfoScreen>(data);
}

void Tournament::JoinTournament(const std::string& tournamentId, std::function<void()> onSuccess,
                                std::function<void()> onFail) {
  JoinRefusalActions refusal;
  std::weak_ptr<bool> alive = alive_;
  refusal.hideScreen = [this, alive] {
    if (!alive.expired()) HideScreen();
  };
  refusal.showRichUnavailable = [this, alive] {
    if (!alive.expired()) callIfSet(services.showRichUnavailable);
  };
  auto helper = JoinTournamentHelper::Create(this, requests_, tournamentId, std::move(refusal));
  // The subscriptions live as long as the helper, which its own pending requests keep alive.
  auto subs = std::make_shared<SubscriptionBag>();
  *subs += helper->OnSuccess.subscribe([this, alive, tournamentId, onSuccess, subs](TournamentGetUserResponseBody user) {
    if (alive.expired()) return;
    // The store has to know of the join before openDashboard below, which looks among the joined
    // tournaments; in the reverse order a first join would log an error and open nothing.
    getUserUpdate(std::move(user));
    callIfSet(onSuccess);
    openDashboard(tournamentId);
    // Each handler captures subs, so the bag lives on with them; clearing it ends both
    // subscriptions once the join is settled.
    subs->clear();
  });
  *subs += helper->OnFail.subscribe([onFail, subs] {
    // Nothing of the model is used here, hence no alive check: onFail can run after the model is
    // gone and must not count on it.
    callIfSet(onFail);
    subs->clear();
  });
  // Last, so that both handlers are in place whenever the answer comes, even during this call.
  helper->Execute();
}

// ---- rooms ------------------------------------------------------------------------------------------------------

void Tournament::GetToutnamentRooms(const std::string& tourId) {
  // From here on GetGameType asks about this tournament, even before the reply. The ticket travels
  // with the reply so that the store can tell which request the rooms answer.
  _tourId = tourId;
  const auto ticket = store_.BeginRooms(tourId);
  std::weak_ptr<bool> alive = alive_;
  requests_.Rooms(
      tourId,
      [this, alive, tourId, ticket](TournamentRoomsListRequestBody reply) {
        if (alive.expired()) return;
        store_.SetRooms(tourId, ticket, reply.rooms);
      },
      [](int status, const std::string& text) { Log::error("XXX response fail {} {}", status, text); });
}

// ---- screens ----------------------------------------------------------------------------------------------------

void Tournament::SetRanges(RewardRanges ranges) { store_.SetRanges(dashboardId_, std::move(ranges)); }

std::int32_t Tournament::UserPosition() const {
  const auto standing = store_.StandingOf(dashboardId_);
  return standing ? standing->position : 0;
}

TournamentDashboardScreen* Tournament::currentDashboard() const {
  return dynamic_cast<TournamentDashboardScreen*>(_currentScreen.get());
}

void Tournament::ShowChooseTablePopup() {
  if (TournamentDashboardScreen* dashboard = currentDashboard()) {
    dashboard->ShowChooseTablePopup();
  } else {
    Log::error("tournaments: the table choice needs the dashboard, which is not shown");
  }
}

void Tournament::PlayFromDashboard() {
  const std::string room = GetGameType();
  if (room.empty()) {
    ShowChooseTablePopup();
    return;
  }
  // Copied before the screen closes, so that whatever Hide sets off cannot change the tournament
  // the game starts for.
  const std::string tour = _tourId;
  HideScreen();
  StartGame(room, tour);
  Log::info("XXX we have only one room, which is {}", room);
}

void Tournament::StartGame(const std::string& roomType, const std::string& tourId) {
  store_.SetCurrentId(tourId);
  if (services.startTournamentGame) {
    services.startTournamentGame(roomType, tourId);
  } else {
    Log::error("tournaments: nothing starts the {} game of {}", roomType, tourId);
  }
}

shell::BaseScreen* Tournament::showScreen(const char* className, const shell::IViewDataContainer& data) {
  TournamentScreenHost* host = TournamentScreenHost::instance();
  scene::World* world = host ? host->node().world() : nullptr;
  if (!world) {
    Log::error("tournaments: there is no place for the screen {}", className);
    return nullptr;
  }
  // Noted before the screen is initialized, so UserPosition and RewardsByRange already answer for
  // the new tournament if the screen asks. An information screen leaves the id as it was.
  if (const auto* dashboard = dynamic_cast<const TournamentDashboardScreen::DataContainer*>(&data))
    dashboardId_ = dashboard->tournament.Id;
  IsOpened_ = true;
  if (!_currentScreen) {
    callIfSet(services.hideTeamNotificationsButton);
  } else {
    _currentScreen->Hide();
  }
  scene::Node* node = scene::instantiate(*world, std::string(kScreenTemplates) + className, &host->node());
  auto* screen = node ? node->getComponent<shell::BaseScreen>() : nullptr;
  // The previous screen is hidden by now, so a failure here ends in the closed state: no current
  // screen, IsOpened() false and the notifications button back.
  if (!screen) {
    Log::error("tournaments: the template {}{} gave no screen", kScreenTemplates, className);
    if (node) node->destroy();
    _currentScreen.reset();
    IsOpened_ = false;
    callIfSet(services.showTeamNotificationsButton);
    return nullptr;
  }
  _currentScreen = scene::Handle<shell::BaseScreen>(screen);
  screen->Initialize(&data);
  screen->Show();
  return screen;
}

void Tournament::HideScreen() {
  shell::BaseScreen* screen = _currentScreen.get();
  // With no screen shown the call changes nothing, so a repeated one does not ask for the button
  // again.
  if (!screen) return;
  IsOpened_ = false;
  screen->Hide();
  _currentScreen.reset();
  callIfSet(services.showTeamNotificationsButton);
}

}  // namespace tess::tournaments
