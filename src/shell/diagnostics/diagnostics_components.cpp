// The template names of the diagnostics overlay.

#include <string>

#include "platform/scene/component_registry.h"
#include "shell/component_props.h"
#include "shell/diagnostics/console_widget.h"
#include "shell/diagnostics/diagnostics_overlay.h"
#include "shell/diagnostics/hud_delegate.h"
#include "shell/diagnostics/hud_nodes.h"
#include "shell/diagnostics/hud_widgets.h"

namespace tess::Hexmoor::Log {
namespace {

using scene::Handle;
using scene::PropertyInput;
using shell::props::componentProp;
using shell::props::nodeHandleProp;
using HUDNode = Hexmoor::Log::Node::HUDNode;

// [{"node": "Nodes/Console", "isActiveOnStart": true}, ...]: menu entries by their nodes.
template <class T>
auto rootNodesProp(std::vector<RootNode> T::*member) {
  return [member](T& c, PropertyInput& in) {
    const auto& list = in.json();
    if (!list.is_array()) return in.fail("expected a list of {\"node\": PATH, \"isActiveOnStart\": BOOL}");
    (c.*member).assign(list.size(), RootNode{});
    Handle<T> self(&c);
    for (std::size_t i = 0; i < list.size(); ++i) {
      PropertyInput entry = in.child(list[i], std::to_string(i));
      const auto& e = list[i];
      if (!e.is_object() || !e.contains("node")) return entry.fail("expected {\"node\": PATH, \"isActiveOnStart\": BOOL}");
      for (auto it = e.begin(); it != e.end(); ++it) {
        if (it.key() != "node" && it.key() != "isActiveOnStart") return entry.child(it.value(), it.key()).fail("unknown key");
      }
      if (auto on = e.find("isActiveOnStart"); on != e.end()) {
        PropertyInput flag = entry.child(*on, "isActiveOnStart");
        if (!flag.boolean((c.*member)[i].isActiveOnStart)) return false;
      }
      PropertyInput path = entry.child(e["node"], "node");
      const bool ok = path.nodeRef([self, member, i](scene::Node* n) {
        T* t = self.get();
        if (t && i < (t->*member).size()) (t->*member)[i].node = n ? n->getComponent<HUDNode>() : nullptr;
      });
      if (!ok) return false;
    }
    return true;
  };
}

// {"Log": COLOUR, "Warning": COLOUR, "Error": COLOUR}, each optional.
template <class T>
auto outputColorProp(Widget::OutputColor T::*member) {
  return [member](T& c, PropertyInput& in) {
    const auto& j = in.json();
    if (!j.is_object()) return in.fail("expected {\"Log\", \"Warning\", \"Error\"} colours");
    Widget::OutputColor& colors = c.*member;
    for (auto it = j.begin(); it != j.end(); ++it) {
      PropertyInput colour = in.child(it.value(), it.key());
      render::Color* target = it.key() == "Log"       ? &colors.Log
                              : it.key() == "Warning" ? &colors.Warning
                              : it.key() == "Error"   ? &colors.Error
                                                      : nullptr;
      if (!target) return colour.fail("unknown key");
      if (!colour.color(*target)) return false;
    }
    return true;
  };
}

template <class T>
void registerNode(scene::ComponentRegistry& r, const char* name) {
  r.add<T>(name)
      .prop("nType", [](T& n, PropertyInput& in) {
        int i;
        if (!in.choice({"Toggle", "Button"}, i)) return false;
        n.nType = static_cast<Node::NodeType>(i);
        return true;
      })
      .prop("title", [](T& n, PropertyInput& in) { return in.string(n.title); })
      .prop("icon", [](T& n, PropertyInput& in) { return in.sprite(n.icon); })
      .prop("widgetTemplate", [](T& n, PropertyInput& in) { return in.string(n.widgetTemplate); })
      .prop("includeNodes", rootNodesProp<HUDNode>(&HUDNode::includeNodes));
}

void registerDelegate(scene::ComponentRegistry& r) {
  r.add<HUDDelegate>("HUDDelegate")
      .prop("rootNodes", rootNodesProp<HUDDelegate>(&HUDDelegate::rootNodes))
      .prop("rootNode", nodeHandleProp<HUDDelegate>(&HUDDelegate::rootNode))
      .prop("ringNodeTemplate", [](HUDDelegate& d, PropertyInput& in) { return in.string(d.ringNodeTemplate); })
      .prop("widgetsRoot", nodeHandleProp<HUDDelegate>(&HUDDelegate::widgetsRoot))
      .prop("preferences", [](HUDDelegate& d, PropertyInput& in) {
        // {"nodeRadius": 2.5, "openBtn": PATH, "openBtnImgs": [CLOSED, OPEN]}
        const auto& j = in.json();
        if (!j.is_object()) return in.fail("expected {\"nodeRadius\", \"openBtn\", \"openBtnImgs\"}");
        Handle<HUDDelegate> self(&d);
        for (auto it = j.begin(); it != j.end(); ++it) {
          PropertyInput value = in.child(it.value(), it.key());
          if (it.key() == "nodeRadius") {
            if (!value.number(d.preferences.nodeRadius)) return false;
            if (d.preferences.nodeRadius <= 0) return value.fail("the radius divisor must be above 0");
          } else if (it.key() == "openBtn") {
            if (!value.nodeRef([self](scene::Node* n) {
                  if (HUDDelegate* h = self.get()) h->preferences.openBtn = n ? n->getComponent<scene::Button>() : nullptr;
                }))
              return false;
          } else if (it.key() == "openBtnImgs") {
            const auto& list = it.value();
            if (!list.is_array() || list.size() != 2) return value.fail("expected two sprites: closed, open");
            d.preferences.openBtnImgs.assign(2, {});
            for (std::size_t i = 0; i < 2; ++i) {
              PropertyInput sprite = value.child(list[i], std::to_string(i));
              if (!sprite.sprite(d.preferences.openBtnImgs[i])) return false;
            }
          } else {
            return value.fail("unknown key");
          }
        }
        return true;
      })
      .prop("dontDestroyOnLoad", [](HUDDelegate& d, PropertyInput& in) { return in.boolean(d.dontDestroyOnLoad); });
}

void registerWidgets(scene::ComponentRegistry& r) {
  using namespace Widget;
  r.add<FpsWidget>("FpsWidget")
      .prop("frequency", [](FpsWidget& w, PropertyInput& in) { return in.number(w.frequency); })
      .prop("_fpsText", componentProp<FpsWidget, scene::Text>(&FpsWidget::_fpsText));
  r.add<HeapWidget>("HeapWidget")
      .prop("frequency", [](HeapWidget& w, PropertyInput& in) { return in.number(w.frequency); })
      .prop("_heapText", componentProp<HeapWidget, scene::Text>(&HeapWidget::_heapText))
      .prop("_bodyBtn", componentProp<HeapWidget, scene::Button>(&HeapWidget::_bodyBtn));
  r.add<MemoryWidget>("MemoryWidget")
      .prop("frequency", [](MemoryWidget& w, PropertyInput& in) { return in.number(w.frequency); })
      .prop("_memoryText", componentProp<MemoryWidget, scene::Text>(&MemoryWidget::_memoryText));
  r.add<ScreenInfoWidget>("ScreenInfoWidget")
      .prop("_horizontalText", componentProp<ScreenInfoWidget, scene::Text>(&ScreenInfoWidget::_horizontalText))
      .prop("_verticalText", componentProp<ScreenInfoWidget, scene::Text>(&ScreenInfoWidget::_verticalText));

  r.add<ConsoleItemView>("ConsoleItemView")
      .prop("label", componentProp<ConsoleItemView, scene::Text>(&ConsoleItemView::label))
      .prop("button", componentProp<ConsoleItemView, scene::Button>(&ConsoleItemView::button));
  auto console = r.add<ConsoleWidget>("ConsoleWidget");
  console.prop("minOutputColor", outputColorProp<ConsoleWidget>(&ConsoleWidget::minOutputColor))
      .prop("outputColor", outputColorProp<ConsoleWidget>(&ConsoleWidget::outputColor))
      .prop("lineTemplate", [](ConsoleWidget& w, PropertyInput& in) { return in.string(w.lineTemplate); })
      .prop("itemLayout", nodeHandleProp<ConsoleWidget>(&ConsoleWidget::itemLayout))
      .prop("fullviewScrollbar", componentProp<ConsoleWidget, scene::Scrollbar>(&ConsoleWidget::fullviewScrollbar))
      .prop("views", [](ConsoleWidget& w, PropertyInput& in) {
        // [MINIMIZED, PREVIEW, FULL]
        const auto& list = in.json();
        if (!list.is_array() || list.size() != 3) return in.fail("expected three node paths: minimized, preview, full");
        Handle<ConsoleWidget> self(&w);
        for (std::size_t i = 0; i < 3; ++i) {
          PropertyInput path = in.child(list[i], std::to_string(i));
          if (!path.nodeRef([self, i](scene::Node* n) {
                if (ConsoleWidget* c = self.get()) c->views[i] = n;
              }))
            return false;
        }
        return true;
      });
  const std::pair<const char*, Handle<scene::Button> ConsoleWidget::*> buttons[] = {
      {"minimizePreBtn", &ConsoleWidget::minimizePreBtn},     {"previewBtn", &ConsoleWidget::previewBtn},
      {"fullscreenPreBtn", &ConsoleWidget::fullscreenPreBtn}, {"minimizeFullBtn", &ConsoleWidget::minimizeFullBtn},
      {"previewFullBtn", &ConsoleWidget::previewFullBtn},     {"previewClearBtn", &ConsoleWidget::previewClearBtn},
      {"fullscreenClearBtn", &ConsoleWidget::fullscreenClearBtn},
  };
  for (const auto& [name, member] : buttons) console.prop(name, componentProp<ConsoleWidget, scene::Button>(member));
  const std::pair<const char*, Handle<scene::Text> ConsoleWidget::*> texts[] = {
      {"minErrorCountLabel", &ConsoleWidget::minErrorCountLabel},
      {"_stackTraceField", &ConsoleWidget::_stackTraceField},
      {"_fullscreenLogCountLabel", &ConsoleWidget::_fullscreenLogCountLabel},
      {"_fullscreenWarningCountLabel", &ConsoleWidget::_fullscreenWarningCountLabel},
      {"_fullscreenErrorCountLabel", &ConsoleWidget::_fullscreenErrorCountLabel},
  };
  for (const auto& [name, member] : texts) console.prop(name, componentProp<ConsoleWidget, scene::Text>(member));
  const std::pair<const char*, Handle<scene::Toggle> ConsoleWidget::*> toggles[] = {
      {"_fullscreenLogToggle", &ConsoleWidget::_fullscreenLogToggle},
      {"_fullscreenWarningToggle", &ConsoleWidget::_fullscreenWarningToggle},
      {"_fullscreenErrorToggle", &ConsoleWidget::_fullscreenErrorToggle},
  };
  for (const auto& [name, member] : toggles) console.prop(name, componentProp<ConsoleWidget, scene::Toggle>(member));
}

}  // namespace

void RegisterDiagnosticsComponents(scene::ComponentRegistry& r) {
  registerDelegate(r);
  registerNode<HUDNode>(r, "HUDNode");
  registerNode<Node::ConsoleNode>(r, "ConsoleNode");
  registerNode<Node::FpsNode>(r, "FpsNode");
  registerNode<Node::HeapNode>(r, "HeapNode");
  registerNode<Node::MemoryNode>(r, "MemoryNode");
  registerNode<Node::ScreenInfoNode>(r, "ScreenInfoNode");
  registerNode<Node::OrientationNode>(r, "OrientationNode");
  registerWidgets(r);
}

}  // namespace tess::Hexmoor::Log
