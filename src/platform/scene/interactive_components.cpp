// Template properties of the interactive widgets.
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/scrollbar.h"
#include "platform/scene/selectable.h"
#include "platform/scene/selectable_props.h"

namespace tess::scene {
namespace {

// Calls each bound action in order; the widget's node is the sender.
void invokeBindings(const ActionRegistry& registry, const std::vector<ActionBinding>& bindings, Node* sender, bool value) {
  for (auto& b : bindings) {
    // Checked before each action, because an earlier one may have destroyed the widget. If the
    // first of three bindings destroys the sender, the other two are not run. A null sender means
    // the node was gone before the event came.
    if (!sender || sender->destroying()) return;
    registry.invoke(b.action, ActionContext{*sender, b.argument, value});
  }
}

}  // namespace

// Declared here and called at the end of the registration below; the signature has to match the
// definition or the program won't link.
void registerWidgetComponents(ComponentRegistry& r);

// Ties each widget's template name to its type and gives every property a setter that reads from
// the PropertyInput into the component. A setter's result tells whether the input could be read.
// References to other nodes go through in.nodeRef(), whose callback fills in the target.
void registerInteractiveComponents(ComponentRegistry& r) {
  {
    auto b = r.add<Button>("Button");
    selectableProps(b);
    b.prop("onClick", [](Button& button, PropertyInput& in) {
      // Read into a local list first, so input that fails to parse returns before the button's
      // present bindings are cleared.
      std::vector<ActionBinding> bindings;
      if (!in.actions(bindings)) return false;
      const ActionRegistry* registry = &in.actionRegistry();
      // The subscription keeps a handle instead of a node pointer, so a click after the node is
      // gone gives a null sender. The bindings are copied into the lambda because the local list
      // ends with this setter. The registry is captured as a plain pointer and has to outlive the
      // subscription.
      NodeHandle sender = button.node().handle();
      button.boundActions.clear();  // an override replaces the bindings
      button.boundActions += button.onClick.subscribe([registry, bindings, sender] {
        invokeBindings(*registry, bindings, sender.get(), false);
      });
      return true;
    });
  }
  {
    auto b = r.add<Toggle>("Toggle");
    selectableProps(b);
    b.prop("isOn", [](Toggle& t, PropertyInput& in) {
       bool v;
       if (!in.boolean(v)) return false;
       t.setIsOn(v, false);
       return true;
     })
        .prop("checkmark", [](Toggle& t, PropertyInput& in) {
          // The callback holds a handle instead of `t`, so nothing is assigned if the toggle no
          // longer exists when it runs. The other node references below follow the same pattern.
          Handle<Toggle> self(&t);
          return in.nodeRef([self](Node* n) {
            if (Toggle* tt = self.get()) tt->checkmark = n;
          });
        })
        .prop("onValueChanged", [](Toggle& t, PropertyInput& in) {
          std::vector<ActionBinding> bindings;
          if (!in.actions(bindings)) return false;
          const ActionRegistry* registry = &in.actionRegistry();
          NodeHandle sender = t.node().handle();
          t.boundActions.clear();
          t.boundActions += t.onValueChanged.subscribe([registry, bindings, sender](bool on) {
            // Passes the new state on to the actions, where a button passes a constant false.
            invokeBindings(*registry, bindings, sender.get(), on);
          });
          return true;
        })
        .prop("group", [](Toggle& t, PropertyInput& in) {
          Handle<Toggle> self(&t);
          return in.nodeRef([self](Node* n) {
            Toggle* tt = self.get();
            if (!tt) return;
            // A node without a ToggleGroup leaves the toggle's current group as it is. The
            // scrollbar properties below differ: they hand on whatever getComponent() returns,
            // null included.
            if (auto* g = n->getComponent<ToggleGroup>()) tt->setGroup(g);
          });
        });
  }
  r.add<ToggleGroup>("ToggleGroup").prop("allowSwitchOff", [](ToggleGroup& g, PropertyInput& in) { return in.boolean(g.allowSwitchOff); });
  r.add<ScrollRect>("ScrollRect")
      .prop("content", [](ScrollRect& s, PropertyInput& in) {
        Handle<ScrollRect> self(&s);
        return in.nodeRef([self](Node* n) {
          if (auto* sr = self.get()) sr->content = n;
        });
      })
      .prop("viewport", [](ScrollRect& s, PropertyInput& in) {
        Handle<ScrollRect> self(&s);
        return in.nodeRef([self](Node* n) {
          if (auto* sr = self.get()) sr->viewport = n;
        });
      })
      .prop("horizontal", [](ScrollRect& s, PropertyInput& in) { return in.boolean(s.horizontal); })
      .prop("vertical", [](ScrollRect& s, PropertyInput& in) { return in.boolean(s.vertical); })
      .prop("movementType", [](ScrollRect& s, PropertyInput& in) {
        int i;
        if (!in.choice({"Unrestricted", "Elastic", "Clamped"}, i)) return false;
        // The index of the matched name becomes the enum value directly, so the list of names has
        // to stay in the order of ScrollRect::Movement.
        s.movementType = static_cast<ScrollRect::Movement>(i);
        return true;
      })
      .prop("elasticity", [](ScrollRect& s, PropertyInput& in) { return in.number(s.elasticity); })
      .prop("inertia", [](ScrollRect& s, PropertyInput& in) { return in.boolean(s.inertia); })
      .prop("decelerationRate", [](ScrollRect& s, PropertyInput& in) { return in.number(s.decelerationRate); })
      .prop("scrollSensitivity", [](ScrollRect& s, PropertyInput& in) { return in.number(s.scrollSensitivity); })
      .prop("horizontalScrollbar", [](ScrollRect& s, PropertyInput& in) {
        Handle<ScrollRect> self(&s);
        return in.nodeRef([self](Node* n) {
          if (auto* sr = self.get()) sr->setHorizontalScrollbar(n->getComponent<Scrollbar>());
        });
      })
      .prop("verticalScrollbar", [](ScrollRect& s, PropertyInput& in) {
        Handle<ScrollRect> self(&s);
        return in.nodeRef([self](Node* n) {
          if (auto* sr = self.get()) sr->setVerticalScrollbar(n->getComponent<Scrollbar>());
        });
      });
  registerWidgetComponents(r);
}

}  // namespace tess::scene
