#pragma once
// Scenes: named sets of root nodes, the registry of scenes that can be loaded by name or build
// index, and the asynchronous operations of additive loading and unloading.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/object.h"

namespace tess::scene {

class Node;
class World;

class Scene {
 public:
  Scene(World& world, std::string name, int buildIndex);
  ~Scene();

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }

  std::vector<Node*> roots() const;
  std::size_t rootCount() const { return roots_.size(); }
  // A new active root node.
  Node* createRoot(std::string name);
  // Takes over a detached node as the last root and runs its hooks.
  Node* addRoot(std::unique_ptr<Node> node);

  // Internal: root bookkeeping without hooks.
  std::unique_ptr<Node> takeRootInternal(Node* node);
  void insertRootInternal(std::unique_ptr<Node> node, std::size_t index);
  int rootIndex(const Node* node) const;
  std::vector<std::unique_ptr<Node>>& rootsInternal() { return roots_; }

 private:
  World& world_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<Node>> roots_;
};

// How a registered scene is made: by code (`build` fills the new scene) or from a UI template
// whose instance becomes the scene's root.
struct SceneDefinition {
  std::string name;
  int buildIndex = -1;
  std::function<void(Scene&)> build;
  std::string templateName;
};

class SceneRegistry {
 public:
  // Replaces an earlier scene of the same name.
  void add(SceneDefinition definition);
  const SceneDefinition* find(std::string_view name) const;
  const SceneDefinition* find(int buildIndex) const;
  std::size_t size() const { return scenes_.size(); }

 private:
  std::vector<std::unique_ptr<SceneDefinition>> scenes_;
};

// The progress of a scene load or unload. Completion handlers run on the main thread when the
// operation completes; one added after completion runs at once.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  // The scene loaded (loads only; nullptr until done or when it failed).
  Scene* scene() const { return scene_; }
  void onCompleted(std::function<void(AsyncOperation&)> handler);

  // Internal.
  void setProgress(float p) { progress_ = p; }
  void complete(Scene* scene, bool failed);

 private:
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  Scene* scene_ = nullptr;
  std::vector<std::function<void(AsyncOperation&)>> handlers_;
};

}  // namespace tess::scene
