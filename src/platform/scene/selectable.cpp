/*
 * Turns pointer events into widget state, and state into a tint, a click or a toggle change.
 * Handlers update the pressed and inside flags and call applyTransition, which derives the state
 * afresh. Toggles in a group call the group when they turn on, and it switches the others off
 * through their own setIsOn, so their listeners hear of it too.
 */
#include "platform/scene/selectable.h"

#include <algorithm>

#include "platform/scene/canvas.h"
#include "platform/scene/node.h"

namespace tess::scene {

void Selectable::setInteractable(bool v) {
  if (interactable_ == v) return;
  interactable_ = v;
  // A press does not survive disabling, but inside_ does, so a widget enabled again under the
  // pointer shows as highlighted.
  if (!v) pressed_ = false;
  applyTransition();
}

bool Selectable::isInteractable() const { return interactable_ && CanvasGroup::effectiveInteractable(node()); }

Selectable::State Selectable::state() const {
  if (!isInteractable()) return State::Disabled;
  // A held press shows only while the pointer is inside; leaving shows Normal and coming back
  // shows Pressed again.
  if (pressed_ && inside_) return State::Pressed;
  if (inside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::onCreated() {
  if (!targetGraphic) targetGraphic = node().getComponent<Graphic>();
}

void Selectable::applyTransition() {
  if (!colorTransition) return;
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // The transition tints the graphic's own colour, kept as the normal colour.
  switch (state()) {
    case State::Normal: g->setColor(colors.normal); break;
    case State::Highlighted: g->setColor(colors.highlighted); break;
    case State::Pressed: g->setColor(colors.pressed); break;
    case State::Disabled: g->setColor(colors.disabled); break;
  }
}

void Selectable::onPointerDown(PointerEvent&) {
  if (!isInteractable()) return;
  pressed_ = true;
  // A press implies the pointer is inside, even when no enter event came before it.
  inside_ = true;
  applyTransition();
}
void Selectable::onPointerUp(PointerEvent&) {
  // Not conditional on being interactable, so a press cannot stay stuck when a canvas group is
  // disabled meanwhile.
  pressed_ = false;
  applyTransition();
}
void Selectable::onPointerEnter(PointerEvent&) {
  inside_ = true;
  applyTransition();
}
void Selectable::onPointerExit(PointerEvent&) {
  inside_ = false;
  applyTransition();
}

void Button::onPointerClick(PointerEvent&) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  onClick.raise();
}

// ---- Toggle -------------------------------------------------------------------------------------

ToggleGroup* Toggle::group() const { return static_cast<ToggleGroup*>(group_.get()); }

// A toggle that is already on when it joins wins: the others in the new group are switched off.
void Toggle::setGroup(ToggleGroup* g) {
  if (auto* old = group()) old->remove(this);
  group_ = g;
  if (g) {
    g->add(this);
    if (isOn_) g->notifyOn(this);
  }
}

void Toggle::setIsOn(bool on, bool notify) {
  if (isOn_ == on) return;
  if (!on && group() && !group()->canSwitchOff(this)) return;
  isOn_ = on;
  // isOn_ is already set and the group is told before this toggle's own event. With A on and B
  // clicked, A's listeners hear false first, then B's hear true. A false `notify` silences only
  // this toggle, not the ones it switches off.
  if (on && group()) group()->notifyOn(this);
  showCheckmark();
  if (notify) onValueChanged.raise(on);
}

void Toggle::showCheckmark() {
  if (Node* c = checkmark.get()) c->setActive(isOn_);
}

void Toggle::onEnable() {
  Selectable::onEnable();
  showCheckmark();
}

void Toggle::onDestroy() {
  if (auto* g = group()) g->remove(this);
}

void Toggle::onPointerClick(PointerEvent&) {
  if (!isActiveAndEnabled() || !isInteractable()) return;
  setIsOn(!isOn_);
}

void ToggleGroup::add(Toggle* t) {
  if (std::find(toggles_.begin(), toggles_.end(), Handle<Toggle>(t)) == toggles_.end()) toggles_.emplace_back(t);
}
void ToggleGroup::remove(Toggle* t) { std::erase(toggles_, Handle<Toggle>(t)); }

void ToggleGroup::notifyOn(Toggle* t) {
  // Leaving and rejoining below changes toggles_, so the loop runs over a copy.
  auto snapshot = toggles_;
  for (auto& h : snapshot)
    if (Toggle* o = h.get(); o && o != t && o->isOn()) {
      // Another toggle of the group turning on switches this one off, whatever allowSwitchOff says.
      ToggleGroup* self = this;
      // Out of the group, canSwitchOff is not asked and cannot refuse. It rejoins only once off,
      // so setGroup does not call notifyOn for it.
      o->setGroup(nullptr);
      o->setIsOn(false);
      o->setGroup(self);
    }
}

bool ToggleGroup::canSwitchOff(Toggle*) const { return allowSwitchOff; }

std::vector<Toggle*> ToggleGroup::toggles() const {
  std::vector<Toggle*> out;
  for (auto& h : toggles_)
    if (Toggle* t = h.get()) out.push_back(t);
  return out;
}

}  // namespace tess::scene
