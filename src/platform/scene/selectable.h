#pragma once
// Interactive widgets: the pressable base (colour transitions on a target graphic), button and
// toggles. A widget reacts only while it is interactable and every canvas group above it is.

#include <vector>

#include "platform/core/event.h"
#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/graphic.h"
#include "platform/scene/pointer_events.h"

namespace tess::scene {

struct ColorBlock {
  render::Color normal = render::Color::white();
  render::Color highlighted{0.96f, 0.96f, 0.96f, 1.f};
  render::Color pressed{0.78f, 0.78f, 0.78f, 1.f};
  render::Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void setInteractable(bool v);
  // Own switch and every canvas group above.
  bool isInteractable() const;
  // Shows the current state again (a canvas group above changed whether it may be pressed).
  void refreshTransition() { applyTransition(); }

  // The graphic tinted by the transitions (default: a graphic on the same node).
  Handle<Graphic> targetGraphic;
  bool colorTransition = true;
  ColorBlock colors;
  State state() const;
  // Subscriptions of the actions a template bound to this widget's events; they end with it.
  SubscriptionBag boundActions;

  void onPointerDown(PointerEvent& e) override;
  void onPointerUp(PointerEvent& e) override;
  void onPointerEnter(PointerEvent& e) override;
  void onPointerExit(PointerEvent& e) override;

 protected:
  void onCreated() override;
  void onEnable() override { applyTransition(); }
  void applyTransition();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
  bool inside_ = false;
};

class Button : public Selectable, public PointerClickHandler {
 public:
  Event<> onClick;
  void onPointerClick(PointerEvent& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  // Raises onValueChanged when the value changes (unless `notify` is false).
  void setIsOn(bool on, bool notify = true);
  Event<bool> onValueChanged;
  // Shown while on.
  NodeHandle checkmark;
  void setGroup(ToggleGroup* group);
  ToggleGroup* group() const;

  void onPointerClick(PointerEvent& e) override;

 protected:
  void onEnable() override;
  void onDestroy() override;

 private:
  void showCheckmark();
  bool isOn_ = false;
  Handle<Component> group_;
};

// At most one toggle of the group is on; with allowSwitchOff false, one always stays on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void add(Toggle* t);
  void remove(Toggle* t);
  void notifyOn(Toggle* t);
  bool canSwitchOff(Toggle* t) const;
  std::vector<Toggle*> toggles() const;

 private:
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace tess::scene
