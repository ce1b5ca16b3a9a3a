#pragma once
// The loader scene "MainMenuLoading": loads "Main" beside itself, shows the progress on its bar,
// and unloads itself once "Main" is there. If "Main" cannot be loaded the loader stays on screen
// (with the error logged) rather than leaving an empty window.

#include <memory>
#include <string>

#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace tess {

class SceneLoading : public scene::Component {
 public:
  // The progress bar: a filled image whose fill amount follows the load.
  scene::Handle<scene::Image> slider;
  scene::NodeHandle canvas;
  scene::NodeHandle cam;

  // The running load of "Main" (null before it began).
  const std::shared_ptr<scene::AsyncOperation>& async() const { return async_; }

  Task LoadScene(std::string sceneName);
  // Waits 0.75 s, then destroys the canvas and camera objects.
  Task UnloadLoader();
  void Destroy();

  void onUpdate(float dt) override;
  // While the scene loads: the bar follows its progress.
  bool needsUpdate() const override { return async_ && !async_->isDone(); }

 protected:
  void onStart() override;

 private:
  std::shared_ptr<scene::AsyncOperation> async_;
};

}  // namespace tess
