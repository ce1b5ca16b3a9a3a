#pragma once
// The headless world that the client's tests build their screens in: a log capture, a dispatcher,
// an engine stepped by a manual clock, the procedural sprites and the fonts, the shipped templates
// and a world, made in that order and torn down in the reverse one. Nothing in it sleeps: tests
// step the clock.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

namespace tess::testing {

// The fonts and the procedural sprites drawn with them.
struct Drawing {
  Drawing();
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  bool ready = false;
  std::string error;  // why the fonts could not be loaded

  // One set for every test of the program, for fixtures whose tests leave the sprites as they are.
  static Drawing& shared();
};

struct HeadlessWorldOptions {
  // The length of one stepped frame.
  double frameSeconds = 1.0 / 60.0;
  // Fonts and sprites made for this world, or the program's shared ones.
  bool sharedDrawing = false;
  // Templates are checked against the world's own component registry (`registry`), or against the
  // global one that the app fills.
  bool ownRegistry = true;
  // The engine drains this world's dispatcher, or the main one (the session code posts there).
  bool mainDispatcher = false;
  // The screen's size in pixels; zero leaves the world's default.
  scene::Vec2 screen{1280, 720};
};

struct HeadlessWorld {
  explicit HeadlessWorld(const HeadlessWorldOptions& options = {});
  HeadlessWorld(const HeadlessWorld&) = delete;
  HeadlessWorld& operator=(const HeadlessWorld&) = delete;

  // The error lines logged since the world was made.
  std::vector<std::string> errors();

  ScopedLogCapture log;
  Dispatcher dispatcher;
  Engine engine;
  ManualClock clock;

 private:
  std::unique_ptr<Drawing> ownDrawing_;

 public:
  render::SpriteRegistry& sprites;
  render::TextEngine& text;
  bool fontsReady = false;
  scene::ComponentRegistry registry;
  scene::TemplateLibrary templates;
  scene::World world;
};

}  // namespace tess::testing
