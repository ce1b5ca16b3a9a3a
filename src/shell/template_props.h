/*
 * Builds setters that read a JSON array from a template into a list member of a component; a value
 * that is not an array is refused. The two node lists get all their slots first and fill each one
 * when its path resolves, while the sprite list is read whole and then assigned.
 */
#pragma once
// Property setters for the lobby's components in UI templates, beside the shared ones of
// component_props.h: a list of nodes, a list of components on such nodes, a sprite list.

#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "shell/component_props.h"

namespace tess::shell::props {

// A list of nodes, each with its component C.
template <class T, class C>
auto componentListProp(std::vector<scene::Handle<C>> T::*member) {
  return [member](T& c, scene::PropertyInput& in) {
    const auto& list = in.json();
    if (!list.is_array()) return in.fail("expected a list of node paths");
    (c.*member).assign(list.size(), {});
    // The callback holds a handle and an index, not a pointer into the list: it checks that the
    // component still lives and the list is still long enough before it writes.
    scene::Handle<T> self(&c);
    for (std::size_t i = 0; i < list.size(); ++i) {
      scene::PropertyInput item = in.child(list[i], std::to_string(i));
      if (!item.nodeRef([self, member, i](scene::Node* n) {
            T* t = self.get();
            if (t && n && i < (t->*member).size()) (t->*member)[i] = n->getComponent<C>();
          }))
        return false;
    }
    return true;
  };
}

// Slots work as in componentListProp, but the node itself is stored, with no component looked up
// on it.
template <class T>
auto nodeListProp(std::vector<scene::NodeHandle> T::*member) {
  return [member](T& c, scene::PropertyInput& in) {
    const auto& list = in.json();
    if (!list.is_array()) return in.fail("expected a list of node paths");
    (c.*member).assign(list.size(), {});
    scene::Handle<T> self(&c);
    for (std::size_t i = 0; i < list.size(); ++i) {
      scene::PropertyInput item = in.child(list[i], std::to_string(i));
      if (!item.nodeRef([self, member, i](scene::Node* n) {
            T* t = self.get();
            if (t && i < (t->*member).size()) (t->*member)[i] = n;
          }))
        return false;
    }
    return true;
  };
}

template <class T>
auto spriteListProp(std::vector<render::SpriteHandle> T::*member) {
  return [member](T& c, scene::PropertyInput& in) {
    const auto& list = in.json();
    if (!list.is_array()) return in.fail("expected a list of sprite names");
    // Gathered aside first: if the third of four names fails, the component keeps its old list,
    // not two new sprites.
    std::vector<render::SpriteHandle> sprites;
    for (std::size_t i = 0; i < list.size(); ++i) {
      scene::PropertyInput item = in.child(list[i], std::to_string(i));
      render::SpriteHandle s;
      if (!item.sprite(s)) return false;
      sprites.push_back(std::move(s));
    }
    c.*member = std::move(sprites);
    return true;
  };
}

}  // namespace tess::shell::props
