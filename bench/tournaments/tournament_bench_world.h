#pragma once
// The world the tournament benchmarks draw their screens in: the shell's, the table's and the
// tournaments' components registered, the shipped templates, procedural sprites and real text, on
// an engine stepped by hand, with the given screen size.

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"
#include "shell/view_components.h"
#include "table/table_components.h"
#include "tournaments/tournament_components.h"
#include "tournaments/tournament_texts.h"

namespace tess::tournaments::bench {

struct TournamentBenchWorld {
  explicit TournamentBenchWorld(scene::Vec2 screen) {
    auto& r = scene::ComponentRegistry::global();
    shell::registerViewComponents(r);
    table::registerTableComponents(r);
    registerTournamentTexts(r);
    registerTournamentViews(r);
    text.init();
    render::registerProceduralSprites(sprites, &text);
    world.attach(engine);
    world.resources() = {&sprites, &text, &templates};
    world.setScreenSize(screen);
  }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  scene::TemplateLibrary templates{scene::defaultTemplateRoot(), &sprites};
  scene::World world;
};

}  // namespace tess::tournaments::bench
