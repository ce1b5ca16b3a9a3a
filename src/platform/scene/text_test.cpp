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

}  // namespace
}  // namespace tess::scene
