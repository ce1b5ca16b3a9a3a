/*
 * Plays the level-up popup and sees that the chips of one showing are credited once. Show stores
 * the three sums and marks them held, starts the count and the entrance tweens, and writes the new
 * level to the account. ChestTime, run by OK, turns the card and starts a task that opens the
 * chest, hands the held chips to the menu, fades out and calls afterClose. If the popup is hidden
 * before that hand-over, onDisable pays them instead. The tasks keep a handle to the popup and
 * fetch it again after a wait, since it may be gone by then.
 */
#include "rewards/level_up_popup.h"

#include "link/account.h"
#include "link/settings.h"
#include "link/social_manager.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "rewards/chest.h"
#include "rewards/rewards_texts.h"
#include "shell/lobby.h"
#include "shell/node_tweens.h"
#include "shell/ribbons.h"

namespace tess::rewards {
namespace {

scene::Handle<LevelUpPopUp> g_levelUp;

// A missing node is logged and comes back as null; callers pass the null on, so the popup loses
// that part and the rest still runs.
scene::Node* need(scene::Node& root, std::string_view path) {
  scene::Node* n = root.find(path);
  if (!n) Log::error("level-up popup: the template has no node \"{}\"", path);
  return n;
}

// Logs a missing node through need(), but a node without the component gives an empty handle
// silently.
template <class C>
scene::Handle<C> needComponent(scene::Node& root, std::string_view path) {
  scene::Node* n = need(root, path);
  return scene::Handle<C>(n ? n->getComponent<C>() : nullptr);
}

// Starts from the angles the node has when the tween reads them. A null node gives an empty Tween,
// so callers can still chain setDelay on the result.
tween::Tween rotateTo(scene::Node* node, scene::Vec3 to, float seconds) {
  if (!node) return {};
  scene::NodeHandle h(node);
  return tween::to<scene::Vec3>(
      node->lifetimeToken(), [h] { return h ? h->transform().localEulerAngles() : scene::Vec3{}; },
      [h](scene::Vec3 e) {
        if (auto* n = h.get()) n->transform().setLocalEulerAngles(e);
      },
      to, seconds);
}

}  // namespace

LevelUpPopUp* LevelUpPopUp::Instance() { return g_levelUp.get(); }

void LevelUpPopUp::onCreated() {
  g_levelUp = scene::Handle<LevelUpPopUp>(this);
  scene::Node& root = node();
  group_ = scene::Handle<scene::CanvasGroup>(root.getComponent<scene::CanvasGroup>());
  texts_ = scene::Handle<Localization_LevelUp>(root.getComponent<Localization_LevelUp>());
  levelText_ = needComponent<scene::Text>(root, "Card/Avatar/Level");
  reachText_ = needComponent<scene::Text>(root, "Card/Reach");
  // The order of the children matters: Show gives the first star the main size and the others the
  // second size.
  if (scene::Node* stars = need(root, "Card/Stars"))
    for (scene::Node* s : stars->children()) stars_.emplace_back(s);
  avatar_ = need(root, "Card/Avatar");
  chestBackground_ = need(root, "Card/ChestBack");
  shine_ = need(root, "Card/Shine");
  for (const char* leaf : {"Card/LeafLeft", "Card/LeafRight"}) leaves_.push_back(needComponent<scene::Image>(root, leaf));
  chest_ = needComponent<ChestController>(root, "Card/ChestBack/Chest");
  okButton_ = needComponent<scene::Button>(root, "Card/Ok");
  facebookButton_ = needComponent<scene::Button>(root, "Card/Share");
  ribbon_ = needComponent<shell::Ribbon_Controller>(root, "Card/Ribbon");
  scene::Handle<LevelUpPopUp> self(this);
  if (scene::Button* b = okButton_.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &LevelUpPopUp::ChestTime));
  if (scene::Button* b = facebookButton_.get())
    clicks_ += b->onClick.subscribe([] {
      if (link::SocialManager* social = link::SocialManager::instance()) social->Share();
    });
}

void LevelUpPopUp::onDisable() { releaseHeld(); }

// The flag is cleared before AddChips, so a nested call cannot pay the same chips twice. All
// delays are zero because no chest animation accompanies this payment.
void LevelUpPopUp::releaseHeld() {
  if (!held_) return;
  held_ = false;
  shell::MenuManager::AddChips(red_, green_, gold_, 0.f, 0.f, 0.f);
}

bool LevelUpPopUp::shareShown() const { return facebookButton_ && facebookButton_->node().activeSelf(); }

bool LevelUpPopUp::shown() const { return node().activeSelf(); }

std::string LevelUpPopUp::levelText() const {
  const scene::Text* t = levelText_.get();
  return t ? t->text() : std::string();
}

void LevelUpPopUp::Show(const std::vector<int>& levels, int redChips, int greenChips, int goldChips) {
  // Everything below reads levels.back(), which needs at least one entry. The chips are still paid
  // and afterClose still runs, so whatever waits for the popup goes on.
  if (levels.empty()) {
    Log::error("level-up popup: no level to show");
    shell::MenuManager::AddChips(redChips, greenChips, goldChips, 0.f, 0.f, 0.f);
    callIfSet(afterClose);
    return;
  }
  releaseHeld();  // a popup shown again pays what the last one still held
  // The share button only for a player signed in with Facebook.
  const link::Settings* settings = link::Settings::instance();
  if (scene::Button* share = facebookButton_.get())
  {
    share->node().setActive(settings && settings->authType == link::Settings::AuthorizationType::FB);
    if (scene::Node* label = share->node().findChild("Label"))
      if (auto* t = label->getComponent<scene::Text>()) t->setText(LanguageManager::End_Share());
  }
  node().setActive(true);
  const std::string last = std::to_string(levels.back());
  // SetLevel rewrites the whole sentence, replacing what the activation above may have written
  // with an older level. Without the component the bare number goes into the label.
  if (Localization_LevelUp* t = texts_.get()) {
    t->SetLevel(last);
  } else if (scene::Text* r = reachText_.get()) {
    r->setText(last);
  }
  // An earlier count would go on writing the same label alongside the new one.
  stopTask(count_);
  // The handle and the levels are passed as parameters, not captured: a coroutine copies its
  // parameters into its frame, while captures would die with this temporary lambda at the first
  // wait.
  count_ = startTask([](scene::Handle<LevelUpPopUp> self, std::vector<int> all) -> Task {
    if (auto* p = self.get())
      if (scene::Text* t = p->levelText_.get()) t->setText("");
    co_await WaitSeconds(kCountDelay);
    const float n = static_cast<float>(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      LevelUpPopUp* p = self.get();
      if (!p) co_return;
      if (scene::Text* t = p->levelText_.get()) {
        t->setText(std::to_string(all[i]));
        // The peak grows with the position in the list and ends at 0.62: three levels give 0.54,
        // 0.58 and 0.62.
        const float s = 0.5f + 0.12f * static_cast<float>(i + 1) / n;
        shell::scaleTo(&t->node(), {s, s, 1.f}, 0.25f).setLoops(2, tween::LoopType::Yoyo);
      }
      co_await WaitSeconds(kCountStep);
    }
  }(scene::Handle<LevelUpPopUp>(this), levels));
  for (const auto& s : stars_)
    if (scene::Node* n = s.get()) n->transform().setLocalScale({0.f, 0.f, 1.f});
  if (scene::Node* a = avatar_.get()) a->transform().setLocalEulerAngles({0.f, 0.f, 0.f});
  // At 90 degrees the chest side stands edge-on and cannot be seen until ChestTime turns it to
  // face the player.
  if (scene::Node* c = chestBackground_.get()) c->transform().setLocalEulerAngles({0.f, 90.f, 0.f});
  if (scene::Node* s = shine_.get()) s->transform().setLocalScale({0.f, 0.f, 1.f});
  if (ChestController* c = chest_.get()) c->Reset();
  if (scene::Button* b = okButton_.get()) {
    b->setInteractable(true);
    b->node().setActive(true);
    if (scene::Node* label = b->node().findChild("Label"))
      if (auto* t = label->getComponent<scene::Text>()) t->setText(LanguageManager::Common_OK());
  }
  // Stored only after releaseHeld above has paid the previous sums, which these lines overwrite.
  red_ = redChips;
  green_ = greenChips;
  gold_ = goldChips;
  held_ = true;
  for (const auto& l : leaves_)
    if (scene::Image* img = l.get()) img->setFillAmount(0.f);
  if (scene::CanvasGroup* g = group_.get()) g->setAlpha(1.f);
  if (shell::Ribbon_Controller* r = ribbon_.get()) {
    r->Reset();
    r->PlayForward(1.f);
  }
  // Entrance.
  for (std::size_t k = 0; k < stars_.size(); ++k) {
    scene::Node* star = stars_[k].get();
    if (!star) continue;
    if (k == 0) {
      shell::scaleTo(star, {mainStarSize, mainStarSize, 1.f}, 0.3f).setEase(tween::Ease::OutBack).setDelay(0.5f);
    } else {
      shell::scaleTo(star, {secondStarSize, secondStarSize, 1.f}, 0.2f)
          .setEase(tween::Ease::OutSine)
          .setDelay(0.6f + 0.04f * static_cast<float>(k));
    }
  }
  shell::scaleTo(shine_.get(), {1.f, 1.f, 1.f}, 0.4f).setEase(tween::Ease::InExpo);
  for (const auto& l : leaves_) {
    scene::Image* img = l.get();
    if (!img) continue;
    scene::Handle<scene::Image> h(img);
    tween::to<float>(
        img->node().lifetimeToken(), [h] { return h ? h->fillAmount() : 0.f; },
        [h](float v) {
          if (auto* i = h.get()) i->setFillAmount(v);
        },
        1.f, 0.7f)
        .setEase(tween::Ease::InOutQuad);
  }
  // The last entry counts as the level reached, so the list must be in ascending order. The
  // account is set before the menu is told to update.
  link::Account::current().level = levels.back();
  shell::MenuManager::UpdateLevel();
}

void LevelUpPopUp::ChestTime() {
  scene::Button* ok = okButton_.get();
  // A second press does nothing, as the button becomes interactable again only in Show.
  if (!ok || !ok->interactable()) return;
  ok->setInteractable(false);
  ok->node().setActive(false);
  // The two turns make one card flip: the avatar is edge-on after 0.25 s, just when the chest side
  // starts to turn in.
  rotateTo(avatar_.get(), {0.f, 90.f, 0.f}, 0.25f);
  rotateTo(chestBackground_.get(), {0.f, 0.f, 0.f}, 0.25f).setDelay(0.25f);
  if (ChestController* c = chest_.get()) c->Show(0.5f);
  stopTask(chestSequence_);
  chestSequence_ = startTask([](scene::Handle<LevelUpPopUp> self) -> Task {
    // Counted from the press, the chips are handed over at 2.9 s and gold's delay of 6.35 s ends
    // at 9.25 s. The fade starts at 11.2 s and the popup hides at 11.7 s, after the last delay has
    // run out.
    co_await WaitSeconds(kChestOpenDelay);
    if (auto* p = self.get()) {
      if (ChestController* c = p->chest_.get()) c->Open(p->red_, p->green_, p->gold_);
      // If the popup was hidden during the wait, releaseHeld has already paid and this is skipped.
      if (p->held_) {
        p->held_ = false;
        shell::MenuManager::AddChips(p->red_, p->green_, p->gold_, kRedDelay, kGreenDelay, kGoldDelay);
      }
      if (shell::Ribbon_Controller* r = p->ribbon_.get()) r->PlayBackward(1.f);
    }
    co_await WaitSeconds(1.3);
    co_await WaitSeconds(7.0);
    if (auto* p = self.get())
      if (scene::CanvasGroup* g = p->group_.get()) shell::fadeGroup(g, 0.f, 0.5f);
    co_await WaitSeconds(0.5);
    if (auto* p = self.get()) {
      // The callback is copied and the popup hidden before the call, so a callback may replace
      // afterClose or show the popup again without being undone here.
      std::function<void()> next = p->afterClose;
      p->node().setActive(false);
      callIfSet(next);
    }
  }(scene::Handle<LevelUpPopUp>(this)));
}

void registerLevelUpPopup(scene::ComponentRegistry& registry) { registry.add<LevelUpPopUp>("LevelUpPopUp"); }

}  // namespace tess::rewards
