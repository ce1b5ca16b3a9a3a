/*
 * Keeps the ownership tree: a node owns its children and components, and reaches its scene and
 * world by walking parent pointers up to the root, which alone holds the scene pointer. Code that
 * unlinks a node therefore reads what it needs from above first. Changes of activity or place end
 * in the world's syncSubtree(), while in a detached tree they only update the node's own state.
 * Destroying inside a world marks the whole subtree at once and queues the node, so lookups skip
 * it before it is freed.
 */
#include "platform/scene/node.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/thread_check.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace tess::scene {

// The tree is changed on the main thread only; the name says which node was touched.
#define TESS_ASSERT_NODE_THREAD() TESS_ASSERT_MAIN_THREAD(fmt::format("node '{}'", name_))

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Every task and tween of this node and of its components ends while all of them are whole;
  // then the children go, then the components. No hooks run here (the world ran them before).
  endHost();
  for (auto& c : components_) c->endHost();
  children_.clear();
  components_.clear();
}

Scene* Node::scene() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->scene_;
}

World* Node::world() const {
  Scene* s = scene();
  return s ? &s->world() : nullptr;
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

// Leaves the scene out so that getComponentInChildren() also works on a detached tree, where
// activeInHierarchy() is false for every node.
bool Node::activeInHierarchyIgnoringScene() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

bool Node::activeInHierarchy() const { return activeInHierarchyIgnoringScene() && scene() != nullptr; }

void Node::setActive(bool active) {
  TESS_ASSERT_NODE_THREAD();
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  transform_.invalidate();
  // The whole subtree is synced, since a switch here changes the activity of descendants whose own
  // switch is untouched.
  if (World* w = world()) w->syncSubtree(this);
}

// Outside a world only the flag is stored. Inside one, a node that is not yet a root of the
// persistent scene is detached and added there. Clearing the flag does not move it back.
void Node::setSurvivesSceneLoad(bool survive) {
  TESS_ASSERT_NODE_THREAD();
  survive_ = survive;
  if (!survive) return;
  World* w = world();
  if (!w) return;
  if (scene() == &w->persistentScene() && !parent_) return;
  auto self = detach();
  w->persistentScene().addRoot(std::move(self));
}

std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

Node* Node::createChild(std::string name) { return addChild(std::make_unique<Node>(std::move(name))); }

Node* Node::addChild(std::unique_ptr<Node> child) {
  TESS_ASSERT_NODE_THREAD();
  if (!child) return nullptr;
  Node* raw = child.get();
  raw->parent_ = this;
  // A child finds its scene through its parent; scene_ belongs to roots only.
  raw->scene_ = nullptr;
  children_.push_back(std::move(child));
  // Comes after the links are set, because the walk up to the world starts from the child's new
  // parent.
  raw->afterHierarchyChange();
  return raw;
}

void Node::afterHierarchyChange() {
  transform_.invalidate();
  if (World* w = world()) w->syncSubtree(this);
}

std::unique_ptr<Node> Node::takeChildInternal(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Ownership is taken out before the erase, which would otherwise free the node. Callers do the
  // invalidating and syncing.
  auto owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

std::unique_ptr<Node> Node::detach() {
  TESS_ASSERT_NODE_THREAD();
  // Read before unlinking: afterwards the walk up finds no scene, world() gives null and the
  // disable hooks could not run.
  World* w = world();
  std::unique_ptr<Node> self;
  if (parent_) {
    parent_->transform_.invalidate();
    self = parent_->takeChildInternal(this);
  } else if (scene_) {
    self = scene_->takeRootInternal(this);
  }
  if (!self) return nullptr;
  scene_ = nullptr;
  transform_.invalidate();
  if (w) {
    w->markLayoutDirty();
    // Now outside every scene: run the disable hooks of what was live.
    w->syncSubtree(this);
  }
  return self;
}

bool Node::isAncestorOf(const Node* other) const {
  for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_)
    if (n == this) return true;
  return false;
}

bool Node::setParent(Node* newParent, bool keepWorldPosition) {
  TESS_ASSERT_NODE_THREAD();
  if (newParent == this || (newParent && isAncestorOf(newParent))) {
    Log::error("scene: cannot move node '{}' under itself or its own descendant", name_);
    return false;
  }
  // Already in place: returns before anything is unlinked, so the sibling order stays as it is.
  if (newParent == parent_ && (newParent || scene_)) return true;
  // World values are read while the old ancestors still apply; after the move the same local
  // values could give another place.
  Vec3 worldPos = transform_.worldPosition();
  float worldRot = transform_.worldRotationZ();
  Scene* targetScene = scene();  // where a node moved to the root goes: its own scene
  if (!newParent && !targetScene) {
    Log::error("scene: node '{}' is in no scene, so it cannot become a root", name_);
    return false;
  }
  std::unique_ptr<Node> self;
  if (parent_) {
    parent_->transform_.invalidate();
    self = parent_->takeChildInternal(this);
  } else if (scene_) {
    self = scene_->takeRootInternal(this);
  } else {
    Log::error("scene: node '{}' is detached; add it with addChild or addRoot", name_);
    return false;
  }
  scene_ = nullptr;
  if (newParent)
    newParent->addChild(std::move(self));
  else
    targetScene->addRoot(std::move(self));
  if (keepWorldPosition) {
    transform_.setWorldPosition(worldPos);
    transform_.setWorldRotationZ(worldRot);
  }
  return true;
}

// Gives -1 when the parent does not list this node, and 0 for a detached root.
int Node::siblingIndex() const {
  if (parent_) {
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
  }
  return scene_ ? scene_->rootIndex(this) : 0;
}

void Node::setSiblingIndex(int index) {
  TESS_ASSERT_NODE_THREAD();
  std::vector<std::unique_ptr<Node>>* list = nullptr;
  if (parent_)
    list = &parent_->children_;
  else if (scene_)
    list = &scene_->rootsInternal();
  if (!list) return;
  int current = siblingIndex();
  if (current < 0) return;
  int last = static_cast<int>(list->size()) - 1;
  // The index is the final position: in A, B, C, D, moving A to 2 erases it and inserts at 2,
  // giving B, C, A, D. The clamp to size - 1 keeps the insert within the list once it is one
  // shorter.
  index = std::clamp(index, 0, last);
  if (index == current) return;
  auto owned = std::move((*list)[current]);
  list->erase(list->begin() + current);
  list->insert(list->begin() + index, std::move(owned));
  if (World* w = world()) w->markLayoutDirty();
}

// The huge index is clamped to the last position.
void Node::setAsLastSibling() { setSiblingIndex(1 << 30); }

Node* Node::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name && !c->destroying_) return c.get();
  return nullptr;
}

Node* Node::find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    // Empty parts are skipped, so "/Panel//Title" finds the same node as "Panel/Title", and a
    // leading slash still starts at this node.
    if (!part.empty()) {
      n = n->findChild(part);
      if (!n) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(n);
}

Node* Node::findSibling(std::string_view name) const {
  if (parent_) {
    for (auto& c : parent_->children_)
      if (c.get() != this && c->name_ == name && !c->destroying_) return c.get();
    return nullptr;
  }
  if (scene_)
    for (Node* r : scene_->roots())
      if (r != this && r->name_ == name && !r->destroying_) return r;
  return nullptr;
}

Node* Node::findDescendant(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name && !c->destroying_) return c.get();
    if (Node* d = c->findDescendant(name)) return d;
  }
  return nullptr;
}

// For Title under Panel under Root, the ancestor Root gives "Panel/Title". With null, or a node
// that is not an ancestor, the walk reaches the top and gives "Root/Panel/Title".
std::string Node::pathFrom(const Node* ancestor) const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n && n != ancestor; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

Component* Node::attachComponent(std::unique_ptr<Component> component) {
  TESS_ASSERT_NODE_THREAD();
  if (!component) return nullptr;
  Component* raw = component.get();
  raw->attachInternal(this);
  raw->setTasksActive(tasksActive());
  components_.push_back(std::move(component));
  // Synced only once the list holds it, so its hooks can find it with getComponent(). In a
  // detached tree this waits until the tree joins a world.
  if (world()) raw->syncLifecycle();
  return raw;
}

void Node::markDestroying() {
  destroying_ = true;
  for (auto& c : components_) c->markDestroying();
  for (auto& ch : children_) ch->markDestroying();
}

void Node::destroy() {
  TESS_ASSERT_NODE_THREAD();
  // Marking covers descendants, so destroy() on a child of a node already queued also stops here.
  if (destroying_) return;
  if (World* w = world()) {
    markDestroying();
    w->queueDestroy(this);
    return;
  }
  // Detached: nothing ran, so it can go at once if it has an owner here.
  if (parent_) {
    // The local owner frees this node on return, so no member may be touched after this line.
    auto owned = parent_->takeChildInternal(this);
    return;  // freed here
  }
  Log::warning("scene: destroy() on the detached root '{}': its owner must release it", name_);
  markDestroying();
}

void Node::removeDestroyedComponents() {
  std::erase_if(components_, [](auto& c) { return c->destroying(); });
}

#undef TESS_ASSERT_NODE_THREAD

}  // namespace tess::scene
