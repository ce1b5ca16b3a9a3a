/*
 * Turns a badge-reward answer into a popup and walks it from queue to claim. ParseRewards filters
 * the records, builds one hidden popup and queues it; Dequeue shows the front one while shown_ is
 * empty. The OK button leads to GetReward, whose closing animation switches the screen, passes on
 * the records and starts Hide, and Hide reports back through hidden so that the next popup can
 * open. Tween callbacks hold handles and test them first, because a node can go before its tween
 * ends.
 */
#include "rewards/badge_popup.h"

#include <algorithm>

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/core/task.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/while_alive.h"
#include "rewards/badge_view.h"
#include "rewards/chest.h"
#include "shell/node_tweens.h"
#include "shell/ribbons.h"

namespace tess::rewards {
namespace {

namespace lm = LanguageManager;

// The manager created last, found by popups through instance(). It is a handle, so callers must
// expect null once the manager has gone.
scene::Handle<BadgePopupManager> g_manager;

scene::Node* need(scene::Node& root, std::string_view path) {
  scene::Node* n = root.find(path);
  if (!n) Log::error("badge popup: the template \"{}\" has no node \"{}\"", root.name(), path);
  return n;
}

// An empty path means the root itself. A missing node is logged by need and a missing component
// here, so one fault gives one error. The result is then a null handle, which the code using it
// has to test.
template <class C>
scene::Handle<C> needComponent(scene::Node& root, std::string_view path) {
  scene::Node* n = path.empty() ? &root : need(root, path);
  C* c = n ? n->getComponent<C>() : nullptr;
  if (n && !c) Log::error("badge popup: \"{}\" of \"{}\" lacks its component", path, root.name());
  return scene::Handle<C>(c);
}

void write(const scene::Handle<scene::Text>& t, const std::string& s) {
  if (scene::Text* label = t.get()) label->setText(s);
}

// The fade begins at the image's present alpha, so one fade can take over from another halfway. It
// is tied to the node's lifetime token, which is what lets killTarget on that token stop it.
tween::Tween fadeImage(scene::Image* image, float alpha, float seconds) {
  if (!image) return {};
  scene::Handle<scene::Image> h(image);
  return tween::to<float>(
      image->node().lifetimeToken(), [h] { return h ? h->alpha() : 0.f; },
      [h](float a) {
        if (scene::Image* i = h.get()) i->setAlpha(a);
      },
      alpha, seconds);
}

}  // namespace

// ---- manager ------------------------------------------------------------------------------------

BadgePopupManager* BadgePopupManager::instance() { return g_manager.get(); }

void BadgePopupManager::onCreated() {
  g_manager = scene::Handle<BadgePopupManager>(this);
  backgroundImage = needComponent<scene::Image>(node(), "Background");
  if (scene::Image* b = backgroundImage.get()) {
    b->setAlpha(0.f);
    b->node().setActive(false);
  }
}

// The handle is cleared just when it still names this manager; a newer manager that has taken the
// place stays registered.
void BadgePopupManager::onDestroy() {
  if (g_manager.get() == this) g_manager = {};
}

void BadgePopupManager::ParseRewards(const nlohmann::json& reply) {
  auto records = readBadgeRewards(reply, knownBadge);
  if (!records) return;
  // Worked out before the records are moved into the popup, and passed to refresh on both paths
  // that show nothing.
  const bool overall = std::any_of(records->begin(), records->end(), [](const BadgeRewardData& r) { return r.overall(); });
  // Overall level-ups are not counted: an answer holding just that record counts 0 and ends in
  // refresh(true), while an empty list ends in refresh(false).
  if (GetRewardsCount(*records) == 0) {
    // Nothing a popup can announce: the rows are refreshed (rebuilt after an overall level-up).
    Log::info("badge rewards: no badge to claim; the rows are refreshed");
    callIfSet(refresh, overall);
    return;
  }
  scene::World* world = node().world();
  scene::Node* made = world ? scene::instantiate(*world, "views/BadgePopup", &node()) : nullptr;
  BadgePopup* popup = made ? made->getComponent<BadgePopup>() : nullptr;
  if (!popup) {
    Log::error("badge popup: the popup cannot be made; the rows are refreshed");
    if (made) made->destroy();
    callIfSet(refresh, overall);
    return;
  }
  ++alive_;
  popup->Initialize(std::move(*records));
  badgePopups.emplace_back(popup);
  ShowPopup();
}

void BadgePopupManager::ShowPopup() {
  if (badgePopups.empty()) return;
  // Done even while another popup is shown. That popup may already be claimed and its background
  // fading out, and this brings the dimming back for the one now waiting.
  ToggleBackground(true);
  Dequeue();
}

void BadgePopupManager::Dequeue() {
  if (shown_) return;  // the next one waits for the shown one to go
  // A queued handle whose popup has been destroyed is passed over, so it cannot block those behind
  // it. The chosen popup leaves the queue here, which is why queued() counts just the waiting
  // ones.
  while (!badgePopups.empty()) {
    scene::Handle<BadgePopup> next = badgePopups.front();
    badgePopups.pop_front();
    if (BadgePopup* p = next.get()) {
      shown_ = next;
      p->Show();
      return;
    }
  }
}

void BadgePopupManager::hidden(BadgePopup* popup) {
  // Must come before Dequeue, which returns at once while shown_ is set.
  if (shown_.get() == popup) shown_ = {};
  alive_ = std::max(alive_ - 1, 0);
  Dequeue();
}

void BadgePopupManager::ToggleBackground(bool active) {
  scene::Image* b = backgroundImage.get();
  if (!b) return;
  // Stops a fade still running. Without this, an earlier fade-out could finish after the
  // background was turned on again and switch its node off.
  tween::killTarget(b->node().lifetimeToken());
  if (active) {
    b->node().setActive(true);
    // Popups are children of the same node, so the first place keeps the dimming behind them.
    b->node().setAsFirstSibling();
    fadeImage(b, kBackgroundAlpha, 0.3f);
  } else {
    scene::Handle<scene::Image> h(b);
    // The node stays active until the fade has ended; switching it off at once would cut the fade
    // short.
    fadeImage(b, 0.f, 0.3f).onComplete([h] {
      if (scene::Image* i = h.get()) i->node().setActive(false);
    });
  }
}

float BadgePopupManager::backgroundAlpha() const { return backgroundImage ? backgroundImage->alpha() : 0.f; }
bool BadgePopupManager::backgroundActive() const { return backgroundImage && backgroundImage->node().activeSelf(); }

// ---- popup --------------------------------------------------------------------------------------

void BadgePopup::onCreated() {
  scene::Node& root = node();
  canvasGroup = needComponent<scene::CanvasGroup>(root, "");
  _congratulationsText = needComponent<scene::Text>(root, "Card/Ribbon/Band/Label");
  ribbon = needComponent<shell::Ribbon_Controller>(root, "Card/Ribbon");
  chest = needComponent<ChestController>(root, "Card/ChestBack/Chest");
  shineImage = need(root, "Card/Shine");
  badgeParentImage = need(root, "Card/BadgeGroup");
  badge_ = needComponent<Badge>(root, "Card/BadgeGroup/Badge");
  _rewardsCountText = needComponent<scene::Text>(root, "Card/BadgeGroup/Count/Label");
  _badgesText = needComponent<scene::Text>(root, "Card/BadgeGroup/Word");
  _workedHardText = needComponent<scene::Text>(root, "Card/WorkedHard");
  _description = needComponent<scene::Text>(root, "Card/Description");
  buttonsCanvasGroup = needComponent<scene::CanvasGroup>(root, "Card/Buttons");
  okButton_ = needComponent<scene::Button>(root, "Card/Buttons/Ok");
  _buttonText = needComponent<scene::Text>(root, "Card/Buttons/Ok/Label");
  scene::Handle<BadgePopup> self(this);
  // The subscription is kept in clicks_, and the handler is bound through a handle to this popup.
  if (scene::Button* b = okButton_.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &BadgePopup::GetReward));
  // A new popup may have to wait in the queue, so it starts inactive, with its groups transparent
  // and its badge and shine scaled to zero. These are the values from which Show animates.
  root.setActive(false);
  for (const auto& g : {buttonsCanvasGroup, canvasGroup})
    if (scene::CanvasGroup* c = g.get()) c->setAlpha(0.f);
  for (const auto& n : {badgeParentImage, shineImage})
    if (scene::Node* x = n.get()) x->transform().setLocalScale({0.f, 0.f, 1.f});
}

// Takes over the records, including an overall level-up, so the claim later receives them all,
// though n and the texts cover just the badges. With two badges and an overall record, n is 2 and
// the plural texts are used.
void BadgePopup::Initialize(std::vector<BadgeRewardData> records) {
  _rewardsData = std::move(records);
  const int n = GetRewardsCount(_rewardsData);
  write(_rewardsCountText, std::to_string(n));
  write(_description, lm::Badges_PopupDescription());
  write(_congratulationsText, lm::Flag_Congrats());
  if (n <= 1) {
    write(_badgesText, lm::Badges_BadgesTextSingular());
    write(_buttonText, lm::Badges_ClaimRewardsButtonSingular());
    write(_workedHardText, lm::Badges_RewardsCountTextSingular());
  } else {
    write(_badgesText, lm::Badges_BadgesTextPlural());
    write(_buttonText, lm::Badges_ClaimRewardsButtonPlural());
    write(_workedHardText, lm::Badges_RewardsCountTextPlural(n));
  }
  // The first new badge is the one that shines.
  for (const BadgeRewardData& r : _rewardsData) {
    if (r.overall()) continue;
    // The level is held to 1 to 5 for the picture alone; a level of 7 would be drawn as 5 while
    // the record keeps 7.
    if (Badge* b = badge_.get()) b->Initialize(std::clamp(r.level, 1, 5), r.bage);
    break;
  }
}

// Opens in overlapping steps: the fade runs from 0 to 0.5 s, the badge grows from 0.5 to 0.8 s and
// the shine from 0.7 to 1.0 s. The chest is reset before it is shown.
void BadgePopup::Show() {
  node().setActive(true);
  if (ChestController* c = chest.get()) {
    c->Reset();
    c->Show(0.f);
  }
  for (const auto& g : {buttonsCanvasGroup, canvasGroup}) shell::fadeCanvasGroup(g, 1.f, kFadeSeconds);
  if (shell::Ribbon_Controller* r = ribbon.get()) r->PlayForward(1.f);
  shell::scaleTo(badgeParentImage.get(), {1.f, 1.f, 1.f}, kGrowSeconds).setEase(tween::Ease::OutBack).setDelay(kFadeSeconds);
  scene::NodeHandle shine = shineImage;
  shell::scaleTo(shine.get(), {1.f, 1.f, 1.f}, kGrowSeconds)
      .setEase(tween::Ease::OutBack)
      .setDelay(kShineDelay)
      .onComplete([shine] {
        scene::Node* s = shine.get();
        scene::Image* image = s ? s->getComponent<scene::Image>() : nullptr;
        // Endless pulse, one second each way, started once the shine has grown. GetReward stops it
        // through the node's token.
        if (image) fadeImage(image, 0.6f, 1.f).setLoops(-1, tween::LoopType::Yoyo);
      });
}

void BadgePopup::GetReward() {
  // A popup is claimed once. The flag covers repeated clicks as well as a call through ViewAll,
  // which do not depend on the button's state.
  if (claimed_) return;
  claimed_ = true;
  if (scene::Button* b = okButton_.get()) b->setInteractable(false);
  shell::fadeCanvasGroup(buttonsCanvasGroup, 0.f, 0.5f);
  if (scene::Node* s = shineImage.get()) {
    tween::killTarget(s->lifetimeToken());
    shell::scaleTo(s, {0.f, 0.f, 1.f}, 0.3f).setEase(tween::Ease::OutCubic);
  }
  scene::Handle<BadgePopup> self(this);
  // The badge waits 0.2 s and shrinks for 0.3 s, so the claim goes out about 0.5 s after the
  // press, when the buttons have faded too.
  shell::scaleTo(badgeParentImage.get(), {0.f, 0.f, 1.f}, 0.3f)
      .setEase(tween::Ease::OutCubic)
      .setDelay(0.2f)
      .onComplete([self] {
        BadgePopup* p = self.get();
        if (!p) return;
        BadgePopupManager* m = BadgePopupManager::instance();
        // This popup left the queue when it was shown, so 0 means no other is waiting. With one
        // waiting, the background stays dimmed between the two.
        if (m && m->queued() == 0) m->ToggleBackground(false);
        if (shell::Ribbon_Controller* r = p->ribbon.get()) r->PlayBackward(1.f);
        // The screen is switched before the claim is made, so the request for the badges screen
        // precedes the claim's own work.
        if (m && m->switchScreen) m->switchScreen("Badges");
        if (m && m->claim) {
          try {
            m->claim(p->_rewardsData);
          } catch (const std::exception& e) {
            Log::error("badge popup: the claim failed ({})", e.what());
            throw;
          }
        }
        p->Hide();
      });
}

void BadgePopup::Hide() {
  scene::Handle<BadgePopup> self(this);
  shell::fadeCanvasGroup(canvasGroup, 0.f, 1.f).onComplete([self] {
    BadgePopup* p = self.get();
    if (!p) return;
    p->node().destroy();
    // The pointer is just compared with shown_ there, not dereferenced, since the node has already
    // been told to go.
    if (BadgePopupManager* m = BadgePopupManager::instance()) m->hidden(p);
  });
}

void BadgePopup::ViewAll() {
  GetReward();
  // The manager's task: the popup is gone by then.
  BadgePopupManager* m = BadgePopupManager::instance();
  if (!m) return;
  // The lambda captures nothing, because the closure is a temporary that is gone when the
  // coroutine resumes. The manager is looked up again after the wait for the same reason.
  m->startTask([]() -> Task {
    co_await WaitSeconds(7.8);
    if (BadgePopupManager* m = BadgePopupManager::instance(); m && m->switchScreen) m->switchScreen("Badges");
  }());
}

// Any name not listed falls through to the congratulations text, and a missing label gives an
// empty string. The name must not be null, as a std::string is built from it.
std::string BadgePopup::text(const char* which) const {
  const std::string w = which;
  const scene::Handle<scene::Text>& t = w == "count"         ? _rewardsCountText
                                        : w == "badges"      ? _badgesText
                                        : w == "button"      ? _buttonText
                                        : w == "workedHard"  ? _workedHardText
                                        : w == "description" ? _description
                                                             : _congratulationsText;
  return t ? t->text() : std::string();
}

void registerBadgePopups(scene::ComponentRegistry& registry) {
  registry.add<BadgePopupManager>("BadgePopupManager");
  registry.add<BadgePopup>("BadgePopup");
}

}  // namespace tess::rewards
