#pragma once
// The table's screen without a test framework, for tests and benchmarks: the shipped table
// template with the procedural sprites and the fonts, in a world on an engine stepped by a manual
// clock (frames of 1/60 s).

#include <filesystem>
#include <string>

#include "platform/audio/synth.h"
#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/sound/audio_source.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/view_components.h"
#include "table/game_manager.h"
#include "table/table_components.h"

namespace tess::table::testing {

// The table's screen: the world, its resources and the table template's controller, hand and menu.
struct TableScreen {
  TableScreen() {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    registerTableComponents(registry);
    fontsReady = text.init();
    render::registerProceduralSprites(sprites, &text);
    world.attach(engine);
    world.resources() = {&sprites, &text, &templates};
    world.setScreenSize({1280, 720});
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
    cards = game ? game->cardsManager.get() : nullptr;
    menu = game ? game->gameMenuManager.get() : nullptr;
    if (!game || !cards || !menu) {
      *failure = "the table template has no controller, hand or menu";
      return false;
    }
    clock.step(2);
    return true;
  }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 1.0 / 60.0};
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  bool fontsReady = false;
  scene::ComponentRegistry registry;
  scene::TemplateLibrary templates{std::filesystem::path(TESSARINE_SOURCE_DIR) / "assets" / "ui", &sprites, &registry};
  scene::World world;
  scene::Scene& scene = world.createScene("Table");
  scene::Node* table = nullptr;
  GameManager* game = nullptr;
  CardsManager* cards = nullptr;
  GameMenuManager* menu = nullptr;
};

}  // namespace tess::table::testing
