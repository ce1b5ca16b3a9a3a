#pragma once
// The table world drawn off-screen: `shoot` draws the frame as it is now with the software renderer
// and writes it to screenshots/<name>.png beside the test program.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "platform/image/image_io.h"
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

// A rectangle of a shot, in pixels from its top left.
struct ShotRegion {
  int x, y, width, height;
};

// The share of the region's pixels that are nearly white: a card's face, a light text or button.
// The empty table has none: it is dark green all over.
inline double lightShare(const render::Bitmap& shot, ShotRegion r) {
  int light = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) {
      const std::uint8_t* p = shot.data() + (static_cast<std::size_t>(y) * shot.width() + x) * 4;
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++light;
    }
  return static_cast<double>(light) / (static_cast<double>(r.width) * r.height);
}

// The share of the region's pixels whose colour differs between two shots by more than a little on
// any channel.
inline double changedShare(const render::Bitmap& a, const render::Bitmap& b, ShotRegion r) {
  int changed = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * a.width() + x) * 4;
      for (int c = 0; c < 3; ++c)
        if (std::abs(int{a.data()[at + c]} - int{b.data()[at + c]}) > 24) {
          ++changed;
          break;
        }
    }
  return static_cast<double>(changed) / (static_cast<double>(r.width) * r.height);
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

  // The frame as it is now, drawn and not written.
  std::optional<render::Bitmap> draw() {
    scene::drawWorld(world, *renderer);
    auto pixels = renderer->readPixels();
    EXPECT_TRUE(pixels);
    return pixels;
  }

  std::optional<render::Bitmap> shoot(const std::string& name) {
    auto pixels = draw();
    if (pixels) {
      EXPECT_TRUE(image::savePng(*pixels, (shotsDir() / (name + ".png")).string()));
    }
    return pixels;
  }

  const std::vector<std::string> hand{"a", "k", "q", "u", "y", "C", "h", "F"};
};

}  // namespace tess::table::testing
