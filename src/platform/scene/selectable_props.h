/*
 * Adds the shared properties to a component's builder, each reading its input straight into the
 * widget and reporting whether that worked.
 */
#pragma once
// Template properties shared by every widget built on Selectable: interactable, the colour
// transition and its colours, and the target graphic.

#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/selectable.h"

namespace tess::scene {

// T must derive from Selectable. Only interactable goes through a setter that repaints; the
// colours are plain writes, seen at the next transition, such as the one in onEnable.
template <class T>
void selectableProps(ComponentRegistry::Builder<T>& b) {
  b.prop("interactable", [](T& s, PropertyInput& in) {
     bool v;
     if (!in.boolean(v)) return false;
     s.setInteractable(v);
     return true;
   })
      .prop("colorTransition", [](T& s, PropertyInput& in) { return in.boolean(s.colorTransition); })
      .prop("normalColor", [](T& s, PropertyInput& in) { return in.color(s.colors.normal); })
      .prop("highlightedColor", [](T& s, PropertyInput& in) { return in.color(s.colors.highlighted); })
      .prop("pressedColor", [](T& s, PropertyInput& in) { return in.color(s.colors.pressed); })
      .prop("disabledColor", [](T& s, PropertyInput& in) { return in.color(s.colors.disabled); })
      .prop("targetGraphic", [](T& s, PropertyInput& in) {
        // The callback holds a handle instead of a reference, so it does nothing if it runs after
        // the widget is gone.
        Handle<Component> self(&s);
        return in.nodeRef([self](Node* n) {
          if (auto* sel = static_cast<T*>(self.get())) sel->targetGraphic = n->getComponent<Graphic>();
        });
      });
}

}  // namespace tess::scene
