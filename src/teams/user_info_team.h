#pragma once
// The team block of the player panel: the shown player's team standing (in a team, formerly in one,
// never in one) and the team actions that fit: invite him into the local player's team (after the
// server's check, with the reason when he cannot be), fire a member (confirmed), visit the team,
// or go to the team screens to join one. Also the two confirmations of membership: firing a member
// and leaving the team.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "shell/widgets.h"

namespace tess::teams {

class TeamShield;

// What the invitation check's refusal shows: the greyed "WAITING..." button, or a reason line.
struct CanInviteOutcome {
  bool waiting = false;
  std::optional<std::string> reason;  // none: the line is hidden
};
CanInviteOutcome canInviteOutcome(std::int32_t errorCode);

// The confirmations fade in and out over 0.5 s.
class KickPlayerPopup : public shell::BaseView {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  void Initialize(int playerId);
  void KickButtonListener();
  void CancelButtonListener();
  int playerId() const { return _playerId; }
  std::string description() const;
  void writeTexts();

 protected:
  void onCreated() override;
  void onDestroy() override { _disposables.clear(); }
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  scene::Handle<scene::Text> _title, _description, _confirmButtonText, _declineButtonText;
  int _playerId = 0;
  std::string username_;
  SubscriptionBag _disposables;
};

class LeaveTheTeamPopup : public shell::BaseView {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  void LeaveButtonListener();
  void CancelButtonListener();
  // The title, the description with the team's name and the two buttons.
  void writeTexts();

 protected:
  void onCreated() override;
  void onDestroy() override { _disposables.clear(); }
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  SubscriptionBag _disposables;
};

class UserInfoTeam : public scene::Component {
 public:
  enum class State { NotInTeam = 0, InTeam = 1, WasInTeam = 2 };
  static constexpr float kTextFadeSeconds = 0.2f;

  static UserInfoTeam* Instance();

  // The panel's hooks: close the panel; whether the local player sits at a table.
  std::function<void()> closePanel;
  std::function<bool()> inGame;
  std::function<void(const std::string&)> toast;
  scene::Handle<KickPlayerPopup> _kickPlayerPopup;

  void Initialize(const link::TeamUserInfoData& data);
  void Initialize(const link::TeamMemberInfo& member);
  void InitializeInTeam(int totalStars, int totalGames, int totalBattles, bool leader, const std::string& teamname,
                        const std::vector<std::int32_t>& logo);
  void InitializeWasInTeam(int totalStars, int totalGames, int totalBattles);
  void InitializeNotInTeam();

  void JoinButtonListener();
  void VisitTeamButtonListener();
  void KickPlayerButtonListener();
  void InviteButtonListener();

  // Whether the block shows a team (the panel's own reading; the lobby follows the controller).
  bool isInTeam = false;
  State state() const { return _state; }
  int shownId() const { return _id; }
  // Reading for tests and screenshots.
  bool inviteShown() const;
  bool inviteInteractable() const;
  std::string inviteText() const;
  bool unavailableShown() const;
  std::string unavailableText() const;
  bool kickShown() const;
  bool visitShown() const;
  bool joinShown() const;
  std::string teamNameText() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void canInviteSuccess();
  void canInviteFail(const std::string& body, int status);
  void inviteSuccess(std::uint64_t ask);
  void inviteFail(std::uint64_t ask, int status);
  void showPlayerUnavailable(const std::string& reason);
  void hidePlayerUnavailable();
  void setInvite(bool shown, bool interactable, bool waiting);
  void stats(int totalStars, int totalGames, int totalBattles);
  bool teamScreensOrTable() const;
  void notInTeamLook();
  void inTeamTexts();

  scene::NodeHandle _notInTeamContent, _inTeamContent, _teamShieldNode, _shieldPlacehodler, _inviteButton, _joinButton,
      _kickButton, _visitTeamButton, _playerUnavailableContent, _teamTextNode, _roleTextNode;
  scene::Handle<scene::Text> _earnedStarsText, _finishedBattlesText, _gamesText, _teamText, _roleText, _teamName,
      _inviteButtonText, _visitText, _playerUnavailableDescription;
  scene::Handle<TeamShield> _teamShield;
  scene::Handle<shell::ButtonLoader> _inviteLoader;
  State _state = State::NotInTeam;
  int _id = 0;
  bool waiting_ = false;
  bool leader_ = false;
  // One per shown player: an answer about an earlier one is dropped.
  std::uint64_t shown_ = 0;
  SubscriptionBag _disposables;
  Subscription language_;
};

}  // namespace tess::teams
