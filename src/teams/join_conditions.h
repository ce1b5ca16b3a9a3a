#pragma once
// The join-conditions editor (the lowest level and win rate a player needs to join), a page of the
// team creation and the editor on the conditions tab of a team's information; and the popup that
// shows which join or creation conditions the player meets.
//
// JoinConditions' template: the input fields "Level/Input" and "WinRate/Input", each with its error
// mark "Error" beside it and the red outline "Input/Outline"; optionally a shield "Shield".
// ConditionsMetPopup's: a CanvasGroup on its node, the rows "Card/Level" and "Card/Rate" (each a
// ConditionInfo: "Value", "Icon", "Match"), and the button "Card/GotIt"; a "Card/Rate/Label" is given its name.

#include <cstdint>
#include <string>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/flow_items.h"
#include "shell/views.h"
#include "teams/team_shield.h"

namespace tess::teams {

class JoinConditions : public shell::HorizontalFlowItem {
 public:
  // Follows the controller's shield and team name, when the editor has a shield.
  void Initialize() override;
  void LevelValueChange();
  void WinRateValueChange();
  void ShowLevelError();
  void HideLevelError();
  void ShowWinRateError();
  void HideWinRateError();

  std::string InputLevel() const;
  std::string WinRateInput() const;
  scene::InputField* levelField() const { return _levelInputField.get(); }
  scene::InputField* winRateField() const { return _winRateInputField.get(); }
  bool levelMarked() const;
  bool winRateMarked() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  static void mark(const scene::NodeHandle& error, const scene::NodeHandle& outline, bool on);
  static std::int32_t minJoinLevel();

  scene::Handle<scene::InputField> _levelInputField, _winRateInputField;
  scene::NodeHandle _levelErrorImage, _winRateErrorImage, _levelOutline, _winRateOutline;
  scene::Handle<TeamShield> _shield;
  SubscriptionBag _disposables;
  SubscriptionBag typing_;
};

class ConditionInfo : public scene::Component {
 public:
  void Initialize(bool match, const std::string& conditionValue);
  std::string valueText() const;
  std::string matchText() const;
  bool matchShown() const { return match_; }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  scene::Handle<scene::Text> _conditionValue, _matchText;
  scene::Handle<scene::Image> _icon;
  bool match_ = false;
  bool initialized_ = false;
  Subscription languageChange_;
};

class ConditionsMetPopup : public shell::BaseView {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  // The level row always; the win-rate row only when the requirements name one.
  void Initialize(const link::ConditionsNotMetBody::Requirements& requirements, bool withWinRate = true);
  void ButtonListener() { Hide(); }
  ConditionInfo* levelInfo() const { return _levelInfo.get(); }
  ConditionInfo* rateInfo() const { return _rateInfo.get(); }

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> _canvasGroup;
  scene::Handle<ConditionInfo> _levelInfo, _rateInfo;
  SubscriptionBag clicks_;
};

}  // namespace tess::teams
