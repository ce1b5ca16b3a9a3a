#pragma once
// The team dashboard: the top panel (the team's shield, name and id, the play button), two tabs
// under a sliding marker (the battle tab, shown first, and the member list with the members count
// and the days left of the battle), and the home button. The member list is sorted by stars (equal
// stars keep the server's order) with positions from 1, the leader's label and mark, levels, the
// members' pictures as they arrive, and an invisible spacer after a list of more than ten; it is
// rebuilt on every change of the members. A member's row opens his profile, the player's own row
// the player's own.
//
// The dashboard reads everything from the teams controller. Main thread only.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "teams/battle_dropdown.h"
#include "teams/team_chat.h"
#include "teams/team_shield.h"

namespace tess::teams {

class TeamGame;

// Opens the member's profile (the player's own for his own id) with his badges.
void showMemberProfile(const link::TeamMemberInfo& member);

// A one-button notice of the team screens: the main button hides it and raises OnClick; the close
// button only hides it. Fades over 0.5 s; takes input only once shown.
class TeamMessagePoopup : public shell::BaseView {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  Event<> OnClick;
  void MainButtonListener();
  void CloseButtonListener();

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  SubscriptionBag clicks_;
};

class TeamMemberItem : public scene::Component {
 public:
  void Initialize(const link::TeamMemberInfo& data, int position);
  // Invisible and untouchable: the spacer at the end of a long list.
  void Hide();
  void ButtonListener();

  const link::TeamMemberInfo& info() const { return _info; }
  std::string positionText() const;
  std::string nameText() const;
  std::string levelText() const;
  std::string roleText() const;  // the shown label's text
  bool leaderShown() const;
  bool starsShown() const;
  std::string starsText() const;
  render::BitmapPtr avatar() const;
  bool hidden() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  // The leader's or the member's label, in the current language.
  void writeRole();

  scene::Handle<scene::RawImage> _avatarImage;
  scene::Handle<scene::Text> _levelText, _positionText, _usernameText, _roleTextLeader, _roleTextMember, _starsCount;
  scene::NodeHandle _starsContent;
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  link::TeamMemberInfo _info;
  bool initialized_ = false;  // a row shows a member only once it was given one
  SubscriptionBag _disposables;
  SubscriptionBag clicks_;  // the row's tap and the language's changes
};

class TeamTab : public shell::Tab {
 public:
  static constexpr float kContentFadeSeconds = 0.3f;  // the members list fades in once built
  static constexpr const char* kRowTemplate = "Team/TeamMemberItem";
  static constexpr int kSpacerAfter = 10;
  static constexpr int kFewPlayers = 10;

  void Initialize();
  void ReInitialize();
  void ClearList();

  const std::vector<scene::Handle<TeamMemberItem>>& items() const { return _items; }
  bool shareHintShown() const;
  bool fewPlayersHintShown() const;

 protected:
  void onCreated() override;

 private:
  Task finishList();

  scene::NodeHandle content_, _shareYourTeamContent, _notEnoughPlayersContnet;
  scene::Handle<scene::CanvasGroup> _contentCanvasGroup;
  std::vector<scene::Handle<TeamMemberItem>> _items;
  TaskHandle finishing_;
};

class TeamTabs : public scene::Component {
 public:
  static constexpr float kMarkerSeconds = 0.5f;

  // Whole days from `now` to `endDate`, truncated toward zero; 0 for an end that has passed.
  static int DaysLeft(link::TeamTime endDate, std::chrono::system_clock::time_point now);
  // The clock the days left are counted from (the system clock when unset).
  static std::function<std::chrono::system_clock::time_point()>& clock();

  void InitializeTeamTabs();
  void MembersChanged();
  void BattleDetailsSuccess(const std::string& response);
  void BattleTabButtonListener();
  void TeamTabButtonListener();
  void ReInitializeTeamTab();

  TeamTab* teamTab() const { return _teamTab.get(); }
  shell::Tab* battleTab() const { return _battleTab.get(); }
  bool battleTabShown() const { return _mode; }
  float markerX() const;
  std::string membersText() const;
  std::string daysLeftText() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void moveMarker();

  scene::Handle<TeamTab> _teamTab;
  scene::Handle<shell::Tab> _battleTab;
  scene::NodeHandle _selectedTabImage;
  scene::Handle<scene::Text> _membersCount, _daysLeft;
  bool _mode = false;
  Subscription membersChanged_;
  SubscriptionBag clicks_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class TeamGameTopPanel : public scene::Component {
 public:
  static constexpr render::Color kRed = render::Color::rgb(0xC8372D);
  static constexpr render::Color kGray = render::Color::rgb(0x8A8F94);

  void Initialize(const std::string& name, int teamId);
  void ShowJoinBattleDropdown();

  TeamShield* shield() const { return _shield.get(); }
  std::string titleText() const;
  std::string idText() const;
  bool playButtonRed() const;
  TeamMessagePoopup* notEnoughPlayersPopup() const { return _notEnoughPlayersPopup.get(); }
  TeamMessagePoopup* maxGamesReachedPopup() const { return _maxGamesReachedPopup.get(); }
  JoinBattelDropdown* joinBattleDropdown() const { return _joinBattleDropdown.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  // Red while a battle game can be played, else grey.
  void setPlayLook(bool red);

  scene::Handle<TeamShield> _shield;
  scene::Handle<scene::Text> title_, id_;
  scene::Handle<scene::Image> _playButton;
  scene::Handle<TeamMessagePoopup> _notEnoughPlayersPopup, _maxGamesReachedPopup;
  scene::Handle<JoinBattelDropdown> _joinBattleDropdown;
  SubscriptionBag _disposables;
};

class TeamDashboardScreen : public shell::BaseScreen {
 public:
  static constexpr float kFadeSeconds = 0.4f;

  void Initialize(const shell::IViewDataContainer* data = nullptr) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void DeInitialize(const shell::IViewDataContainer*) override {}
  void ReInitializeTeamTab();
  void HomeButtonListener();

  TeamGameTopPanel* topPanel() const { return _topPanel.get(); }
  TeamTabs* tabs() const { return _teamTabs.get(); }
  TeamChat* chat() const { return _teamChat.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  scene::Handle<TeamGameTopPanel> _topPanel;
  scene::Handle<TeamTabs> _teamTabs;
  scene::Handle<TeamChat> _teamChat;
  Subscription membersChanged_;
  SubscriptionBag clicks_;
};

}  // namespace tess::teams
