#include "shell/diagnostics/hud_delegate.h"

#include <cmath>
#include <numbers>

#include "platform/scene/image.h"
#include "platform/scene/template_library.h"
#include "platform/scene/text.h"
#include "platform/scene/while_alive.h"
#include "shell/diagnostics/hud_nodes.h"

namespace tess::Hexmoor::Log {

// The delegate's own Node is the record of an opened ring; these are the menu entries.
using HUDNode = Hexmoor::Log::Node::HUDNode;
using NodeType = Hexmoor::Log::Node::NodeType;

namespace {

const render::Color kTransparent{0, 0, 0, 0};
const render::Color kActiveNode{0.5f, 0.5f, 0.5f, 1};

void tint(scene::Node& n, render::Color c) {
  if (auto* image = n.getComponent<scene::Image>()) image->setColor(c);
}

}  // namespace

void HUDDelegate::onCreated() {
  Singleton<HUDDelegate>::onCreated();
  showOpenButton(false);
  currentNodeInfo[0] = {0, "Root", rootNodes};
  if (scene::Button* open = preferences.openBtn.get()) {
    scene::Handle<HUDDelegate> self(this);
    open->boundActions += open->onClick.subscribe(scene::whileAlive(self, &HUDDelegate::OnOpenButton));
  }
  if (scene::Node* c = centre()) {
    c->setActive(false);
    if (auto* back = c->getComponent<scene::Button>()) {
      scene::Handle<HUDDelegate> self(this);
      back->boundActions += back->onClick.subscribe(scene::whileAlive(self, &HUDDelegate::OnBack));
    }
  }
  // Widgets marked for the start open at once.
  for (const RootNode& root : rootNodes) {
    if (HUDNode* n = root.node.get()) n->OnToggle(root.isActiveOnStart);
  }
}

void HUDDelegate::showOpenButton(bool open) {
  scene::Button* button = preferences.openBtn.get();
  if (!button) return;
  auto* image = button->node().getComponent<scene::Image>();
  if (!image) return;
  image->setColor(open ? render::Color::white() : kTransparent);
  const std::size_t sprite = open ? 1 : 0;
  if (sprite < preferences.openBtnImgs.size()) image->setSprite(preferences.openBtnImgs[sprite]);
}

void HUDDelegate::OnOpenButton() {
  ++_openCurrentClicks;
  if (_openCurrentClicks < _openCondition) return;
  isPresented = !isPresented;
  if (isPresented) {
    showOpenButton(true);
    if (scene::Node* c = centre()) c->setActive(true);
    if (!isInited) ShowHUDRoot("Root", rootNodes);
  } else {
    _openCurrentClicks = 0;
    showOpenButton(false);
    if (scene::Node* c = centre()) c->setActive(false);
  }
}

void HUDDelegate::ShowHUDRoot(const std::string& title, const std::vector<RootNode>& ringNodes) {
  scene::Node* c = centre();
  if (!c) return;
  if (scene::Node* label = c->findChild("Text")) {
    if (auto* text = label->getComponent<scene::Text>()) text->setText(title);
  }
  if (!templates) {
    tess::Log::error("HUDDelegate: no templates to build the ring nodes from");
    return;
  }
  const float n = static_cast<float>(ringNodes.size());
  const scene::Vec2 size = c->transform().size();
  const float radius = preferences.nodeRadius != 0 ? preferences.nodeRadius : 1.f;
  for (std::size_t j = 0; j < ringNodes.size(); ++j) {
    HUDNode* entry = ringNodes[j].node.get();
    if (!entry) continue;
    scene::Node* ring = templates->instantiate(ringNodeTemplate, c);
    if (!ring) return;
    ring->setName(entry->node().name());
    if (n > nodesLimit) {
      const float s = 1.f / (n / static_cast<float>(nodesLimit));
      ring->transform().setLocalScale({s, s, 1});
    }
    scene::Node* icon = ring->findChild("Icon");
    if (entry->icon) {
      if (icon) {
        if (auto* image = icon->getComponent<scene::Image>()) image->setSprite(entry->icon);
      }
    } else {
      if (icon) icon->setActive(false);
      if (scene::Node* label = ring->findChild("Title")) {
        if (auto* text = label->getComponent<scene::Text>()) text->setText(entry->title);
      }
    }
    // The first node straight above the centre, the others clockwise; the ring is a child of the
    // centre node, so the places are taken from the centre itself.
    const float angle = 2.f * std::numbers::pi_v<float> * static_cast<float>(j) / n;
    ring->transform().setAnchoredPosition(
        {size.x / radius * std::sin(angle), size.y / radius * std::cos(angle)});
    entry->Id = ++lastNodeIndex;
    tint(*ring, entry->isActive ? kActiveNode : render::Color::white());
    if (auto* button = ring->getComponent<scene::Button>()) {
      scene::Handle<HUDNode> target(entry);
      scene::NodeHandle ringHandle(ring);
      if (entry->nType == NodeType::Toggle) {
        button->boundActions += button->onClick.subscribe([target, ringHandle] {
          HUDNode* t = target.get();
          if (!t) return;
          t->isActive = !t->isActive;
          if (scene::Node* r = ringHandle.get()) tint(*r, t->isActive ? kActiveNode : render::Color::white());
          t->OnToggle(t->isActive);
        });
      } else {
        button->boundActions += button->onClick.subscribe([target] {
          if (HUDNode* t = target.get()) t->OnClick();
        });
      }
    }
    nodes.emplace_back(ring);
    isInited = true;
  }
}

void HUDDelegate::ClearRing() {
  for (auto& ring : nodes) {
    if (scene::Node* r = ring.get()) r->destroy();
  }
  nodes.clear();
}

void HUDDelegate::OnBack() {
  if (currentNodeID == 0) return;
  ClearRing();
  const int previous = currentNodeInfo[currentNodeID].prevNodeID;
  lastNodeIndex = previous;
  currentNodeInfo.erase(currentNodeID);
  currentNodeID = previous;
  const Node& ring = currentNodeInfo[previous];
  // Copied: showing the ring must not depend on the map entry staying where it is.
  const std::string title = ring.title;
  const std::vector<RootNode> included = ring.includedNodes;
  ShowHUDRoot(title, included);
}

}  // namespace tess::Hexmoor::Log
