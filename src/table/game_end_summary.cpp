// The game end screen's summary: the score, the chips flying to the upper panel, the points and the
// experience, on the times of one task.

#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/transform_tweens.h"
#include "platform/tween/tween.h"
#include "table/game_end.h"
#include "table/look_tweens.h"
#include "table/durations.h"

namespace tess::table {
namespace {

constexpr float kSlideSeconds = durations::kSummarySlide;
constexpr float kBoxSeconds = durations::kSummaryBox;
constexpr float kChipStep = durations::kSummaryChipStep;

void setActive(const scene::NodeHandle& h, bool active) {
  if (scene::Node* n = h.get()) n->setActive(active);
}

// A panel of the summary slides to local x `x` and fades to `alpha`.
void slidePanel(const scene::NodeHandle& rect, const scene::Handle<scene::CanvasGroup>& group, float x, float alpha,
                float fadeSeconds) {
  if (scene::Node* n = rect.get()) {
    // Only x changes; y and z are read back so that the template's layout is kept.
    const scene::Vec3 p = n->transform().localPosition();
    scene::moveLocal(*n, {x, p.y, p.z}, kSlideSeconds);
  }
  fadeGroup(group, alpha, fadeSeconds);
}

}  // namespace

// The star jumps from the zero scale of the reset to 1.5 and settles at 0.8, on the template's
// curve if it has one. `index` must be 0 to 2; it is not checked.
void GameEnd::popStar(int index) {
  scene::Node* star = starsRects[static_cast<std::size_t>(index)].get();
  if (!star) return;
  star->transform().setLocalScale({1.5f, 1.5f, 1});
  tween::Tween pop = scene::scaleTo(*star, {0.8f, 0.8f, 1}, durations::kSummaryStarPop);
  if (!starsCurve.empty()) pop.setEase(starsCurve);
}

// Sends one colour's chips to its counter, then lets the counter run. A change of 0 does neither.
// The target is the upper panel's answer, else the template's marker, else the world origin.
void GameEnd::flyChips(bool red) {
  const int change = red ? redChips : greenChips;
  if (change == 0) return;
  const auto& chips = red ? redChipsImages : greenChipsImages;
  const GameEndServices& s = services();
  const scene::Node* marker = (red ? redChipsTargetRect : greenChipsTargetRect).get();
  const scene::Vec3 target = s.chipsTarget ? s.chipsTarget(red)
                             : marker      ? marker->transform().worldPosition()
                                           : scene::Vec3{};
  float last = 0;
  for (std::size_t i = 0; i < chips.size(); ++i) {
    scene::Image* chip = chips[i].get();
    if (!chip) continue;
    // Chip i starts i steps after the first, so the chips leave as a stream. The delay uses the
    // list index, so an empty slot leaves a gap.
    const float delay = static_cast<float>(i) * kChipStep;
    scene::Node& n = chip->node();
    scene::moveWorld(n, target, durations::kSummaryFly).setDelay(delay).setEase(tween::Ease::OutExpo);
    scene::scaleTo(n, {1.3f, 1.3f, 1}, durations::kSummaryFlyGrow).setDelay(delay);
    // Growing and shrinking are separate tweens on the same scale; the later start lets the chip
    // swell before it shrinks. The fade below begins only when the flight is over.
    scene::scaleTo(n, {0.5f, 0.5f, 1}, durations::kSummaryFly).setDelay(delay + durations::kSummaryFlyShrinkAt);
    colorTo(scene::Handle<scene::Graphic>(chip), render::Color(1, 1, 1, 0), durations::kSummaryFlyFade).setDelay(delay + durations::kSummaryFly);
    // Ends up as the arrival time of the last chip present, or 0 with none, in which case the
    // balance counts without waiting for a flight.
    last = delay + durations::kSummaryFly;
  }
  const int balance = red ? currentRedChips : currentGreenChips;
  scene::Handle<GameEnd> self(this);
  // Numbers are captured by value, so a later result cannot alter this count. It runs from the
  // balance before the game: 900 after a loss of 100 (change -100) counts from 1000 to 900.
  tween::delay(lifetimeToken(), last).onComplete([self, red, balance, change] {
    if (self) {
      const GameEndServices& sv = services();
      callIfSet(sv.countBalance, red, balance - change, balance, durations::kSummaryBalanceCount);
    }
  });
}

// Flies the copy of the experience text to the bar. The bar gets its experience even when there is
// no copy to fly.
void GameEnd::flyExperience() {
  scene::Text* clone = expCloneText.get();
  const GameEndServices& s = services();
  if (clone) {
    scene::Node& n = clone->node();
    // It leaves from the experience text (the points panel's arrival may be in this very frame).
    if (const scene::Text* model = expTexts[static_cast<std::size_t>(won)].get())
      n.transform().setWorldPosition(model->node().transform().worldPosition());
    const scene::Node* marker = experienceTargetRect.get();
    // With neither a service nor a marker the copy stays where it is and only shrinks and fades,
    // both starting when the flight would have ended.
    if (s.experienceTarget || marker)
      scene::moveWorld(n, s.experienceTarget ? s.experienceTarget() : marker->transform().worldPosition(), durations::kSummaryFly)
          .setEase(tween::Ease::InBack);
    scene::scaleTo(n, {0.2f, 0.2f, 1}, durations::kSummaryFly).setDelay(durations::kSummaryFly);
    const render::Color c = clone->color();
    colorTo(scene::Handle<scene::Graphic>(clone), c.withAlpha(0.f), durations::kSummaryFlyFade).setDelay(durations::kSummaryFly);
  }
  callIfSet(s.addExperience, exp, edge);
}

// One coroutine sets the pace: the tweens run on their own, and each wait decides when the next
// step starts. The times in the comments count from the end of `pause`. `hideScreen` can stop it
// at any wait.
Task GameEnd::summary(float pause) {
  // Read once, after `SetNumbers`, so every step uses the same side of the pairs.
  const auto w = static_cast<std::size_t>(won);
  const bool wonGame = won == 1;
  const GameEndServices& s = services();
  if (pause > 0) co_await WaitSeconds(pause);

  // 0 s: the background opens and the ribbon plays.
  if (scene::Image* bg = backgroundImage.get()) bg->setEnabled(true);
  if (shell::Ribbon_Controller* ribbon = flagControllers[w].get()) ribbon->PlayForward(1.f);
  // The closed anchors share one y (about 0.458), so the background grows from a flat line to a
  // band between about 0.166 and 0.751 of the height.
  if (scene::Node* bg = backgroundRect.get()) anchorsTo(*bg, kBackgroundOpenMin, kBackgroundOpenMax, durations::kSummaryBackground);
  co_await WaitSeconds(durations::kSummaryBackground);

  // 0.5 s: the best score, the balances before this game, the first star, the score.
  if (wonGame && isBest) {
    if (scene::Node* box = bestScoreRect.get()) {
      scene::sizeTo(*box, {box->transform().size().x, kBestScoreHeight}, kBoxSeconds).setEase(tween::Ease::OutBack);
    }
    // The share button is offered only to players signed in with Facebook. The service's answer
    // wins; without one the stored sign-in type decides, and missing settings count as no.
    const bool facebook = s.signedInWithFacebook ? s.signedInWithFacebook()
                                                 : (link::Settings::instance() &&
                                                    link::Settings::instance()->authType ==
                                                        link::Settings::AuthorizationType::FB);
    if (facebook) {
      if (scene::Button* b = shareButton.get()) b->setInteractable(true);
      fadeGroup(shareCanvasGroup, 1.f, kBoxSeconds).setDelay(durations::kSummaryShareDelay);
    }
  } else if (wonGame) {
    // A won game without a new record shows the best score the server sent instead.
    fadeGroup(bestEverCanvasGroup, 1.f, kBoxSeconds);
  }
  // Set before the panel appears, so it opens with the old balances: 1200 now after winning 200
  // shows 1000, from which `flyChips` later counts up.
  callIfSet(s.showBalances, currentRedChips - redChips, currentGreenChips - greenChips);
  callIfSet(s.showUpperPanel, true);
  if (wonGame) popStar(0);
  // The score canvas needs no activation here, unlike the chips and points below, because `show`
  // has already done it.
  slidePanel(scoreRects[w], scoreCanvasGroups[w], 0.f, 1.f, fadeTime);
  co_await WaitSeconds(durations::kSummaryScore);

  // 2 s: the chips.
  if (wonGame) popStar(1);
  slidePanel(scoreRects[w], scoreCanvasGroups[w], -kOffX, 0.f, fadeTime);
  slidePanel(chipsRects[w], chipsCanvasGroups[w], 0.f, 1.f, fadeTime);
  setActive(chipsCanvases[w], true);
  co_await WaitSeconds(durations::kSummaryChips);

  // 2.5 s: they fly.
  setActive(cacheChipsCanvas, true);
  flyChips(true);
  flyChips(false);
  co_await WaitSeconds(durations::kSummaryChipsFly);

  // 4 s.
  setActive(cacheChipsCanvas, false);
  co_await WaitSeconds(durations::kSummaryChipsGone);

  // 5 s: the points and the experience.
  if (wonGame) popStar(2);
  slidePanel(chipsRects[w], chipsCanvasGroups[w], -kOffX, 0.f, fadeTime);
  if (scene::Node* n = pointsRects[w].get()) {
    const scene::Vec3 p = n->transform().localPosition();
    scene::Handle<GameEnd> self(this);
    // The copy is not moved along with the sliding panel, so on arrival it is placed over the
    // experience text, which has only now reached its final position.
    scene::moveLocal(*n, {0.f, p.y, p.z}, kSlideSeconds).onComplete([self, w] {
      GameEnd* g = self.get();
      if (!g) return;
      scene::Text* clone = g->expCloneText.get();
      const scene::Text* model = g->expTexts[w].get();
      if (clone && model) clone->node().transform().setWorldPosition(model->node().transform().worldPosition());
    });
  }
  fadeGroup(pointsCanvasGroups[w], 1.f, fadeTime);
  setActive(pointsCanvases[w], true);
  co_await WaitSeconds(durations::kSummaryPoints);

  // 5.5 s.
  setActive(cachePointsCanvas, true);
  flyExperience();
  co_await WaitSeconds(durations::kSummaryExperience);

  // 8 s: everything leaves.
  if (scene::Button* b = shareButton.get()) b->setInteractable(false);
  fadeGroup(shareCanvasGroup, 0.f, kBoxSeconds);
  if (scene::Node* box = bestScoreRect.get()) scene::sizeTo(*box, {0, 0}, kBoxSeconds).setEase(tween::Ease::InBack);
  fadeGroup(bestEverCanvasGroup, 0.f, kBoxSeconds);
  callIfSet(s.showUpperPanel, false);
  if (shell::Ribbon_Controller* ribbon = flagControllers[w].get()) ribbon->PlayBackward(2.f);
  slidePanel(pointsRects[w], pointsCanvasGroups[w], -kOffX, 0.f, fadeTime);
  // Fades the groups, not the single stars; `reset` returns them to full alpha for the next game.
  for (const auto& g : starsCanvasGroups) fadeGroup(g, 0.f, fadeTime);
  if (scene::Node* panel = panelRect.get()) {
    const scene::Vec2 d = panel->transform().sizeDelta();
    scene::Handle<scene::Node> handle(panel);
    const float height = panel->transform().size().y;
    // The size delta is added to the size given by the anchors, so taking the current height off
    // it closes the panel: a delta of 0 and a height of 600 end at -600, which leaves no height.
    // The width stays.
    tween::to<scene::Vec2>(
        panel->lifetimeToken(), [handle] { return handle ? handle->transform().sizeDelta() : scene::Vec2{}; },
        [handle](scene::Vec2 v) {
          if (scene::Node* n = handle.get()) n->transform().setSizeDelta(v);
        },
        {d.x, d.y - height}, durations::kSummaryPanelClose);
  }
  // Lets the fades finish before a question panel slides in.
  co_await WaitSeconds(fadeTime);

  // 8 s + fadeTime: the question of the room.
  colorTo(scene::Handle<scene::Graphic>(backgroundImage.get()), winColor, durations::kSummaryWinColour);
  // Has to stay the last step: in a friends' room it hides the screen at once, and `hideScreen`
  // stops this very task.
  decide();
}

}  // namespace tess::table
