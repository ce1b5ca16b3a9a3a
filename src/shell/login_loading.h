#pragma once
// The sign-in loading screen and the login-failed popup.
//
// The loading screen covers the lobby while a sign-in runs: its bar rises towards 0.9 over
// minLoadTime while the request is under way; when every expected hand-over has arrived it fills to
// 1 over fastLoadTime and, 0.5 s later, raises OnLoadingCompleted(true), on which the lobby slides
// in. Stop() empties the bar and hides the screen after a delay.

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "shell/views.h"
#include "shell/durations.h"

namespace tess::shell {

class LoginLoading : public scene::Component {
 public:
  static constexpr const char* kTweenId = "loading";

  float minLoadTime = 4.f;
  float fastLoadTime = 0.5f;
  scene::Handle<scene::Slider> loadSlider;  // the progress bar, 0 to 1
  int loaded = 0;
  int loadCount = 1;

  static const Event<bool>& OnLoadingCompleted();
  static LoginLoading* instance();

  static void StartLoading(int loadCount);
  static void Loaded();
  static void Stop(float delay);

  void startLoading(int count);
  void loadedOne();
  void stop(float delay);
  float bar() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void setBar(float value);
  tween::Tween hideTimer_;
};

class LoginFailPopup : public BaseView {
 public:
  static constexpr float kFade = durations::kPopupFade;

  scene::Handle<scene::CanvasGroup> canvasGroup;
  scene::Handle<scene::Text> text;
  scene::Handle<scene::Button> okButton, emailButton;
  scene::Handle<scene::Text> okLabel;
  std::string supportLink;

  static LoginFailPopup* instance();

 protected:
  void onCreated() override;
  void onStart() override;
  void onDestroy() override;
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;

 private:
  SubscriptionBag buttons_;
};

}  // namespace tess::shell
