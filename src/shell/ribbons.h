#pragma once
// Ribbons: the banner whose opening is an animation clip ("ribbon_curve_open") played forwards or
// backwards, and the small two-picture view that pops in and fades away.

#include <string>

#include "platform/scene/animation_player.h"
#include "platform/scene/component.h"
#include "platform/scene/graphic.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/views.h"

namespace tess::shell {

class Ribbon_Controller : public scene::Component {
 public:
  static constexpr const char* kClip = "ribbon_curve_open";

  bool play_in_start = false;
  scene::Handle<scene::Text> text;
  scene::Handle<scene::AnimationPlayer> anim;

  void PlayForward(float speed);
  void PlayBackward(float speed);
  void Reset();
  void SetText(const std::string& str);

 protected:
  void onStart() override;

 private:
  // The player of the clip; looked up on the first child when not set.
  scene::AnimationPlayer* player();
};

class Ribbon : public BaseView {
 public:
  scene::Handle<scene::Graphic> _front, _back;

 protected:
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;
};

}  // namespace tess::shell
