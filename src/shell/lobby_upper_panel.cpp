// The lobby controller's upper panel at the end of a game: the game end screen writes the balances
// from before the game, counts them up to the new ones and adds the experience the game gained, so
// that the lobby shows the game's result when the player comes back to it.
#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/tween/tween.h"
#include "shell/lobby.h"
#include "shell/node_tweens.h"

namespace tess::shell {
namespace {

constexpr float kXpSeconds = 1.f;
constexpr float kUpperPanelFadeSeconds = 0.5f;
constexpr const char* kUpperPanelFadeId = "upperPanelFade";
constexpr float kLevelUpSeconds = 0.25f;
constexpr float kLevelPulseScale = 1.2f;

}  // namespace

void MenuManager::ShowUpperPanel() {
  scene::CanvasGroup* group = upperPanelCanvasGroup.get();
  tween::kill(kUpperPanelFadeId);
  if (scene::Node* line = upperPanelSeparator.get()) line->setActive(false);
  if (group) {
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    group->setAlpha(0.f);
  }
  if (scene::Node* panel = upperPanelCanvas.get()) panel->setActive(true);
  if (group) fadeGroup(group, 1.f, kUpperPanelFadeSeconds).setId(kUpperPanelFadeId);
}

void MenuManager::HideUpperPanel() {
  scene::CanvasGroup* group = upperPanelCanvasGroup.get();
  tween::kill(kUpperPanelFadeId);
  scene::Handle<MenuManager> self(this);
  auto done = [self] {
    MenuManager* m = self.get();
    if (!m) return;
    if (scene::Node* line = m->upperPanelSeparator.get()) line->setActive(true);
    // Back in the lobby the fade back turns it on again.
    if (scene::Node* panel = m->upperPanelCanvas.get(); panel && inGame) panel->setActive(false);
    if (scene::CanvasGroup* g = m->upperPanelCanvasGroup.get()) {
      g->setInteractable(true);
      g->setBlocksRaycasts(true);
      g->setAlpha(1.f);
    }
  };
  if (!group) {
    done();
    return;
  }
  fadeGroup(group, 0.f, kUpperPanelFadeSeconds).setId(kUpperPanelFadeId).onComplete(done);
}

scene::Vec3 MenuManager::upperPanelChipsPosition(bool red) const {
  const scene::Text* amount = (red ? redChipsText : greenChipsText).get();
  return amount ? amount->node().transform().worldPosition() : scene::Vec3{};
}

scene::Vec3 MenuManager::upperPanelExperiencePosition() const {
  const scene::Slider* bar = experienceSimpleSlider.get();
  return bar ? bar->node().transform().worldPosition() : scene::Vec3{};
}

void MenuManager::SetChipsText(bool red, int amount) {
  if (scene::Text* t = (red ? redChipsText : greenChipsText).get()) t->setText(std::to_string(amount));
}

void MenuManager::CountUpChips(bool red, int from, int to, float seconds) {
  scene::Text* text = (red ? redChipsText : greenChipsText).get();
  if (!text) return;
  const std::string id = red ? "upperRedCount" : "upperGreenCount";
  tween::kill(id);
  auto shown = std::make_shared<int>(from);
  text->setText(std::to_string(from));
  scene::Handle<scene::Text> target(text);
  tween::to<int>(
      text->lifetimeToken(), [shown] { return *shown; },
      [shown, target](int v) {
        *shown = v;
        if (scene::Text* t = target.get()) t->setText(std::to_string(v));
      },
      to, seconds)
      .setEase(tween::Ease::Linear)
      .setId(id);
}

float MenuManager::experienceProgress(const link::Account& a, int edge) {
  const float span = static_cast<float>(edge - a.lowedge);
  return span > 0.f ? static_cast<float>(a.points - a.lowedge) / span : 0.f;
}

void MenuManager::SmoothAddXp(int xp, int edge) {
  link::Account& a = account();
  const int previousEdge = a.edge;
  a.points += xp;
  a.edge = edge;
  // Measured against the level the bar showed: a whole bar or more is a level up.
  const float progress = experienceProgress(a, previousEdge);
  scene::Handle<MenuManager> self(this);
  for (const auto& handle : {experienceSimpleSlider, experienceVIPSlider}) {
    scene::Slider* slider = handle.get();
    if (!slider) continue;
    scene::Handle<scene::Slider> target(slider);
    tween::to<float>(
        slider->lifetimeToken(), [target] { const scene::Slider* s = target.get(); return s ? s->normalizedValue() : 0.f; },
        [target](float v) {
          if (scene::Slider* s = target.get()) s->setNormalizedValue(v, false);
        },
        std::clamp(progress, 0.f, 1.f), kXpSeconds)
        .setEase(tween::Ease::InOutExpo)
        .setId("upperXp");
  }
  if (progress < 1.f) return;
  a.level += 1;
  const float rest = std::clamp(progress - 1.f, 0.f, 1.f);
  tween::delay(lifetimeToken(), kXpSeconds).setId("upperXp").onComplete([self, rest] {
    MenuManager* m = self.get();
    if (!m) return;
    for (const auto& handle : {m->levelSimpleText, m->levelVIPText}) {
      scene::Text* t = handle.get();
      if (!t) continue;
      t->setText(std::to_string(m->account().level));
      scene::Node& n = t->node();
      scaleTo(&n, {kLevelPulseScale, kLevelPulseScale, 1.f}, kLevelUpSeconds).setLoops(2, tween::LoopType::Yoyo);
    }
    for (const auto& handle : {m->experienceSimpleSlider, m->experienceVIPSlider}) {
      scene::Slider* slider = handle.get();
      if (!slider) continue;
      slider->setNormalizedValue(0.f, false);
      scene::Handle<scene::Slider> target(slider);
      tween::to<float>(
          slider->lifetimeToken(), [target] { const scene::Slider* s = target.get(); return s ? s->normalizedValue() : 0.f; },
          [target](float v) {
            if (scene::Slider* s = target.get()) s->setNormalizedValue(v, false);
          },
          rest, kLevelUpSeconds)
          .setId("upperXp");
    }
  });
}

}  // namespace tess::shell
