#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/scene/node.h"
#include "platform/scene/world.h"

namespace tess::scene {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { roots_.clear(); }

std::vector<Node*> Scene::roots() const {
  std::vector<Node*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

Node* Scene::createRoot(std::string name) { return addRoot(std::make_unique<Node>(std::move(name))); }

Node* Scene::addRoot(std::unique_ptr<Node> node) {
  if (!node) return nullptr;
  Node* raw = node.get();
  raw->setSceneInternal(this);
  roots_.push_back(std::move(node));
  raw->transform().invalidate();
  world_.syncSubtree(raw);
  return raw;
}

std::unique_ptr<Node> Scene::takeRootInternal(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == node; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  owned->setSceneInternal(nullptr);
  return owned;
}

void Scene::insertRootInternal(std::unique_ptr<Node> node, std::size_t index) {
  node->setSceneInternal(this);
  index = std::min(index, roots_.size());
  roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
}

int Scene::rootIndex(const Node* node) const {
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == node) return static_cast<int>(i);
  return -1;
}

void SceneRegistry::add(SceneDefinition definition) {
  for (auto& s : scenes_) {
    if (s->name == definition.name) {
      *s = std::move(definition);
      return;
    }
  }
  scenes_.push_back(std::make_unique<SceneDefinition>(std::move(definition)));
}

const SceneDefinition* SceneRegistry::find(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name == name) return s.get();
  return nullptr;
}

const SceneDefinition* SceneRegistry::find(int buildIndex) const {
  if (buildIndex < 0) return nullptr;
  for (auto& s : scenes_)
    if (s->buildIndex == buildIndex) return s.get();
  return nullptr;
}

void AsyncOperation::onCompleted(std::function<void(AsyncOperation&)> handler) {
  if (!handler) return;
  if (done_) {
    handler(*this);
    return;
  }
  handlers_.push_back(std::move(handler));
}

void AsyncOperation::complete(Scene* scene, bool failed) {
  if (done_) return;
  scene_ = scene;
  failed_ = failed;
  progress_ = 1.f;
  done_ = true;
  auto handlers = std::move(handlers_);
  handlers_.clear();
  for (auto& h : handlers) h(*this);
}

}  // namespace tess::scene
