#pragma once
// The table world drawn off-screen: `shoot` draws the frame as it is now with the software renderer
// and writes it to screenshots/<name>.png beside the test program.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene_renderer.h"
#include "table/table_test_world.h"

namespace tess::table::testing {

inline std::filesystem::path shotsDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  auto dir = (ec ? std::filesystem::current_path() : exe.parent_path()) / "screenshots";
  std::filesystem::create_directories(dir);
  return dir;
}

struct TableScreenshotWorld : TableWorld {
  std::unique_ptr<render::HeadlessRenderer> renderer;

  void SetUp() override {
    TableWorld::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    renderer = render::HeadlessRenderer::create(1280, 720, &error);
    ASSERT_TRUE(renderer) << error;
  }

  std::optional<render::Bitmap> shoot(const std::string& name) {
    scene::drawWorld(world, *renderer);
    auto pixels = renderer->readPixels();
    EXPECT_TRUE(pixels);
    if (pixels) {
      EXPECT_TRUE(render::savePng(*pixels, (shotsDir() / (name + ".png")).string()));
    }
    return pixels;
  }

  const std::vector<std::string> hand{"a", "k", "q", "u", "y", "C", "h", "F"};
};

}  // namespace tess::table::testing
