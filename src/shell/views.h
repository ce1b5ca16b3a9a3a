#pragma once
// The base of every panel, popup, screen and tab that is shown and hidden with an animation.
//
// Show and Hide start the view's own show or hide animation as a task on the view's node and
// return at once. Only one animation of a view runs at a time: starting a show or a hide first
// stops the animation that is still running and kills the tweens it started (every tween of a
// view's animation carries animationId()), so a show that interrupts a hide takes the view from
// where the hide left it instead of racing it. The optional callbacks are never called by the
// base; a concrete animation calls them before and after itself. Destroying or deactivating the
// node stops the animation, and its after-callback is then never called.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/tween/tween.h"
#include "shell/durations.h"

namespace tess::shell {

using Action = std::function<void()>;

// Marker of a record handed to a view or a list row to fill it; the view casts it to the record
// type it expects.
class IViewDataContainer {
 public:
  virtual ~IViewDataContainer() = default;
};

class IView {
 public:
  virtual ~IView() = default;
  virtual void Show(Action beforeShow, Action afterShow) = 0;
  virtual void Hide(Action beforeHide, Action afterHide) = 0;
};

class IInitializeableView {
 public:
  virtual ~IInitializeableView() = default;
  virtual void Initialize(const IViewDataContainer* data) = 0;
  virtual void ReInitialize(const IViewDataContainer* data) = 0;
};

class BaseView : public scene::Component, public IView {
 public:
  // A view that is not active is activated first, so that its animation can run.
  void Show(Action beforeShow = {}, Action afterShow = {}) override;
  void Hide(Action beforeHide = {}, Action afterHide = {}) override;

  // True while a show or hide animation runs.
  bool animating() const { return animation_.running(); }
  // The tween id of this view's animations.
  const std::string& animationId() const;

 protected:
  virtual Task show(Action beforeShow, Action afterShow) = 0;
  virtual Task hide(Action beforeHide, Action afterHide) = 0;
  void onDestroy() override;

  // The node at `path` below this view's node; a missing one is logged as an error naming the view
  // and the path, and gives nullptr.
  scene::Node* requireNode(std::string_view path) const;
  template <class T>
  T* require(std::string_view path) const {
    scene::Node* n = requireNode(path);
    if (!n) return nullptr;
    T* c = n->getComponent<T>();
    if (!c) missingComponent(path);
    return c;
  }

 private:
  void missingComponent(std::string_view path) const;
  void start(Task animation);
  void cancelAnimation();

  TaskHandle animation_;
  mutable std::string animationId_;
};

// Base of the popups shown through the popup queue (PopupsManager). Initialize fills the popup
// before it is shown.
class BasePopup : public BaseView {
 public:
  virtual void Initialize(const IViewDataContainer* data) = 0;
};

// Base of the full-screen pages. The owner creates the screen from its template, calls
// Initialize(data), then Show(); to close it calls DeInitialize(data) where needed, then Hide().
class BaseScreen : public BaseView, public IInitializeableView {
 public:
  void Initialize(const IViewDataContainer* data) override = 0;
  void ReInitialize(const IViewDataContainer* data) override = 0;
  virtual void DeInitialize(const IViewDataContainer* data) = 0;
};

// A page that slides by one width from the side named by its sign while it fades. While hidden it
// waits one width off to the side; show and hide must alternate for it to come back to its place.
class Tab : public BaseView {
 public:
  static constexpr float kDuration = durations::kTabSlide;

  // The page's rectangle (this node when not set) and its canvas group (found on this node when
  // not set).
  scene::NodeHandle rectNode;
  scene::Handle<scene::CanvasGroup> canvasGroupRef;
  // 1 or -1: the side the page slides from.
  int sign = 1;

  scene::CanvasGroup* CanvasGroup() const;

 protected:
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;

 private:
  scene::Node& page() const;
  // Starts the fade to `alpha` and the slide by one width in `direction` (1 or -1 times the sign);
  // returns the slide.
  tween::Tween slide(float direction, float alpha);
};

// Keeps a popup's rectangle inside the screen: every frame its size becomes the desired size, or
// the screen's size plus twice the margin when that is smaller (margins are zero or negative), and
// its anchored position (0, yMargins). The screen's size is taken in the units of the popup's
// canvas, so the clamp holds at every canvas scale.
class BasePopupLayout : public scene::Component {
 public:
  float desiredWidth = 0;
  float desiredHeight = 0;
  float xMargins = 0;
  float yMargins = 0;

  // The size for a screen of `screen` canvas units.
  static scene::Vec2 fittedSize(scene::Vec2 desired, scene::Vec2 margins, scene::Vec2 screen);

  void onUpdate(float dt) override;
  // When apply() would move or resize the node (the screen or the canvas scale changed).
  bool needsUpdate() const override;
  // Applies the rule now (onUpdate does it every frame).
  void apply();

 private:
  // The size and anchored position the rule gives the node now; false outside a world.
  bool placement(scene::Vec2& size, scene::Vec2& position) const;
};

}  // namespace tess::shell
