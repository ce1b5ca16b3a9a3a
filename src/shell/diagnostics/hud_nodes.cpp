/*
 * Turns a click on a ring entry into a widget under the overlay's widget root, or into a new ring.
 * Opening and closing a widget meet only in its name: creation gives it widgetName() and dismissal
 * looks it up by the same name. The overlay is reached through the HUDDelegate singleton, which
 * may be absent.
 */
#include "shell/diagnostics/hud_nodes.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "shell/diagnostics/hud_widgets.h"

namespace tess::Hexmoor::Log::Node {
namespace {

std::function<void(ScreenOrientation)>& orientationHandler() {
  static std::function<void(ScreenOrientation)> handler;
  return handler;
}

}  // namespace

void HUDNode::createWidget() {
  HUDDelegate* hud = HUDDelegate::Instance();
  scene::Node* root = hud ? hud->widgetsRoot.get() : nullptr;
  if (!root || !hud->templates) {
    tess::Log::error("HUDNode '{}': no overlay to open the widget '{}' in", node().name(), widgetTemplate);
    return;
  }
  scene::Node* widget = hud->templates->instantiate(widgetTemplate, root);
  if (!widget) return;
  widget->setName(widgetName());
  // Set only after instantiate() returns, so a widget should not count on ParentNode in
  // Initialize().
  if (auto* w = widget->getComponent<HUDWidget>()) w->ParentNode = this;
}

void HUDNode::OnToggle(bool isOn) {
  if (widgetTemplate.empty()) return;
  if (!isOn) {
    DismissWidget();
    return;
  }
  createWidget();
  isActive = isOn;
}

void HUDNode::OnClick() {
  HUDDelegate* hud = HUDDelegate::Instance();
  if (hud && !includeNodes.empty()) {
    hud->ClearRing();
    // The ring being left is recorded before currentNodeID moves on: opening Id 7 from ring 0
    // stores prevNodeID 0, which is the way back.
    hud->currentNodeInfo[Id] = {hud->currentNodeID, node().name(), includeNodes};
    hud->currentNodeID = Id;
    hud->ShowHUDRoot(title, includeNodes);
  }
  if (!widgetTemplate.empty()) createWidget();
}

void HUDNode::DismissWidget() {
  if (widgetTemplate.empty()) return;
  HUDDelegate* hud = HUDDelegate::Instance();
  scene::Node* root = hud ? hud->widgetsRoot.get() : nullptr;
  if (!root) return;
  if (scene::Node* widget = root->findChild(widgetName())) widget->destroy();
}

void OrientationNode::SetOrientationHandler(std::function<void(ScreenOrientation)> handler) {
  orientationHandler() = std::move(handler);
}

void OrientationNode::OnToggle(bool isOn) {
  // The base returns at once for an entry without a widget; the screen turns either way.
  HUDNode::OnToggle(isOn);
  const ScreenOrientation orientation = isOn ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
  if (auto& handler = orientationHandler()) {
    handler(orientation);
  } else {
    tess::Log::info("Diagnostics: the screen would turn {}", isOn ? "to portrait" : "to landscape");
  }
}

}  // namespace tess::Hexmoor::Log::Node
