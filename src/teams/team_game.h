#pragma once
// The teams controller: loads and keeps the player's team information, decides which team screen
// the player sees (introduction, search, creation, dashboard, team information, congratulations),
// reacts to the team events (token change, notifications, battle progress), leaves the team and
// removes members, and offers the team screens what they read. The feature opens at level 20.
//
// Screens are made, shown, hidden and destroyed through a TeamScreenHost; the controller tracks
// which exist, so a missing one is skipped and closing destroys every one that exists. Everything
// kept about a team (its chat history, entity tags, member pictures) is forgotten when the team
// changes and at logout. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/render/types.h"
#include "platform/rx/reactive.h"

namespace tess::link {
class Account;
class TeamRequests;
}  // namespace tess::link

namespace tess::teams {

enum class TeamScreen { Intro, Search, Creation, Dashboard, TeamInfo, Congrats };

class TeamScreenHost {
 public:
  virtual ~TeamScreenHost() = default;
  // Makes the screen on the team canvas, initialises and shows it.
  virtual void create(TeamScreen screen) = 0;
  virtual void show(TeamScreen screen) = 0;
  virtual void hide(TeamScreen screen) = 0;
  // Hides the screen with its animation and destroys it when the animation ends.
  virtual void destroy(TeamScreen screen) = 0;
  // Fades the team canvas in (taking input at the end) or out (refusing input at once).
  virtual void fadeCanvas(bool open, std::function<void()> done) = 0;
  // The notifications panel goes to the left of the canvas.
  virtual void placeNotificationsLeft() {}
};

struct TeamGameEnvironment {
  link::TeamRequests* requests = nullptr;  // required
  link::Account* account = nullptr;        // required
  TeamScreenHost* screens = nullptr;       // none: the screens are only tracked
  // The hub's team events.
  const Event<link::TeamJwtChangeBody>* tokenChanges = nullptr;
  const Event<link::BattleUpdates>* battleUpdates = nullptr;
  const Event<std::string>* notifications = nullptr;
  // The hub's answer to a search for a table (allowed, room type, refusal, from the welcome, end
  // of a block): a game allowed while team screens are up closes them.
  const Event<bool, std::string, int, bool, std::optional<std::chrono::system_clock::time_point>>* allowPlay = nullptr;
  // The hub's team channel: subscribe (from the controller's team) and drop.
  std::function<void()> subscribeTeamChannel;
  std::function<void()> unsubscribeTeamChannel;
  // Input off (false) and on (true) around a load the player waits for.
  std::function<void(bool enabled)> setInput;
  // A member's picture: the default at once, the downloaded one later (or the default again).
  std::function<void(const std::string& url, std::function<void(render::BitmapPtr)> done)> downloadPicture;
  render::BitmapPtr defaultPicture;
  // The account's team id changed (the hub's copy for the "listen" handler).
  std::function<void(std::optional<int> teamId)> accountTeamIdChanged;
};

class TeamGame {
 public:
  enum class State { InTeam = 0, NotInTeam = 1 };
  static constexpr int kTeamLevel = 20;

  explicit TeamGame(TeamGameEnvironment env);
  ~TeamGame();
  TeamGame(const TeamGame&) = delete;
  TeamGame& operator=(const TeamGame&) = delete;

  // The live instance, or nullptr.
  static TeamGame* Instance();

  // ---- operations ----
  // After sign-in: the team information, the icon sets, the event subscriptions.
  void Initialize();
  // After a new connection's welcome (not the first): the team information again in the
  // background; a team that changed meanwhile runs its join load or its removal.
  void RefreshAfterReconnection();
  // Logout: everything kept about the team is forgotten and the screens closed.
  void Reset();
  void ShowTeamScreen();
  void HideTeamScreen();
  void IntroScreenContinue();
  void CongratsScreenContinue();
  void KickPlayer(int playerId);
  void LeaveTeam();
  void UpdateTeamMembers();
  void SetTeamName(const std::string& name);
  void SetShieldIcons(std::vector<std::int32_t> iconIds);
  // A saved logo: the kept team's and the account's logo, and the shield.
  void SetLogo(std::vector<std::int32_t> iconIds);
  // Saved join conditions, into the kept team.
  void SetJoinConditions(std::int32_t level, std::int32_t winRate);
  // A set bought: the kept set list marks it owned.
  void MarkSetPurchased(std::int32_t setId);
  // The new team's information after a creation (when its token event is late).
  void LoadCreatedTeam();

  void SearchToCreateTransition();
  void CreateToSearchTransition();
  void CreateToDashboardTransition();
  void SearchToDashboardTransition();
  void DashboardToTeamInfoTransition();
  void TeamInfoToDashboardTransition();
  void DashboardToSearchTransition();

  // ---- reading ----
  const std::optional<link::TeamInfoResponseBody>& TeamData() const { return _teamData; }
  const link::TeamInfoResponseBody::TeamData* TeamInfo() const;
  State TeamState() const { return _teamState; }
  bool IsInTeam() const { return _teamState == State::InTeam && TeamInfo() != nullptr; }
  std::string TeamName() const;
  int MembersCount() const;
  bool IsLeader() const;
  bool BattleAvailable() const;
  bool MaxBattlesReached() const;
  bool IsOpened() const { return _isOpened; }
  bool RequestIsPending() const { return _requestIsPending; }
  // The team server's requests (for the screens' own).
  link::TeamRequests* requests() const { return env_.requests; }
  const link::TeamMemberInfo* GetMemberInfo(int id) const;
  // The member's picture (the default until his own arrives); null for a user with no entry.
  const rx::ReactiveProperty<render::BitmapPtr>* Avatar(int userId) const;
  const std::vector<link::SetData>& SetResponseBody();
  bool Exists(TeamScreen screen) const { return _screens.count(screen) != 0; }
  std::set<TeamScreen> Screens() const { return _screens; }

  const rx::ReactiveProperty<std::optional<link::BattleUpdates>>& BattleUpdates() const { return _battleUpdates; }
  const rx::ReactiveProperty<std::optional<link::TeamInfoResponseBody::BattleInfo>>& TeamBattleInfo() const {
    return _teamBattleInfo;
  }
  // The shield's icon ids (the pictures come from the icon catalogue); none until the first load.
  const rx::ReactiveProperty<std::optional<std::vector<std::int32_t>>>& ShieldIcons() const { return _shieldIcons; }

  // The battle lists of the battle tab, kept while the application runs. Writing the current rows
  // also sets the player's battle progress from his own row (an empty record without one).
  const std::vector<link::MemberProgressData>& CurrentBattleData() const { return _currentBattleData; }
  void SetCurrentBattleData(std::vector<link::MemberProgressData> rows);
  std::vector<link::MemberProgressData> PastBattleData;
  std::vector<link::LeaderboardTeamData> CurrentLeaderboardData;
  std::vector<link::LeaderboardTeamData> PastLeaderboardData;

  // The kept chat history; none until the chat has loaded it (or after a change of team).
  std::optional<std::vector<link::ChatMessageReceive>> ChatHistory;

  // ---- events ----
  Event<std::string> TeamNameChange;
  Event<> OnMembersChanged;
  Event<> OnLeave;
  // A member the player (as leader) removed.
  Event<> OnKick;
  // The player himself was removed from his team.
  Event<> OnRemoved;
  Event<> OnCancelCreate;
  // The team the player created is loaded (its data are held).
  Event<> OnTeamCreated;

 private:
  enum class Load { StartUp, Create, Join };

  void requestUserInfo(std::function<void(const link::TeamInfoResponseBody&)> done, std::function<void()> failed);
  void load(const link::TeamInfoResponseBody& info, Load kind);
  void updateShield();
  void loadPictures(bool fresh);
  void downloadInto(int userId, const std::string& url);
  void afterLeaving(bool leftByPlayer);
  void refreshAfterLeaving();
  void forgetTeam();
  void onTokenChange(const link::TeamJwtChangeBody& change);
  void onNotification(const std::string& text);
  void openScreens();
  void setAccountTeam(std::optional<int> teamId);

  void create(TeamScreen s);
  void show(TeamScreen s);
  void hide(TeamScreen s);
  void destroy(TeamScreen s);
  void setInput(bool on);
  int level() const;

  TeamGameEnvironment env_;
  std::optional<link::TeamInfoResponseBody> _teamData;
  State _teamState = State::InTeam;
  bool _isOpened = false;
  bool _requestIsPending = false;
  std::vector<link::SetData> _setResponseBody;
  std::vector<link::MemberProgressData> _currentBattleData;
  std::map<int, std::unique_ptr<rx::ReactiveProperty<render::BitmapPtr>>> _avatars;
  rx::ReactiveProperty<std::optional<link::BattleUpdates>> _battleUpdates;
  rx::ReactiveProperty<std::optional<link::TeamInfoResponseBody::BattleInfo>> _teamBattleInfo;
  rx::ReactiveProperty<std::optional<std::vector<std::int32_t>>> _shieldIcons;
  std::set<TeamScreen> _screens;
  std::vector<Subscription> subscriptions_;
  // One per team the kept data belong to; a reply for an earlier one is not applied to pictures.
  std::uint64_t teamEpoch_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tess::teams
