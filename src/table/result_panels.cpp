/*
 * Fills and shows two result sheets, one for a finished round and one for the end of the game.
 * Each `Show` writes its texts at once, then leaves the timing to a task kept in `shown_`, which
 * has to be stopped before another takes over. The round's sheet fades out and hides by itself;
 * the final one stays until `Hide`, which its OK button calls before asking the menu to leave.
 * Scene objects are reached through handles that are tested on use, as they may be gone by then.
 */
#include "table/result_panels.h"

#include <algorithm>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "shell/graphic_fade.h"
#include "table/game_menu_manager.h"

namespace tess::table {
namespace {

void setActive(const scene::NodeHandle& h, bool active) {
  if (scene::Node* n = h.get()) n->setActive(active);
}

bool isActive(const scene::NodeHandle& h) {
  const scene::Node* n = h.get();
  return n && n->activeSelf();
}

void setText(const scene::Handle<scene::Text>& t, std::string text) {
  if (scene::Text* x = t.get()) x->setText(std::move(text));
}

// The tween is tied to the group's lifetime token, the same one by which `RoundResultPanel::Show`
// stops a running fade. A missing group gives an empty tween.
tween::Tween fadeGroup(const scene::Handle<scene::CanvasGroup>& group, float to, float seconds) {
  scene::CanvasGroup* g = group.get();
  if (!g) return {};
  scene::Handle<scene::CanvasGroup> h(g);
  return tween::to<float>(
      g->lifetimeToken(), [h] { return h.get() ? h->alpha() : 0.f; },
      [h](float a) {
        if (scene::CanvasGroup* c = h.get()) c->setAlpha(a);
      },
      to, seconds);
}

render::Color ribbonColour(const std::string& name) {
  if (name == "yellow") return render::Color::rgb(0xD9A928);
  if (name == "red") return render::Color::rgb(0xB8322E);
  if (name == "brown") return render::Color::rgb(0x7A4A2A);
  return render::Color::rgb(0x3A4A5A);
}

// Builds labels and values as two texts with one line per row, so both need their line breaks at
// the same places.
void fillSide(const std::vector<ScoreRow>& rows, int unrounded, scene::Text* labels, scene::Text* values) {
  std::string l, v;
  for (const ScoreRow& r : rows) {
    if (!l.empty()) {
      l += "\n";
      v += "\n";
    }
    l += LanguageManager::Gameplay_TalkString(r.type);
    if (r.multiple > 1) l += " x" + std::to_string(r.multiple);
    v += std::to_string(r.value);
    // A negative `unrounded` means there is none to show. A "Taken" row of 8 with 84 unrounded
    // reads "8 (84)".
    if (r.type == "Taken" && unrounded >= 0) v += " (" + std::to_string(unrounded) + ")";
  }
  if (labels) labels->setText(l);
  if (values) values->setText(v);
}

}  // namespace

// ---- the round's sheet -----------------------------------------------------------------------------------

void RoundResultPanel::onCreated() { setActive(panel, false); }

// A case not listed here is shown as it came, untranslated.
std::string RoundResultPanel::verdictText(const std::string& ribbonCase) {
  if (ribbonCase == "CONTRA WON") return LanguageManager::Flag_ContraWon();
  if (ribbonCase == "CONTRA LOSE") return LanguageManager::Flag_ContraLost();
  if (ribbonCase == "YOU WON") return LanguageManager::Flag_YouWon();
  if (ribbonCase == "THEY WON") return LanguageManager::Flag_TheyWon();
  if (ribbonCase == "YOU LOSE") return LanguageManager::Flag_YouLost();
  if (ribbonCase == "THEY LOSE") return LanguageManager::Flag_TheyLost();
  return ribbonCase;
}

// Empty unless a contra was said and one side has an "Order" row; the first such row is used.
std::string RoundResultPanel::redLine(const RoundSheet& sheet) {
  if (!sheet.contraX2 && !sheet.contraX4) return {};
  // `orderX2` adds one to the factor instead of doubling it: contra alone gives 2, with `orderX2`
  // 3, so an order of 90 reads "90 x 3 = 270".
  int m = sheet.contraX4 ? 4 : 2;
  if (sheet.orderX2) ++m;
  for (const auto* side : {&sheet.side1, &sheet.side2}) {
    auto it = std::find_if(side->begin(), side->end(), [](const ScoreRow& r) { return r.type == "Order"; });
    if (it != side->end())
      return LanguageManager::Gameplay_Order() + " " + std::to_string(it->value) + " x " + std::to_string(m) + " = " +
             std::to_string(it->value * m);
  }
  return {};
}

void RoundResultPanel::Show(const RoundSheet& sheet) {
  setText(side1Title, LanguageManager::Gameplay_Us());
  setText(side2Title, LanguageManager::Gameplay_Them());
  setText(ribbonText, verdictText(sheet.ribbonCase));
  if (scene::Image* r = ribbonImage.get()) r->setColor(ribbonColour(sheet.ribbonColor));
  fillSide(sheet.side1, sheet.unroundedPlayerScores[0], side1Labels.get(), side1Values.get());
  fillSide(sheet.side2, sheet.unroundedPlayerScores[1], side2Labels.get(), side2Values.get());
  // Rewritten every time, so a round without contra never shows the previous round's line.
  setText(redLineText, redLine(sheet));

  // Otherwise the previous sheet's countdown would go on and hide this one early.
  shown_.stop();
  setActive(panel, true);
  if (scene::CanvasGroup* g = canvasGroup.get()) {
    // A fade still running would keep writing its own alpha over the 0 set next.
    tween::killTarget(g->lifetimeToken());
    g->setAlpha(0);
  }
  fadeGroup(canvasGroup, 1, kFadeInSeconds);
  // The handle is a parameter, not a capture, because a coroutine copies its parameters into its
  // own frame. It is tested again after each wait.
  shown_ = startTask([](scene::Handle<RoundResultPanel> self) -> Task {
    co_await WaitSeconds(kShownSeconds);
    if (RoundResultPanel* p = self.get()) fadeGroup(p->canvasGroup, 0, kFadeOutSeconds);
    // Half a second more than the fade, so the panel is not switched off while still visible.
    co_await WaitSeconds(kFadeOutSeconds + 0.5);
    if (RoundResultPanel* p = self.get()) setActive(p->panel, false);
  }(scene::Handle<RoundResultPanel>(this)));
}

bool RoundResultPanel::showing() const { return isActive(panel); }

// ---- the end of the game ----------------------------------------------------------------------------------

void GameEndPanel::onCreated() {
  setActive(panel, false);
  if (scene::Button* b = okButton.get()) {
    scene::Handle<GameEndPanel> self(this);
    ok_ = b->onClick.subscribe([self] {
      GameEndPanel* p = self.get();
      if (!p) return;
      p->Hide();
      if (auto* menu = p->node().getComponentInParent<GameMenuManager>()) menu->leaveRequested.raise();
    });
  }
}

void GameEndPanel::Show(const GameEndResult& result) {
  setText(titleText, LanguageManager::Gameplay_FinalScore());
  setText(resultText, result.win ? LanguageManager::Flag_YouWon() : LanguageManager::Flag_YouLost());
  setText(scoreText, LanguageManager::Gameplay_Us() + "  " + std::to_string(result.myScore) + " : " +
                         std::to_string(result.enemyScore) + "  " + LanguageManager::Gameplay_Them());
  shown_.stop();
  // A forced end skips the wait and shows the panel at once; otherwise it appears after
  // `kSummaryDelay`.
  shown_ = startTask([](scene::Handle<GameEndPanel> self, float wait) -> Task {
    if (wait > 0) co_await WaitSeconds(wait);
    GameEndPanel* p = self.get();
    if (!p) co_return;
    setActive(p->panel, true);
    if (scene::CanvasGroup* g = p->canvasGroup.get()) g->setAlpha(0);
    fadeGroup(p->canvasGroup, 1, 0.4f);
  }(scene::Handle<GameEndPanel>(this), result.forceEnd ? 0.f : kSummaryDelay));
}

void GameEndPanel::Hide() {
  // Also cancels a panel still waiting for its delay, which would otherwise open after being
  // hidden.
  shown_.stop();
  setActive(panel, false);
}

bool GameEndPanel::showing() const { return isActive(panel); }

}  // namespace tess::table
