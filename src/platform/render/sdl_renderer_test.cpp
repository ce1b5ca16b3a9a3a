/*
 * Draws small scenes into a 64 by 48 target in memory and checks the pixels read back after
 * endFrame(), then opens windows under different SDL video drivers. The drawing tests get a new
 * renderer and sprite registry each from their fixture, so textures and clips do not carry over.
 * The window tests depend on environment variables instead, which belong to the whole process: a
 * test that changes them affects the window tests that run after it.
 */
#include "platform/render/sdl_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/image/image_io.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tess::render {
namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tess-render-XXXXXX").string();
    // mkdtemp() replaces the X characters in place and creates the directory, so it needs a
    // writable buffer and a pattern that ends in six X's.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// Registers a square of one colour; a white one shows a draw's tint unchanged, since white times
// the tint is the tint.
SpriteHandle solid(SpriteRegistry& registry, const std::string& name, Bitmap::Pixel colour, int size = 8) {
  Bitmap b(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) b.set(x, y, colour);
  return registry.add(name, std::make_shared<const Bitmap>(std::move(b)));
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = HeadlessRenderer::create(64, 48);
    // A fatal failure in SetUp() keeps the test body from running, so the bodies can use the
    // renderer without checking it.
    ASSERT_TRUE(renderer);
  }
  // Each call reads the whole frame back for one pixel; a test that scans many pixels should keep
  // one readPixels() result, as the text test does.
  Bitmap::Pixel at(int x, int y) { return renderer->readPixels()->at(x, y); }

  std::unique_ptr<HeadlessRenderer> renderer;
  SpriteRegistry sprites;
};

TEST_F(HeadlessTest, ClearsDrawsAndTints) {
  EXPECT_EQ(renderer->size(), (Vec2{64.f, 48.f}));
  renderer->beginFrame(Color::rgb(0x102030));
  ImageDraw d;
  d.sprite = solid(sprites, "white", {255, 255, 255, 255});
  d.rect = {0.f, 0.f, 10.f, 10.f};
  // Moves the 10 by 10 rect to x 20..30, y 10..20, so (25, 15) lies inside and (31, 15) just past
  // the right edge.
  d.transform = Affine2D::translation(20.f, 10.f);
  d.tint = Color::rgb(0x00FF00);
  renderer->drawImage(d);
  renderer->endFrame();
  EXPECT_EQ(at(0, 0), (Bitmap::Pixel{0x10, 0x20, 0x30, 255}));
  EXPECT_EQ(at(25, 15), (Bitmap::Pixel{0, 255, 0, 255}));
  EXPECT_EQ(at(31, 15), (Bitmap::Pixel{0x10, 0x20, 0x30, 255}));
}

TEST_F(HeadlessTest, RotatedImagesAreDrawnAsTriangles) {
  renderer->beginFrame(Color::black());
  ImageDraw d;
  d.sprite = solid(sprites, "white", {255, 255, 255, 255});
  d.rect = {-10.f, -10.f, 20.f, 20.f};
  // The right-hand factor applies first: the square turns about its own centre at the origin, then
  // moves to (32, 24). Its half diagonal is 10 * 1.414 = 14.1, so the top corner lies near y 9.9.
  d.transform = Affine2D::translation(32.f, 24.f) * Affine2D::rotation(std::numbers::pi_v<float> / 4.f);
  renderer->drawImage(d);
  renderer->endFrame();
  EXPECT_EQ(at(32, 24).r, 255);  // centre
  EXPECT_EQ(at(32, 11).r, 255);  // the top corner of the diamond reaches up 14 px
  EXPECT_EQ(at(23, 15).r, 0);    // where the upright square's corner would be
}

TEST_F(HeadlessTest, NestedClipsIntersectAndRestore) {
  ImageDraw d;
  d.rect = {0.f, 0.f, 64.f, 48.f};
  d.tint = Color::white();
  renderer->beginFrame(Color::black());
  renderer->pushClip({0.f, 0.f, 32.f, 48.f});
  // This clip spans x 16..64 by itself; the outer one cuts it at 32.
  renderer->pushClip({16.f, 0.f, 48.f, 24.f});
  renderer->drawImage(d);  // only x 16..32, y 0..24
  renderer->popClip();
  // Red has no green, so the green checks below still see only the first draw: (20, 30) lies under
  // this band and still proves that the white stopped at y 24.
  d.tint = Color::rgb(0xFF0000);
  d.rect = {0.f, 30.f, 64.f, 10.f};
  renderer->drawImage(d);  // x 0..32
  renderer->popClip();
  renderer->endFrame();
  EXPECT_EQ(at(20, 10).g, 255);
  EXPECT_EQ(at(10, 10).g, 0);
  EXPECT_EQ(at(40, 10).g, 0);
  EXPECT_EQ(at(20, 30).g, 0);
  EXPECT_EQ(at(10, 35).r, 255);
  EXPECT_EQ(at(40, 35).r, 0);
}

TEST_F(HeadlessTest, EmptyClipDrawsNothingAndUnbalancedPopIsLogged) {
  ScopedLogCapture log;
  renderer->beginFrame(Color::black());
  renderer->pushClip({10.f, 10.f, 0.f, 0.f});
  ImageDraw d;
  d.rect = {0.f, 0.f, 64.f, 48.f};
  renderer->drawImage(d);
  renderer->popClip();
  // One pop more than there were pushes: it must be logged and leave the frame usable.
  renderer->popClip();
  renderer->endFrame();
  EXPECT_EQ(at(10, 10).r, 0);
  EXPECT_TRUE(log.contains("popClip without a matching pushClip"));
}

TEST_F(HeadlessTest, RadialFillOnScreen) {
  renderer->beginFrame(Color::black());
  ImageDraw d;
  d.rect = {0.f, 0.f, 48.f, 48.f};
  d.mode = ImageMode::Filled;
  d.fillOrigin = FillOrigin::Top;
  // A quarter turn clockwise from the top covers x 24..48, y 0..24. (12, 12) would be lit if the
  // fill ran the other way, and (36, 36) if it went past a quarter.
  d.fillAmount = 0.25f;
  renderer->drawImage(d);
  renderer->endFrame();
  EXPECT_EQ(at(36, 12).r, 255);  // top-right quarter filled
  EXPECT_EQ(at(12, 12).r, 0);
  EXPECT_EQ(at(36, 36).r, 0);
}

TEST_F(HeadlessTest, TextIsDrawnInItsColour) {
  TextEngine engine;
  ASSERT_TRUE(engine.init());
  TextSpec spec;
  spec.text = "ЖЖЖ";
  spec.font = "bold";
  spec.size = 30.f;
  spec.color = Color::rgb(0xFF0000);
  renderer->beginFrame(Color::black());
  renderer->drawText({engine.layout(spec), {0.f, 0.f, 64.f, 48.f}, Affine2D::identity(), Color::white()});
  renderer->endFrame();
  Bitmap pixels = *renderer->readPixels();
  int red = 0, other = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      Bitmap::Pixel p = pixels.at(x, y);
      // Smoothed glyph edges are darker reds that count in neither total, so `other` rises only
      // when green or blue appears.
      if (p.r > 200 && p.g < 30) ++red;
      if (p.g > 30 || p.b > 30) ++other;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_EQ(other, 0);
}

TEST_F(HeadlessTest, TexturesFollowTheirBitmaps) {
  auto bitmap = std::make_shared<Bitmap>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) bitmap->set(x, y, {0, 0, 255, 255});
  TextureDraw t{bitmap, {0.f, 0.f, 8.f, 8.f}, Affine2D::identity(), Color::white(), {0.f, 0.f, 1.f, 1.f}};
  renderer->beginFrame(Color::black());
  renderer->drawTexture(t);
  renderer->endFrame();
  EXPECT_EQ(at(2, 2).b, 255);
  EXPECT_EQ(renderer->cachedTextures(), 1u);

  // Changed pixels are uploaded again once touched.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) bitmap->set(x, y, {255, 0, 0, 255});
  // Writing pixels alone does not tell the renderer of a change; touch() marks the bitmap as
  // changed, so the next draw uploads it again.
  bitmap->touch();
  renderer->beginFrame(Color::black());
  renderer->drawTexture(t);
  renderer->endFrame();
  EXPECT_EQ(at(2, 2).r, 255);

  // A bitmap that is gone takes its texture with it.
  t.bitmap.reset();
  // The draw holds a reference of its own, so both must go before the bitmap dies; the empty frame
  // after that lets the renderer drop the texture before the count.
  bitmap.reset();
  renderer->beginFrame(Color::black());
  renderer->endFrame();
  EXPECT_EQ(renderer->cachedTextures(), 0u);
}

TEST_F(HeadlessTest, ScreenshotIsWrittenAndReadBack) {
  TempDir dir;
  renderer->beginFrame(Color::rgb(0x336699));
  ImageDraw d;
  d.rect = {8.f, 8.f, 16.f, 16.f};
  d.tint = Color{1.f, 0.5f, 0.f, 1.f};
  renderer->drawImage(d);
  renderer->endFrame();
  std::string path = (dir / "frame.png").string();
  ASSERT_TRUE(renderer->saveScreenshotPng(path));
  std::optional<Bitmap> back = image::loadImageFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 64);
  EXPECT_EQ(back->height(), 48);
  // Compares with the frame itself and not with computed colours, so the rounding of the 0.5 green
  // does not matter.
  EXPECT_EQ(back->pixels(), renderer->readPixels()->pixels());
  EXPECT_EQ(back->at(0, 0), (Bitmap::Pixel{0x33, 0x66, 0x99, 255}));
}

TEST(Headless, RejectsImpossibleSizes) {
  ScopedLogCapture log;
  std::string error;
  EXPECT_FALSE(HeadlessRenderer::create(0, 10, &error));
  EXPECT_NE(error.find("headless renderer"), std::string::npos);
  auto r = HeadlessRenderer::create(10, 10);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->resize(-1, 5));
  EXPECT_EQ(r->size(), (Vec2{10.f, 10.f}));  // unchanged
  EXPECT_TRUE(r->resize(20, 30));
  EXPECT_EQ(r->size(), (Vec2{20.f, 30.f}));
}

TEST(Window, NoDisplayFailsClearly) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  // Copied because the pointer from getenv() may not outlast the setenv() below.
  std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
  ScopedLogCapture log;
  std::string error;
  auto window = WindowRenderer::create({}, &error);
  EXPECT_FALSE(window);
  // rfind() with position 0 tests for a prefix: it can match only at the start.
  EXPECT_EQ(error.rfind("no display available: ", 0), 0u) << error;
  EXPECT_TRUE(log.contains("no display available"));
  // An unset or empty variable becomes "dummy" here, which lets a later window test that names no
  // driver open its window without a display.
  setenv("SDL_VIDEODRIVER", saved.empty() ? "dummy" : saved.c_str(), 1);
}

// Sets or clears environment variables for one test and puts them back afterwards.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    const char* before = std::getenv(name);
    // nullopt records that the variable did not exist, which differs from an empty value and is
    // restored by unsetting it.
    saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // Newest first, so a variable set twice ends at its oldest value. Below, SDL_VIDEODRIVER is
    // saved with its original value and then as unset; restoring in forward order would leave it
    // unset.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Without a display SDL falls back to its off-screen driver; a window there is seen by nobody, so
// it counts as no display unless that driver was asked for by name.
TEST(Window, TheScreenlessFallbackDriverCountsAsNoDisplay) {
#if defined(__SANITIZE_ADDRESS__)
  // The fallback and the off-screen driver load display and EGL system libraries that keep
  // allocations until exit; those are not ours to report.
  __lsan::ScopedDisabler systemLibrariesKeepTheirAllocations;
#endif
  // Declared before `window`, so the window is destroyed while the test's variables still hold.
  ScopedEnv env;
  env.set("SDL_VIDEODRIVER", nullptr);
  env.set("DISPLAY", nullptr);
  env.set("WAYLAND_DISPLAY", nullptr);
  ScopedLogCapture log;
  std::string error;
  auto window = WindowRenderer::create({}, &error);
  EXPECT_FALSE(window);
  EXPECT_EQ(error.rfind("no display available: ", 0), 0u) << error;

  env.set("SDL_VIDEODRIVER", "offscreen");
  error.clear();
  window = WindowRenderer::create({}, &error);
  EXPECT_TRUE(window) << "asked for by name, the off-screen driver opens: " << error;
}

TEST(Window, OpensOnTheDummyDriver) {
  std::string error;
  auto window = WindowRenderer::create({}, &error);
  ASSERT_TRUE(window) << error;
  // The output size depends on the screen's pixel density, so only a positive width is expected; 0
  // is the id SDL gives for no window.
  EXPECT_GT(window->size().x, 0.f);
  EXPECT_NE(window->windowId(), 0u);
  window->beginFrame(Color::black());
  window->endFrame();
}

}  // namespace
}  // namespace tess::render
