#pragma once
// Creating a team: a wizard of four pages (the name, the logo, the join conditions, the rules and
// tips), each of the first three checked by the team server before it moves on; after the third
// the team is created (the server charges its price) and the last page only informs, its confirm
// leading to the new team's dashboard once the team's data are held. Also the start of it all:
// the search screen's create button checks with the server whether the player may create a team.
//
// TeamCreation's template: a CanvasGroup on its node, the pages "Pages/Title" (TeamTitile),
// "Pages/Logo" (TeamLogo), "Pages/Conditions" (JoinConditions, with the control "EditLogo"),
// "Pages/Rules" (RulesAndTips), the header items "Header/Item0".."Header/Item3", the buttons'
// group "Buttons" with "Buttons/Next" and "Buttons/Cancel", and the popup "CancelPopup".
// TeamTitile's: the input "Input" (with "Input/Outline"), the shield "Shield" and the error line
// "Error" with "Error/Text". CancelCreatePopup's: a CanvasGroup, "Card/Yes" and "Card/No".

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/input_field.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/event_system_manager.h"
#include "shell/flow_items.h"
#include "shell/views.h"
#include "teams/fade_overlay.h"
#include "teams/join_conditions.h"
#include "teams/rules_and_tips.h"
#include "teams/team_creation_rules.h"
#include "teams/team_logo.h"
#include "teams/team_shield.h"

namespace tess::teams {

class TeamTitile : public shell::HorizontalFlowItem {
 public:
  void Initialize() override;
  void InputFieldValueChange();
  void ShowError(const std::string& message);
  void HideError();
  std::string TeamName() const;
  bool errorShown() const;
  std::string errorText() const;
  scene::InputField* input() const { return _inputField.get(); }
  TeamShield* shield() const { return _shield.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  scene::Handle<scene::InputField> _inputField;
  scene::Handle<TeamShield> _shield;
  scene::NodeHandle _errorRectTransform, _outline;
  scene::Handle<scene::Text> _errorText;
  std::optional<TeamNameRule> _regex;
  Subscription typing_;
  bool writing_ = false;
};

class CancelCreatePopup : public FadeOverlay {
 public:
  void YesButtonListener();
  void NoButtonListener() { Hide(); }

 protected:
  void onCreated() override;

 private:
  SubscriptionBag clicks_;
};

class TeamCreation : public shell::BaseScreen {
 public:
  static constexpr float kFadeSeconds = 0.4f;
  static constexpr float kSlideSeconds = 0.75f;
  static constexpr float kButtonsOutSeconds = 0.25f;
  static constexpr float kButtonsInSeconds = 0.2f;
  // A new team's data not held this long after the submission are fetched.
  static constexpr float kTeamDataWaitSeconds = 5.f;

  void Initialize(const shell::IViewDataContainer* data = nullptr) override;
  void ReInitialize(const shell::IViewDataContainer*) override {}
  void DeInitialize(const shell::IViewDataContainer*) override {}

  void ConfirmAndNextButtonListener();
  void EditLogoButtonListener();
  void CancelButton();
  void Next();
  void Previous();
  void OnTipsEnded();

  int flowIndex() const { return _flowIndex; }
  bool submitted() const { return submitted_; }
  bool cancelShown() const;
  bool buttonsUsable() const;
  TeamTitile* titlePage() const { return _title.get(); }
  TeamLogo* logoPage() const { return _logo.get(); }
  JoinConditions* conditionsPage() const { return _conditions.get(); }
  RulesAndTips* rulesPage() const { return _rules.get(); }
  CancelCreatePopup* cancelPopup() const { return _cancelCreatePopup.get(); }

 protected:
  void onCreated() override;
  void onDestroy() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  Task confirm();
  Task checkName();
  Task checkLogo();
  Task checkConditions();
  Task waitForTeamData();
  void toTips();
  void toDashboardWhenHeld();
  void releaseInputAfter(float seconds);
  void markConditions();

  scene::Handle<scene::CanvasGroup> _canvasGroup, _buttonsGroup;
  std::vector<scene::Handle<shell::HorizontalFlowItem>> _horizontalFlow;
  std::vector<scene::Handle<shell::VerticalFlowItem>> _verticalFlow;
  scene::Handle<TeamTitile> _title;
  scene::Handle<TeamLogo> _logo;
  scene::Handle<JoinConditions> _conditions;
  scene::Handle<RulesAndTips> _rules;
  scene::NodeHandle _cancelButton;
  scene::Handle<CancelCreatePopup> _cancelCreatePopup;
  int _flowIndex = 0;
  std::string _teamName;
  std::vector<std::int32_t> _logoIds;
  link::JoinConditionsValidationBody _conditionsBody;
  bool submitted_ = false;
  bool onTips_ = false;
  bool toDashboard_ = false;
  SubscriptionBag clicks_;
  TaskHandle confirming_, waitingForData_;
  TaskHandle releasing_;
  InputBlock block_;
};

// The create button's checks on the search screen: the server is asked whether the player may
// create a team; a yes (or "not enough chips", reason 5) shows the confirmation, a low level
// (reason 6) the creation-conditions popup with the level needed. Confirming asks again: a yes
// opens the creation, reason 5 the red-chips purchase popup.
class TeamCreationStart {
 public:
  struct Views {
    std::function<void()> showConfirmation;
    std::function<void(const link::ConditionsNotMetBody::Requirements&)> showCreateConditions;
    std::function<void()> showRedPurchase;
    // A check that failed without a refusal (no reply, a server fault), by its status.
    std::function<void(int status)> showFault;
  };
  explicit TeamCreationStart(Views views);
  ~TeamCreationStart();
  TeamCreationStart(const TeamCreationStart&) = delete;
  TeamCreationStart& operator=(const TeamCreationStart&) = delete;

  void CreateButtonListener();
  void ConfirmListener();
  bool pending() const { return pending_; }

  // The standard views under `parent` (the search screen's node): the creation-conditions popup
  // made from "Team/CreateConditionsPopup" (once; shown again later) and the red-chips purchase popup
  // (made for one use). Each gives the popup it showed, or nullptr when its template is missing.
  static ConditionsMetPopup* ShowCreateConditions(scene::Node& parent, const link::ConditionsNotMetBody::Requirements& r);
  static shell::BaseView* ShowRedPurchase(scene::Node& parent);

 private:
  void check(std::function<void(bool ok, std::optional<std::int32_t> reason)> answer);

  Views views_;
  bool pending_ = false;
  InputBlock block_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tess::teams
