#pragma once
// The slide-up panel at the bottom of the table that the phrase, emoji and gift panels are built
// on, and the phrase panel itself.
//
// Showing it makes it opaque and slides its container up by its own height over 0.5 s; hiding
// slides it back down and makes it transparent (a panel already down is left as it is). Every touch
// of the app is ignored while it slides;
// the backdrop (a button over the table) shows only while it is up, and it takes touches only then.
//
// Main thread.

#include <functional>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "shell/event_system_manager.h"
#include "shell/views.h"
#include "table/durations.h"

namespace tess::table {

class BottomPanel : public shell::BaseView {
 public:
  static constexpr float kSlideSeconds = durations::kBottomPanelSlide;

  scene::Handle<scene::CanvasGroup> _canvasGroup;  // this node's group when not set
  scene::NodeHandle _container;                     // the sliding part
  scene::Handle<scene::Button> _backdrop;           // covers the table while the panel is up

  scene::Node* Container() const { return _container.get(); }

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void setInteractable(bool on);
  InputBlock input_;
};

// The phrase panel: its buttons, in phrase order (button i sends phrase i + 1), send the phrase when
// the account is VIP, else open the VIP-required popup; either way the table menu then hides it, as
// it does when the backdrop is pressed.
class DialoguePanel : public BottomPanel {
 public:
  std::vector<scene::Handle<scene::Button>> dialogueButtons;
  // Where sending goes; the table's phrase message unless set (tests).
  std::function<bool(int dialogueId)> sendDialogue;

  void OnDialogueClick(int index);

 protected:
  void onCreated() override;

 private:
  // Through the table menu, which lowers the table with the panel.
  void close();
  SubscriptionBag clicks_;
};

}  // namespace tess::table
