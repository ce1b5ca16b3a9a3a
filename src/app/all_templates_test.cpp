// Every UI template the client ships loads with the names the running client registers and builds
// once into a scene without an error: a template that names an unregistered component or action, a
// missing sprite or node, or a reference a view cannot bind fails here.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/app_test_world.h"
#include "app/audio_setup.h"
#include "platform/scene/canvas.h"
#include "platform/scene/node.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "shell/startup_components.h"

namespace tess::app {
namespace {

struct AllTemplates : app_test::AppWorld {
  render::RecordingRenderer renderer;
  // The client's sounds, as at its start (no device).
  AudioSetup audio{scene::defaultTemplateRoot().parent_path() / "sounds", false};
};

TEST_F(AllTemplates, EveryShippedTemplateLoadsAndBuildsWithoutAnError) {
  ASSERT_TRUE(fontsReady);
  const std::vector<std::string> names = templates.listAll();
  // Screens, popups, views and samples are all under the one root.
  for (const char* expected : {"scenes/main", "scenes/splash", "Popups/ExitPopUp", "views/PopupsLayer", "samples/hand"})
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;

  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    log.sink().clear();
    scene::TemplateError error;
    ASSERT_TRUE(templates.load(name, &error)) << error.text();

    // A world of its own, so what one template starts (the loader loads "Main") stays there.
    auto own = std::make_unique<scene::World>();
    own->attach(engine);
    own->resources() = world.resources();
    own->setRenderer(&renderer);
    startup::registerStartupScenes(own->sceneRegistry());
    scene::Scene& s = own->createScene(name);
    scene::Node* canvas = s.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    ASSERT_NE(templates.instantiate(name, canvas, &error), nullptr) << error.text();
    // Starts, updates, layout and drawing.
    clock.step(3);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    own.reset();
  }
}

}  // namespace
}  // namespace tess::app
