#pragma once
// Property setters shared by the registrations of the shell's template components: a property that
// names a node of the template, a component on such a node, or an ease by its name.

#include <string>

#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/tween/ease.h"

namespace tess::shell::props {

// A property naming a node of the template; `assign` stores what it needs from the node.
template <class T, class F>
auto nodeProp(F assign) {
  return [assign](T& c, scene::PropertyInput& in) {
    scene::Handle<T> self(&c);
    return in.nodeRef([self, assign](scene::Node* n) {
      if (T* t = self.get()) assign(*t, n);
    });
  };
}

// A property naming a node whose component C is kept in `member`; a node without C is reported
// when the template is used (the handle stays empty).
template <class T, class C>
auto componentProp(scene::Handle<C> T::*member) {
  return nodeProp<T>([member](T& t, scene::Node* n) { t.*member = n ? n->getComponent<C>() : nullptr; });
}

template <class T>
auto nodeHandleProp(scene::NodeHandle T::*member) {
  return nodeProp<T>([member](T& t, scene::Node* n) { t.*member = n; });
}

template <class T>
auto easeProp(tween::Ease T::*member) {
  return [member](T& c, scene::PropertyInput& in) {
    std::string name;
    if (!in.string(name)) return false;
    auto e = tween::easeFromName(name);
    if (!e) return in.fail("unknown ease '" + name + "'");
    c.*member = *e;
    return true;
  };
}

}  // namespace tess::shell::props
