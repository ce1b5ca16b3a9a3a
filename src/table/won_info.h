#pragma once
// The round's score sheet (`Won_Info`): for the own team and the opponents, the contract ("Order"),
// the points taken, the announcements (tierce, blot, quarte, quint and four of a kind) and the
// total, each with its multiple, the red line with the contra arithmetic, and a ribbon with the
// round's verdict. The server computes every number; the sheet only lays them out.
//
// Shown for about 5.5 s: the background scales in over 0.25 s, the sheet fades in over 0.5 s after
// 0.3 s, the ribbon opens; after 5 s the panel fades out over 0.5 s and is then hidden. The red line
// is written whenever it is shown (with contraX2 or contraX4), so it never shows an earlier round's
// arithmetic. Main thread.

#include <array>
#include <string>

#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/ribbons.h"
#include "table/table_events.h"
#include "table/durations.h"

namespace tess::table {

class Won_Info : public scene::Component {
 public:
  static constexpr int kRows = 7;
  static constexpr int kMarks = 5;
  static constexpr int kRibbons = 3;  // 0 yellow, 1 red, 2 brown
  static constexpr float kBackgroundSeconds = durations::kWonInfoBackground;
  static constexpr float kSheetDelay = durations::kWonInfoSheetDelay;
  static constexpr float kSheetFadeSeconds = durations::kWonInfoSheetFade;
  static constexpr float kShownSeconds = durations::kWonInfoShown;
  static constexpr float kFadeOutSeconds = durations::kWonInfoFadeOut;

  // The one made last that is still alive.
  static Won_Info* instance();
  // Resets the panel and shows it with the round's sheet.
  static void Show(const RoundSheet& sheet);

  // ---- from the template ----
  std::array<scene::Handle<scene::Text>, kRows> txt_scores1, txt_scores2;
  std::array<scene::Handle<scene::Text>, kMarks> txt_multi_us, txt_multi_them;
  std::array<scene::NodeHandle, kMarks> obj_multi_us, obj_multi_them;
  scene::Handle<scene::Text> txt_redText;
  scene::NodeHandle obj_redText;
  std::array<scene::Handle<scene::Text>, kRibbons> txt_ribbons;
  std::array<scene::Handle<shell::Ribbon_Controller>, kRibbons> class_ribbons;
  scene::NodeHandle rect_background;
  scene::Handle<scene::CanvasGroup> cgroup_this, cgroup_info;

  // ---- kept from round to round ----
  int order = 0;         // the contract value of the red line
  int ribbonNumber = 0;  // the ribbon in use

  void show(const RoundSheet& sheet);
  bool shown() const { return node().activeSelf(); }

  // The verdict as the player reads it: the six server verdicts in the current language, any
  // other text as it came.
  static std::string verdictText(const std::string& ribbonCase);
  // "16 x 2 = 32"; the multiplier is 4 with contraX4, else 2, and one more with orderX2.
  static std::string redLine(int order, bool orderX2, bool contraX4);

 protected:
  void onCreated() override;

 private:
  enum class Side { Us, Them };
  void reset();
  void fill(const RoundSheet& sheet);
  void fillSide(Side side, const std::vector<ScoreRow>& rows, int unrounded);
  void setMark(Side side, int mark, int multiple);
  Task showing();

  TaskHandle showing_;
};

}  // namespace tess::table
