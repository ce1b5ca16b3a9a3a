#include "platform/scene/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/sdl_renderer.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

// A text on screen while the layout cache drops it: a cache that keeps nothing at all.
TEST(TextOnScreen, IsDrawnTheSameAfterTheLayoutCacheDroppedIt) {
  render::TextEngine engine;
  render::TextEngineOptions options;
  options.maxCachedBitmapBytes = 0;
  options.maxOpenFontSizes = 1;
  ASSERT_TRUE(engine.init(options));
  auto renderer = render::HeadlessRenderer::create(400, 200);
  ASSERT_TRUE(renderer);
  World world;
  world.resources().text = &engine;
  world.setScreenSize({400, 200});
  Node* root = world.createScene("s").createRoot("canvas");
  root->addComponent<Canvas>()->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  Node* label = root->createChild("label");
  label->transform().stretchToParent();
  Text* text = label->addComponent<Text>();
  text->setText("Bazar 120");
  text->setFontSize(40);
  auto frame = [&] {
    world.layout();
    drawWorld(world, *renderer);
    auto pixels = renderer->readPixels();
    return pixels ? pixels->pixels() : std::vector<uint8_t>{};
  };

  const std::vector<uint8_t> shown = frame();
  ASSERT_FALSE(shown.empty());
  ASSERT_NE(shown, std::vector<uint8_t>(shown.size(), 0)) << "nothing was drawn";
  EXPECT_EQ(engine.cachedLayouts(), 0u);
  render::TextSpec other;
  other.text = "Other";
  for (int px = 10; px <= 100; px += 10) {
    other.size = static_cast<float>(px);
    engine.layout(other);
  }
  EXPECT_EQ(frame(), shown);

  // A change and back: laid out again from a reopened font, to the same pixels.
  text->setFontSize(60);
  EXPECT_NE(frame(), shown);
  text->setFontSize(40);
  EXPECT_EQ(frame(), shown);
}

// A balance in a box of fixed width: it shrinks to stay on one line, never below its smallest size,
// and keeps its own size when it fits or has no smallest size.
TEST(TextWithASmallestSize, ShrinksToItsWidthOnly) {
  render::TextEngine engine;
  ASSERT_TRUE(engine.init({}));
  auto renderer = render::HeadlessRenderer::create(400, 100);
  ASSERT_TRUE(renderer);
  World world;
  world.resources().text = &engine;
  world.setScreenSize({400, 100});
  Node* root = world.createScene("s").createRoot("canvas");
  root->addComponent<Canvas>()->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  Node* label = root->createChild("amount");
  label->transform().setSizeDelta({130, 50});
  Text* text = label->addComponent<Text>();
  text->setFontSize(38);
  text->setFont("bold");

  struct Case {
    const char* text;
    float minSize;
    bool shrinks;
  };
  const Case cases[] = {
      {"5000", 20, false},     // fits as it is
      {"1234568", 20, true},   // too wide: smaller, on one line
      {"1234568", 0, false},   // no smallest size: keeps its size
      {"123456789012345678", 30, true},  // cannot fit: stops at the smallest size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text->setText(c.text);
    text->setMinFontSize(c.minSize);
    world.layout();
    drawWorld(world, *renderer);
    ASSERT_TRUE(text->currentLayout());
    if (!c.shrinks) {
      EXPECT_EQ(text->drawnFontSize(), 38.f);
      continue;
    }
    EXPECT_LT(text->drawnFontSize(), 38.f);
    EXPECT_GE(text->drawnFontSize(), c.minSize);
    render::TextSpec spec;
    spec.text = c.text;
    spec.font = "bold";
    spec.size = text->drawnFontSize();
    if (text->drawnFontSize() > c.minSize) EXPECT_LE(engine.measure(spec).x, 130.f) << "fits its width";
    else EXPECT_GT(engine.measure(spec).x, 130.f) << "stopped at the smallest size";
  }
}

}  // namespace
}  // namespace tess::scene
