/*
 * Puts a single text node under one of two views and slides that view in and out. onCreated
 * records where the views rest, SetState picks the current view and moves the text into it, and
 * show and hide then animate only that view, plus the background in the completed state. The rest
 * positions must be read before the first slide, as show returns to them.
 */
#include "table/username.h"

#include "platform/scene/transform_tweens.h"
#include "platform/tween/tween.h"

namespace tess::table {
namespace {

float anchoredX(const scene::NodeHandle& h) {
  const scene::Node* n = h.get();
  return n ? n->transform().anchoredPosition().x : 0.f;
}

}  // namespace

void Username::onCreated() {
  regularRestX_ = anchoredX(_regularViewRect);
  completedRestX_ = anchoredX(_completedBadgeViewRect);
  backgroundRestX_ = anchoredX(_completedBadgeViewBackgroundRect);
  SetState(_state);
}

float Username::restX(const scene::Node* view) const {
  return view == _completedBadgeViewRect.get() ? completedRestX_ : regularRestX_;
}

void Username::SetState(State state) {
  _state = state;
  scene::Node* regular = _regularViewRect.get();
  scene::Node* completed = _completedBadgeViewRect.get();
  // Without a completed view the plate falls back to the regular one, though _state still says
  // BadgesCompleted.
  scene::Node* view = state == State::BadgesCompleted && completed ? completed : regular;
  _currentViewRect = view;
  if (scene::Text* t = _text.get(); t && view && t->node().parent() != view) t->node().setParent(view);
  if (regular) regular->setActive(view == regular);
  if (completed) completed->setActive(view == completed);
  // When both views are missing, view and completed are both null and compare equal; the second
  // test keeps the background off then.
  if (scene::Node* background = _completedBadgeViewBackgroundRect.get())
    background->setActive(view == completed && completed);
}

void Username::SetNameText(const std::string& text) {
  if (scene::Text* t = _text.get()) t->setText(text);
}

std::string Username::nameText() const {
  const scene::Text* t = _text.get();
  return t ? t->text() : std::string();
}

Task Username::show(shell::Action beforeShow, shell::Action afterShow) {
  if (beforeShow) beforeShow();
  // The background's slide is not awaited; it takes the same _duration as the view's.
  if (_state == State::BadgesCompleted)
    if (scene::Node* background = _completedBadgeViewBackgroundRect.get())
      scene::moveAnchoredX(*background, backgroundRestX_, _duration).setEase(tween::Ease::OutBack).setId(animationId());
  if (scene::Node* view = _currentViewRect.get()) {
    tween::Tween slide =
        scene::moveAnchoredX(*view, restX(view), _duration).setEase(tween::Ease::OutBack).setId(animationId());
    co_await slide;
  }
  if (afterShow) afterShow();
}

Task Username::hide(shell::Action beforeHide, shell::Action afterHide) {
  if (beforeHide) beforeHide();
  // The background leaves by its own width, so one 300 wide goes to x = -300, in its own time.
  // afterHide waits for the view's slide only.
  if (_state == State::BadgesCompleted)
    if (scene::Node* background = _completedBadgeViewBackgroundRect.get())
      scene::moveAnchoredX(*background, -background->transform().size().x, kBackgroundHideSeconds)
          .setId(animationId());
  if (scene::Node* view = _currentViewRect.get()) {
    tween::Tween slide = scene::moveAnchoredX(*view, kHiddenX, _duration).setId(animationId());
    co_await slide;
  }
  if (afterHide) afterHide();
}

}  // namespace tess::table
