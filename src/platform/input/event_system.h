#pragma once
// The input event system: turns mouse, touch, keyboard and text input into pointer events on the
// scene graph. Each event goes to the nearest handler of its kind up the tree from the top node
// under the pointer. Hits honour raycast targets, canvas groups (a group that blocks no raycasts
// is not hit; one that is not interactable is hit but swallows the events), rect masks and canvas
// sorting order. A click fires only when no drag began during the press.
//
// The global switch (setEnabled) drops every event while off; turning it off also forgets the
// presses in progress. With multi-touch off only the first finger down counts.

#include <map>
#include <string>

#include "platform/core/event.h"
#include "platform/scene/math.h"
#include "platform/scene/node.h"
#include "platform/scene/pointer_events.h"

union SDL_Event;

namespace tess::scene {
class World;
}

namespace tess::input {

class EventSystem {
 public:
  static constexpr int kMousePointer = -1;

  explicit EventSystem(scene::World& world);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system made last that is still alive (nullptr when none).
  static EventSystem* current();

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool multiTouchEnabled() const { return multiTouch_; }
  void setMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  // Pixels the pointer must move from the press before a drag begins.
  float dragThreshold = 10.f;

  // Synthetic input (screen pixels, y down); the SDL translation below calls these.
  void pointerDown(int pointerId, scene::Vec2 screen);
  void pointerMove(int pointerId, scene::Vec2 screen);
  void pointerUp(int pointerId, scene::Vec2 screen);
  void scroll(scene::Vec2 screen, scene::Vec2 wheel);
  void textInput(const std::string& utf8);
  // A key press. While a text field has the keyboard focus, named keys go to it and letters are
  // its own (their text comes as text input); otherwise the press is raised as keyPressed.
  void key(scene::Key key);
  void letter(char letter);  // 'a' to 'z'

  // Key presses that no text field took, for screens with keyboard shortcuts.
  Event<scene::KeyPress> keyPressed;

  // Translates one SDL event (mouse, finger, wheel, key, text). Finger coordinates (0..1) are
  // scaled by the world's screen size; mouse coordinates by `pixelDensity`. True when used.
  bool handleSdlEvent(const SDL_Event& event, float pixelDensity = 1.f);

  scene::Node* selected() const { return selected_.get(); }
  void setSelected(scene::Node* node);
  bool isPointerDown(int pointerId) const;
  // The top node under a screen point (nullptr when nothing is hit).
  scene::Node* hitTest(scene::Vec2 screen) const;

 private:
  struct Pointer {
    scene::PointerEvent event;
    bool down = false;
    scene::NodeHandle downTarget;   // took onPointerDown
    scene::NodeHandle clickTarget;  // would take the click
    scene::NodeHandle dragTarget;   // takes the drag
    std::vector<scene::NodeHandle> hoverChain;  // top hit and its ancestors
  };

  void updateHover(Pointer& p, scene::Node* top);
  bool deliverable(scene::Node* top) const;
  void syncTextInput();
  bool textFocus() const;

  scene::World& world_;
  bool enabled_ = true;
  bool multiTouch_ = true;
  std::map<int, Pointer> pointers_;
  scene::NodeHandle selected_;
  bool textInputOn_ = false;
  EventSystem* previous_ = nullptr;
};

}  // namespace tess::input
