// The scene "Main" as the client builds it: the popup layer nested in its popup canvas and bound to
// the server hub, the quit confirmation opened through the popup hub with its labels filled, and the
// "navigate" action of templates.
#include <memory>
#include <string>

#include "app/app_test_world.h"
#include "app/server_link.h"
#include "link/server_client.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"
#include "shell/popups.h"
#include "shell/popups_manager.h"
#include "shell/startup_components.h"
#include "shell/startup_scene_names.h"

namespace tess::app {
namespace {

namespace lm = LanguageManager;

struct MainScene : app_test::AppWorld {
  MainScene() {
    startup::registerStartupScenes(world.sceneRegistry());
    world.createScene("Boot");
  }
  ~MainScene() override {
    lm::SetSignInKindSource({});
    lm::ApplyStoredLanguage(lm::Language::Armenian);
  }

  scene::Scene* loadMain() {
    if (!world.loadScene(startup::kMainScene)) return nullptr;
    clock.step(2);
    return world.findScene(startup::kMainScene);
  }
  scene::Node* find(std::string_view path) const {
    scene::Scene* main = world.findScene(startup::kMainScene);
    return main && main->rootCount() ? main->roots().front()->find(path) : nullptr;
  }
  const scene::Text* label(std::string_view name) const {
    scene::Node* n = find(std::string("PopupCanvas/ExitPopUp/Panel/") + std::string(name));
    return n ? n->getComponent<scene::Text>() : nullptr;
  }
};

TEST_F(MainScene, HoldsThePopupLayerWithItsQueueOverlaysAndToast) {
  ASSERT_TRUE(loadMain());
  shell::PopUps* hub = shell::PopUps::instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_NE(shell::PopupsManager::Instance(), nullptr);
  EXPECT_TRUE(hub->waitingGameobject && !hub->waitingGameobject->activeSelf());
  EXPECT_TRUE(hub->lostConnectionGameobject && !hub->lostConnectionGameobject->activeSelf());
  EXPECT_TRUE(hub->toast);
  EXPECT_NE(hub->watchdog(), nullptr);
  EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(MainScene, TheQuitConfirmationShowsItsQuestionAndOnlyAHintThatExists) {
  ASSERT_TRUE(loadMain());
  scene::Node* popup = find("PopupCanvas/ExitPopUp");
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->activeSelf());

  // No sign-in network with a hint: the question alone, never an empty label.
  shell::PopUps::ExitPopUp();
  clock.step();
  ASSERT_TRUE(popup->activeSelf());
  ASSERT_TRUE(label("txt_text1") && label("txt_text2"));
  EXPECT_EQ(label("txt_text1")->text(), lm::Exit_Text1());
  EXPECT_FALSE(label("txt_text1")->text().empty());
  EXPECT_FALSE(label("txt_text2")->node().activeSelf());

  // A change of language while it is shown rewrites it.
  lm::SetLanguage(lm::Language::Russian);
  EXPECT_EQ(label("txt_text1")->text(), lm::Exit_Text1());
  EXPECT_EQ(label("txt_text1")->text(), "Вы хотите выйти из своего аккаунта?");

  // Shown again after a Facebook sign-in: the hint of that network appears.
  popup->setActive(false);
  lm::SetSignInKindSource([] { return 2; });
  shell::PopUps::ExitPopUp();
  clock.step();
  EXPECT_TRUE(label("txt_text2")->node().activeSelf());
  EXPECT_EQ(label("txt_text2")->text(), lm::Exit_Text2());
  EXPECT_NE(label("txt_text2")->text().find("Фейсбук"), std::string::npos);

  // Hidden, it no longer follows the language.
  popup->setActive(false);
  lm::SetLanguage(lm::Language::English);
  EXPECT_NE(label("txt_text1")->text(), lm::Exit_Text1());
}

TEST_F(MainScene, ThePopupHubIsBoundToTheServerHubOnceItAppears) {
  link::HubEnvironment env;
  env.factory = [](const net::WebSocketOptions&) -> std::unique_ptr<net::WebSocket> { return nullptr; };
  env.dispatcher = &dispatcher;
  env.socketAddress = [] { return std::string("wss://game.test/socket/socketcluster/?token="); };
  env.sessionToken = [] { return std::string(); };
  env.deviceFacts = [] { return link::DeviceFacts{}; };
  auto server = link::FrontEndManager::create(std::move(env));
  PopupHubBinding binding(engine, *server);
  EXPECT_FALSE(binding.bound());

  ASSERT_TRUE(loadMain());
  EXPECT_TRUE(binding.bound());
  // The server's request for the waiting overlay reaches the overlay of "Main".
  server->onSetWaitingScreen.raise(true);
  EXPECT_TRUE(shell::PopUps::instance()->waitingGameobject->activeSelf());
  server->onSetWaitingScreen.raise(false);
  EXPECT_FALSE(shell::PopUps::instance()->waitingGameobject->activeSelf());
}

TEST_F(MainScene, TheNavigateActionLoadsTheSceneOfThatNumberInPlaceOfTheOpenOnes) {
  scene::Node* button = world.activeScene()->createRoot("Button");
  const auto& actions = scene::ActionRegistry::global();
  ASSERT_TRUE(actions.contains(kNavigateAction));

  // A binding without a scene number is refused and changes nothing.
  const nlohmann::json none;
  EXPECT_TRUE(actions.invoke(kNavigateAction, {*button, none}));
  clock.step();
  EXPECT_NE(world.findScene("Boot"), nullptr);
  EXPECT_FALSE(errors().empty());

  const nlohmann::json language = startup::kLanguageIndex;
  EXPECT_TRUE(actions.invoke(kNavigateAction, {*button, language}));
  clock.step();
  EXPECT_EQ(world.findScene("Boot"), nullptr);
  EXPECT_NE(world.findScene(startup::kLanguageScene), nullptr);
}

}  // namespace
}  // namespace tess::app
