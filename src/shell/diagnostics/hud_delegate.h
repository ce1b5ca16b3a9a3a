#pragma once
// The diagnostics overlay of development builds: an invisible button in a corner that opens, after
// three taps, a ring of menu nodes around a centre node. Each node toggles a small widget (the log
// console, the frame rate, the heap, the memory placeholder, the screen size), switches the screen
// orientation, or opens a ring of its own; the centre node goes back one ring.
//
// The overlay lives for the whole run on top of every screen. Nothing in the client depends on it;
// it only listens to the log (through a feed of already redacted lines).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/sprites.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "shell/singleton.h"

namespace tess::scene {
class TemplateLibrary;
}

namespace tess::Hexmoor::Log {

namespace Node {
class HUDNode;
}

struct RootNode {
  scene::Handle<Node::HUDNode> node;
  bool isActiveOnStart = false;
};

struct AdditionalPreferences {
  float nodeRadius = 2.f;  // the ring's radius is the centre node's size divided by this
  scene::Handle<scene::Button> openBtn;
  std::vector<render::SpriteHandle> openBtnImgs;  // closed, open
};

class HUDDelegate : public Singleton<HUDDelegate> {
 public:
  // A ring that was opened: the ring it was opened from, its title and its nodes.
  struct Node {
    int prevNodeID = 0;
    std::string title;
    std::vector<RootNode> includedNodes;
  };

  static constexpr int nodesLimit = 10;
  static constexpr int _openCondition = 3;

  // Settings (from the UI template).
  std::vector<RootNode> rootNodes;
  scene::NodeHandle rootNode;       // the centre node: its child "Text" shows the ring's title
  std::string ringNodeTemplate;     // children "Icon" and "Title", and a button
  scene::NodeHandle widgetsRoot;
  AdditionalPreferences preferences;

  // Where the ring nodes and the widgets are built from, and the feed of log lines the console
  // shows (both set by the overlay's installer).
  const scene::TemplateLibrary* templates = nullptr;
  std::shared_ptr<EventLogSink> logFeed;

  int currentNodeID = 0;
  std::map<int, Node> currentNodeInfo;
  int lastNodeIndex = 0;
  std::vector<scene::NodeHandle> nodes;
  bool isInited = false;
  bool isPresented = false;
  int _openCurrentClicks = 0;

  // The open button's tap and the centre node's tap (back one ring).
  void OnOpenButton();
  void OnBack();
  void ShowHUDRoot(const std::string& title, const std::vector<RootNode>& ringNodes);
  void ClearRing();

 protected:
  void onCreated() override;

 private:
  void showOpenButton(bool open);
  scene::Node* centre() const { return rootNode.get(); }
};

}  // namespace tess::Hexmoor::Log
