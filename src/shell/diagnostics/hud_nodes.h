#pragma once
// The entries of the diagnostics overlay's ring menu. Each HUDNode sits (inactive) in the overlay's
// template with its title or icon, the template of the widget it opens and the nodes of its own ring;
// the overlay builds a ring node on screen for it when its ring is shown.

#include <functional>
#include <string>
#include <vector>

#include "platform/render/sprites.h"
#include "platform/scene/component.h"
#include "shell/diagnostics/hud_delegate.h"

namespace tess::Hexmoor::Log::Node {

enum class NodeType { Toggle = 0, Button = 1 };

class HUDNode : public scene::Component {
 public:
  static constexpr const char* postfix = "_hud";

  int Id = 0;  // given when shown
  NodeType nType = NodeType::Toggle;
  std::string title;
  render::SpriteHandle icon;
  std::string widgetTemplate;  // the UI template of its widget; empty for none
  std::vector<RootNode> includeNodes;
  bool isActive = false;

  // Opens (on) or closes (off) its widget.
  virtual void OnToggle(bool isOn);
  // Opens its own ring, and adds one more widget.
  virtual void OnClick();
  // Destroys its widget.
  virtual void DismissWidget();

  // The name its widget is given: the template's name and the postfix.
  std::string widgetName() const { return widgetTemplate + postfix; }

 private:
  void createWidget();
};

class ConsoleNode : public HUDNode {};
class FpsNode : public HUDNode {};
class HeapNode : public HUDNode {};
class MemoryNode : public HUDNode {};
class ScreenInfoNode : public HUDNode {};

enum class ScreenOrientation { Portrait, LandscapeLeft };

// Also turns the screen: portrait while on, landscape (to the left) while off.
class OrientationNode : public HUDNode {
 public:
  // What turns the screen; the client sets it. Without it the turn is only logged.
  static void SetOrientationHandler(std::function<void(ScreenOrientation)> handler);

  void OnToggle(bool isOn) override;
};

}  // namespace tess::Hexmoor::Log::Node
