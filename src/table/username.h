#pragma once
// The name plate of a seat (`Username`): the player's name in the regular view, or in the view of a
// player who completed badges (with a background of its own). Showing slides the view in to where
// the template placed it; hiding slides it out to the left.

#include <string>

#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "table/durations.h"

namespace tess::table {

class Username : public shell::BaseView {
 public:
  enum class State { Regular = 0, BadgesCompleted = 1 };
  static constexpr float kHiddenX = -500.f;
  static constexpr float kBackgroundHideSeconds = durations::kNameBackgroundHide;

  scene::NodeHandle _regularViewRect;
  scene::NodeHandle _completedBadgeViewRect;
  scene::NodeHandle _completedBadgeViewBackgroundRect;
  scene::Handle<scene::Text> _text;
  float _duration = 0.5f;

  // Moves the text into the view of `state` and shows that view, hiding the other.
  void SetState(State state);
  void SetNameText(const std::string& text);
  State state() const { return _state; }
  std::string nameText() const;
  scene::Node* currentView() const { return _currentViewRect.get(); }

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  float restX(const scene::Node* view) const;

  scene::NodeHandle _currentViewRect;
  State _state = State::Regular;
  float regularRestX_ = 0;
  float completedRestX_ = 0;
  float backgroundRestX_ = 0;
};

}  // namespace tess::table
