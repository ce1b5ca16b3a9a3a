#include "shell/scene_loading.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/world.h"
#include "shell/startup_scene_names.h"

namespace tess {

void SceneLoading::onStart() { startTask(LoadScene(std::string(startup::kMainScene))); }

// Runs on the loader itself; the world is looked up again after the wait.
Task SceneLoading::LoadScene(std::string sceneName) {
  std::string loaderName;
  {
    scene::World* w = world();
    if (!w) co_return;
    scene::Scene* loader = w->activeScene();
    if (loader) loaderName = loader->name();
    async_ = w->loadSceneAdditiveAsync(sceneName);
  }
  if (!async_) {
    Log::error("SceneLoading: the scene '{}' could not be started loading", sceneName);
    co_return;
  }
  std::shared_ptr<scene::AsyncOperation> op = async_;
  // A named awaitable: GCC 12 destroys a temporary holding a lambda twice inside co_await.
  WaitUntil loaded{[op] { return op->isDone(); }};
  co_await loaded;
  if (op->failed()) {
    Log::error("SceneLoading: the scene '{}' failed to load; the loader stays", sceneName);
    co_return;
  }
  // By name: the loader's scene object may be gone by now.
  scene::World* w = world();
  if (w && !loaderName.empty() && w->findScene(loaderName)) w->unloadSceneAsync(loaderName);
}

void SceneLoading::onUpdate(float) {
  if (!async_ || async_->failed()) return;
  if (scene::Image* bar = slider.get()) bar->setFillAmount(async_->progress());
}

Task SceneLoading::UnloadLoader() {
  co_await WaitSeconds{0.75};
  Destroy();
}

void SceneLoading::Destroy() {
  if (scene::Node* n = canvas.get()) n->destroy();
  if (scene::Node* n = cam.get()) n->destroy();
}

}  // namespace tess
