/*
 * Measures the frame rate, the heap and the screen size and writes them to text fields, skipping a
 * field that is not there. The frame rate takes a sample in Draw() on each frame, and a task shows
 * the average and clears it; the heap and memory texts have tasks of their own, while the screen
 * size is written on every frame. The tasks wait in unscaled time, so slowing the game does not
 * slow the display.
 */
#include "shell/diagnostics/hud_widgets.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/scene/world.h"
#include "shell/diagnostics/process_memory.h"

namespace tess::Hexmoor::Log::Widget {
namespace {

const render::Color kGood{0, 1, 0, 1};
const render::Color kPoor{1, 0.92f, 0.016f, 1};
const render::Color kBad{1, 0, 0, 1};

}  // namespace

// ---- frame rate -----------------------------------------------------------------------------------

render::Color FpsWidget::ColorFor(float fps) {
  if (fps >= 30) return kGood;
  if (fps > 10) return kPoor;
  return kBad;
}

std::string FpsWidget::TextFor(float fps) { return fmt::format("{:.1f}", fps); }

void FpsWidget::Initialize() { startTask(run()); }

void FpsWidget::Draw() {
  // One over the frame's real length: the rate the screen is drawn at, whatever the game's speed.
  const double dt = Engine::current().time().unscaledDeltaTime;
  // Written as a negation so that NaN is turned away along with zero, which would make the sum
  // infinite.
  if (!(dt > 0)) return;
  // This averages the rates of single frames: frames of 0.01 s and 0.04 s give (100 + 25) / 2 =
  // 62.5, not the 40 that two frames in 0.05 s would.
  _accum += static_cast<float>(1.0 / dt);
  ++_frames;
}

void FpsWidget::show() {
  // Nothing measured yet (the first, immediate pass): the text stays as it is.
  if (_frames == 0) return;
  const float fps = _accum / static_cast<float>(_frames);
  _color = ColorFor(fps);
  if (scene::Text* text = _fpsText.get()) {
    text->setText(TextFor(fps));
    text->setColor(_color);
  }
  _accum = 0;
  _frames = 0;
}

Task FpsWidget::run() {
  for (;;) {
    show();
    co_await WaitSeconds(frequency, TimeMode::Unscaled);
  }
}

// ---- heap -----------------------------------------------------------------------------------------------

std::string HeapWidget::SizeText(std::size_t bytes) { return std::to_string(bytes / 1024 / 1024) + "Mb"; }

void HeapWidget::Initialize() {
  if (scene::Button* body = _bodyBtn.get()) bodyClick_ = body->onClick.subscribe([] { ReleaseUnusedHeap(); });
  startTask(run());
}

void HeapWidget::OnDismiss() { bodyClick_.reset(); }

Task HeapWidget::run() {
  for (;;) {
    _heapSize = SizeText(HeapBytesInUse());
    if (scene::Text* text = _heapText.get()) text->setText(_heapSize);
    co_await WaitSeconds(frequency, TimeMode::Unscaled);
  }
}

// ---- memory ---------------------------------------------------------------------------------------------

void MemoryWidget::Initialize() { startTask(run()); }

Task MemoryWidget::run() {
  for (;;) {
    _memorySize = "TODO";
    if (scene::Text* text = _memoryText.get()) text->setText(_memorySize);
    co_await WaitSeconds(frequency, TimeMode::Unscaled);
  }
}

// ---- screen ---------------------------------------------------------------------------------------------

void ScreenInfoWidget::Draw() {
  scene::World* w = world();
  if (!w) return;
  const scene::Vec2 screen = w->screenSize();
  // The cast drops the fraction, so a width of 1280.7 is shown as 1280.
  if (scene::Text* text = _horizontalText.get()) text->setText(std::to_string(static_cast<int>(screen.x)));
  if (scene::Text* text = _verticalText.get()) text->setText(std::to_string(static_cast<int>(screen.y)));
}

}  // namespace tess::Hexmoor::Log::Widget
