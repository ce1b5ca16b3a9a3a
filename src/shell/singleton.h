#pragma once
// The base of the managers that live on a node for the whole run and are reached through
// Singleton<T>::Instance(): the input blocker, the popup queue, the lobby's managers.
//
// When the component is created it registers itself unless a live manager of the same class is
// registered already; then the older manager's node is destroyed and the newcomer takes its place,
// so there is never more than one. With dontDestroyOnLoad (the default) its node survives single
// scene loads.

#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"

namespace tess {

template <class T>
class Singleton : public scene::Component {
 public:
  // The registered manager; nullptr before one was created and once it has been destroyed.
  static T* Instance() { return instance_.get(); }

  // A template may set it per object before the component is created.
  bool dontDestroyOnLoad = true;

 protected:
  void onCreated() override {
    T* self = static_cast<T*>(this);
    T* older = instance_.get();
    if (older && older != self && !older->destroying()) {
      scene::Node& olderNode = older->node();
      // Never destroy the newcomer along with the older manager's subtree.
      if (!olderNode.isAncestorOf(&node()) && &olderNode != &node()) {
        olderNode.destroy();
      } else {
        older->destroy();
      }
    }
    instance_ = scene::Handle<T>(self);
    if (dontDestroyOnLoad) node().setSurvivesSceneLoad(true);
  }

 private:
  static inline scene::Handle<T> instance_;
};

}  // namespace tess
