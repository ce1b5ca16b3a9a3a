#pragma once
// The world: every open scene, the frame phases of the scene graph, deferred destruction and the
// resources widgets draw with.
//
// Bound to an Engine with attach(): node updates run in the Update phase, fixed updates in the
// FixedUpdate phase, destruction and scene replacement in the Destroy phase, layout in the Layout
// phase and, when a renderer is set, drawing in the Render phase.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ambient_pace.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/scene/math.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"

namespace tess::render {
class Renderer;
class SpriteRegistry;
class TextEngine;
}  // namespace tess::render

namespace tess::scene {

class TemplateLibrary;

// What widgets need to draw and templates need to resolve names. Not owned.
struct Resources {
  const render::SpriteRegistry* sprites = nullptr;
  render::TextEngine* text = nullptr;
  const TemplateLibrary* templates = nullptr;
};

class World {
 public:
  World();
  // Destroys every scene, running the disable and destroy hooks.
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world most recently made that is still alive (nullptr when none).
  static World* current();

  // Binds the world's phases to the engine's frame loop (once; detach() or destruction unbinds).
  void attach(Engine& engine);
  void detach();
  Engine* engine() const { return engine_; }

  Resources& resources() { return resources_; }
  const Resources& resources() const { return resources_; }

  // Screen size in pixels; root canvases fill it.
  Vec2 screenSize() const { return screen_; }
  void setScreenSize(Vec2 pixels);

  // ---- scenes ----
  SceneRegistry& sceneRegistry() { return registry_; }
  // A new empty loaded scene (code-built scenes and tests). Becomes active when none is.
  Scene& createScene(std::string name, int buildIndex = -1);
  Scene* activeScene() const { return active_; }
  void setActiveScene(Scene* scene);
  // Holds the nodes that survive single loads.
  Scene& persistentScene() { return *persistent_; }
  std::vector<Scene*> loadedScenes() const;  // persistent scene last
  Scene* findScene(std::string_view name) const;

  // Replaces every open scene (survivors kept) with the registered scene, at the end of this frame.
  // False (logged) when no scene of that name or index is registered.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  // Loads the registered scene beside the open ones over the next frames.
  std::shared_ptr<AsyncOperation> loadSceneAdditiveAsync(std::string_view name);
  // Unloads a scene at the end of this frame. A null or unknown scene gives a failed operation.
  std::shared_ptr<AsyncOperation> unloadSceneAsync(Scene* scene);
  std::shared_ptr<AsyncOperation> unloadSceneAsync(std::string_view name);

  // ---- frame phases (called by the engine hooks; tests may call them directly) ----
  void update(float dt);
  void fixedUpdate(float dt);
  void flushDestroyed();
  void layout();
  void render(render::Renderer& renderer);
  // Where the Render phase draws; nullptr draws nothing.
  void setRenderer(render::Renderer* renderer) { renderer_ = renderer; }

  // ---- look-ups ----
  // The first active component of that type in the loaded scenes, in scene and tree order.
  template <class T>
  T* findFirstComponent() const {
    for (Scene* s : loadedScenes())
      for (Node* r : s->roots())
        if (auto* t = r->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Scene* s : loadedScenes())
      for (Node* r : s->roots())
        for (auto* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }
  Node* findNodeWithTag(std::string_view tag) const;

  // ---- internal ----
  void queueDestroy(Node* node);
  void queueDestroy(Component* component);
  void queueStart(Component* component);
  // Destroys the node now: hooks, tasks, tweens, then the memory.
  void destroyNow(Node* node);
  // Runs the lifecycle hooks of every node in the subtree whose activity differs from its hooks.
  void syncSubtree(Node* node);
  // True while the next frame has work in the scene: something to lay out, load, start or destroy,
  // a frame right after a layout pass (updates see the new sizes then), or a live component whose
  // needsUpdate() holds.
  bool needsFrame() const;
  // Frames a second while only components whose needsAmbientUpdate() holds have work.
  static constexpr double kAmbientFramesPerSecond = tess::kAmbientFramesPerSecond;
  // What the world answers the engine's secondsUntilDue(): 0 when needsFrame(), the ambient pace's
  // period when only ambient updates have work, kNeverDue when nothing has.
  double secondsUntilFrame() const;
  void markLayoutDirty() { layoutDirty_ = true; }
  bool layoutDirty() const { return layoutDirty_; }
  std::uint64_t layoutPasses() const { return layoutPasses_; }

  // Raised after the screen size changed (canvases rescale).
  Event<Vec2> screenSizeChanged;

 private:
  void runStarts();
  void advanceLoads();
  void applyPendingSingleLoad();
  void removeScene(Scene* scene);
  Scene& buildScene(const SceneDefinition& def);

  Resources resources_;
  Engine* engine_ = nullptr;
  std::vector<Subscription> hooks_;
  render::Renderer* renderer_ = nullptr;
  Vec2 screen_{1280, 720};
  SceneRegistry registry_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<NodeHandle> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<Handle<Component>> pendingStarts_;
  struct PendingLoad {
    const SceneDefinition* def;
    std::shared_ptr<AsyncOperation> op;
    int framesSeen = 0;
  };
  std::vector<PendingLoad> pendingLoads_;
  struct PendingUnload {
    Scene* scene;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<PendingUnload> pendingUnloads_;
  const SceneDefinition* pendingSingle_ = nullptr;
  bool layoutDirty_ = true;
  bool layoutRanLastFrame_ = false;
  std::uint64_t layoutPasses_ = 0;
  World* previousCurrent_ = nullptr;
};

}  // namespace tess::scene
