/*
 * Lets the bar's picture follow the account's numbers. SmoothAddXp changes the account at once and
 * leaves the bars to tweens; when a level is filled, a delayed LevelUp empties them and runs them
 * on with the remainder. SmoothAddXp, Show and Hide first stop what runs under their tween id, so
 * that two animations do not pull at one value. Callbacks reach the panel through handles, as it
 * can be destroyed while a tween runs.
 */
#include "shell/upper_panel.h"

#include <algorithm>

#include "link/account.h"
#include "shell/node_tweens.h"

namespace tess::shell {
namespace {

scene::Handle<UpperPanel> g_instance;

void setActive(const scene::NodeHandle& h, bool on) {
  if (scene::Node* n = h.get()) n->setActive(on);
}

}  // namespace

UpperPanel* UpperPanel::instance() { return g_instance.get(); }

void UpperPanel::onCreated() {
  g_instance = this;
  if (!_canvasGroup) {
    scene::Node* n = canvasNode();
    scene::CanvasGroup* g = n->getComponent<scene::CanvasGroup>();
    _canvasGroup = g ? g : n->addComponent<scene::CanvasGroup>();
  }
}

void UpperPanel::onDestroy() {
  // A newer panel may have registered itself by now, and its handle must stay.
  if (g_instance.get() == this) g_instance.reset();
}

link::Account& UpperPanel::account() const { return link::Account::current(); }

scene::Node* UpperPanel::canvasNode() const {
  scene::Node* n = _canvas.get();
  return n ? n : &node();
}

scene::CanvasGroup* UpperPanel::group() const { return _canvasGroup.get(); }

std::string UpperPanel::fadeId() const { return "upperPanelFade"; }

std::vector<scene::Slider*> UpperPanel::sliders() const {
  std::vector<scene::Slider*> out;
  for (const auto& h : {_xpSliderRegular, _xpSliderVip})
    if (scene::Slider* s = h.get(); s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  return out;
}

std::vector<scene::Text*> UpperPanel::levelTexts() const {
  std::vector<scene::Text*> out;
  for (const auto& h : {_levelTextRegular, _levelTextVip})
    if (scene::Text* t = h.get(); t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  return out;
}

// Points 150 between 100 and 300 give 0.25. The result is not clamped: 350 gives 1.25, and
// SmoothAddXp reads the part above 1 as the carry into the next level.
float UpperPanel::experienceProgress(int points, int lowedge, int edge) {
  const float span = static_cast<float>(edge) - static_cast<float>(lowedge);
  return span > 0.f ? (static_cast<float>(points) - static_cast<float>(lowedge)) / span : 0.f;
}

void UpperPanel::tweenBars(float to, float seconds, tween::Ease ease) {
  for (scene::Slider* slider : sliders()) {
    scene::Handle<scene::Slider> target(slider);
    tween::to<float>(
        slider->lifetimeToken(),
        [target] {
          const scene::Slider* s = target.get();
          return s ? s->normalizedValue() : 0.f;
        },
        [target](float v) {
          if (scene::Slider* s = target.get()) s->setNormalizedValue(v, false);
        },
        to, seconds)
        .setEase(ease)
        .setId("upperXp");
  }
}

void UpperPanel::SmoothAddXp(int xp, int edge) {
  link::Account& a = account();
  // Kept because the new edge overwrites it, while the bar still shows the old level. With points
  // 90, bounds 0 to 100, 30 more points and a new edge of 250, the destination is 1.2: the level
  // rises by one, lowedge becomes 100 and LevelUp gets 0.2.
  const int oldEdge = a.edge;
  a.points += xp;
  a.edge = edge;
  // Measured against the level the bar showed.
  const float destination = experienceProgress(a.points, a.lowedge, oldEdge);
  tween::kill("upperXp");
  if (destination < 1.f) {
    tweenBars(std::max(destination, 0.f), kXpSeconds, tween::Ease::InOutExpo);
    return;
  }
  a.level += 1;
  a.lowedge = oldEdge;
  tweenBars(1.f, kXpSeconds, tween::Ease::InOutExpo);
  const float overload = std::clamp(destination - 1.f, 0.f, 1.f);
  scene::Handle<UpperPanel> self(this);
  tween::delay(lifetimeToken(), kXpSeconds).setId("upperXp").onComplete([self, overload] {
    if (UpperPanel* p = self.get()) p->LevelUp(overload);
  });
}

void UpperPanel::LevelUp(float overload) {
  const std::string level = std::to_string(account().level);
  for (scene::Text* t : levelTexts()) {
    t->setText(level);
    scene::Node& n = t->node();
    n.transform().setLocalScale({1.f, 1.f, 1.f});
    // Two yoyo loops go up to 1.2 and back to 1. The scale is set to 1 beforehand, so a pulse cut
    // short does not become the new resting size.
    scaleTo(&n, {kLevelPulseScale, kLevelPulseScale, 1.f}, kLevelUpSeconds).setLoops(2, tween::LoopType::Yoyo);
  }
  for (scene::Slider* s : sliders()) s->setNormalizedValue(0.f, false);
  tweenBars(std::clamp(overload, 0.f, 1.f), kLevelUpSeconds, tween::kDefaultEase);
}

void UpperPanel::Show() {
  tween::kill(fadeId());
  setActive(_line, false);
  // Input goes off and alpha to 0 before the canvas is switched on, so the bar neither takes a tap
  // nor flashes at full strength.
  SetGraphicRaycasterEnabled(false);
  scene::CanvasGroup* g = group();
  if (g) g->setAlpha(0.f);
  SetCanvasEnabled(true);
  fadeGroup(g, 1.f, kFadeSeconds).setId(fadeId());
}

void UpperPanel::Hide() {
  tween::kill(fadeId());
  scene::Handle<UpperPanel> self(this);
  fadeGroup(group(), 0.f, kFadeSeconds).setId(fadeId()).onComplete([self] {
    UpperPanel* p = self.get();
    if (!p) return;
    // Alpha returns to 1 only once the canvas is off, so the bar does not reappear here, yet a
    // later SetCanvasEnabled(true) shows it in full.
    setActive(p->_line, true);
    p->SetCanvasEnabled(false);
    p->SetGraphicRaycasterEnabled(true);
    if (scene::CanvasGroup* g = p->group()) g->setAlpha(1.f);
  });
}

void UpperPanel::SetGraphicRaycasterEnabled(bool enabled) {
  if (scene::CanvasGroup* g = group()) g->setBlocksRaycasts(enabled);
}

void UpperPanel::SetCanvasEnabled(bool enabled) { canvasNode()->setActive(enabled); }

}  // namespace tess::shell
