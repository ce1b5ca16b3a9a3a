/*
 * Keeps a set of scenes and moves them through a frame by queueing requests and carrying them out
 * at fixed points. Loads, unloads, destroys and starts go into member queues; update() drains the
 * additive loads and starts, flushDestroyed() the rest. Each drain moves its queue out first, so
 * hooks that ask for more work append to a fresh list. Hooks may free nodes and components, so
 * lists that outlive a hook hold handles, looked up again before use. secondsUntilFrame() reads
 * the same queues and the layout flags to tell the engine when the next frame is due.
 */
#include "platform/scene/world.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/canvas.h"
#include "platform/scene/layout.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/template_library.h"

namespace tess::scene {
namespace {

// Head of a chain of worlds: each new world remembers the one it displaced in previousCurrent_ and
// puts it back when it dies as the current one.
World* g_current = nullptr;

// Appends the node before its descendants, inactive ones included. Handles are stored because the
// callers run hooks between collecting and visiting.
void preorder(Node* node, std::vector<NodeHandle>& out) {
  out.push_back(node->handle());
  for (std::size_t i = 0; i < node->childCount(); ++i) preorder(node->child(i), out);
}

// What the live components of a subtree ask of the next frame.
enum class UpdateNeed { None, Ambient, Now };

// The need found so far is passed in and handed back, so an inactive or dying subtree returns it
// unchanged and cannot lower it. Now ends the walk at once; Ambient does not, because a later
// component may still ask for more. Siblings answering None, Ambient, None give Ambient.
UpdateNeed subtreeNeedsUpdate(const Node* node, UpdateNeed need = UpdateNeed::None) {
  if (!node->activeSelf() || node->destroying()) return need;
  for (const auto& c : node->components()) {
    if (!c->live()) continue;
    if (c->needsUpdate()) return UpdateNeed::Now;
    if (need == UpdateNeed::None && c->needsAmbientUpdate()) need = UpdateNeed::Ambient;
  }
  for (std::size_t i = 0; i < node->childCount(); ++i) {
    need = subtreeNeedsUpdate(node->child(i), need);
    if (need == UpdateNeed::Now) return need;
  }
  return need;
}

// An inactive node cuts off its whole subtree, so the activity of ancestors never has to be looked
// up for the nodes that are collected.
void activePreorder(Node* node, std::vector<Node*>& out) {
  if (!node->activeSelf() || node->destroying()) return;
  out.push_back(node);
  for (std::size_t i = 0; i < node->childCount(); ++i) activePreorder(node->child(i), out);
}

}  // namespace

World::World() : persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)) {
  previousCurrent_ = g_current;
  g_current = this;
}

World::~World() {
  // The engine hooks capture this, so they go before anything is torn down. The scenes stay in
  // place while the nodes die, since destroy hooks may still look things up in the world.
  detach();
  for (auto& s : scenes_)
    for (Node* r : s->roots()) destroyNow(r);
  for (Node* r : persistent_->roots()) destroyNow(r);
  scenes_.clear();
  persistent_.reset();
  if (g_current == this) g_current = previousCurrent_;
}

World* World::current() { return g_current; }

void World::attach(Engine& engine) {
  // Dropping earlier bindings first keeps a second attach() from running each phase twice per
  // frame.
  detach();
  engine_ = &engine;
  hooks_.push_back(engine.addHook(FramePhase::FixedUpdate, [this](const Time& t) { fixedUpdate(static_cast<float>(t.deltaTime)); }));
  hooks_.push_back(engine.addHook(FramePhase::Update, [this](const Time& t) { update(static_cast<float>(t.deltaTime)); }));
  hooks_.push_back(engine.addHook(FramePhase::Destroy, [this](const Time&) { flushDestroyed(); }));
  hooks_.push_back(engine.addHook(FramePhase::Layout, [this](const Time&) { layout(); }));
  // The renderer is looked up on each frame, so setRenderer() may be called before or after
  // attach().
  hooks_.push_back(engine.addHook(FramePhase::Render, [this](const Time&) {
    if (renderer_) render(*renderer_);
  }));
  hooks_.push_back(engine.addDueQuery([this] { return secondsUntilFrame(); }));
}

void World::detach() {
  hooks_.clear();
  engine_ = nullptr;
}

void World::setScreenSize(Vec2 pixels) {
  // An unchanged size returns early and so costs no layout pass and raises no event.
  if (pixels == screen_) return;
  screen_ = pixels;
  // Transforms are invalidated and layout marked before the event is raised, so listeners already
  // see the new size and stale transforms are not reused.
  for (Scene* s : loadedScenes())
    for (Node* r : s->roots()) r->transform().invalidate();
  markLayoutDirty();
  screenSizeChanged.raise(pixels);
}

// ---- scenes -----------------------------------------------------------------------------------

Scene& World::createScene(std::string name, int buildIndex) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name), buildIndex));
  Scene& s = *scenes_.back();
  if (!active_) active_ = &s;
  return s;
}

void World::setActiveScene(Scene* scene) {
  // Only scenes in scenes_ are accepted. A null, unknown or persistent scene leaves the active one
  // as it was.
  if (!scene) return;
  for (auto& s : scenes_)
    if (s.get() == scene) active_ = scene;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  if (persistent_) out.push_back(persistent_.get());
  return out;
}

Scene* World::findScene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

bool World::loadScene(std::string_view name) {
  const SceneDefinition* def = registry_.find(name);
  if (!def) {
    Log::error("scene: no scene named '{}' is registered", name);
    return false;
  }
  // Only noted here; flushDestroyed() does the replacement, so the caller's scene stays alive
  // while its code is still running. A second request before then overwrites the first, and the
  // last one wins.
  pendingSingle_ = def;
  return true;
}

bool World::loadScene(int buildIndex) {
  const SceneDefinition* def = registry_.find(buildIndex);
  if (!def) {
    Log::error("scene: no scene with build index {} is registered", buildIndex);
    return false;
  }
  pendingSingle_ = def;
  return true;
}

std::shared_ptr<AsyncOperation> World::loadSceneAdditiveAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  const SceneDefinition* def = registry_.find(name);
  if (!def) {
    Log::error("scene: no scene named '{}' is registered", name);
    op->complete(nullptr, true);
    return op;
  }
  pendingLoads_.push_back({def, op, 0});
  return op;
}

std::shared_ptr<AsyncOperation> World::unloadSceneAsync(Scene* scene) {
  auto op = std::make_shared<AsyncOperation>();
  // The pointer is compared, not dereferenced, so null simply fails to match and yields a failed
  // operation.
  bool known = std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
  if (!known) {
    Log::error("scene: cannot unload a scene that is not loaded");
    op->complete(nullptr, true);
    return op;
  }
  pendingUnloads_.push_back({scene, op});
  return op;
}

std::shared_ptr<AsyncOperation> World::unloadSceneAsync(std::string_view name) {
  Scene* s = findScene(name);
  if (!s) {
    Log::error("scene: no loaded scene named '{}' to unload", name);
    auto op = std::make_shared<AsyncOperation>();
    op->complete(nullptr, true);
    return op;
  }
  return unloadSceneAsync(s);
}

// A build function takes precedence over a template name. A definition with neither gives an empty
// scene.
Scene& World::buildScene(const SceneDefinition& def) {
  Scene& scene = createScene(def.name, def.buildIndex);
  if (def.build) {
    def.build(scene);
  } else if (!def.templateName.empty()) {
    if (resources_.templates)
      resources_.templates->instantiateInScene(def.templateName, scene);
    else
      Log::error("scene: scene '{}' needs template '{}' but no template library is set", def.name, def.templateName);
  }
  return scene;
}

void World::removeScene(Scene* scene) {
  for (Node* r : scene->roots()) destroyNow(r);
  // Components that died with the scene may still be waiting for their start, so their dead
  // handles are dropped.
  std::erase_if(pendingStarts_, [](auto& h) { return !h.alive(); });
  // The active pointer is cleared before the scene is freed, then falls back to the first scene
  // left. With A and B open and A active, removing A makes B active.
  if (active_ == scene) active_ = nullptr;
  std::erase_if(scenes_, [&](auto& s) { return s.get() == scene; });
  if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

void World::advanceLoads() {
  if (pendingLoads_.empty()) return;
  auto loads = std::move(pendingLoads_);
  pendingLoads_.clear();
  for (auto& load : loads) {
    // A load takes two updates: the first reports progress 0.9 and puts it back in the queue, the
    // second builds the scene and completes the operation. A template that fails to load completes
    // as failed on the first.
    ++load.framesSeen;
    if (load.framesSeen == 1) {
      // Reading: a template scene is parsed and checked now, so a broken one fails before any node exists.
      if (!load.def->templateName.empty() && resources_.templates &&
          !resources_.templates->load(load.def->templateName)) {
        load.op->complete(nullptr, true);
        continue;
      }
      load.op->setProgress(0.9f);
      pendingLoads_.push_back(std::move(load));
      continue;
    }
    Scene& s = buildScene(*load.def);
    load.op->complete(&s, false);
  }
}

void World::applyPendingSingleLoad() {
  // The request is taken out before any hook runs, so a loadScene() called from a destroy hook or
  // build function stays pending for the next pass of flushDestroyed().
  const SceneDefinition* def = std::exchange(pendingSingle_, nullptr);
  if (!def) return;
  // removeScene() erases from scenes_, so the loop needs its own list. The persistent scene is not
  // in scenes_ and therefore survives.
  std::vector<Scene*> old;
  for (auto& s : scenes_) old.push_back(s.get());
  for (Scene* s : old) removeScene(s);
  // With no active scene, createScene() makes the new one active before its build function runs.
  // The assignment afterwards holds even if that function picked another.
  active_ = nullptr;
  Scene& s = buildScene(*def);
  active_ = &s;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void World::syncSubtree(Node* node) {
  std::vector<NodeHandle> nodes;
  preorder(node, nodes);
  std::vector<Handle<Component>> comps;
  // The whole subtree takes its new activity before any hook runs, so that a hook may start a task
  // on a node or component further down that is coming on with it.
  for (auto& h : nodes) {
    Node* n = h.get();
    if (!n) continue;
    const bool active = n->activeInHierarchy() && !n->destroying();
    if (n->tasksActive() != active) n->setTasksActive(active);
    for (auto& c : n->components()) c->syncTasks();
  }
  for (auto& h : nodes) {
    Node* n = h.get();
    if (!n) continue;
    // Activity is read again here because a hook run for an earlier node may have switched this
    // one on or off.
    bool active = n->activeInHierarchy() && !n->destroying();
    if (n->tasksActive() != active) n->setTasksActive(active);
    comps.clear();
    for (auto& c : n->components()) comps.emplace_back(c.get());
    for (auto& c : comps)
      if (Component* comp = c.get()) comp->syncLifecycle();
  }
}

void World::queueStart(Component* component) { pendingStarts_.emplace_back(component); }

// A start may create components that queue starts of their own. The loop goes on until none are
// left, so those also start before this frame's updates.
void World::runStarts() {
  while (!pendingStarts_.empty()) {
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& h : batch)
      if (Component* c = h.get()) c->runStartIfDue();
  }
}

void World::queueDestroy(Node* node) { destroyQueue_.push_back(node->handle()); }
void World::queueDestroy(Component* component) { componentDestroyQueue_.emplace_back(component); }

void World::destroyNow(Node* node) {
  if (!node) return;
  // Marked first, so that the syncLifecycle() calls below see the node as inactive. For a parent P
  // with child C the order is P disable, C disable, P destroy, C destroy.
  node->markDestroying();
  std::vector<NodeHandle> nodes;
  preorder(node, nodes);
  std::vector<Handle<Component>> comps;
  for (auto& h : nodes)
    if (Node* n = h.get())
      for (auto& c : n->components()) comps.emplace_back(c.get());
  // Every disable first (the node counts as inactive once it is marked), then every destroy.
  for (auto& c : comps)
    if (Component* comp = c.get()) comp->syncLifecycle();
  for (auto& c : comps)
    if (Component* comp = c.get()) comp->runDestroyHooks();
  // Tasks are switched off after the hooks, on whichever nodes those hooks left alive.
  for (auto& h : nodes)
    if (Node* n = h.get()) n->setTasksActive(false);
  NodeHandle self = node->handle();
  if (!self) return;  // a hook already freed it
  // Ownership is taken out of the parent or scene before the memory goes, so the tree no longer
  // lists the node while it is being freed.
  std::unique_ptr<Node> owned;
  if (Node* p = node->parent()) {
    p->transform().invalidate();
    owned = p->takeChildInternal(node);
  } else if (Scene* s = node->scene()) {
    owned = s->takeRootInternal(node);
  }
  markLayoutDirty();
  owned.reset();  // frees the subtree: tasks stop, tweens bound to it die
}

void World::flushDestroyed() {
  // Hooks may queue further work, which the next pass handles in the same frame. The limit stops
  // hooks that keep queueing from hanging the frame; what is left stays queued and makes the next
  // frame due.
  for (int guard = 0; guard < 64; ++guard) {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty() && pendingUnloads_.empty() && !pendingSingle_) break;
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& h : comps) {
      Component* c = h.get();
      if (!c) continue;
      c->runDestroyHooks();
      // The destroy hook may have freed the component or its node, so c is not touched again until
      // the handle is checked. A component queued twice is skipped the second time in the same
      // way.
      if (!h.alive()) continue;
      Node& n = c->node();
      auto& list = n.componentsInternal();
      std::erase_if(list, [&](auto& p) { return p.get() == c; });
      markLayoutDirty();
    }
    auto nodes = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : nodes)
      if (Node* n = h.get()) destroyNow(n);
    auto unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (auto& u : unloads) {
      // The scene was known when queued but may have gone since, for instance when it was unloaded
      // twice. The second operation then completes as failed.
      bool known = std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == u.scene; });
      if (known) removeScene(u.scene);
      u.op->complete(nullptr, !known);
    }
    applyPendingSingleLoad();
  }
}

// ---- frame -------------------------------------------------------------------------------------

void World::update(float dt) {
  // Loads come before starts, so starts queued while a scene is built run in this same update.
  advanceLoads();
  runStarts();
  std::vector<Node*> nodes;
  for (Scene* s : loadedScenes())
    for (Node* r : s->roots()) activePreorder(r, nodes);
  std::vector<Handle<Component>> comps;
  comps.reserve(nodes.size());
  for (Node* n : nodes)
    for (auto& c : n->components())
      if (c->live()) comps.emplace_back(c.get());
  // The list is fixed before the first onUpdate(), so components added by one wait for the next
  // frame. Those freed or disabled meanwhile are dropped by the second check.
  for (auto& h : comps)
    if (Component* c = h.get(); c && c->live()) c->onUpdate(dt);
}

void World::fixedUpdate(float dt) {
  std::vector<Node*> nodes;
  for (Scene* s : loadedScenes())
    for (Node* r : s->roots()) activePreorder(r, nodes);
  std::vector<Handle<Component>> comps;
  for (Node* n : nodes)
    for (auto& c : n->components())
      if (c->live() && c->started()) comps.emplace_back(c.get());
  for (auto& h : comps)
    if (Component* c = h.get(); c && c->live()) c->onFixedUpdate(dt);
}

double World::secondsUntilFrame() const {
  if (layoutDirty_ || layoutRanLastFrame_ || pendingSingle_ || !pendingLoads_.empty() || !pendingUnloads_.empty() ||
      !destroyQueue_.empty() || !componentDestroyQueue_.empty() || !pendingStarts_.empty())
    return 0.0;
  // The need carries over from root to root, so one ambient component anywhere sets the ambient
  // pace unless a later one needs a frame now.
  UpdateNeed need = UpdateNeed::None;
  for (const auto& s : scenes_)
    for (Node* r : s->roots())
      if ((need = subtreeNeedsUpdate(r, need)) == UpdateNeed::Now) return 0.0;
  for (Node* r : persistent_->roots())
    if ((need = subtreeNeedsUpdate(r, need)) == UpdateNeed::Now) return 0.0;
  return need == UpdateNeed::Ambient ? 1.0 / kAmbientFramesPerSecond : kNeverDue;
}

// The exact comparison holds because the due case returns the literal 0.0.
bool World::needsFrame() const { return secondsUntilFrame() == 0.0; }

void World::layout() {
  // Set before the early return, so a clean frame clears it. A single change thus makes two frames
  // due: the one that lays out and the one after.
  layoutRanLastFrame_ = layoutDirty_;
  if (!layoutDirty_) return;
  ++layoutPasses_;
  std::vector<Node*> nodes;
  for (Scene* s : loadedScenes())
    for (Node* r : s->roots()) activePreorder(r, nodes);
  // Canvas scales are applied before any controller measures or places its children.
  for (Node* n : nodes)
    if (auto* canvas = n->getComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) canvas->applyScreenScale();
  // Collected parent first, so the reverse walk meets children before parents. For a root with
  // children A and B, sizes go B, A, root and placement goes root, A, B.
  std::vector<LayoutController*> controllers;
  for (Node* n : nodes)
    for (auto& c : n->components())
      if (c->live())
        if (auto* lc = dynamic_cast<LayoutController*>(c.get())) controllers.push_back(lc);
  // Sizes bottom-up (a parent's fit depends on its children), then placement top-down.
  for (auto it = controllers.rbegin(); it != controllers.rend(); ++it) (*it)->layoutSize();
  for (auto* lc : controllers) lc->layoutChildren();
  // Cleared last, so marks made by the controllers during this pass do not ask for another one.
  layoutDirty_ = false;
}

void World::render(render::Renderer& renderer) { drawWorld(*this, renderer); }

// Inactive and dying subtrees are not searched. The persistent scene comes last, so a match in an
// ordinary scene wins.
Node* World::findNodeWithTag(std::string_view tag) const {
  for (Scene* s : loadedScenes()) {
    std::vector<Node*> nodes;
    for (Node* r : s->roots()) activePreorder(r, nodes);
    for (Node* n : nodes)
      if (n->tag() == tag) return n;
  }
  return nullptr;
}

}  // namespace tess::scene
