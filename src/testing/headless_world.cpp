/*
 * Assembles the world that tests build their screens in, from members whose declaration order in
 * the header decides what already exists when the next one is made.
 */
#include "testing/headless_world.h"

#include "platform/scene/template_snapshot.h"

namespace tess::testing {

Drawing::Drawing() {
  ready = text.init({}, &error);
  render::registerProceduralSprites(sprites, &text);
}

Drawing& Drawing::shared() {
  // Built at the first call and kept until the program exits, so worlds can hold references into
  // it.
  static Drawing drawing;
  return drawing;
}

namespace {

Drawing* drawingFor(const HeadlessWorldOptions& options, std::unique_ptr<Drawing>& own) {
  if (options.sharedDrawing) return &Drawing::shared();
  own = std::make_unique<Drawing>();
  return own.get();
}

}  // namespace

// drawingFor fills ownDrawing_ while `sprites` is being initialised, so ownDrawing_ must stay
// declared before `sprites`, and `text` and `fontsReady` after it. With sharedDrawing it stays
// null and is not dereferenced.
HeadlessWorld::HeadlessWorld(const HeadlessWorldOptions& options)
    : engine(EngineOptions{options.mainDispatcher ? nullptr : &dispatcher}),
      clock(engine, options.frameSeconds),
      sprites(drawingFor(options, ownDrawing_)->sprites),
      text(options.sharedDrawing ? Drawing::shared().text : ownDrawing_->text),
      fontsReady(options.sharedDrawing ? Drawing::shared().ready : ownDrawing_->ready),
      templates(scene::defaultTemplateRoot(), &sprites, options.ownRegistry ? &registry : nullptr) {
  world.attach(engine);
  world.resources() = {&sprites, &text, &templates};
  if (options.screen.x > 0 && options.screen.y > 0) world.setScreenSize(options.screen);
}

std::vector<std::string> HeadlessWorld::errors() {
  std::vector<std::string> out;
  for (const auto& r : log.sink().records())
    if (r.level == LogLevel::Error) out.push_back(r.message);
  return out;
}

}  // namespace tess::testing
