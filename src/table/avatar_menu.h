#pragma once
// The local player's avatar menu (`AvatarMenu`): pressing the own avatar opens a small fan of
// buttons around it (gift, emoji, chat phrase) while the avatar grows and the name plate steps
// aside; pressing it again closes the fan. In the bazar the three buttons cannot be pressed and
// their icons turn grey.

#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "shell/views.h"

namespace tess::table {

class TimeoutCounter;
class Username;

class AvatarMenu : public shell::BaseView {
 public:
  static constexpr float kClosedTurn = 90.f;  // degrees about z while closed
  static inline const render::Color kBazarIconColour{0.5f, 0.5f, 0.5f, 1.f};

  scene::Handle<scene::CanvasGroup> _canvasGroup;  // on this node when not set
  scene::NodeHandle _rectTransform;                // this node when not set
  scene::Handle<TimeoutCounter> _timeoutCounter;
  scene::Handle<Username> _username;
  scene::Handle<scene::Button> _avatarButton, _giftButton, _emojiButton, _dialogueButton;
  scene::Handle<scene::Image> _giftIcon, _emojiIcon, _dialogueIcon;
  scene::Handle<shell::BaseView> _ribbon;  // the VIP ribbon
  float duration = 0.5f;

  bool IsOpen() const { return _isOpen; }
  void ToggleBazarState(bool on);

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  scene::Node& menu() const;
  // Runs the open or close: scale, turn and fade over `duration`, the avatar, the plate, the ribbon.
  Task animate(bool open);

  bool _isOpen = false;
};

}  // namespace tess::table
