/*
 * Routes pointer, wheel, key and text input to scene components. Pointer calls hit-test the scene,
 * then climb from the top node to the nearest handler. A press stores its targets in `pointers_`,
 * and later moves and the release work from that entry, so down, move and up must share an id. The
 * selected node is separate state: it receives keys and text, and decides whether SDL's text input
 * is on.
 */
#include "platform/input/event_system.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/canvas.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/world.h"

namespace tess::input {

using scene::Node;
using scene::NodeHandle;
using scene::PointerEvent;
using scene::Vec2;

namespace {

// The newest system hides the one before it, which it keeps in `previous_` and puts back when
// destroyed.
EventSystem* g_current = nullptr;

// The nearest component up the tree from `n` that implements H, with its node.
template <class H>
std::pair<H*, Node*> findHandler(Node* n) {
  // The search starts at the node itself and skips components that are not live. Except in scroll,
  // callers use just the node found and deliver through onNode, so several handlers on one node
  // are all called.
  for (; n; n = n->parent()) {
    for (auto& c : n->components()) {
      if (!c->live()) continue;
      if (auto* h = dynamic_cast<H*>(c.get())) return {h, n};
    }
  }
  return {nullptr, nullptr};
}

// Every handler of kind H on the node itself.
template <class H, class F>
void onNode(Node* n, F&& f) {
  if (!n) return;
  // Handles are collected first because a handler may add or remove components, which would upset
  // a loop over the live list. A component destroyed by an earlier handler then shows up as null
  // and is skipped.
  std::vector<scene::Handle<scene::Component>> comps;
  for (auto& c : n->components()) comps.emplace_back(c.get());
  for (auto& h : comps) {
    scene::Component* c = h.get();
    if (!c || !c->live()) continue;
    if (auto* handler = dynamic_cast<H*>(c)) f(*handler);
  }
}

}  // namespace

EventSystem::EventSystem(scene::World& world) : world_(world) {
  previous_ = g_current;
  g_current = this;
}

EventSystem::~EventSystem() {
  if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::current() { return g_current; }

void EventSystem::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Forgotten pointers get no up, exit or end-drag event, and a later pointerUp for them finds no
  // entry and returns. The selected node stays selected.
  if (!enabled) pointers_.clear();
}

Node* EventSystem::hitTest(Vec2 screen) const {
  auto hits = scene::raycastAll(world_, screen);
  return hits.empty() ? nullptr : hits.front().node;
}

// A node in a group that is not interactable still counts as the top hit, so the event stops there
// and does not fall through to what lies below.
bool EventSystem::deliverable(Node* top) const { return top && scene::CanvasGroup::effectiveInteractable(*top); }

bool EventSystem::isPointerDown(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // The mouse keeps its entry between presses for hovering, so finding an entry is not enough.
  return it != pointers_.end() && it->second.down;
}

// Compares the old and new chains from hit node to root, and notifies just the nodes that left or
// joined. Moving from an icon to the panel around it changes {icon, panel, canvas} to {panel,
// canvas}: the icon gets an exit and the panel hears nothing.
void EventSystem::updateHover(Pointer& p, Node* top) {
  std::vector<NodeHandle> chain;
  if (deliverable(top))
    for (Node* n = top; n; n = n->parent()) chain.push_back(n->handle());
  auto contains = [](const std::vector<NodeHandle>& v, const NodeHandle& h) { return std::find(v.begin(), v.end(), h) != v.end(); };
  for (auto& h : p.hoverChain)
    if (!contains(chain, h)) onNode<scene::PointerExitHandler>(h.get(), [&](auto& x) { x.onPointerExit(p.event); });
  auto old = p.hoverChain;
  p.hoverChain = chain;
  // Chains run from the hit node upwards, so the reverse walk enters parents before their
  // children; exits above go child first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (!contains(old, *it)) onNode<scene::PointerEnterHandler>(it->get(), [&](auto& x) { x.onPointerEnter(p.event); });
  p.event.hovered = top;
}

void EventSystem::pointerDown(int id, Vec2 screen) {
  if (!enabled_) return;
  // Only another finger that is still down blocks this one. The mouse neither blocks nor is
  // blocked.
  if (!multiTouch_ && id != kMousePointer)
    for (auto& [otherId, other] : pointers_)
      if (otherId != id && otherId != kMousePointer && other.down) return;
  Pointer& p = pointers_[id];
  // Starts the press with clean event flags and targets, so nothing of the last drag carries over.
  // The hover chain is kept, or a node already under the mouse would be entered twice.
  p = Pointer{PointerEvent{}, false, {}, {}, {}, p.hoverChain};
  p.event.pointerId = id;
  p.event.position = screen;
  p.event.pressPosition = screen;
  p.down = true;
  Node* top = hitTest(screen);
  updateHover(p, top);
  // A press on nothing, or on a blocked node, drops the selection. The pointer still counts as
  // down but has no targets, so its moves and release deliver no press, drag or click.
  if (!deliverable(top)) {
    setSelected(nullptr);
    return;
  }
  // The three searches are independent and may end on different nodes: a press on a button inside
  // a draggable list can click the button and drag the list.
  auto [down, downNode] = findHandler<scene::PointerDownHandler>(top);
  auto [click, clickNode] = findHandler<scene::PointerClickHandler>(top);
  auto [drag, dragNode] = findHandler<scene::DragHandler>(top);
  p.clickTarget = clickNode;
  p.dragTarget = dragNode;
  // A node that handles clicks but not presses still becomes the down target, so its up handlers
  // are called on release.
  p.downTarget = downNode ? downNode : clickNode;
  p.event.pressed = p.downTarget;
  if (downNode) onNode<scene::PointerDownHandler>(downNode, [&](auto& h) { h.onPointerDown(p.event); });
  // Selection follows the press: a widget that takes text keeps the keyboard focus.
  auto [sel, selNode] = findHandler<scene::SelectHandler>(top);
  setSelected(selNode);
  // A press on the field already selected may have started a new edit.
  syncTextInput();
}

void EventSystem::pointerMove(int id, Vec2 screen) {
  if (!enabled_) return;
  auto it = pointers_.find(id);
  if (it == pointers_.end()) {
    if (id != kMousePointer) return;  // a finger that never went down
    // The mouse can hover before any button is pressed, so its first move creates the entry.
    // Starting at the current position makes the first delta zero.
    it = pointers_.emplace(id, Pointer{}).first;
    it->second.event.pointerId = id;
    it->second.event.position = screen;
  }
  Pointer& p = it->second;
  Vec2 prev = p.event.position;
  p.event.position = screen;
  // Screen y grows downwards but delta y grows upwards: moving from (100, 100) to (104, 90) gives
  // (4, 10).
  p.event.delta = {screen.x - prev.x, -(screen.y - prev.y)};
  updateHover(p, hitTest(screen));
  if (!p.down) return;
  if (!p.event.dragging) {
    // Distance is measured from the press, not from the last move, so slow movement adds up. With
    // a threshold of 10, 4 pixels give 16 < 100 and wait, while exactly 10 pixels begin the drag.
    Vec2 d = screen - p.event.pressPosition;
    if (scene::lengthSquared(d) < dragThreshold * dragThreshold) return;
    Node* target = p.dragTarget.get();
    if (!target) {
      // Nothing to drag, but the press has moved too far to count as a click.
      p.event.eligibleForClick = false;
      return;
    }
    p.event.dragging = true;
    p.event.eligibleForClick = false;
    p.event.dragged = target;
    onNode<scene::BeginDragHandler>(target, [&](auto& h) { h.onBeginDrag(p.event); });
  }
  // The move that begins a drag also delivers the first onDrag, with the delta of that move alone.
  // The target stays the one chosen at the press, wherever the pointer is now.
  if (Node* target = p.dragTarget.get()) onNode<scene::DragHandler>(target, [&](auto& h) { h.onDrag(p.event); });
}

// Delivers in a fixed order: up, then click or drop, then end of drag, then hover changes.
void EventSystem::pointerUp(int id, Vec2 screen) {
  if (!enabled_) return;
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) return;
  Pointer& p = it->second;
  p.event.delta = {screen.x - p.event.position.x, -(screen.y - p.event.position.y)};
  p.event.position = screen;
  // Cleared before any handler runs, so isPointerDown already answers false inside them.
  p.down = false;
  Node* top = hitTest(screen);
  // A handler may switch input off (a button that starts a request), which forgets every pointer:
  // the press then ends here, without touching the forgotten state.
  auto gone = [&] { return pointers_.find(id) == pointers_.end(); };
  if (Node* d = p.downTarget.get()) onNode<scene::PointerUpHandler>(d, [&](auto& h) { h.onPointerUp(p.event); });
  if (gone()) return;
  if (p.event.eligibleForClick && deliverable(top)) {
    auto [click, clickNode] = findHandler<scene::PointerClickHandler>(top);
    // The click needs the same click node at press and release. Pressing a button's icon and
    // releasing on its label still clicks, as both searches climb to the button.
    if (clickNode && NodeHandle(clickNode) == p.clickTarget)
      onNode<scene::PointerClickHandler>(clickNode, [&](auto& h) { h.onPointerClick(p.event); });
  }
  if (gone()) return;
  if (p.event.dragging) {
    // The drop goes to the node under the release, and comes before the dragged node hears that
    // its drag ended.
    if (deliverable(top)) {
      auto [drop, dropNode] = findHandler<scene::DropHandler>(top);
      if (dropNode) onNode<scene::DropHandler>(dropNode, [&](auto& h) { h.onDrop(p.event); });
    }
    if (Node* target = p.dragTarget.get()) onNode<scene::EndDragHandler>(target, [&](auto& h) { h.onEndDrag(p.event); });
    if (gone()) return;
  }
  if (id != kMousePointer) {
    updateHover(p, nullptr);  // a lifted finger hovers nothing
    pointers_.erase(it);
  } else {
    // The mouse entry outlives the release, so the drag flag is lowered here for the hover events
    // that follow.
    p.event.dragging = false;
    updateHover(p, top);
  }
}

void EventSystem::scroll(Vec2 screen, Vec2 wheel) {
  if (!enabled_) return;
  Node* top = hitTest(screen);
  if (!deliverable(top)) return;
  auto [h, n] = findHandler<scene::ScrollHandler>(top);
  if (!h) return;
  PointerEvent e;
  e.pointerId = kMousePointer;
  e.position = screen;
  // Unlike the other events, scrolling reaches only the first matching component on the node.
  h->onScroll(e, wheel);
}

void EventSystem::setSelected(Node* node) {
  Node* old = selected_.get();
  if (old == node) return;
  // Stored before the callbacks, so a handler that asks for selected() sees the new node.
  selected_ = node;
  if (old) onNode<scene::SelectHandler>(old, [](auto& h) { h.onDeselect(); });
  if (node) onNode<scene::SelectHandler>(node, [](auto& h) { h.onSelect(); });
  syncTextInput();
}

bool EventSystem::textFocus() const {
  bool want = false;
  if (Node* n = selected_.get())
    onNode<scene::TextInputHandler>(n, [&](auto& h) { want = want || h.wantsTextInput(); });
  return want;
}

void EventSystem::syncTextInput() {
  const bool want = textFocus();
  // SDL is told only about changes; `textInputOn_` remembers the last state asked for.
  if (want == textInputOn_) return;
  textInputOn_ = want;
  // Without SDL's video subsystem, as when the scene runs with no window, only the flag is kept.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (want)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void EventSystem::textInput(const std::string& utf8) {
  if (!enabled_) return;
  if (Node* n = selected_.get()) onNode<scene::TextInputHandler>(n, [&](auto& h) { h.onTextInput(utf8); });
  syncTextInput();
}

void EventSystem::key(scene::Key k) {
  if (!enabled_) return;
  // Read before the key is delivered: if Enter ends the edit, asking afterwards would also raise
  // that same Enter through keyPressed.
  const bool focused = textFocus();
  if (Node* n = selected_.get()) onNode<scene::TextInputHandler>(n, [&](auto& h) { h.onKey(k); });
  syncTextInput();
  if (!focused) keyPressed.raise(scene::KeyPress{k, 0});
}

void EventSystem::letter(char c) {
  if (!enabled_ || c < 'a' || c > 'z' || textFocus()) return;
  keyPressed.raise(scene::KeyPress{scene::Key::Letter, c});
}

namespace {

// The letter of a key press: the layout's Latin letter, else (a layout without Latin letters) the
// letter printed at that place on a US keyboard; 0 for any other key. Shortcuts held with Ctrl,
// Alt or the system key and a held key's repeats are no letters.
char letterOf(const SDL_KeyboardEvent& key) {
  if (key.repeat != 0 || (key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) return 0;
  const SDL_Keycode sym = key.keysym.sym;
  // The layout's letter wins: on a French keyboard the key at the US Q position gives 'a'. On a
  // Russian layout the symbol is outside a to z, so the key's position decides below.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<char>('a' + (sym - SDLK_a));
  const SDL_Scancode code = key.keysym.scancode;
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return static_cast<char>('a' + (code - SDL_SCANCODE_A));
  return 0;
}

}  // namespace

bool EventSystem::handleSdlEvent(const SDL_Event& ev, float density) {
  Vec2 screen = world_.screenSize();
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report touches as mouse events; accepting those would handle one tap twice.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
      pointerDown(kMousePointer, {ev.button.x * density, ev.button.y * density});
      return true;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
      pointerUp(kMousePointer, {ev.button.x * density, ev.button.y * density});
      return true;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
      pointerMove(kMousePointer, {ev.motion.x * density, ev.motion.y * density});
      return true;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      // The wheel event's x and y are scroll amounts, so the pointer position is asked for
      // separately.
      SDL_GetMouseState(&mx, &my);
      scroll({mx * density, my * density}, {static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)});
      return true;
    }
    case SDL_FINGERDOWN:
      // Finger ids are 64 bits wide. Keeping the low 31 makes a non-negative int, which cannot
      // collide with the mouse's -1. A finger at x 0.25 on a 1000-pixel-wide screen lands at 250.
      pointerDown(static_cast<int>(ev.tfinger.fingerId & 0x7fffffff), {ev.tfinger.x * screen.x, ev.tfinger.y * screen.y});
      return true;
    case SDL_FINGERMOTION:
      pointerMove(static_cast<int>(ev.tfinger.fingerId & 0x7fffffff), {ev.tfinger.x * screen.x, ev.tfinger.y * screen.y});
      return true;
    case SDL_FINGERUP:
      pointerUp(static_cast<int>(ev.tfinger.fingerId & 0x7fffffff), {ev.tfinger.x * screen.x, ev.tfinger.y * screen.y});
      return true;
    case SDL_TEXTINPUT:
      textInput(ev.text.text);
      return true;
    case SDL_KEYDOWN: {
      scene::Key k = scene::Key::Other;
      // Repeats of these named keys pass through, so a held Backspace keeps acting; letterOf drops
      // the repeats of letters.
      switch (ev.key.keysym.sym) {
        case SDLK_BACKSPACE: k = scene::Key::Backspace; break;
        case SDLK_DELETE: k = scene::Key::Delete; break;
        case SDLK_LEFT: k = scene::Key::Left; break;
        case SDLK_RIGHT: k = scene::Key::Right; break;
        case SDLK_HOME: k = scene::Key::Home; break;
        case SDLK_END: k = scene::Key::End; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: k = scene::Key::Enter; break;
        case SDLK_ESCAPE: k = scene::Key::Escape; break;
        case SDLK_TAB: k = scene::Key::Tab; break;
        default:
          if (char c = letterOf(ev.key)) {
            letter(c);
            return true;
          }
          return false;
      }
      key(k);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tess::input
