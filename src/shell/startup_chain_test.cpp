/*
 * Drives the whole start-up chain, from the splash through the language choice and the loader to
 * "Main", in a headless world whose clock moves only when a test steps it. A test first writes the
 * preferences it needs and then calls start(), because the settings read them at that point. After
 * that it steps frames until a scene with a given name is open and checks which scenes remain,
 * what was stored and which language is in force. Language, quit flag, audio hooks and log sinks
 * live outside the fixture, so they are put back after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "link/settings.h"
#include "localisation/language.h"
#include "platform/audio/mixer.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"
#include "platform/input/event_system.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/sound/audio_source.h"
#include "platform/scene/template_library.h"
#include "platform/storage/preferences.h"
#include "shell/application.h"
#include "shell/event_system_manager.h"
#include "shell/exit_popup.h"
#include "shell/language_scene.h"
#include "shell/language_settings_link.h"
#include "shell/main_scene.h"
#include "shell/scene_loading.h"
#include "shell/splash_scene.h"
#include "shell/startup_components.h"
#include "shell/startup_scene_names.h"
#include "shell/view_components.h"
#include "testing/headless_world.h"

namespace tess {
namespace {

using LanguageManager::Language;

// The real start-up templates on the manual clock, with settings over preferences in memory. Fonts
// and procedural sprites take a while to make: one set serves every test.
struct StartupChain : ::testing::Test, tess::testing::HeadlessWorld {
  // With frames of 0.05 s a scene change can be seen only to the nearest frame; the 0.11 s
  // tolerance in the timing checks is a little over two frames.
  StartupChain() : HeadlessWorld({.frameSeconds = 0.05, .sharedDrawing = true}) {
    EXPECT_TRUE(fontsReady) << tess::testing::Drawing::shared().error;
    scene::registerSceneComponents(registry);
    startup::registerStartupComponents(registry);
    // "Main" holds the popup layer and the splash the sound managers.
    shell::registerViewComponents(registry);
    startup::registerStartupScenes(world.sceneRegistry());
    // The language and the quit flag outlast a fixture, so both are set here and again in the
    // destructor; no test then depends on which one ran before it.
    LanguageManager::ApplyStoredLanguage(Language::Armenian);
    Application::ResetQuit();
    Log::addSink(logs);
  }
  ~StartupChain() override {
    Log::removeSink(logs);
    // The destructor's body runs before the members go, so the link is cut while `settings` still
    // exists.
    startup::disconnectLanguageFromSettings();
    LanguageManager::ApplyStoredLanguage(Language::Armenian);
    Application::ResetQuit();
  }

  // Starts the settings (reading the preferences as they are now) and opens the splash.
  void start() {
    link::Settings::StartOptions options;
    options.osVersion = "test";
    options.deviceModel = "test";
    options.applyStoredLanguage = startup::applyStoredLanguage();
    settings.start(options);
    startup::connectLanguageToSettings();
    // A failed ASSERT in a helper leaves only the helper; the calling test carries on and fails at
    // its own checks.
    ASSERT_TRUE(world.loadScene(startup::kSplashScene));
    clock.step();
  }

  // Leaves out the persistent scene and the fixture's own "Test" scene, so a test can compare the
  // whole list with the scenes of the chain alone.
  std::vector<std::string> openScenes() const {
    std::vector<std::string> names;
    for (scene::Scene* s : world.loadedScenes())
      if (s != &const_cast<scene::World&>(world).persistentScene()) names.push_back(s->name());
    std::erase(names, "Test");
    return names;
  }
  bool isOpen(std::string_view name) const {
    auto names = openScenes();
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  // A press and release at the centre of the node, through the input layer.
  void click(scene::Node& node) {
    // A node at x 100 with width 40 is pressed at x 120. Press and release share one point, so the
    // pointer does not travel between them.
    render::Rect r = scene::screenRectOf(node);
    scene::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    events.pointerDown(input::EventSystem::kMousePointer, centre);
    events.pointerUp(input::EventSystem::kMousePointer, centre);
  }

  // Runs frames until `name` is open; the seconds that took (or -1 after `limit`).
  double secondsUntilOpen(std::string_view name, double limit = 10.0) {
    // A scene that opens on the twelfth step gives 12 x 0.05 = 0.6. One that is open already gives
    // 0 and a timeout gives -1, so a check for "greater than 0" rejects both.
    double waited = 0;
    while (!isOpen(name)) {
      if (waited > limit) return -1;
      clock.step();
      waited += clock.frameDelta();
    }
    return waited;
  }

  scene::Scene& scene = world.createScene("Test");
  input::EventSystem events{world};
  // Members are built in the order of declaration and destroyed in reverse: the preferences must
  // stand before the settings that are constructed over them.
  MemoryPreferences preferences;
  link::Settings settings{preferences};
  std::shared_ptr<MemoryLogSink> logs = std::make_shared<MemoryLogSink>();
};

TEST_F(StartupChain, FirstRunShowsTheLanguageChoiceAfterTheSplashAndStoresTheChoice) {
  start();
  EXPECT_EQ(openScenes(), std::vector<std::string>{"Splash"});
  // The splash lasts 4.2 s (one frame went by in start()).
  const double waited = secondsUntilOpen(startup::kLanguageScene);
  EXPECT_NEAR(waited + clock.frameDelta(), 4.2, 0.11);
  EXPECT_EQ(openScenes(), std::vector<std::string>{"Language"});
  clock.advance(0.3);  // the buttons answer while the cover still fades

  auto* languageScene = world.findFirstComponent<LanguageScene>();
  ASSERT_NE(languageScene, nullptr);
  scene::Button* english = languageScene->btnEnglish.get();
  ASSERT_NE(english, nullptr);
  click(english->node());

  // No frame has passed since the click, so this shows that the buttons go dead at once and a
  // second press during the fade cannot choose again.
  for (auto* b : {languageScene->btnArmenian.get(), english, languageScene->btnRussian.get()})
    EXPECT_FALSE(b->interactable());
  EXPECT_EQ(LanguageManager::language(), Language::English);
  EXPECT_EQ(preferences.getString("language"), "English");
  EXPECT_TRUE(settings.HasLanguage());

  // The fade to black takes 0.1 s of delay and 0.5 s, then the loader follows.
  const double fade = secondsUntilOpen(startup::kLoaderScene);
  EXPECT_NEAR(fade, 0.6, 0.11);
  EXPECT_FALSE(isOpen(startup::kLanguageScene));
}

TEST_F(StartupChain, TheSplashPlaysItsSoundUnlessSoundIsSwitchedOff) {
  audio::Mixer mixer;
  scene::AudioSource::setMixer(&mixer);
  scene::AudioSource::setClipLibrary([](std::string_view name) { return audio::synthesiseClip(name); });
  // Both rounds share one world. No language is chosen in either, so each splash leads to the
  // language scene, and start() makes the settings read the changed sound key again.
  for (const bool muted : {false, true}) {
    SCOPED_TRACE(muted);
    preferences.setInt(link::Settings::kSoundMutedKey, muted ? 1 : 0);
    start();
    auto* splash = world.findFirstComponent<SplashScene>();
    ASSERT_TRUE(splash && splash->soundSource);
    EXPECT_EQ(splash->soundSource->clipName(), "Splash");
    clock.step();  // the splash starts in the frame after its scene loaded
    EXPECT_EQ(splash->soundSource->isPlaying(), !muted);
    // Playing the splash to its end means the next round's lookup finds the new splash and not
    // this one.
    ASSERT_GT(secondsUntilOpen(startup::kLanguageScene), 0);
  }
  // The mixer is a local variable, so the static pointer to it is cleared before it goes out of
  // scope.
  scene::AudioSource::setClipLibrary({});
  scene::AudioSource::setMixer(nullptr);
}

TEST_F(StartupChain, LaterRunsGoStraightToTheLoaderInTheStoredLanguage) {
  preferences.setString("language", "Russian");
  start();
  EXPECT_EQ(LanguageManager::language(), Language::Russian);
  const double waited = secondsUntilOpen(startup::kLoaderScene);
  EXPECT_NEAR(waited + clock.frameDelta(), 4.2, 0.11);
  EXPECT_FALSE(isOpen(startup::kLanguageScene));
}

// Names are matched with their case: "english" is not a known language, so the Armenian set by the
// fixture stays. A stored value, even an unknown one, is still enough for the splash to skip the
// choice.
TEST_F(StartupChain, UnknownStoredLanguageKeepsArmenianAndSkipsTheChoice) {
  preferences.setString("language", "english");
  start();
  EXPECT_EQ(LanguageManager::language(), Language::Armenian);
  EXPECT_GT(secondsUntilOpen(startup::kLoaderScene), 0);
}

TEST_F(StartupChain, LoaderShowsProgressThenLeavesMainAsTheOnlyScene) {
  preferences.setString("language", "English");
  start();
  ASSERT_GT(secondsUntilOpen(startup::kLoaderScene), 0);
  clock.step();
  auto* loader = world.findFirstComponent<SceneLoading>();
  ASSERT_NE(loader, nullptr);
  ASSERT_NE(loader->async(), nullptr);
  scene::Image* bar = loader->slider.get();
  ASSERT_NE(bar, nullptr);

  float shownProgress = 0;
  // Twenty frames make at most one second. The loader's component goes away with its scene, so
  // isOpen is asked before each read, and the highest fill is kept because the bar can no longer
  // be read after the loop.
  for (int i = 0; i < 20 && isOpen(startup::kLoaderScene); ++i) {
    if (scene::Image* b = loader->slider.get()) shownProgress = std::max(shownProgress, b->fillAmount());
    clock.step();
  }
  EXPECT_GT(shownProgress, 0.f);
  EXPECT_EQ(openScenes(), std::vector<std::string>{"Main"});
  EXPECT_EQ(world.activeScene()->name(), "Main");

  // "Main" fades in from black over 0.5 s, with input on and its managers in place.
  auto* mainScene = world.findFirstComponent<MainScene>();
  ASSERT_NE(mainScene, nullptr);
  ASSERT_NE(mainScene->blackImage.get(), nullptr);
  EXPECT_GT(mainScene->blackImage->alpha(), 0.5f);
  // The step of 0.6 s is longer than the fade of 0.5 s, so the alpha has reached its end value and
  // can be compared with zero.
  clock.advance(0.6);
  EXPECT_FLOAT_EQ(mainScene->blackImage->alpha(), 0.f);
  ASSERT_NE(EventSystemManager::Instance(), nullptr);
  EXPECT_TRUE(events.enabled());
  scene::Node* camera = world.findNodeWithTag(MainCanvas::kMainCameraTag);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->name(), "LobbyCanvas");
  // Nothing loads "Main" again.
  clock.advance(2.0);
  EXPECT_EQ(openScenes(), std::vector<std::string>{"Main"});
}

TEST_F(StartupChain, BrokenMainKeepsTheLoaderOnScreen) {
  // The fixture has already registered the real "Main"; the test relies on this later entry, with
  // the same name and index, taking its place.
  world.sceneRegistry().add({"Main", startup::kMainIndex, nullptr, "scenes/no_such_template"});
  preferences.setString("language", "English");
  start();
  ASSERT_GT(secondsUntilOpen(startup::kLoaderScene), 0);
  clock.advance(1.0);
  EXPECT_EQ(openScenes(), std::vector<std::string>{"MainMenuLoading"});
  EXPECT_TRUE(logs->contains("failed to load; the loader stays"));
}

TEST_F(StartupChain, UnknownLanguageNameStillMovesOnWithNothingStored) {
  start();
  ASSERT_GT(secondsUntilOpen(startup::kLanguageScene), 0);
  auto* languageScene = world.findFirstComponent<LanguageScene>();
  ASSERT_NE(languageScene, nullptr);
  // Called directly because none of the three buttons passes such a name.
  languageScene->LanguageSeleceted("German");
  EXPECT_FALSE(preferences.hasKey("language"));
  EXPECT_EQ(LanguageManager::language(), Language::Armenian);
  EXPECT_GT(secondsUntilOpen(startup::kLoaderScene), 0);
}

TEST_F(StartupChain, QuitConfirmationNoHidesYesQuits) {
  preferences.setString("language", "English");
  start();
  ASSERT_GT(secondsUntilOpen(startup::kMainScene), 0);
  clock.advance(0.6);
  // The popup starts hidden, as the check below confirms, so the search has to include inactive
  // nodes.
  auto popups = world.findComponents<ExitPopUp>(true);
  ASSERT_EQ(popups.size(), 1u);
  ExitPopUp* popup = popups.front();
  EXPECT_FALSE(popup->node().activeInHierarchy());

  popup->node().setActive(true);
  clock.step();
  click(popup->buttonNo->node());
  EXPECT_FALSE(popup->node().activeSelf());
  EXPECT_FALSE(Application::QuitRequested());

  bool quit = false;
  // The handler captures a local by reference and is removed again before that local goes out of
  // scope.
  Application::SetQuitHandler([&] { quit = true; });
  popup->node().setActive(true);
  clock.step();
  click(popup->buttonYes->node());
  Application::SetQuitHandler(nullptr);
  EXPECT_TRUE(quit);
  EXPECT_TRUE(Application::QuitRequested());
}

}  // namespace
}  // namespace tess
