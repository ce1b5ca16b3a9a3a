#pragma once
// A node of the scene tree: a name, a tag, an active switch, a rect transform, ordered children
// (owned) and components (owned).
//
// Activity: a node is active in the hierarchy when it and every ancestor are active and its root
// sits in a loaded scene. A detached tree (being built from a template) runs no hooks; they run
// when it is attached. Destroying is deferred to the end of the frame (see World).
//
// A node hosts cooperative tasks (TaskHost): they stop when the node stops being active in the
// hierarchy and when it is destroyed. Tweens bound to lifetimeToken() die with the node. Each
// component hosts its own tasks and token beside the node's (see component.h).

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/rect_transform.h"

namespace tess::scene {

class Scene;
class World;

class Node : public Object, public TaskHost {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  NodeHandle handle() { return NodeHandle(this); }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::string describeTaskHost() const override { return pathFrom(nullptr); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs the enabled or disabled hooks of every node whose activity changes.
  void setActive(bool active);

  // Kept when a single scene load replaces the open scenes (moved to the persistent scene).
  // Only root nodes can survive; setting it on a child moves the child to the root.
  bool survivesSceneLoad() const { return survive_; }
  void setSurvivesSceneLoad(bool survive);

  RectTransform& transform() { return transform_; }
  const RectTransform& transform() const { return transform_; }

  // --- tree ---
  Node* parent() const { return parent_; }
  Scene* scene() const;
  World* world() const;
  Node* root();
  std::size_t childCount() const { return children_.size(); }
  Node* child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  std::vector<Node*> children() const;
  Node* firstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  Node* lastChild() const { return children_.empty() ? nullptr : children_.back().get(); }

  // Adds a new empty child at the end.
  Node* createChild(std::string name);
  // Takes over `child` (a detached node) as the last child.
  Node* addChild(std::unique_ptr<Node> child);
  // Moves this node under `newParent` (nullptr: to the root of its scene). With
  // `keepWorldPosition` the world position and z rotation are kept, else the local values.
  // Refuses (logged, false) to move a node under itself or one of its descendants.
  bool setParent(Node* newParent, bool keepWorldPosition = false);
  // Removes this node from its parent or scene and hands it to the caller (no hooks other than
  // the disable ones run; the node is detached, not destroyed).
  std::unique_ptr<Node> detach();

  int siblingIndex() const;
  void setSiblingIndex(int index);  // clamped to the sibling range
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  bool isAncestorOf(const Node* other) const;

  // --- look-ups ---
  Node* findChild(std::string_view name) const;  // direct child by name
  // Descendant by a path of names separated by '/', e.g. "Panel/Title". Empty path: this node.
  Node* find(std::string_view path) const;
  Node* findSibling(std::string_view name) const;
  // Depth-first search of the subtree (this node excluded) for the first node of that name.
  Node* findDescendant(std::string_view name) const;
  // The path from `ancestor` (excluded) to this node, e.g. "Panel/Title".
  std::string pathFrom(const Node* ancestor) const;

  // --- components ---
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attachComponent(std::move(c));
    return raw;
  }
  Component* addComponent(std::unique_ptr<Component> component) { return attachComponent(std::move(component)); }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying()) out.push_back(t);
    return out;
  }
  // This node first, then the subtree depth-first. Inactive nodes are skipped unless asked for.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchyIgnoringScene()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  // This node first, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->getComponent<T>()) return t;
    return nullptr;
  }
  std::span<const std::unique_ptr<Component>> components() const { return components_; }

  // Deferred destruction at the end of the frame (immediately when the node is not in a world).
  void destroy();
  bool destroying() const { return destroying_; }

  // Internal to the scene graph.
  bool activeInHierarchyIgnoringScene() const;
  void setSceneInternal(Scene* scene) { scene_ = scene; }
  void markDestroying();
  std::vector<std::unique_ptr<Component>>& componentsInternal() { return components_; }
  std::unique_ptr<Node> takeChildInternal(Node* child);
  void removeDestroyedComponents();

 private:
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
  }
  Component* attachComponent(std::unique_ptr<Component> component);
  void afterHierarchyChange();

  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool survive_ = false;
  bool destroying_ = false;
  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on root nodes only
  RectTransform transform_{*this};
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tess::scene
