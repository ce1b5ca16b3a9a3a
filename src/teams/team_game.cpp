/*
 * Holds the player's team state and decides which team screen is open. Server replies and pushed
 * events change _teamData, _teamState and the reactive values, and the screens read those or
 * subscribe to them. Two guards cover late replies: alive_ is renewed by Reset, which drops
 * callbacks of the old session, and teamEpoch_ grows whenever a team is forgotten, which drops
 * pictures and member lists meant for the former team. Initialize has to run to load the data and
 * to attach the event handlers; ShowTeamScreen and HideTeamScreen then open and close the screens
 * recorded in _screens.
 */
#include "teams/team_game.h"

#include "link/account.h"
#include "link/json_fields.h"
#include "link/team_requests.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"

namespace tess::teams {

namespace {
TeamGame* gInstance = nullptr;

// A team id, or kNoTeam (an optional here trips a false uninitialised-use warning).
constexpr std::int64_t kNoTeam = -(std::int64_t{1} << 40);
// Team ids are widened to 64 bits so that the no-team mark, -2^40, lies outside the 32-bit range
// and cannot equal a real id. Two teamless states therefore compare as equal.
std::int64_t teamIdOf(const link::TeamInfoResponseBody::TeamData* team) { return team ? team->teamId : kNoTeam; }
std::int64_t teamIdOf(const link::TeamInfoResponseBody& info) {
  return info.teamData ? info.teamData->teamId : kNoTeam;
}
}  // namespace

TeamGame::TeamGame(TeamGameEnvironment env) : env_(std::move(env)) { gInstance = this; }

TeamGame::~TeamGame() {
  // A controller created later may have taken over the instance, and the older one's destructor
  // must not clear it.
  if (gInstance == this) gInstance = nullptr;
}

TeamGame* TeamGame::Instance() { return gInstance; }

int TeamGame::level() const { return env_.account->level; }

void TeamGame::setInput(bool on) {
  callIfSet(env_.setInput, on);
}

// ---- screens ------------------------------------------------------------------------------------

void TeamGame::create(TeamScreen s) {
  // _screens records the screens that exist, shown or hidden. Creating one a second time only
  // shows it again, so there is at most one of each kind.
  if (_screens.count(s)) {
    show(s);
    return;
  }
  // The record is made before the screen is created, so code run during the creation already finds
  // it listed.
  _screens.insert(s);
  if (env_.screens) env_.screens->create(s);
}

void TeamGame::show(TeamScreen s) {
  if (_screens.count(s) && env_.screens) env_.screens->show(s);
}

void TeamGame::hide(TeamScreen s) {
  if (_screens.count(s) && env_.screens) env_.screens->hide(s);
}

void TeamGame::destroy(TeamScreen s) {
  // Destroying a screen that does not exist is a no-op, which lets the transitions list each
  // screen that might be open without asking first.
  if (!_screens.erase(s)) return;
  if (env_.screens) env_.screens->destroy(s);
}

// ---- reading ------------------------------------------------------------------------------------

const link::TeamInfoResponseBody::TeamData* TeamGame::TeamInfo() const {
  // Two levels can be empty: nothing loaded yet, or loaded information that says the player has no
  // team. Both give null.
  return _teamData && _teamData->teamData ? &*_teamData->teamData : nullptr;
}

std::string TeamGame::TeamName() const { return TeamInfo() ? TeamInfo()->name : std::string(); }

int TeamGame::MembersCount() const { return _teamData ? static_cast<int>(_teamData->teamUsers.size()) : 0; }

bool TeamGame::IsLeader() const {
  const auto* me = GetMemberInfo(env_.account->userId);
  return me && me->leader;
}

// False as well while no battle figures have arrived, so this is not simply the opposite of
// MaxBattlesReached.
bool TeamGame::BattleAvailable() const {
  const auto& b = _battleUpdates.value();
  return b && b->games < b->maxGames;
}

bool TeamGame::MaxBattlesReached() const {
  const auto& b = _battleUpdates.value();
  // A maximum of 0 does not count as reached. With 0 of 0 games both this and BattleAvailable are
  // false, and the play button goes on to check the number of players.
  return b && b->maxGames > 0 && b->games >= b->maxGames;
}

// Derives the player's own battle figures from the rows of the whole team. If his row says 3 of 3
// games, MaxBattlesReached turns true for its readers once the value is set.
void TeamGame::SetCurrentBattleData(std::vector<link::MemberProgressData> rows) {
  _currentBattleData = std::move(rows);
  link::BattleUpdates mine;
  const int me = env_.account->userId;
  int found = 0;
  for (const auto& row : _currentBattleData) {
    if (row.userId != me) continue;
    if (++found == 1) {
      mine.games = row.games;
      mine.maxGames = row.maxGames;
    }
  }
  // An empty list is a normal state and is not logged. With rows present the player should occur
  // exactly once; without a row the default figures are published, and with several the first one
  // counts.
  if (!_currentBattleData.empty() && found != 1) {
    Log::error("teams: the current battle lists the player {} times; {}", found,
               found == 0 ? "no battle progress" : "the first row counts");
  }
  // Published even when no row was found, so figures of an earlier battle do not remain in force.
  _battleUpdates.set(mine);
}

// The pointer leads into _teamData's own list and is good only until that list is replaced, so it
// should not be kept across a request.
const link::TeamMemberInfo* TeamGame::GetMemberInfo(int id) const {
  if (!_teamData) return nullptr;
  for (const auto& m : _teamData->teamUsers)
    if (m.userId == id) return &m;
  return nullptr;
}

// Null for someone without an entry. Each property has its own allocation, so adding members does
// not move it, but clearing _avatars destroys it.
const rx::ReactiveProperty<render::BitmapPtr>* TeamGame::Avatar(int userId) const {
  auto it = _avatars.find(userId);
  return it == _avatars.end() ? nullptr : it->second.get();
}

const std::vector<link::SetData>& TeamGame::SetResponseBody() {
  // The fallback is stored, not just returned, so the reference stays usable and MarkSetPurchased
  // can find the set. It is made whenever the list is empty, also if the server sent an empty one.
  if (_setResponseBody.empty()) {
    // Until the server's list arrives: the free main set, so the editors always have icons.
    link::SetData main;
    main.name = "main-set";
    main.setIcon = 1;
    main.setId = 1;
    main.purchased = true;
    for (std::int32_t id = 1; id <= 20; ++id) main.icons.push_back(id);
    _setResponseBody.push_back(std::move(main));
  }
  return _setResponseBody;
}

// ---- loading ------------------------------------------------------------------------------------

void TeamGame::requestUserInfo(std::function<void(const link::TeamInfoResponseBody&)> done,
                               std::function<void()> failed) {
  // The wrapper checks this mark before calling either callback, so what callers pass in may use
  // this without a check of its own.
  std::weak_ptr<int> alive = alive_;
  env_.requests->GetTeamUserInfo(
      [this, alive, done = std::move(done), failed](std::string text) {
        if (alive.expired()) return;
        std::string problem;
        auto info = link::fields::parse<link::TeamInfoResponseBody>(text, problem);
        if (!info) {  // the request layer has read it already; kept for safety
          Log::error("teams: the team information cannot be read: {}", problem);
          callIfSet(failed);
          return;
        }
        callIfSet(done, *info);
      },
      [alive, failed](std::string, int) {
        if (alive.expired()) return;
        callIfSet(failed);
      });
}

void TeamGame::setAccountTeam(std::optional<int> teamId) {
  auto& summary = env_.account->teamUserInfoData;
  if (!teamId) {
    // wasInTeam is set only when a team id is really removed, so a player who never had a team is
    // not marked as having left one. The listener is called in either case.
    if (summary && summary->teamId) {
      summary->teamId.reset();
      summary->wasInTeam = true;
    }
  }
  callIfSet(env_.accountTeamIdChanged, summary ? summary->teamId : std::nullopt);
}

void TeamGame::load(const link::TeamInfoResponseBody& info, Load kind) {
  // The old id has to be read before _teamData is overwritten on the next step, since TeamInfo
  // looks into it.
  const std::int64_t before = teamIdOf(TeamInfo());
  _teamData = info;
  _teamState = info.teamData ? State::InTeam : State::NotInTeam;
  // Only a different team clears what was kept. Reloading team 12 while in team 12 keeps the chat,
  // but going from 12 to 15, or to none, drops it. It has to come before the shield and pictures
  // are set, or it would wipe the new ones.
  if (before != teamIdOf(info)) forgetTeam();
  setAccountTeam(info.teamData ? std::optional<int>(info.teamData->teamId) : std::nullopt);
  // A start-up without a team ends here, as there is no shield, battle or picture to publish.
  if (!info.teamData && kind == Load::StartUp) return;
  updateShield();
  if (kind == Load::Join && env_.subscribeTeamChannel) env_.subscribeTeamChannel();
  _teamBattleInfo.set(info.battleInfo);
  // At start-up existing picture entries are kept; after a join or a creation they are built
  // afresh.
  loadPictures(kind != Load::StartUp);
  if (kind == Load::Join && _isOpened) create(TeamScreen::Congrats);
  if (kind == Load::Create && env_.subscribeTeamChannel) env_.subscribeTeamChannel();
  // Raised last, when the state, the shield and the picture entries are in place for the
  // listeners.
  if (kind == Load::Create && info.teamData) OnTeamCreated.raise();
}

void TeamGame::updateShield() {
  const auto* team = TeamInfo();
  if (!team) return;
  _shieldIcons.set(team->logo);
  TeamNameChange.raise(team->name);
}

void TeamGame::loadPictures(bool fresh) {
  // Clearing destroys the properties that rows may be subscribed to, so it is left to the cases
  // where the team has just changed.
  if (fresh) _avatars.clear();
  if (!_teamData) return;
  // The entries are all made in a first pass with the default picture, before any download starts.
  // A download that finishes at once then finds its entry, and a row has something to subscribe to
  // while the real picture is on its way.
  for (const auto& m : _teamData->teamUsers) {
    if (!_avatars.count(m.userId)) {
      _avatars[m.userId] = std::make_unique<rx::ReactiveProperty<render::BitmapPtr>>(env_.defaultPicture);
    }
  }
  for (const auto& m : _teamData->teamUsers) downloadInto(m.userId, m.avatar);
}

void TeamGame::downloadInto(int userId, const std::string& url) {
  if (!env_.downloadPicture) return;
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t epoch = teamEpoch_;
  env_.downloadPicture(url, [this, alive, epoch, userId](render::BitmapPtr picture) {
    // A download started at epoch 4 is dropped if the team was forgotten meanwhile and the epoch
    // is 5. The alive test comes first because teamEpoch_ may be read only if this object still
    // exists.
    if (alive.expired() || epoch != teamEpoch_) return;
    auto it = _avatars.find(userId);
    // A failed download gives a null picture, and the default one is published in its place.
    if (it != _avatars.end()) it->second->set(picture ? picture : env_.defaultPicture);
  });
}

// Everything kept for one team: a new team starts without it.
void TeamGame::forgetTeam() {
  // Raised first, so that replies still under way for the old team no longer match.
  ++teamEpoch_;
  _avatars.clear();
  ChatHistory.reset();
  _currentBattleData.clear();
  PastBattleData.clear();
  // No shield until the next team's is loaded (published then even when it is the same logo).
  _shieldIcons.set(std::nullopt);
  env_.requests->ForgetTeamCaches();
}

// ---- start-up, refresh, reset -------------------------------------------------------------------

void TeamGame::Initialize() {
  // Dropping the earlier subscriptions lets this be called again for a new session without
  // handling each event twice.
  subscriptions_.clear();
  // While this is set ShowTeamScreen returns at once, so a tap during start-up does not send the
  // same request again. Success and failure both clear it.
  _requestIsPending = true;
  requestUserInfo(
      [this](const link::TeamInfoResponseBody& info) {
        _requestIsPending = false;
        load(info, Load::StartUp);
      },
      [this] { _requestIsPending = false; });
  std::weak_ptr<int> alive = alive_;
  env_.requests->PostGetIcons(
      [this, alive](std::string text) {
        if (alive.expired()) return;
        std::string problem;
        auto sets = link::fields::parse<nlohmann::json>(text, problem);
        if (!sets || !sets->is_array()) {
          Log::error("teams: the icon sets cannot be read: {}", sets ? "not a list" : problem);
          return;
        }
        // The sets are collected apart and moved in only when each one could be read; one bad
        // entry leaves the former list, or the fallback set, in force.
        std::vector<link::SetData> read;
        try {
          for (const auto& s : *sets) read.push_back(s.get<link::SetData>());
        } catch (const std::exception& e) {
          Log::error("teams: the icon sets cannot be read: {}", e.what());
          return;
        }
        _setResponseBody = std::move(read);
      },
      {});
  if (env_.tokenChanges) {
    subscriptions_.push_back(env_.tokenChanges->subscribe([this](const link::TeamJwtChangeBody& c) { onTokenChange(c); }));
  }
  if (env_.battleUpdates) {
    subscriptions_.push_back(env_.battleUpdates->subscribe([this](const link::BattleUpdates& b) { _battleUpdates.set(b); }));
  }
  if (env_.notifications) {
    subscriptions_.push_back(env_.notifications->subscribe([this](const std::string& t) { onNotification(t); }));
  }
  if (env_.allowPlay) {
    subscriptions_.push_back(env_.allowPlay->subscribe(
        [this](bool allowed, const std::string&, int, bool, const std::optional<std::chrono::system_clock::time_point>&) {
          // Once play is allowed the team screens are closed, including ones that exist while the
          // team area is not marked as open.
          if (allowed && (_isOpened || !_screens.empty())) HideTeamScreen();
        }));
  }
}

// Compares the team before and after the lost connection and takes one of three ways: same team,
// no team any more, or another team. A failed request changes nothing.
void TeamGame::RefreshAfterReconnection() {
  requestUserInfo(
      [this](const link::TeamInfoResponseBody& info) {
        const std::int64_t before = teamIdOf(TeamInfo());
        const std::int64_t after = teamIdOf(info);
        if (after == before) {
          // The same team, or still none: the data is refreshed in place, and the chat, the
          // pictures and the channel subscription stay.
          _teamData = info;
          _teamState = info.teamData ? State::InTeam : State::NotInTeam;
          _teamBattleInfo.set(info.battleInfo);
          if (info.teamData) updateShield();
          return;
        }
        if (after == kNoTeam) {
          // Removed while the connection was down.
          callIfSet(env_.unsubscribeTeamChannel);
          _teamData = info;
          _teamState = State::NotInTeam;
          forgetTeam();
          setAccountTeam(std::nullopt);
          // Listeners are told after the state and the account are updated, so what they read
          // already shows the player without a team.
          OnRemoved.raise();
          if (_isOpened) DashboardToSearchTransition();
          return;
        }
        // From team 12 to 15 the old channel is left first, since load subscribes to the new one;
        // from no team to 15 there is nothing to leave. _teamData is not touched here because load
        // needs the old one to see the change.
        if (before != kNoTeam && env_.unsubscribeTeamChannel) env_.unsubscribeTeamChannel();
        load(info, Load::Join);
      },
      {});
}

void TeamGame::Reset() {
  // The loop runs over a copy because destroy erases from _screens, which would invalidate the
  // iterator.
  for (TeamScreen s : std::set<TeamScreen>(_screens)) destroy(s);
  _isOpened = false;
  _teamData.reset();
  _teamState = State::InTeam;
  // Cleared by hand, as the reply that would have cleared it is dropped from now on and
  // ShowTeamScreen would stay blocked.
  _requestIsPending = false;
  forgetTeam();
  _battleUpdates.set(std::nullopt);
  _teamBattleInfo.set(std::nullopt);
  _shieldIcons.set(std::nullopt);
  CurrentLeaderboardData.clear();
  PastLeaderboardData.clear();
  subscriptions_.clear();
  alive_ = std::make_shared<int>(0);  // replies of the old session are dropped
}

// ---- opening and closing ------------------------------------------------------------------------

void TeamGame::ShowTeamScreen() {
  if (_requestIsPending) return;
  // Without data this call only fetches it, with input switched off until the reply or the
  // failure. No screen is opened by the reply; a later call finds the data and goes on below.
  if (!_teamData) {
    setInput(false);
    _requestIsPending = true;
    requestUserInfo(
        [this](const link::TeamInfoResponseBody& info) {
          _requestIsPending = false;
          setInput(true);
          load(info, Load::StartUp);
        },
        [this] {
          _requestIsPending = false;
          setInput(true);
        });
    return;
  }
  if (env_.screens) env_.screens->placeNotificationsLeft();
  // Marked as open before the screens are made, because the close callback of an earlier fade
  // tests this flag and must leave new screens alone.
  _isOpened = true;
  if (env_.screens) env_.screens->fadeCanvas(true, {});
  openScreens();
}

void TeamGame::openScreens() {
  // Expects _teamData to be loaded. The search or the dashboard needs both the level and an intro
  // already seen; otherwise the intro comes first.
  if (level() >= kTeamLevel && !_teamData->FTUE.showIntro) {
    if (_teamState == State::NotInTeam || !TeamInfo()) {
      create(TeamScreen::Search);
      return;
    }
    // The dashboard opens at once from the data in hand and a fresh copy is requested behind it.
    create(TeamScreen::Dashboard);
    std::weak_ptr<int> alive = alive_;
    requestUserInfo(
        [this](const link::TeamInfoResponseBody& info) {
          // The player may have left or changed teams while the request ran, so the reply is used
          // only if it is for the team still held.
          if (_teamState == State::InTeam && info.teamData && TeamInfo() &&
              info.teamData->teamId == TeamInfo()->teamId) {
            _teamData = info;
            _teamState = State::InTeam;
            _teamBattleInfo.set(info.battleInfo);
          }
        },
        {});
    return;
  }
  // Cleared for a player of sufficient level, so that openScreens, called again when the intro is
  // continued, moves on to the search or the dashboard. Below that level the flag is kept.
  if (level() >= kTeamLevel) _teamData->FTUE.showIntro = false;
  create(TeamScreen::Intro);
}

void TeamGame::HideTeamScreen() {
  if (!_isOpened && _screens.empty()) return;
  _isOpened = false;
  std::weak_ptr<int> alive = alive_;
  auto closeAll = [this, alive] {
    // If the player reopens the team area during the fade, the callback must not destroy the
    // screens he has just opened.
    if (alive.expired() || _isOpened) return;
    for (TeamScreen s : std::set<TeamScreen>(_screens)) destroy(s);
  };
  // The main screen goes at once; the rest when the canvas has faded.
  destroy(TeamScreen::Intro);
  hide(_teamState == State::InTeam ? TeamScreen::Dashboard : TeamScreen::Search);
  if (env_.screens) {
    env_.screens->fadeCanvas(false, closeAll);
  } else {
    closeAll();
  }
}

void TeamGame::IntroScreenContinue() {
  // Reported without callbacks: the player goes on whether or not the server takes it.
  env_.requests->PostSeenIntro({1}, {}, {});
  destroy(TeamScreen::Intro);
  if (_teamData && _teamData->FTUE.showCongrats) {
    // Cleared before the screen is made, so the congratulations are not shown again the next time
    // the intro is continued.
    _teamData->FTUE.showCongrats = false;
    create(TeamScreen::Congrats);
    return;
  }
  if (_teamData) openScreens();
}

void TeamGame::CongratsScreenContinue() {
  env_.requests->PostSeenIntro({2}, {}, {});
  destroy(TeamScreen::Congrats);
  // The congratulations may be confirmed after the team area was closed, and then no dashboard
  // should appear.
  if (_isOpened) SearchToDashboardTransition();
}

// ---- transitions --------------------------------------------------------------------------------

void TeamGame::SearchToCreateTransition() {
  // The search is only hidden, so cancelling the creation brings it back as the player left it.
  hide(TeamScreen::Search);
  create(TeamScreen::Creation);
}

void TeamGame::CreateToSearchTransition() {
  destroy(TeamScreen::Creation);
  OnCancelCreate.raise();
  show(TeamScreen::Search);
}

void TeamGame::CreateToDashboardTransition() {
  // Names both screens the player can come from. The one that does not exist is ignored, which is
  // why the way from the search can use this too.
  destroy(TeamScreen::Search);
  destroy(TeamScreen::Creation);
  create(TeamScreen::Dashboard);
}

void TeamGame::SearchToDashboardTransition() { CreateToDashboardTransition(); }

void TeamGame::DashboardToTeamInfoTransition() {
  // The dashboard is kept hidden under the team information, so going back needs no rebuilding.
  hide(TeamScreen::Dashboard);
  create(TeamScreen::TeamInfo);
}

void TeamGame::TeamInfoToDashboardTransition() {
  destroy(TeamScreen::TeamInfo);
  show(TeamScreen::Dashboard);
}

void TeamGame::DashboardToSearchTransition() {
  destroy(TeamScreen::Dashboard);
  destroy(TeamScreen::TeamInfo);
  create(TeamScreen::Search);
}

// ---- membership ---------------------------------------------------------------------------------

void TeamGame::onTokenChange(const link::TeamJwtChangeBody& change) {
  // Types 0 and 1 load the new team as created or joined, 2 is a removal by others and 3 the
  // player's own leaving. An unknown type is logged and changes nothing.
  switch (change.type) {
    case 0:
      requestUserInfo([this](const link::TeamInfoResponseBody& info) { load(info, Load::Create); }, {});
      break;
    case 1:
      requestUserInfo([this](const link::TeamInfoResponseBody& info) { load(info, Load::Join); }, {});
      break;
    case 2:
      if (_teamState == State::NotInTeam) break;  // already handled
      callIfSet(env_.unsubscribeTeamChannel);
      forgetTeam();
      setAccountTeam(std::nullopt);
      refreshAfterLeaving();
      // Raises OnRemoved where afterLeaving raises OnLeave, so listeners can tell a removal from
      // the player's own choice.
      OnRemoved.raise();
      _teamState = State::NotInTeam;
      if (_isOpened) DashboardToSearchTransition();
      break;
    case 3:
      afterLeaving(false);
      break;
    default:
      Log::warning("teams: a team token change of unknown type {}", change.type);
  }
}

void TeamGame::LeaveTeam() {
  std::weak_ptr<int> alive = alive_;
  // Nothing changes locally until the server confirms; if the request fails the player stays in
  // the team.
  env_.requests->PostLeaveTeam(
      [this, alive](std::string) {
        if (!alive.expired()) afterLeaving(true);
      },
      {});
}

// The local steps of leaving, once whichever of the reply and the token event comes first.
void TeamGame::afterLeaving(bool) {
  // The reply to LeaveTeam and the type 3 event both end up here. The first sets the state to
  // NotInTeam and the second stops at this test, so OnLeave is raised once.
  if (_teamState == State::NotInTeam) return;
  setAccountTeam(std::nullopt);
  callIfSet(env_.unsubscribeTeamChannel);
  forgetTeam();
  refreshAfterLeaving();
  _teamState = State::NotInTeam;
  OnLeave.raise();
  if (_isOpened) DashboardToSearchTransition();
}

void TeamGame::refreshAfterLeaving() {
  requestUserInfo(
      [this](const link::TeamInfoResponseBody& info) {
        _teamData = info;
        _teamState = info.teamData ? State::InTeam : State::NotInTeam;
      },
      [this] {
        // If the server cannot be asked, the local record is emptied by hand. It still exists, so
        // ShowTeamScreen does not take it for data that was never loaded, while TeamInfo gives
        // null and the member count is 0.
        if (!_teamData) _teamData.emplace();
        _teamData->teamUsers.clear();
        _teamData->teamData.reset();
        _avatars.clear();
        _battleUpdates.set(link::BattleUpdates{});
      });
}

void TeamGame::KickPlayer(int playerId) {
  std::weak_ptr<int> alive = alive_;
  env_.requests->PostKickUser(
      playerId,
      [this, alive](std::string) {
        if (alive.expired()) return;
        // Asks for the new list, and OnKick follows without waiting for it, so a listener should
        // not rely on the kicked player being gone already.
        UpdateTeamMembers();
        OnKick.raise();
      },
      {});
}

void TeamGame::onNotification(const std::string& text) {
  std::string problem;
  auto note = link::fields::parse<link::NotificationBody>(text, problem);
  if (!note) {
    Log::error("teams: a notification cannot be read: {}", problem);
    return;
  }
  // Only an accepted invitation and a departure change the membership; other notification types
  // are ignored here.
  if (note->type == static_cast<int>(link::NotificationType::UserAcceptedJoinInvite) ||
      note->type == static_cast<int>(link::NotificationType::UserLeft)) {
    UpdateTeamMembers();
  }
}

void TeamGame::UpdateTeamMembers() {
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t epoch = teamEpoch_;
  env_.requests->GetTeamMembers(
      [this, alive, epoch](std::string text) {
        // A list requested for a former team is dropped by the epoch, as it would otherwise put
        // its members into the new one.
        if (alive.expired() || epoch != teamEpoch_ || !_teamData) return;
        std::string problem;
        auto reply = link::fields::parse<link::TeamMembersResponseBody>(text, problem);
        if (!reply) {
          Log::error("teams: the member list cannot be read: {}", problem);
          return;
        }
        for (auto& m : reply->teamUsers) {
          // The picture address already known is carried over to the new record. This has to
          // happen before the lists are exchanged below, because GetMemberInfo searches the old
          // one.
          if (const auto* known = GetMemberInfo(m.userId)) m.avatar = known->avatar;
          // A member who already has an entry keeps it with its picture, so only newcomers cause a
          // download.
          if (m.isNewUser && !_avatars.count(m.userId)) {
            _avatars[m.userId] = std::make_unique<rx::ReactiveProperty<render::BitmapPtr>>(env_.defaultPicture);
            downloadInto(m.userId, m.avatar);
          }
        }
        _teamData->teamUsers = std::move(reply->teamUsers);
        // Raised after the list and the picture entries are in place, since the count label and
        // the rebuilt rows read both. While the team area is closed nobody is told; the next
        // opening reads the stored list.
        if (_isOpened) OnMembersChanged.raise();
      },
      {});
}

void TeamGame::SetTeamName(const std::string& name) { TeamNameChange.raise(name); }

void TeamGame::SetShieldIcons(std::vector<std::int32_t> iconIds) { _shieldIcons.set(std::move(iconIds)); }

// Writes the logo into the team and the account summary before publishing it, whereas
// SetShieldIcons only publishes. The move comes last because the two assignments still need the
// list.
void TeamGame::SetLogo(std::vector<std::int32_t> iconIds) {
  if (_teamData && _teamData->teamData) _teamData->teamData->logo = iconIds;
  if (env_.account && env_.account->teamUserInfoData) env_.account->teamUserInfoData->logo = iconIds;
  SetShieldIcons(std::move(iconIds));
}

void TeamGame::SetJoinConditions(std::int32_t level, std::int32_t winRate) {
  // Conditions belong to a team, so without one the call is ignored.
  if (!_teamData || !_teamData->teamData) return;
  _teamData->teamData->joinConditions.level = level;
  _teamData->teamData->joinConditions.winRate = winRate;
}

void TeamGame::MarkSetPurchased(std::int32_t setId) {
  // Changes the local copy only. An id that is not in the list has no effect.
  for (link::SetData& set : _setResponseBody) {
    if (set.setId == setId) set.purchased = true;
  }
}

void TeamGame::LoadCreatedTeam() {
  std::weak_ptr<int> alive = alive_;
  requestUserInfo(
      [this, alive](const link::TeamInfoResponseBody& info) {
        // The type 0 token event loads the created team as well. If it came first the player is
        // already in a team, and this reply is ignored so that OnTeamCreated is not raised twice.
        if (!alive.expired() && info.teamData && !IsInTeam()) load(info, Load::Create);
      },
      {});
}

}  // namespace tess::teams
