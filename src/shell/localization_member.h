#pragma once
// The base of the per-screen text components (the Localization_ members): each holds the labels of
// its screen and writes into them the catalogue's texts in the current language. When a member
// writes is its kind:
//   OnShow                     each time its object becomes active, and at no other time;
//   OnStartAndLanguageChange   when it starts, then on every change of language until destroyed;
//   OnShowAndLanguageChange    each time it is shown, and on every change of language from its start;
//   OnceAtStart                once, when it starts.
// A destroyed member stops listening, so a destroyed screen is never written.
//
// Most members give each label one getter; they list their labels in a LabelTable, which writes
// them and names them for templates alike.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"

namespace tess::shell {

class LocalizationMember : public scene::Component {
 public:
  enum class Writes { OnShow, OnStartAndLanguageChange, OnShowAndLanguageChange, OnceAtStart };
  virtual void Translate() = 0;
  Writes writes() const { return writes_; }

 protected:
  explicit LocalizationMember(Writes writes) : writes_(writes) {}
  void onEnable() override;
  void onStart() override;
  void onDestroy() override;
  static void write(const scene::Handle<scene::Text>& label, const std::string& text);
  static void write(const std::vector<scene::Handle<scene::Text>>& labels, const std::string& text);

 private:
  Writes writes_;
  Subscription languageChange_;
};

using TextRef = scene::Handle<scene::Text>;
using TextRefs = std::vector<scene::Handle<scene::Text>>;

// One label and the getter whose text it takes.
template <class T>
struct Label {
  const char* property;
  TextRef T::*label;
  std::string (*getter)();
};

template <class T>
class LabelTable {
 public:
  LabelTable(std::initializer_list<Label<T>> labels) : labels_(labels) {}
  void write(T& member) const {
    for (const auto& l : labels_)
      if (auto* t = (member.*l.label).get()) t->setText(l.getter());
  }
  const std::vector<Label<T>>& labels() const { return labels_; }

 private:
  std::vector<Label<T>> labels_;
};

namespace member_props {

// A property naming a text node of the member's template.
template <class T>
auto textRef(TextRef T::*member) {
  return [member](T& owner, scene::PropertyInput& in) {
    scene::Handle<T> self(&owner);
    std::string path = in.path();
    return in.nodeRef([self, member, path](scene::Node* n) {
      T* o = self.get();
      if (!o || !n) return;
      scene::Text* text = n->getComponent<scene::Text>();
      if (!text) Log::error("template: {}: node '{}' has no text", path, n->name());
      o->*member = TextRef(text);
    });
  };
}

// A property naming a list of text nodes.
template <class T>
auto textListRef(TextRefs T::*member) {
  return [member](T& owner, scene::PropertyInput& in) {
    const auto& list = in.json();
    if (!list.is_array()) return in.fail("expected a list of text node paths");
    (owner.*member).assign(list.size(), {});
    scene::Handle<T> self(&owner);
    for (std::size_t i = 0; i < list.size(); ++i) {
      scene::PropertyInput item = in.child(list[i], std::to_string(i));
      if (!item.nodeRef([self, member, i](scene::Node* n) {
            T* o = self.get();
            if (o && n && i < (o->*member).size()) (o->*member)[i] = n->getComponent<scene::Text>();
          }))
        return false;
    }
    return true;
  };
}

}  // namespace member_props

// Registers the member `name` whose labels its own code writes, with a text property per label.
template <class T>
void registerTextLabels(scene::ComponentRegistry& r, const char* name,
                        std::initializer_list<std::pair<const char*, TextRef T::*>> members) {
  auto b = r.add<T>(name);
  for (const auto& [prop, member] : members) b.prop(prop, member_props::textRef<T>(member));
}

// Registers the member `name` with the labels of its table; returns the builder for more properties.
template <class T>
auto registerMember(scene::ComponentRegistry& r, const char* name, const LabelTable<T>& table) {
  auto b = r.add<T>(name);
  for (const auto& l : table.labels()) b.prop(l.property, member_props::textRef<T>(l.label));
  return b;
}

}  // namespace tess::shell
