#pragma once
// A callback bound to an object's lifetime: `whileAlive(handle, &C::method)` calls the method on the
// object with the callback's arguments while the object lives, and does nothing once it is gone.
// For the subscriptions of hub events and buttons, which may outlive the component they call.

#include <functional>
#include <utility>

#include "platform/scene/object.h"

namespace tess::scene {

template <class C, class Method>
auto whileAlive(Handle<C> object, Method method) {
  return [object, method](auto&&... args) {
    if (C* target = object.get()) std::invoke(method, *target, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace tess::scene
