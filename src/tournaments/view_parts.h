#pragma once
// Small helpers the tournament views share: finding the children a view needs (a missing one is
// logged with the view and the path), writing texts, switching nodes.

#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"

namespace tess::tournaments::parts {

inline scene::Node* requireNode(const scene::Component& view, std::string_view path) {
  scene::Node* n = path.empty() ? &view.node() : view.node().find(path);
  if (!n) Log::error("view '{}': the template has no node '{}'", view.node().name(), path);
  return n;
}

template <class T>
T* require(const scene::Component& view, std::string_view path) {
  scene::Node* n = requireNode(view, path);
  T* c = n ? n->getComponent<T>() : nullptr;
  if (n && !c) Log::error("view '{}': the node '{}' lacks the component the view needs", view.node().name(), path);
  return c;
}

inline void write(const scene::Handle<scene::Text>& label, const std::string& text) {
  if (auto* t = label.get()) t->setText(text);
}

inline std::string read(const scene::Handle<scene::Text>& label) {
  auto* t = label.get();
  return t ? t->text() : std::string();
}

inline void activate(const scene::NodeHandle& node, bool on) {
  if (auto* n = node.get()) n->setActive(on);
}

template <class C>
void activate(const scene::Handle<C>& component, bool on) {
  if (auto* c = component.get()) c->node().setActive(on);
}

}  // namespace tess::tournaments::parts
