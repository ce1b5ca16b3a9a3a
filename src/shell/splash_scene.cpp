/*
 * Starts three fades together and lets the slowest one, the background's, act as the splash's
 * timer: its end calls AnimationComplete, which reads the settings again and picks the next scene.
 */
#include "shell/splash_scene.h"

#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/input/event_system.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"
#include "shell/graphic_fade.h"
#include "shell/startup_scene_names.h"

namespace tess {

void SplashScene::onStart() {
  if (input::EventSystem* es = input::EventSystem::current()) es->setMultiTouchEnabled(false);
  const link::Settings* settings = link::Settings::instance();
  // Missing settings count as sound on.
  if (scene::AudioSource* sound = soundSource.get(); sound && !(settings && settings->isSoundMuted)) sound->play();
  shell::fadeAlpha(splashImage, 1.f, 1.f, 0.1f, tween::Ease::InExpo);
  shell::fadeAlpha(textImage, 1.f, 1.f, 0.1f, tween::Ease::InExpo);
  scene::Handle<SplashScene> self(this);
  // The figures 1 and 3.2 add up to the 4.2 s that the fallback delay below waits, so the two have
  // to be changed together.
  auto background = shell::fadeAlpha(backgroundImage, 1.f, 1.f, 3.2f, tween::Ease::Linear);
  if (background) {
    background.onComplete(scene::whileAlive(self, &SplashScene::AnimationComplete));
  } else {
    // Without a background the chain would stop here: keep its timing with a plain delay.
    Log::error("SplashScene: no background image; moving on after the usual 4.2 s");
    tween::delay(lifetimeToken(), 4.2f).onComplete(scene::whileAlive(self, &SplashScene::AnimationComplete));
  }
}

void SplashScene::AnimationComplete() {
  scene::World* w = world();
  // Without a world there is nothing to load into, so the chain simply ends here.
  if (!w) return;
  const link::Settings* settings = link::Settings::instance();
  if (!settings) Log::error("SplashScene: no settings object; asking for the language");
  const bool hasLanguage = settings && settings->HasLanguage();
  w->loadScene(hasLanguage ? startup::kLoaderScene : startup::kLanguageScene);
}

}  // namespace tess
