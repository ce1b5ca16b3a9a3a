#pragma once
// Small pieces the team creation, logo and information views share: finding their template's parts
// (a missing one is logged, naming the view and the path), binding buttons, writing texts, and one
// request's answer that a view's task waits for.

#include <memory>
#include <string>
#include <string_view>

#include "link/team_requests.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::teams::parts {

inline scene::Node* node(const scene::Component& view, std::string_view path) {
  scene::Node* n = view.node().find(path);
  if (!n) Log::error("view '{}': the template has no node '{}'", view.node().name(), path);
  return n;
}

template <class T>
T* part(const scene::Component& view, std::string_view path) {
  scene::Node* n = path.empty() ? &view.node() : node(view, path);
  T* c = n ? n->getComponent<T>() : nullptr;
  if (n && !c) Log::error("view '{}': '{}' lacks the part the view needs", view.node().name(), path);
  return c;
}

// An optional part: none without a log line.
template <class T>
T* optionalPart(const scene::Component& view, std::string_view path) {
  scene::Node* n = view.node().find(path);
  return n ? n->getComponent<T>() : nullptr;
}

template <class Self, class F>
void onClick(SubscriptionBag& bag, Self& view, std::string_view path, F handler) {
  auto* button = part<scene::Button>(view, path);
  if (!button) return;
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
  if (scene::Node* p = n.get()) p->setActive(on);
}

inline bool shown(const scene::NodeHandle& n) {
  const scene::Node* p = n.get();
  return p && p->activeInHierarchy();
}

// One request's answer: `done` once either callback ran; `status` 200 on success.
struct Answer {
  bool done = false;
  bool ok = false;
  std::string text;
  int status = 0;
};

inline link::TeamRequests::Success succeeded(std::shared_ptr<Answer> out) {
  return [out](std::string text) { *out = {true, true, std::move(text), 200}; };
}
inline link::TeamRequests::Failure failed(std::shared_ptr<Answer> out) {
  return [out](std::string text, int status) { *out = {true, false, std::move(text), status}; };
}
inline WaitUntil answered(const std::shared_ptr<Answer>& a) {
  return WaitUntil{[a] { return a->done; }};
}

}  // namespace tess::teams::parts
