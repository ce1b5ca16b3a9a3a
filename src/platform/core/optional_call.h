#pragma once
// Optional services: a component's or a flow's hooks into the rest of the client are std::function
// members that the wiring may leave unset. `callIfSet` calls one with its arguments when it is set
// and does nothing when it is not.

#include <utility>

namespace tess {

template <class F, class... Args>
void callIfSet(const F& service, Args&&... args) {
  if (service) service(std::forward<Args>(args)...);
}

}  // namespace tess
