/*
 * Turns log records into clickable lines and running counts, shown in one of three views: 0
 * minimized, 1 preview, 2 full. A record is posted from the logging thread to the main thread,
 * where HandleLog counts it, trims old lines and adds a new line built from a template. The
 * display mode decides which line nodes are active; hidden lines stay in the list, so changing the
 * filter needs no rebuild. Initialize wires the buttons and toggles, while enabling and disabling
 * the component starts and stops the feed.
 */
#include "shell/diagnostics/console_widget.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "shell/diagnostics/hud_delegate.h"

namespace tess {
namespace {

// The first `count` characters of UTF-8 text, cut only between characters.
std::string FirstCharacters(std::string_view text, std::size_t count) {
  // `i` counts bytes and `seen` characters: each round takes a lead byte, then the continuation
  // bytes (10xxxxxx) after it. With a count of 2, a one-byte letter followed by a two-byte one
  // gives 3 bytes.
  std::size_t i = 0;
  for (std::size_t seen = 0; i < text.size() && seen < count; ++seen) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(text.substr(0, i));
}

}  // namespace

// The short text is cut from `_message`, not from the parameter, which has been moved from by
// then. Members initialise in declaration order, so `_message` must stay declared before
// `_stripMessage`.
ConsoleItem::ConsoleItem(std::string message, std::string stackTrace, EConsoleType type, render::Color color)
    : _message(std::move(message)),
      _stripMessage(FirstCharacters(_message, MESSAGE_LENGTH_LIMIT)),
      _stackTrace(std::move(stackTrace)),
      _type(type),
      _color(color) {}

}  // namespace tess

namespace tess::Hexmoor::Log::Widget {
namespace {

EConsoleType TypeOf(LogLevel level) {
  switch (level) {
    case LogLevel::Error:
      return EConsoleType::Error;
    case LogLevel::Warning:
      return EConsoleType::Warning;
    case LogLevel::Debug:
    case LogLevel::Info:
      break;
  }
  return EConsoleType::Log;
}

// Failed assertions, errors and exceptions show as errors.
EConsoleType Shown(EConsoleType type) {
  switch (type) {
    case EConsoleType::Assert:
    case EConsoleType::Error:
    case EConsoleType::Exception:
      return EConsoleType::Error;
    case EConsoleType::Warning:
      return EConsoleType::Warning;
    case EConsoleType::Log:
      break;
  }
  return EConsoleType::Log;
}

}  // namespace

std::string ConsoleWidget::HexColor(render::Color c) {
  // Clamps first, so a component outside 0 to 1 still gives two hex digits: 0.5 becomes 127.5,
  // rounds to 128 and prints as 80, while 1.7 prints as FF.
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

std::string ConsoleWidget::MinimizedCounts(std::uint32_t logs, std::uint32_t warnings, std::uint32_t errors,
                                           const OutputColor& colors) {
  return fmt::format("<color={}>{}</color>/<color={}>{}</color>/<color={}>{}</color>", HexColor(colors.Log), logs,
                     HexColor(colors.Warning), warnings, HexColor(colors.Error), errors);
}

// The subscription is kept in `bindings_` until OnDismiss clears it; a button the template leaves
// out is skipped.
void ConsoleWidget::bind(scene::Handle<scene::Button> button, std::function<void()> action) {
  if (scene::Button* b = button.get()) bindings_ += b->onClick.subscribe(std::move(action));
}

void ConsoleWidget::Initialize() {
  // The callbacks capture a handle instead of `this`, so a click that comes after the widget is
  // gone does nothing.
  scene::Handle<ConsoleWidget> self(this);
  auto on = [self](void (ConsoleWidget::*fn)()) {
    return [self, fn] {
      if (ConsoleWidget* w = self.get()) (w->*fn)();
    };
  };
  auto view = [self](int v) {
    return [self, v] {
      if (ConsoleWidget* w = self.get()) w->ShowView(v);
    };
  };
  // This button only switches views and keeps the counts; the full view's minimize button goes
  // through Minimize, which also sets them to zero.
  bind(minimizePreBtn, view(0));
  bind(fullscreenPreBtn, view(2));
  bind(previewFullBtn, view(1));
  bind(minimizeFullBtn, on(&ConsoleWidget::Minimize));
  bind(previewBtn, on(&ConsoleWidget::OpenFullView));
  bind(previewClearBtn, on(&ConsoleWidget::Clear));
  bind(fullscreenClearBtn, on(&ConsoleWidget::Clear));
  const std::pair<scene::Handle<scene::Toggle>, EDisplayMode> filters[] = {
      {_fullscreenLogToggle, EDisplayMode::Logs},
      {_fullscreenWarningToggle, EDisplayMode::Warnings},
      {_fullscreenErrorToggle, EDisplayMode::Errors},
  };
  for (const auto& [toggle, mode] : filters) {
    if (scene::Toggle* t = toggle.get()) {
      // `mode = mode` makes a real copy: `mode` is a structured binding, which C++17 does not let
      // a lambda capture by plain name.
      bindings_ += t->onValueChanged.subscribe([self, mode = mode](bool isOn) {
        if (ConsoleWidget* w = self.get()) w->Filter(mode, isOn);
      });
    }
  }
  drawCounts();
}

void ConsoleWidget::OnDismiss() {
  bindings_.clear();
  logLines_.reset();
}

void ConsoleWidget::onEnable() {
  HUDDelegate* hud = HUDDelegate::Instance();
  // The feed must exist before the widget is enabled; otherwise no lines arrive until it is
  // enabled again.
  if (!hud || !hud->logFeed) return;
  // Lines arrive on whichever thread logged them, under the log's lock: they are handed to the main
  // thread and shown there, if the console still exists then.
  Dispatcher* main = &Engine::current().dispatcher();
  scene::Handle<ConsoleWidget> self(this);
  logLines_ = hud->logFeed->onRecord.subscribe([main, self](const LogRecord& record) {
    main->post([self, message = record.message, type = TypeOf(record.level)] {
      // The log has no stack traces; the details show the whole line.
      if (ConsoleWidget* w = self.get()) w->HandleLog(message, message, type);
    });
  });
}

// Ends the feed, so lines logged while the widget is disabled are neither shown nor counted later.
// Lines already posted to the main thread still arrive.
void ConsoleWidget::onDisable() { logLines_.reset(); }

// Counts by the shown type, whatever filter is in force, and before the line is built, so a record
// counts even when addLine cannot show it.
void ConsoleWidget::HandleLog(std::string_view message, std::string_view stackTrace, EConsoleType type) {
  const EConsoleType shown = Shown(type);
  switch (shown) {
    case EConsoleType::Error:
      ++_errorCount;
      break;
    case EConsoleType::Warning:
      ++_warningCount;
      break;
    default:
      ++_logCount;
      break;
  }
  // Tested before the new line is added, so the list can reach AUTO_CLEAR_LIMIT + 1; the next
  // record cuts it to kKeptAfterClear and then adds its own line. The counts are not reduced by
  // this.
  if (_itemsViews.size() > AUTO_CLEAR_LIMIT) dropOldLines();
  drawCounts();
  const render::Color color = shown == EConsoleType::Error     ? outputColor.Error
                              : shown == EConsoleType::Warning ? outputColor.Warning
                                                               : outputColor.Log;
  addLine(ConsoleItem(std::string(message), std::string(stackTrace), shown, color));
}

void ConsoleWidget::dropOldLines() {
  // Unsigned subtraction: the list must hold at least kKeptAfterClear lines, or `drop` wraps to a
  // huge number. The caller's limit check has to guarantee that.
  const std::size_t drop = _itemsViews.size() - kKeptAfterClear;
  for (std::size_t i = 0; i < drop; ++i) {
    if (ConsoleItemView* line = _itemsViews[i].get()) line->node().destroy();
  }
  _itemsViews.erase(_itemsViews.begin(), _itemsViews.begin() + static_cast<std::ptrdiff_t>(drop));
}

void ConsoleWidget::addLine(const ConsoleItem& item) {
  HUDDelegate* hud = HUDDelegate::Instance();
  scene::Node* layout = itemLayout.get();
  if (!hud || !hud->templates || !layout) return;
  scene::Node* node = hud->templates->instantiate(lineTemplate, layout);
  if (!node) return;
  auto* line = node->getComponent<ConsoleItemView>();
  if (!line) {
    tess::Log::error("ConsoleWidget: the line template '{}' has no ConsoleItemView", lineTemplate);
    // The node is already a child of the layout, so it has to be removed or an empty line would
    // stay there.
    node->destroy();
    return;
  }
  line->item = item;
  if (scene::Text* label = line->label.get()) {
    label->setText(item.StripMessage());
    label->setColor(item.Color());
  }
  if (scene::Button* button = line->button.get()) {
    scene::Handle<ConsoleWidget> self(this);
    // The click handler owns its copy of the details, because `item` is a temporary of HandleLog
    // and is gone before any click.
    std::string details = item.StackTrace();
    line->clicked = button->onClick.subscribe([self, details = std::move(details)] {
      if (ConsoleWidget* w = self.get()) {
        if (scene::Text* field = w->_stackTraceField.get()) field->setText(details);
      }
    });
  }
  node->transform().setLocalScale({1, 1, 1});
  // A line the filter excludes is still created, but inactive: with Errors in force, a new warning
  // appears only once the filter allows it.
  node->setActive(shows(item.Type()));
  _itemsViews.emplace_back(line);
  scrollToStart();
}

bool ConsoleWidget::shows(EConsoleType type) const {
  switch (_displayMode) {
    case EDisplayMode::Logs:
      return type == EConsoleType::Log;
    case EDisplayMode::Warnings:
      return type == EConsoleType::Warning;
    case EDisplayMode::Errors:
      return type == EConsoleType::Error;
    case EDisplayMode::All:
      break;
  }
  return true;
}

void ConsoleWidget::scrollToStart() {
  // Once the new lines have been laid out (two ends of frame later), the full view goes back to
  // its start.
  scrollReset_.stop();
  // The handle is passed as a parameter, not captured: parameters are copied into the coroutine's
  // frame, while captures would die with this temporary lambda at its first wait. Since the
  // previous task was stopped, lines that follow closely share one reset after the last of them.
  scrollReset_ = startTask([](scene::Handle<ConsoleWidget> self) -> Task {
    co_await EndOfFrame{};
    co_await EndOfFrame{};
    ConsoleWidget* w = self.get();
    if (!w) co_return;
    scene::Scrollbar* bar = w->fullviewScrollbar.get();
    if (bar && bar->isActiveAndEnabled()) bar->setValue(0);
  }(scene::Handle<ConsoleWidget>(this)));
}

// Writes only to the labels of the active view, minimized or full; in the preview it writes
// nothing. Callers that switch views must therefore do so before calling it.
void ConsoleWidget::drawCounts() {
  scene::Node* minimized = views[0].get();
  scene::Node* full = views[2].get();
  if (minimized && minimized->activeSelf()) {
    if (scene::Text* label = minErrorCountLabel.get())
      label->setText(MinimizedCounts(_logCount, _warningCount, _errorCount, minOutputColor));
  } else if (full && full->activeSelf()) {
    const std::pair<scene::Handle<scene::Text>, std::uint32_t> labels[] = {
        {_fullscreenLogCountLabel, _logCount},
        {_fullscreenWarningCountLabel, _warningCount},
        {_fullscreenErrorCountLabel, _errorCount},
    };
    for (const auto& [label, count] : labels) {
      if (scene::Text* t = label.get()) t->setText(std::to_string(count));
    }
  }
}

void ConsoleWidget::ShowView(int view) {
  // Exactly one view stays active for 0, 1 or 2; another number would hide all three.
  for (int v = 0; v < 3; ++v) {
    if (scene::Node* n = views[v].get()) n->setActive(v == view);
  }
}

void ConsoleWidget::Minimize() {
  // The switch comes first so that drawCounts finds the minimized view active and writes the zeros
  // there.
  ShowView(0);
  _logCount = _warningCount = _errorCount = 0;
  drawCounts();
}

void ConsoleWidget::OpenFullView() {
  ShowView(2);
  drawCounts();
  scrollToStart();
}

// Removes the lines and counts but leaves the display mode alone, so new lines still follow the
// filter in force.
void ConsoleWidget::Clear() {
  if (scene::Text* field = _stackTraceField.get()) field->setText("");
  for (auto& line : _itemsViews) {
    if (ConsoleItemView* l = line.get()) l->node().destroy();
  }
  _itemsViews.clear();
  _logCount = _warningCount = _errorCount = 0;
  drawCounts();
}

// Switching a filter on hides the other types; switching the one in force off shows everything
// again. With Errors on, only error lines are active; turning Errors off returns to All.
void ConsoleWidget::Filter(EDisplayMode mode, bool on) {
  if (on) {
    // Only one filter at a time: the others go off without acting on it.
    const std::pair<scene::Handle<scene::Toggle>, EDisplayMode> toggles[] = {
        {_fullscreenLogToggle, EDisplayMode::Logs},
        {_fullscreenWarningToggle, EDisplayMode::Warnings},
        {_fullscreenErrorToggle, EDisplayMode::Errors},
    };
    for (const auto& [toggle, m] : toggles) {
      // The toggle being switched on is skipped, as it already has its new state.
      if (scene::Toggle* t = toggle.get(); t && m != mode) t->setIsOn(false, false);
    }
    _displayMode = mode;
    for (auto& line : _itemsViews) {
      if (ConsoleItemView* l = line.get()) l->node().setActive(shows(l->item.Type()));
    }
    return;
  }
  if (_displayMode != mode) return;  // a filter that was not the one in force
  _displayMode = EDisplayMode::All;
  for (auto& line : _itemsViews) {
    // Lines hidden by the filter were kept in the list, so activating their nodes brings them back
    // in their old order.
    if (ConsoleItemView* l = line.get()) l->node().setActive(true);
  }
  scrollToStart();
}

}  // namespace tess::Hexmoor::Log::Widget
