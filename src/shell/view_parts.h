#pragma once
// Small helpers of the views made from templates: the parts a view needs, found by path (a missing
// one is logged with the view's and the path's names, and the view goes on without it), button
// presses bound to a member function for as long as the view lives, and writes and switches that
// do nothing on a part that has gone.

#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::shell::parts {

// The node at `path` under the view ("" is the view's own node).
inline scene::Node* node(const scene::Component& view, std::string_view path) {
  scene::Node* n = path.empty() ? &view.node() : view.node().find(path);
  if (!n) Log::error("view '{}': the template has no node '{}'", view.node().name(), path);
  return n;
}

// The component T of the node at `path`.
template <class T>
T* part(const scene::Component& view, std::string_view path) {
  scene::Node* n = node(view, path);
  T* c = n ? n->getComponent<T>() : nullptr;
  if (n && !c) Log::error("view '{}': '{}' lacks the part the view needs", view.node().name(), path);
  return c;
}

// A part the template may leave out: none without a log line.
template <class T>
T* optionalPart(const scene::Component& view, std::string_view path) {
  scene::Node* n = path.empty() ? &view.node() : view.node().find(path);
  return n ? n->getComponent<T>() : nullptr;
}

// Presses of the button on `n` call `handler` on the view while it lives.
template <class Self, class F>
void onClick(SubscriptionBag& bag, Self& view, scene::Node* n, F handler) {
  auto* button = n ? n->template getComponent<scene::Button>() : nullptr;
  if (!button) {
    if (n) Log::error("view '{}': '{}' is no button", view.node().name(), n->name());
    return;
  }
  scene::Handle<Self> self(&view);
  bag += button->onClick.subscribe([self, handler] {
    if (Self* v = self.get()) (v->*handler)();
  });
}

// The same for the button at `path` ("" is the view's own node).
template <class Self, class F>
void onClick(SubscriptionBag& bag, Self& view, std::string_view path, F handler) {
  onClick(bag, view, node(view, path), handler);
}

inline void write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (scene::Text* t = label.get()) t->setText(text);
}

inline std::string read(const scene::Handle<scene::Text>& label) {
  const scene::Text* t = label.get();
  return t ? t->text() : std::string();
}

inline void activate(const scene::NodeHandle& n, bool on) {
  if (scene::Node* x = n.get()) x->setActive(on);
}

template <class C>
void activate(const scene::Handle<C>& component, bool on) {
  if (C* c = component.get()) c->node().setActive(on);
}

// On screen: the node and every parent active.
inline bool shown(const scene::NodeHandle& n) {
  const scene::Node* x = n.get();
  return x && x->activeInHierarchy();
}

// Switched on itself, whatever its parents are.
inline bool switchedOn(const scene::NodeHandle& n) {
  const scene::Node* x = n.get();
  return x && x->activeSelf();
}

}  // namespace tess::shell::parts
