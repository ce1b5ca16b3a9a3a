/*
 * Fades in from black, binds the three language buttons, and on a choice sets the language, fades
 * out and loads the next scene.
 */
#include "shell/language_scene.h"

#include "localisation/language.h"
#include "platform/core/log.h"
#include "platform/scene/while_alive.h"
#include "platform/scene/world.h"
#include "shell/graphic_fade.h"
#include "shell/startup_scene_names.h"

namespace tess {

void LanguageScene::onCreated() {
  if (scene::Graphic* g = black.get()) g->setColor(render::Color(0.f, 0.f, 0.f, 1.f));
}

void LanguageScene::onStart() {
  shell::fadeAlpha(black, 0.f, 1.f, 0.f, tween::Ease::Linear);
  scene::Handle<LanguageScene> self(this);
  auto bind = [&](const scene::Handle<scene::Button>& button, std::string_view name) {
    scene::Button* b = button.get();
    if (!b) {
      Log::error("LanguageScene: no button for {}", name);
      return;
    }
    // The name is kept as a view, which is sound because bind is only given string literals.
    clicks_ += b->onClick.subscribe([self, name] {
      if (LanguageScene* s = self.get()) s->LanguageSeleceted(name);
    });
  };
  bind(btnRussian, "Russian");
  bind(btnEnglish, "English");
  bind(btnArmenian, "Armenian");
}

void LanguageScene::LanguageSeleceted(std::string_view language) {
  // Disabled before anything else, so a second click during the fade cannot choose again or start
  // another load.
  for (const auto* button : {&btnRussian, &btnEnglish, &btnArmenian})
    if (scene::Button* b = button->get()) b->setInteractable(false);
  LanguageManager::SelectLanguageByName(language);
  scene::Handle<LanguageScene> self(this);
  auto fade = shell::fadeAlpha(black, 1.f, 0.5f, 0.1f, tween::Ease::Linear);
  // With no black graphic the tween is dead and would never report completion, so the scene change
  // is made directly.
  if (fade) {
    fade.onComplete(scene::whileAlive(self, &LanguageScene::FadeComplete));
  } else {
    FadeComplete();
  }
}

void LanguageScene::FadeComplete() {
  if (scene::World* w = world()) w->loadScene(startup::kLoaderScene);
}

}  // namespace tess
