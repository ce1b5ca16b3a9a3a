// Development builds: the diagnostics overlay over the scene "Main" as the client shows it, with its
// ring menu open and a few log lines in the console, then with the console's full view, drawn headless
// and written as PNGs under the build directory (screenshots/diagnostics_overlay.png and
// diagnostics_console.png) for a person to look at.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/app_test_world.h"
#include "platform/image/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/selectable.h"
#include "shell/diagnostics/diagnostics_overlay.h"
#include "shell/diagnostics/hud_delegate.h"
#include "shell/startup_components.h"
#include "shell/startup_scene_names.h"

namespace tess::app {
namespace {

std::filesystem::path buildDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

struct DiagnosticsOverMain : app_test::AppWorld {
  DiagnosticsOverMain() {
    Hexmoor::Log::RegisterDiagnosticsComponents(scene::ComponentRegistry::global());
    startup::registerStartupScenes(world.sceneRegistry());
    world.createScene("Boot");
  }
};

TEST_F(DiagnosticsOverMain, OverlayWithItsMenuOpenOverTheLobby) {
  ASSERT_TRUE(fontsReady);
  std::string error;
  auto renderer = render::HeadlessRenderer::create(1280, 720, &error);
  ASSERT_TRUE(renderer) << error;
  world.setScreenSize({1280, 720});
  auto overlay = Hexmoor::Log::DiagnosticsOverlay::Install(
      world, Hexmoor::Log::DiagnosticsTemplateRoot(std::filesystem::path(TESSARINE_SOURCE_DIR) / "assets"),
      &sprites);
  ASSERT_NE(overlay, nullptr);
  ASSERT_TRUE(world.loadScene(startup::kMainScene));
  clock.step(2);
  ASSERT_NE(world.findScene(startup::kMainScene), nullptr);
  EXPECT_NE(Hexmoor::Log::HUDDelegate::Instance(), nullptr) << "the overlay stays over the new scene";
  EXPECT_EQ(errors(), std::vector<std::string>{});

  Log::info("Lobby: game configuration read (9 room types)");
  Log::warning("Socket: no frame for 5 s");
  Log::error("Request failed: tournament list, status 503");
  auto& hud = *Hexmoor::Log::HUDDelegate::Instance();
  for (int i = 0; i < 3; ++i) hud.preferences.openBtn->onClick.raise();
  clock.advance(1.2);
  EXPECT_TRUE(hud.isPresented);

  scene::drawWorld(world, *renderer);
  auto pixels = renderer->readPixels();
  ASSERT_TRUE(pixels);
  const auto dir = buildDir() / "screenshots";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(image::savePng(*pixels, (dir / "diagnostics_overlay.png").string()));

  // Over the dark background left of the login panel: the open button's cross in the top-left corner and the first ring node's
  // title straight above the centre (a ring of 190 / 0.75 canvas units at 720 / 1080 pixels a unit).
  const auto brightest = [&](int x0, int y0, int x1, int y1) {
    int best = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const std::uint8_t* p = pixels->data() + (static_cast<std::size_t>(y) * pixels->width() + x) * 4;
        best = std::max(best, (p[0] + p[1] + p[2]) / 3);
      }
    }
    return best;
  };
  EXPECT_LT(brightest(200, 300, 320, 600), 60) << "the background";
  EXPECT_GT(brightest(10, 10, 70, 70), 200) << "the open button";
  EXPECT_GT(brightest(600, 175, 680, 205), 200) << "the first ring node's title";
  EXPECT_EQ(errors(), std::vector<std::string>{"Request failed: tournament list, status 503"})
      << "only the line logged here";

  // The console's full view, with the menu closed again (screenshots/diagnostics_console.png).
  hud.preferences.openBtn->onClick.raise();
  scene::Node* console = hud.widgetsRoot->findChild("ConsoleWidget_hud");
  ASSERT_NE(console, nullptr);
  scene::Node* bar = console->find("Minimized");
  ASSERT_NE(bar, nullptr);
  bar->getComponent<scene::Button>()->onClick.raise();
  clock.advance(0.5);
  scene::drawWorld(world, *renderer);
  auto full = renderer->readPixels();
  ASSERT_TRUE(full);
  ASSERT_TRUE(image::savePng(*full, (dir / "diagnostics_console.png").string()));
}

}  // namespace
}  // namespace tess::app
