#pragma once
// The log console of the diagnostics overlay. While it is active it shows every line of the client's
// log as the log's redactor leaves it (no token or password ever reaches it), coloured by kind, with
// counts per kind, three views (a minimized bar, a preview and the full view) and filters by kind.
// It keeps at most 1000 lines; past that it drops all but the newest 100.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/render/types.h"
#include "platform/scene/object.h"
#include "platform/scene/scrollbar.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/diagnostics/hud_widgets.h"

namespace tess {

enum class EConsoleType { Log = 0, Assert = 1, Warning = 2, Error = 3, Exception = 4 };

// One line of the console.
class ConsoleItem {
 public:
  static constexpr std::size_t MESSAGE_LENGTH_LIMIT = 200;

  ConsoleItem() = default;
  ConsoleItem(std::string message, std::string stackTrace, EConsoleType type, render::Color color);

  const std::string& Message() const { return _message; }
  // The first 200 characters of the message (whole characters, never a part of one).
  const std::string& StripMessage() const { return _stripMessage; }
  const std::string& StackTrace() const { return _stackTrace; }
  EConsoleType Type() const { return _type; }
  render::Color Color() const { return _color; }

 private:
  std::string _message;
  std::string _stripMessage;
  std::string _stackTrace;
  EConsoleType _type = EConsoleType::Log;
  render::Color _color = render::Color::white();
};

// A line on screen: its label, and a button that shows the line's details.
class ConsoleItemView : public scene::Component {
 public:
  ConsoleItem item;
  scene::Handle<scene::Text> label;
  scene::Handle<scene::Button> button;
  Subscription clicked;
};

}  // namespace tess

namespace tess::Hexmoor::Log::Widget {

struct OutputColor {
  render::Color Log = render::Color::white();
  render::Color Warning{1, 0.92f, 0.016f, 1};
  render::Color Error{1, 0, 0, 1};
};

enum class EDisplayMode { All = 0, Logs = 1, Warnings = 2, Errors = 3 };

class ConsoleWidget : public HUDWidget {
 public:
  static constexpr std::size_t AUTO_CLEAR_LIMIT = 1000;
  static constexpr std::size_t kKeptAfterClear = 100;

  // Settings (from the UI template).
  OutputColor minOutputColor;
  OutputColor outputColor;
  scene::Handle<scene::Text> minErrorCountLabel;
  scene::Handle<scene::Button> minimizePreBtn, previewBtn, fullscreenPreBtn, minimizeFullBtn, previewFullBtn,
      previewClearBtn, fullscreenClearBtn;
  scene::Handle<scene::Text> _stackTraceField;
  scene::Handle<scene::Toggle> _fullscreenLogToggle, _fullscreenWarningToggle, _fullscreenErrorToggle;
  scene::Handle<scene::Text> _fullscreenLogCountLabel, _fullscreenWarningCountLabel, _fullscreenErrorCountLabel;
  scene::Handle<scene::Scrollbar> fullviewScrollbar;
  std::string lineTemplate;  // a template with a ConsoleItemView
  scene::NodeHandle itemLayout;
  scene::NodeHandle views[3];  // 0 the minimized bar, 1 the preview, 2 the full view

  // One log message, as the log hands it over.
  void HandleLog(std::string_view message, std::string_view stackTrace, EConsoleType type);
  // The counts as the minimized bar shows them: log, warning, error, each in its colour.
  static std::string MinimizedCounts(std::uint32_t logs, std::uint32_t warnings, std::uint32_t errors,
                                     const OutputColor& colors);
  static std::string HexColor(render::Color color);

  void Initialize() override;
  void OnDismiss() override;

  std::size_t lineCount() const { return _itemsViews.size(); }
  const std::vector<scene::Handle<ConsoleItemView>>& lines() const { return _itemsViews; }
  std::uint32_t errorCount() const { return _errorCount; }
  std::uint32_t warningCount() const { return _warningCount; }
  std::uint32_t logCount() const { return _logCount; }
  EDisplayMode displayMode() const { return _displayMode; }

  // The buttons' and toggles' actions.
  void ShowView(int view);
  void Minimize();
  void OpenFullView();
  void Clear();
  void Filter(EDisplayMode mode, bool on);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool shows(EConsoleType type) const;
  void addLine(const ConsoleItem& item);
  void dropOldLines();
  void drawCounts();
  void scrollToStart();
  void bind(scene::Handle<scene::Button> button, std::function<void()> action);

  std::vector<scene::Handle<ConsoleItemView>> _itemsViews;
  std::uint32_t _errorCount = 0;
  std::uint32_t _warningCount = 0;
  std::uint32_t _logCount = 0;
  EDisplayMode _displayMode = EDisplayMode::All;
  SubscriptionBag bindings_;
  Subscription logLines_;
  TaskHandle scrollReset_;
};

}  // namespace tess::Hexmoor::Log::Widget
