#pragma once
// Pointer and keyboard events as widgets receive them. The event system of the input layer finds
// the node under the pointer and calls the nearest handler of each kind up the tree; widgets and
// behaviours implement the handler interfaces they need.

#include <string>

#include "platform/scene/math.h"
#include "platform/scene/object.h"

namespace tess::scene {

class Node;

struct PointerEvent {
  int pointerId = 0;          // -1 the mouse's left button, 0.. touches
  Vec2 position;              // screen pixels (y down)
  Vec2 pressPosition;         // where the press began
  Vec2 delta;                 // movement since the previous event, in screen pixels with y UP (scene convention)
  bool dragging = false;      // a drag began for this press
  bool eligibleForClick = true;
  int clickCount = 1;
  NodeHandle pressed;         // the node that took the press (down handler or click handler)
  NodeHandle dragged;         // the node that took the drag
  NodeHandle hovered;         // the top node under the pointer
  bool used = false;          // a handler marks the event consumed (scroll areas forward drags)
};

class PointerDownHandler { public: virtual ~PointerDownHandler() = default; virtual void onPointerDown(PointerEvent& e) = 0; };
class PointerUpHandler { public: virtual ~PointerUpHandler() = default; virtual void onPointerUp(PointerEvent& e) = 0; };
class PointerClickHandler { public: virtual ~PointerClickHandler() = default; virtual void onPointerClick(PointerEvent& e) = 0; };
class PointerEnterHandler { public: virtual ~PointerEnterHandler() = default; virtual void onPointerEnter(PointerEvent& e) = 0; };
class PointerExitHandler { public: virtual ~PointerExitHandler() = default; virtual void onPointerExit(PointerEvent& e) = 0; };
// Called when the press moves past the drag threshold, before the first onDrag. Every drag
// handler must implement begin and end as well (the event system delivers a drag only to a
// node that took the begin).
class BeginDragHandler { public: virtual ~BeginDragHandler() = default; virtual void onBeginDrag(PointerEvent& e) = 0; };
class DragHandler { public: virtual ~DragHandler() = default; virtual void onDrag(PointerEvent& e) = 0; };
class EndDragHandler { public: virtual ~EndDragHandler() = default; virtual void onEndDrag(PointerEvent& e) = 0; };
// On the node under the pointer where a drag ends.
class DropHandler { public: virtual ~DropHandler() = default; virtual void onDrop(PointerEvent& e) = 0; };
class ScrollHandler { public: virtual ~ScrollHandler() = default; virtual void onScroll(PointerEvent& e, Vec2 wheel) = 0; };

// Keyboard focus: the selected node's handlers get typed text and keys.
class SelectHandler { public: virtual ~SelectHandler() = default; virtual void onSelect() = 0; virtual void onDeselect() = 0; };
enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape, Tab, Letter, Other };
// A key pressed while no text field has the keyboard focus: a letter key ('a' to 'z' whatever the
// case and the layout, with `letter` set) or one of the named keys.
struct KeyPress {
  Key key = Key::Other;
  char letter = 0;
};
class TextInputHandler {
 public:
  virtual ~TextInputHandler() = default;
  virtual void onTextInput(const std::string& utf8) = 0;
  virtual void onKey(Key key) = 0;
  // True while the widget wants text (the event system then turns the platform's text input on).
  virtual bool wantsTextInput() const = 0;
};

}  // namespace tess::scene
