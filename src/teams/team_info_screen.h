#pragma once
// A team's information: its statistics and join conditions on the first page, the logo editor on
// the second (the leader's only). The leader edits and saves the conditions and the logo; a member
// sees them and may leave the team.
//
// TeamInfoScreen's template: a CanvasGroup on its node, the pages "Pages/Main"
// (StatisticsAndConditions) and "Pages/Logo" (LogoEdit, with its cancel "Pages/Logo/Cancel"), the
// header items "Header/Item0" and "Header/Item1", the buttons "Header/Item0/Close" and "Pages/Main/EditLogo",
// the leader's block "Pages/Logo/Random", the header's title "Header/Item0/Title", and the texts
// under "Pages/Main/Area/Statistics/" ("BattleWins", "Battles", "Games", "Stars", "Players", "Id",
// "Name", "Created") and "Pages/Main/Area/Conditions/Member/" ("Level", "WinRate").
// StatisticsAndConditions': the tab buttons "Tabs/Statistics" and "Tabs/Conditions", the marker
// "Tabs/Marker", the tabs "Area/Statistics" and "Area/Conditions" (in a masked area), the shield "Shield", the button "Leave" and
// the confirmation "LeavePopup" (a LeaveTheTeamPopup). ConditionsTab's: "Leader" (the editor "Leader/Editor", the button
// "Leader/Save" with "Leader/Save/Label" and its ButtonLoader, the error line "Leader/Error" with
// "Leader/Error/Text") and "Member".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/event_system_manager.h"
#include "shell/flow_items.h"
#include "shell/views.h"
#include "shell/widgets.h"
#include "teams/join_conditions.h"
#include "teams/team_dashboard.h"
#include "teams/team_logo.h"
#include "teams/team_shield.h"
#include "teams/user_info_team.h"

namespace tess::teams {

class StatisticsTab : public shell::Tab {
 protected:
  void onCreated() override;
};

class ConditionsTab : public shell::Tab {
 public:
  static constexpr float kTextFadeSeconds = 0.2f;
  static constexpr float kSavedSeconds = 2.f;

  void Initialize();
  void LevelEndEdit(const std::string& text);
  void WinRateEndEdit(const std::string& text);
  void SaveButtonListener();

  JoinConditions* editor() const { return _editor.get(); }
  bool leaderShown() const;
  bool memberShown() const;
  bool errorShown() const;
  std::string errorText() const;
  std::string saveText() const;
  bool saving() const { return saving_.running(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  Task save();
  static std::int32_t currentLevel();
  static std::int32_t currentWinRate();

  scene::NodeHandle _leaderContnet, _memberContnet, _errorRect;
  scene::Handle<scene::Text> _errorText, _saveButtonText;
  scene::Handle<JoinConditions> _editor;
  scene::Handle<shell::ButtonLoader> _buttonLoader;
  std::int32_t _level = 0, _winRate = 0;
  SubscriptionBag events_;
  TaskHandle saving_;
  InputBlock block_;
};

class StatisticsAndConditions : public shell::HorizontalFlowItem {
 public:
  static constexpr float kMarkerSeconds = 0.5f;

  void Initialize() override;
  void LeaveButtonListener();
  void StatisticsButtonListener();
  void ConditionsButtonListener();

  bool conditionsMode() const { return _mode; }
  bool leaveShown() const;
  ConditionsTab* conditionsTab() const { return _conditionsTab.get(); }
  StatisticsTab* statisticsTab() const { return _statisticsTab.get(); }
  TeamShield* shield() const { return _shield.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void slideMarker(const char* button);

  scene::Handle<StatisticsTab> _statisticsTab;
  scene::Handle<ConditionsTab> _conditionsTab;
  scene::NodeHandle _selectedTabImage, _leaveButton;
  scene::Handle<TeamShield> _shield;
  scene::Handle<LeaveTheTeamPopup> _leaveTheTeamPopup;
  SubscriptionBag _disposables;
  bool _mode = false;
  tween::Tween marker_;
};

// On the dashboard: its button opens the team's information.
class TeamInfoButton : public scene::Component {
 protected:
  void onCreated() override;

 private:
  SubscriptionBag clicks_;
};

class TeamInfoScreen : public shell::BaseScreen {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  void Initialize(const shell::IViewDataContainer* data = nullptr) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void DeInitialize(const shell::IViewDataContainer*) override {}
  void SetTeamInfo();
  void CloseButtonListener();
  void EditLogoButtonListener();
  void EditLogoCancelButtonListener();

  std::string text(const std::string& name) const;
  bool editLogoShown() const;
  StatisticsAndConditions* mainPage() const { return _main.get(); }
  LogoEdit* logoPage() const { return _logo.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void move(bool toLogo);

  scene::Handle<scene::CanvasGroup> _canvasGroup;
  std::vector<scene::Handle<shell::HorizontalFlowItem>> _horizontalFlow;
  std::vector<scene::Handle<shell::VerticalFlowItem>> _verticalFlow;
  scene::Handle<StatisticsAndConditions> _main;
  scene::Handle<LogoEdit> _logo;
  scene::NodeHandle _editLogoButton, _randomButtonContent;
  SubscriptionBag clicks_;
};

}  // namespace tess::teams
