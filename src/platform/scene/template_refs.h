#pragma once
// Template properties that name other nodes of the same template (a path from its root), for the
// registrations of components that bind the nodes they drive.
//
//   r.add<Seat>("Seat").prop("nameText", componentRef(&Seat::nameText, "text"))
//                      .prop("cardTo", nodeRef(&Seat::cardTo));
//
// The reference is resolved once the whole tree exists. A referenced node without the component
// is logged as a template error naming the property's path; the handle then stays empty.

#include <string>

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace tess::scene {

template <class Owner, class C>
auto componentRef(Handle<C> Owner::*member, const char* what) {
  return [member, what](Owner& owner, PropertyInput& in) {
    Handle<Component> self(&owner);
    std::string path = in.path();
    return in.nodeRef([self, member, what, path](Node* n) {
      auto* o = static_cast<Owner*>(self.get());
      if (!o || !n) return;
      C* c = n->getComponent<C>();
      if (!c) Log::error("template: {}: node '{}' has no {}", path, n->name(), what);
      o->*member = Handle<C>(c);
    });
  };
}

template <class Owner>
auto nodeRef(NodeHandle Owner::*member) {
  return [member](Owner& owner, PropertyInput& in) {
    Handle<Component> self(&owner);
    return in.nodeRef([self, member](Node* n) {
      if (auto* o = static_cast<Owner*>(self.get())) o->*member = NodeHandle(n);
    });
  };
}

}  // namespace tess::scene
