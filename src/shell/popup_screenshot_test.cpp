// A queued popup over the empty lobby, in Armenian, drawn headless and written as a PNG under the
// build directory (screenshots/queued_popup_hy.png) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/image/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/image.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/template_library.h"
#include "shell/message_popup.h"
#include "shell/popups.h"
#include "shell/popups_manager.h"
#include "shell/view_components.h"
#include "testing/headless_world.h"

namespace tess::shell {
namespace {

// On Linux this link names the running executable, so the picture lands beside the test binary
// whatever directory it was started from. If the link cannot be read, the error code is set
// instead of an exception being thrown, and the current directory is used.
std::filesystem::path buildDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::current_path() : exe.parent_path();
}

struct PopupScreenshotTest : ::testing::Test, tess::testing::HeadlessWorld {
  PopupScreenshotTest() : HeadlessWorld({.frameSeconds = 0.05}) {}
  scene::Scene& scene = world.createScene("Test");
  std::unique_ptr<render::HeadlessRenderer> renderer;

  // The assertions are here and not in the constructor because ASSERT macros return from the
  // function, and a fatal failure in SetUp keeps the test body from running. Both registrations
  // come before the body instantiates its template.
  void SetUp() override {
    ASSERT_TRUE(fontsReady);
    scene::registerSceneComponents(registry);
    registerViewComponents(registry);
    std::string error;
    renderer = render::HeadlessRenderer::create(1280, 720, &error);
    ASSERT_TRUE(renderer) << error;
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::Armenian);
  }
  // Runs even when SetUp failed, so the static language setting does not stay Armenian for later
  // tests.
  void TearDown() override { LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English); }

  // The colours are dark on purpose for the brightness checks: the backdrop averages 21 and the
  // bar 30, both under the limit of 40.
  void emptyLobby() {
    scene::Node* lobby = scene.createRoot("LobbyCanvas");
    lobby->addComponent<scene::Canvas>();
    scene::Node* backdrop = lobby->createChild("Backdrop");
    backdrop->transform().stretchToParent();
    backdrop->addComponent<scene::Image>()->setColor(render::Color::rgb(0x0B1F17));
    scene::Node* bar = lobby->createChild("TopBar");
    // Anchored along the whole edge y = 1; the size delta adds no width to that span and gives a
    // height of 120.
    bar->transform().setAnchors({0, 1}, {1, 1});
    bar->transform().setPivot({0.5f, 1});
    bar->transform().setSizeDelta({0, 120});
    bar->addComponent<scene::Image>()->setColor(render::Color::rgb(0x13291F));
  }
};

TEST_F(PopupScreenshotTest, QueuedPopupOverTheEmptyLobbyInArmenian) {
  emptyLobby();
  scene::TemplateError error;
  scene::Node* layer = templates.instantiateInScene("views/PopupsLayer", scene, &error);
  ASSERT_NE(layer, nullptr) << error.text();
  auto* manager = layer->getComponent<PopupsManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(layer->getComponent<PopUps>(), nullptr);

  MessagePopupData first;
  first.title = LanguageManager::Maintenance_Title();
  first.text = LanguageManager::Maintenance_Text1() + "\n" + LanguageManager::Maintenance_Text2();
  first.primaryLabel = LanguageManager::Common_OK();
  MessagePopupData second;
  second.title = LanguageManager::LogoutPopup_Logout();
  second.text = LanguageManager::LogoutPopup_Description();
  second.primaryLabel = LanguageManager::LogoutPopup_LogoutButton();
  second.secondaryLabel = LanguageManager::Guest2_No();
  ASSERT_NE(manager->ShowPopup<MessagePopup>(&first), nullptr);
  // Shown while the first popup is still up, so this one has to wait its turn in the manager.
  auto* queued = manager->ShowPopup<MessagePopup>(&second);
  ASSERT_NE(queued, nullptr);
  clock.advance(0.5);
  manager->HidePopup();
  // Hiding the first popup lets the queued one in; 1.2 s later it must be the current one,
  // otherwise the picture would show the wrong popup.
  clock.advance(1.2);
  ASSERT_EQ(manager->currentPopup(), queued);

  scene::drawWorld(world, *renderer);
  auto pixels = renderer->readPixels();
  ASSERT_TRUE(pixels);
  const auto dir = buildDir() / "screenshots";
  std::filesystem::create_directories(dir);
  // Saved before the pixel checks, so there is a picture to look at even when one of them fails.
  ASSERT_TRUE(image::savePng(*pixels, (dir / "queued_popup_hy.png").string()));

  // The card is light over a dimmed, dark lobby; its title is drawn in dark text.
  auto brightness = [&](int x, int y) {
    // Pixels are four bytes each, row after row, and the fourth byte is ignored. At a width of
    // 1280, point (20, 700) starts at byte (700 * 1280 + 20) * 4 = 3584080.
    const uint8_t* p = pixels->data() + (static_cast<std::size_t>(y) * pixels->width() + x) * 4;
    return (p[0] + p[1] + p[2]) / 3;
  };
  EXPECT_LT(brightness(20, 700), 40);
  EXPECT_GT(brightness(360, 400), 200) << "inside the card";
  int darkInTitle = 0;
  // Counts dark pixels over 280 columns of one row, since any single point could fall between two
  // letters.
  for (int x = 500; x < 780; ++x) darkInTitle += brightness(x, 246) < 100 ? 1 : 0;
  EXPECT_GT(darkInTitle, 10) << "the title's glyphs";
}

}  // namespace
}  // namespace tess::shell
