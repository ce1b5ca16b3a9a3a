#pragma once
// Small helpers of the team views made from templates: parts found by path (a missing one is
// logged with the view's and the path's names), button clicks bound to a member function while
// the view lives, and null-safe writes.

#include <string>
#include <string_view>

#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::teams::views {

inline scene::Node* nodeAt(const scene::Component& view, std::string_view path) {
  scene::Node* n = view.node().find(path);
  if (!n) Log::error("view '{}': the template has no node '{}'", view.node().name(), path);
  return n;
}

template <class T>
T* part(const scene::Component& view, std::string_view path) {
  scene::Node* n = nodeAt(view, path);
  T* c = n ? n->getComponent<T>() : nullptr;
  if (n && !c) Log::error("view '{}': '{}' lacks the part the view needs", view.node().name(), path);
  return c;
}

template <class Self, class F>
void onClick(SubscriptionBag& bag, Self& view, std::string_view path, F handler) {
  scene::Node* n = path.empty() ? &view.node() : nodeAt(view, path);
  auto* button = n ? n->template getComponent<scene::Button>() : nullptr;
  if (!button) {
    if (n) Log::error("view '{}': '{}' is no button", view.node().name(), path);
    return;
  }
  scene::Handle<Self> self(&view);
  bag += button->onClick.subscribe([self, handler] {
    if (Self* v = self.get()) (v->*handler)();
  });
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

inline bool shown(const scene::NodeHandle& n) {
  const scene::Node* x = n.get();
  return x && x->activeInHierarchy();
}

}  // namespace tess::teams::views
