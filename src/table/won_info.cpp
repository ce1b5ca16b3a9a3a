/*
 * Lays out a round's sheet on one panel and plays its timed appearance. Show finds the panel
 * through the handle that onCreated stored, and show stops the previous run, resets every field,
 * fills in the new sheet and starts the showing task. reset has to come before fill, because fill
 * writes only the rows and marks the sheet brings. order and ribbonNumber are not reset, so a
 * sheet that doesn't set them uses the earlier values.
 */
#include "table/won_info.h"

#include <optional>

#include <fmt/format.h>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/transform_tweens.h"
#include "table/look_tweens.h"
#include "table/talking_cloud.h"

namespace tess::table {
namespace {

// Indexes into txt_scores1 and txt_scores2. Quint and four of a kind share kHundredRow.
constexpr int kOrderRow = 0, kTakenRow = 1, kTierceRow = 2, kBlotRow = 3, kQuarteRow = 4, kHundredRow = 5,
              kTotalRow = 6;
// Indexes into the obj_multi and txt_multi arrays. Taken and Total have no mark, so these differ
// from the row numbers: blot is row 3 but mark 2.
constexpr int kOrderMark = 0, kTierceMark = 1, kBlotMark = 2, kQuarteMark = 3, kHundredMark = 4;

scene::Handle<Won_Info>& current() {
  static scene::Handle<Won_Info> handle;
  return handle;
}

void setText(const scene::Handle<scene::Text>& t, const std::string& text) {
  if (scene::Text* x = t.get()) x->setText(text);
}

void setActive(const scene::NodeHandle& h, bool active) {
  if (scene::Node* n = h.get()) n->setActive(active);
}

}  // namespace

Won_Info* Won_Info::instance() { return current().get(); }

void Won_Info::Show(const RoundSheet& sheet) {
  if (Won_Info* panel = instance()) {
    panel->show(sheet);
  } else {
    Log::error("Won_Info: no round panel at the table; the round's sheet is not shown");
  }
}

void Won_Info::onCreated() {
  current() = scene::Handle<Won_Info>(this);
  for (auto& ribbon : class_ribbons)
    if (shell::Ribbon_Controller* r = ribbon.get()) r->Reset();
  // Starts at zero size so that the first showing can scale it up.
  if (scene::Node* bg = rect_background.get()) bg->transform().setLocalScale({0, 0, 1});
  node().setActive(false);
}

std::string Won_Info::verdictText(const std::string& ribbonCase) {
  namespace lm = LanguageManager;
  if (ribbonCase == "CONTRA WON") return lm::Flag_ContraWon();
  if (ribbonCase == "CONTRA LOSE") return lm::Flag_ContraLost();
  if (ribbonCase == "YOU WON") return lm::Flag_YouWon();
  if (ribbonCase == "THEY WON") return lm::Flag_TheyWon();
  if (ribbonCase == "YOU LOSE") return lm::Flag_YouLost();
  if (ribbonCase == "THEY LOSE") return lm::Flag_TheyLost();
  return ribbonCase;
}

std::string Won_Info::redLine(int order, bool orderX2, bool contraX4) {
  int multiplier = contraX4 ? 4 : 2;
  // An order of 16 with both flags gives 4 + 1, so "16 x 5 = 80"; with orderX2 alone it gives "16
  // x 3 = 48".
  if (orderX2) ++multiplier;
  return fmt::format("{} x {} = {}", order, multiplier, order * multiplier);
}

void Won_Info::reset() {
  for (auto& ribbon : class_ribbons)
    if (shell::Ribbon_Controller* r = ribbon.get()) r->Reset();
  // Rows the sheet doesn't mention keep this dash.
  for (auto* side : {&txt_scores1, &txt_scores2})
    for (auto& row : *side) setText(row, "-");
  if (scene::CanvasGroup* g = cgroup_this.get()) g->setAlpha(1.f);
  if (scene::CanvasGroup* g = cgroup_info.get()) g->setAlpha(0.f);
  setActive(obj_redText, false);
  for (auto* marks : {&obj_multi_us, &obj_multi_them})
    for (auto& mark : *marks) setActive(mark, false);
}

void Won_Info::setMark(Side side, int mark, int multiple) {
  // A multiple of 0 or 1 shows no mark; the mark stays hidden as reset left it.
  if (multiple < 2) return;
  auto& objects = side == Side::Us ? obj_multi_us : obj_multi_them;
  auto& texts = side == Side::Us ? txt_multi_us : txt_multi_them;
  setActive(objects[static_cast<std::size_t>(mark)], true);
  setText(texts[static_cast<std::size_t>(mark)], fmt::format("x{}", multiple));
}

void Won_Info::fillSide(Side side, const std::vector<ScoreRow>& rows, int unrounded) {
  auto& texts = side == Side::Us ? txt_scores1 : txt_scores2;
  auto write = [&texts](int row, const std::string& text) { setText(texts[static_cast<std::size_t>(row)], text); };
  // These two are collected first and written after the loop, since they share a row and may come
  // in either order.
  std::optional<int> quint, fourOfAKind;
  for (const ScoreRow& r : rows) {
    const std::string_view type = TalkingCloud::canonicalWord(r.type);
    const std::string value = std::to_string(r.value);
    if (type == "Order") {
      write(kOrderRow, value);
      setMark(side, kOrderMark, r.multiple);
      // Both sides may send an Order row, and a zero from one must not wipe out the other's
      // contract: 16 for us and 0 for them leaves 16.
      if (r.value != 0) order = r.value;
    } else if (type == "Taken") {
      // An unrounded score of -1 means there is none to show. Otherwise both appear, so 8 with 81
      // reads "8(81)".
      write(kTakenRow, unrounded == -1 ? value : fmt::format("{}({})", value, unrounded));
    } else if (type == "tierce") {
      write(kTierceRow, value);
      setMark(side, kTierceMark, r.multiple);
    } else if (type == "blot") {
      write(kBlotRow, value);
      // The own side's blot row has no multiple.
      if (side == Side::Them) setMark(side, kBlotMark, r.multiple);
    } else if (type == "quarte") {
      write(kQuarteRow, value);
      setMark(side, kQuarteMark, r.multiple);
    } else if (type == "quint" || type == "4x") {
      (type == "quint" ? quint : fourOfAKind) = r.value;
      setMark(side, kHundredMark, r.multiple);
    } else if (type == "Total") {
      write(kTotalRow, value);
    }
  }
  // With both present the row shows their sum, so 100 and 200 give "300".
  if (quint && fourOfAKind) {
    write(kHundredRow, std::to_string(*quint + *fourOfAKind));
  } else if (quint || fourOfAKind) {
    write(kHundredRow, std::to_string(quint ? *quint : *fourOfAKind));
  } else {
    write(kHundredRow, "-");
  }
}

void Won_Info::fill(const RoundSheet& sheet) {
  // A colour other than these three keeps the last ribbon, so ribbonNumber stays within 0 to 2 and
  // is a valid index below.
  if (sheet.ribbonColor == "yellow") {
    ribbonNumber = 0;
  } else if (sheet.ribbonColor == "red") {
    ribbonNumber = 1;
  } else if (sheet.ribbonColor == "brown") {
    ribbonNumber = 2;
  }
  const std::string verdict = verdictText(sheet.ribbonCase);
  const auto ribbon = static_cast<std::size_t>(ribbonNumber);
  // A separate text for the ribbon takes precedence; without one the ribbon writes the verdict
  // itself.
  if (txt_ribbons[ribbon]) {
    setText(txt_ribbons[ribbon], verdict);
  } else if (shell::Ribbon_Controller* r = class_ribbons[ribbon].get()) {
    r->SetText(verdict);
  }
  // Both sides are filled before the red line is built, because fillSide sets the order it uses.
  fillSide(Side::Us, sheet.side1, sheet.unroundedPlayerScores[0]);
  fillSide(Side::Them, sheet.side2, sheet.unroundedPlayerScores[1]);
  if (sheet.contraX2 || sheet.contraX4) {
    setActive(obj_redText, true);
    if (sheet.orderX2) {
      // The red line's multiplier already counts the doubled order, so the separate order marks
      // are hidden again.
      setActive(obj_multi_us[kOrderMark], false);
      setActive(obj_multi_them[kOrderMark], false);
    }
    setText(txt_redText, redLine(order, sheet.orderX2, sheet.contraX4));
  }
}

void Won_Info::show(const RoundSheet& sheet) {
  // A sheet that comes while the last one shows starts over from the beginning.
  showing_.stop();
  // Stopping the task doesn't end the fades it started, and a leftover fade-out would dim the new
  // sheet.
  for (const auto& group : {cgroup_this, cgroup_info})
    if (scene::CanvasGroup* g = group.get()) tween::killTarget(g->lifetimeToken());
  if (scene::Node* bg = rect_background.get()) {
    scene::stopTweens(*bg);
    bg->transform().setLocalScale({0, 0, 1});
  }
  node().setActive(true);
  reset();
  fill(sheet);
  showing_ = startTask(showing());
}

Task Won_Info::showing() {
  // The scaling, the sheet's fade and the ribbon are started together without waiting; the shown
  // time below counts from here.
  if (scene::Node* bg = rect_background.get()) scene::scaleTo(*bg, {1, 1, 1}, kBackgroundSeconds);
  fadeGroup(cgroup_info, 1.f, kSheetFadeSeconds).setDelay(kSheetDelay);
  if (shell::Ribbon_Controller* r = class_ribbons[static_cast<std::size_t>(ribbonNumber)].get()) r->PlayForward(1.f);
  co_await WaitSeconds(kShownSeconds);
  fadeGroup(cgroup_this, 0.f, kFadeOutSeconds);
  // The node may be deactivated only after the fade-out has had its full time.
  co_await WaitSeconds(kFadeOutSeconds);
  if (scene::Node* bg = rect_background.get()) {
    scene::stopTweens(*bg);
    bg->transform().setLocalScale({0, 0, 1});
  }
  node().setActive(false);
}

}  // namespace tess::table
