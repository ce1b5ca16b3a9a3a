#pragma once
// Inviting a player by his numeric id from the dashboard: the popup sends the invitation and says
// under the input why the server refused it. It stays open for another invitation.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/input_field.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/event_system_manager.h"
#include "shell/views.h"
#include "shell/widgets.h"

namespace tess::teams {

// The message of a refusal's code.
std::string inviteErrorMessage(std::int32_t errorCode);

class InviteMemberPopup : public shell::BaseView {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kTextFadeSeconds = 0.2f;
  static constexpr float kErrorSeconds = 0.3f;
  static constexpr float kErrorGap = 12.f;

  std::function<void(const std::string&)> toast;

  void InvitePlayer();
  void ShowErrorMessage(const std::string& message);
  void HideErrorMessage();
  void CloseButton();
  void ShareTeam() {}

  std::string inputText() const;
  void setInputText(const std::string& text);
  bool errorShown() const;
  std::string errorText() const;
  float inputY() const;
  bool busy() const { return static_cast<bool>(block_); }

 protected:
  void onCreated() override;
  void onDestroy() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void inviteSuccess();
  void inviteFail(const std::string& body, int status);
  void finish(bool clearInput);
  float errorShift() const;

  scene::Handle<scene::CanvasGroup> _canvasGroup, _errorCanvasGroup;
  scene::Handle<scene::InputField> _inputField;
  scene::NodeHandle _inputBackground, _errorRect, _sendInviteButton;
  scene::Handle<scene::Text> _errorText, _inviteButtonText;
  scene::Handle<shell::ButtonLoader> _loader;
  std::shared_ptr<InputBlock> block_;
  // The error line's shift is set by where the line is going, not by a tween under way.
  bool errorUp_ = false;
  float inputBaseY_ = 0;
  SubscriptionBag _disposables;
};

}  // namespace tess::teams
