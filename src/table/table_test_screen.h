#pragma once
// The table's screen without a test framework, for tests and benchmarks: the shipped table
// template in the headless world (testing/headless_world.h), on frames of 1/60 s.

#include <string>

#include "platform/audio/synth.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/sound/audio_source.h"
#include "shell/view_components.h"
#include "table/game_manager.h"
#include "table/table_components.h"
#include "testing/headless_world.h"

namespace tess::table::testing {

// The table's screen: the world, its resources and the table template's controller, hand and menu.
struct TableScreen : ::tess::testing::HeadlessWorld {
  TableScreen() {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    registerTableComponents(registry);
    // Named clips (the turn warning) come from the synthesised stand-ins; no mixer plays them.
    scene::AudioSource::setClipLibrary([](std::string_view name) { return audio::synthesiseClip(name); });
  }
  ~TableScreen() { scene::AudioSource::setClipLibrary({}); }

  // Builds the table; false (with the reason in `failure`) when it cannot.
  bool build(std::string* failure) {
    if (!fontsReady) {
      *failure = "no fonts";
      return false;
    }
    scene::Node* canvas = scene.createRoot("TableCanvas");
    canvas->addComponent<scene::Canvas>();
    scene::TemplateError error;
    table = templates.instantiate("views/Table", canvas, &error);
    if (!table) {
      *failure = error.text();
      return false;
    }
    game = table->getComponent<GameManager>();
    if (game) game->setSession(session);
    cards = game ? game->cardsManager.get() : nullptr;
    menu = game ? game->gameMenuManager.get() : nullptr;
    if (!game || !cards || !menu) {
      *failure = "the table template has no controller, hand or menu";
      return false;
    }
    clock.step(2);
    return true;
  }

  // The table's session, as a client's wiring owns one.
  TableSession session;
  scene::Scene& scene = world.createScene("Table");
  scene::Node* table = nullptr;
  GameManager* game = nullptr;
  CardsManager* cards = nullptr;
  GameMenuManager* menu = nullptr;
};

}  // namespace tess::table::testing
