/*
 * Plays the prize over a resting wheel, from the window's opening to its closing. The wheel's
 * finish event runs StartReward, which resets the view and starts the opening task. The collect
 * press goes to Clicked, which waits for the wheel's report and then hands over to chipReward,
 * discountReward or finishFailed; these end in CloseReward. The steps share wheel_, taken when the
 * popup opens, collecting_, which lets one press through, and the held chip amounts, which must go
 * back to the counters even if the popup goes away in mid-flight. Code that resumes after a wait
 * looks the popup up again through a handle, since it may be gone by then.
 */
#include "rewards/wheel_popup.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/particle_emitter.h"
#include "platform/scene/while_alive.h"
#include "rewards/chip_flight.h"
#include "rewards/wheel.h"
#include "shell/lobby.h"
#include "shell/node_tweens.h"
#include "shell/ribbons.h"

namespace tess::rewards {
namespace {

using shell::fadeTo;

// The most recently created popup. It is a handle, not an owner: onDestroy clears it.
scene::Handle<Wheel_PopUP> g_popup;

// A missing node is logged and comes back as null. Setup carries on, and later uses test for null,
// so a template without one part loses that part and not the whole popup.
scene::Node* need(scene::Node& root, std::string_view path) {
  scene::Node* n = root.find(path);
  if (!n) Log::error("wheel popup: the template has no node \"{}\" under \"{}\"", path, root.name());
  return n;
}

// Only a missing node is logged. A node that lacks the component gives a null handle without a
// message.
template <class C>
scene::Handle<C> needComponent(scene::Node& root, std::string_view path) {
  scene::Node* n = need(root, path);
  return scene::Handle<C>(n ? n->getComponent<C>() : nullptr);
}

// The default stands for red. A discount does not get here, because the report's answer in Clicked
// sends it to discountReward.
const char* chipSprite(RewardType kind) {
  switch (kind) {
    case RewardType::green: return "chip/green";
    case RewardType::yellow: return "chip/gold";
    default: return "chip/red";
  }
}

}  // namespace

Wheel_PopUP* Wheel_PopUP::Instance() { return g_popup.get(); }

// Finds the template's parts, subscribes to the button and the wheel, and ends with Init, which
// needs the chips and their positions already collected.
void Wheel_PopUP::onCreated() {
  g_popup = scene::Handle<Wheel_PopUP>(this);
  scene::Node& root = node();
  fade = needComponent<scene::Image>(root, "Fade");
  window_rect = need(root, "Window");
  lenta = need(root, "Window/lenta");
  chest_picture = need(root, "Window/chest/Picture");
  chest_anim = needComponent<scene::AnimationPlayer>(root, "Window/chest");
  discount_rect = need(root, "Window/Discount");
  discount_text = needComponent<scene::Text>(root, "Window/Discount/text");
  discount_shadow = needComponent<scene::Text>(root, "Window/Discount/shadow");
  score_text = needComponent<scene::Text>(root, "Window/Score");
  getReward = needComponent<scene::Button>(root, "Window/Collect");
  loader = needComponent<scene::Image>(root, "Window/Collect/Loader");
  psys_star = needComponent<scene::ParticleEmitter>(root, "Window/Stars");
  psys_chest = needComponent<scene::ParticleEmitter>(root, "Window/ChestBurst");
  banner = needComponent<shell::Ribbon_Controller>(root, "Window/Ribbon");
  chip_collect_point = need(root, "ChipCollect");
  discount_collect_point = need(root, "DiscountCollect");
  if (scene::Node* list = need(root, "Window/Chips"))
    for (scene::Node* c : list->children()) {
      chips.emplace_back(c);
      // Kept in step with chips: entry i is the layout position of chip i. It is read here, before
      // a flight has moved anything, and Init puts the chips back to it.
      chips_init_pos.push_back({c->transform().anchoredPosition().x, c->transform().anchoredPosition().y, 0.f});
    }
  if (scene::Node* list = need(root, "Window/Destinations"))
    for (scene::Node* d : list->children()) destinations.emplace_back(d);
  scene::Handle<Wheel_PopUP> self(this);
  if (scene::Button* b = getReward.get())
    subs_ += b->onClick.subscribe(scene::whileAlive(self, &Wheel_PopUP::Clicked));
  // The event belongs to the class and not to one wheel, so the subscription has to be dropped in
  // onDestroy.
  subs_ += Wheel_Controller::OnWheelFinish.subscribe(scene::whileAlive(self, &Wheel_PopUP::StartReward));
  Init();
}

// A popup switched off in mid-flight hands the won chips to the counters now instead of waiting
// for a landing.
void Wheel_PopUP::onDisable() { releaseHeld(); }

// Called on landing, on disable and on destroy, whichever comes first. Zeroing the amounts makes
// the later calls return at the first line: with 500 red held, the first call adds 500 and the
// second adds nothing.
void Wheel_PopUP::releaseHeld() {
  if (heldRed_ == 0 && heldGreen_ == 0 && heldGold_ == 0) return;
  shell::MenuManager::AddChips(heldRed_, heldGreen_, heldGold_, 0.f, 0.f, 0.f);
  heldRed_ = heldGreen_ = heldGold_ = 0;
}

void Wheel_PopUP::onDestroy() {
  releaseHeld();
  subs_.clear();
  // A newer popup may already have taken the global handle, and it must keep it.
  if (g_popup.get() == this) g_popup.reset();
}

// Stays true while the window shrinks, because CloseReward deactivates the node only when that
// tween completes.
bool Wheel_PopUP::open() const {
  const scene::Node* w = window_rect.get();
  return w && w->activeSelf();
}

// Empty while the label is hidden, even though chipReward sets its text 1.25 s or more before the
// label appears.
std::string Wheel_PopUP::scoreText() const {
  const scene::Text* t = score_text.get();
  return t && t->node().activeSelf() ? t->text() : std::string();
}

// Puts everything back to the closed state: hidden, at scale 0 where it will grow, and ready for a
// new press. It runs at creation and again at the start of each prize, so whatever a sequence
// moves, scales or hides has to be restored here.
void Wheel_PopUP::Init() {
  collecting_ = false;
  if (scene::Image* f = fade.get()) {
    f->setColor({0.f, 0.f, 0.f, 0.f});
    f->node().setActive(false);
  }
  if (scene::Node* w = window_rect.get()) {
    w->setActive(false);
    w->transform().setLocalScale({0.f, 0.f, 1.f});
    // The opening turns the window to 360 degrees, so it has to start from 0 to make one full
    // turn.
    w->transform().setLocalEulerAngles({0.f, 0.f, 0.f});
  }
  if (scene::Node* l = lenta.get()) l->transform().setLocalScale({0.f, 0.f, 1.f});
  if (scene::Node* c = chest_picture.get()) {
    c->transform().setLocalPosition({0.f, 0.f, 0.f});
    c->transform().setLocalScale({0.f, 0.f, 1.f});
  }
  if (scene::Text* t = score_text.get()) {
    t->node().setActive(false);
    t->node().transform().setAnchoredPosition({0.f, 0.f});
  }
  // The index is needed for the matching start position; a chip that no longer exists is skipped
  // without shifting the others.
  for (std::size_t i = 0; i < chips.size(); ++i) {
    scene::Node* c = chips[i].get();
    if (!c) continue;
    if (auto* g = c->getComponent<scene::Graphic>()) g->setColor(render::Color::white());
    c->transform().setAnchoredPosition({chips_init_pos[i].x, chips_init_pos[i].y});
    c->setActive(false);
  }
  // The discount's flight leaves the label at scale 0 and 60 degrees off upright (1500 = 4 × 360 +
  // 60), so scale and rotation are reset along with the position.
  if (scene::Node* d = discount_rect.get()) {
    d->setActive(false);
    d->transform().setAnchoredPosition({0.f, 0.f});
    d->transform().setLocalScale({1.f, 1.f, 1.f});
    d->transform().setLocalEulerAngles({0.f, 0.f, 0.f});
  }
  if (scene::Button* b = getReward.get()) b->setInteractable(true);
  if (scene::Image* l = loader.get()) l->setFillAmount(0.f);
}

// Init comes first because the previous prize may have left chips, label and loader in their end
// state. An opening that still runs is stopped before the new one takes its handle.
void Wheel_PopUP::StartReward() {
  Init();
  wheel_ = scene::Handle<Wheel_Controller>(Wheel_Controller::Instance());
  stopTask(opening_);
  // The lambda captures nothing and takes the popup as a parameter. Parameters are copied into the
  // coroutine's frame, while captures would live in the temporary lambda and be gone after the
  // first wait.
  opening_ = startTask([](scene::Handle<Wheel_PopUP> self) -> Task {
    if (auto* p = self.get()) {
      if (scene::Image* f = p->fade.get()) {
        f->node().setActive(true);
        fadeTo(f, 0.7f, 0.5f).setEase(tween::Ease::InExpo);
      }
      if (scene::Node* w = p->window_rect.get()) {
        w->setActive(true);
        shell::scaleTo(w, {1.f, 1.f, 1.f}, 0.5f).setEase(tween::Ease::InExpo);
        shell::rotateZTo(w, 360.f, 0.5f).setEase(tween::Ease::InExpo).onComplete([self] {
          if (auto* q = self.get())
            if (auto* s = q->psys_star.get()) s->play();
        });
      }
    }
    // From the start of the task the ribbon comes at 0.3 s, the chest at 0.4 s and the shaking at
    // 1.2 s. The ribbon therefore appears while the window's 0.5 s turn is still running.
    co_await WaitSeconds(kRibbonDelay);
    if (auto* p = self.get()) {
      if (scene::Node* l = p->lenta.get()) {
        // Height is set to its final 2 at once and only the width grows from 0, so the ribbon
        // unrolls sideways.
        l->transform().setLocalScale({0.f, 2.f, 2.f});
        shell::scaleTo(l, {2.f, 2.f, 2.f}, 0.5f).setEase(tween::Ease::OutBack);
      }
      if (auto* r = p->banner.get()) r->PlayBackward(2.f);
    }
    co_await WaitSeconds(kChestDelay);
    if (auto* p = self.get()) {
      if (scene::Node* c = p->chest_picture.get()) shell::scaleTo(c, {1.f, 1.f, 1.f}, 0.4f).setEase(tween::Ease::OutBack);
      if (auto* a = p->chest_anim.get()) a->play("chest_start");
    }
    co_await WaitSeconds(kShakeDelay);
    if (auto* p = self.get())
      if (auto* a = p->chest_anim.get()) a->play("chest_shake");
  }(scene::Handle<Wheel_PopUP>(this)));
}

// The first press wins: collecting_ stays set until Init clears it for the next prize. The opening
// task is stopped so that its later steps can't start chest animations over the collect sequence.
void Wheel_PopUP::Clicked() {
  if (collecting_) return;
  collecting_ = true;
  stopTask(opening_);
  if (auto* a = chest_anim.get()) a->stop();
  // A press in the first 0.4 s stops the opening before it grows the chest, which would otherwise
  // stay at scale 0 and be invisible when it blows.
  if (scene::Node* c = chest_picture.get()) c->transform().setLocalScale({1.f, 1.f, 1.f});
  if (scene::Button* b = getReward.get()) b->setInteractable(false);
  if (scene::Image* l = loader.get()) {
    scene::Handle<scene::Image> h(l);
    // Fills to one half in 0.3 s and stays there while the report is pending; the answer sets it
    // to full.
    tween::to<float>(
        l->node().lifetimeToken(), [h] { return h ? h->fillAmount() : 0.f; },
        [h](float v) {
          if (auto* img = h.get()) img->setFillAmount(v);
        },
        0.5f, 0.3f);
  }
  Wheel_Controller* wheel = wheel_.get();
  if (!wheel) {
    finishFailed();
    return;
  }
  // Kind and amount are read now and copied into the callback, so the prize shown does not depend
  // on what the wheel holds when the answer comes.
  const RewardType kind = wheel->Get_Target_Type();
  const std::optional<int> amount = wheel->data().winnerChips();
  scene::Handle<Wheel_PopUP> self(this);
  wheel->WhenReported([self, kind, amount](bool delivered) {
    Wheel_PopUP* p = self.get();
    if (!p) return;
    if (scene::Image* l = p->loader.get()) {
      // The fill tween has to end first, or its next step would write a value below 1 over the
      // full loader.
      tween::killTarget(l->node().lifetimeToken());
      l->setFillAmount(1.f);
    }
    if (!delivered) {
      p->finishFailed();
      return;
    }
    // A discount has no chips to hold or to fly, so it takes its own path. For the other kinds a
    // missing amount counts as 0.
    if (kind == RewardType::discount) {
      p->discountReward();
      return;
    }
    p->chipReward(kind, amount.value_or(0));
  });
}

// Reached when the wheel is gone or its report was not delivered. The popup closes without waiting
// for the refreshed balances, and the wheel, if it still exists, is told of a reward of 0.
void Wheel_PopUP::finishFailed() {
  // Nothing of the prize is shown: the balances are whatever the server says.
  callIfSet(services.refreshBalances, [](bool) {});
  if (Wheel_Controller* wheel = wheel_.get()) wheel->OnGetRewardEvent(0);
  CloseReward();
}

// Asks the service first. If that is unset or has no answer for this kind, the popup's own node is
// used, and the world origin if the template lacks it.
scene::Vec3 Wheel_PopUP::collectPointFor(RewardType kind) const {
  if (services.collectPoint)
    if (auto p = services.collectPoint(kind)) return *p;
  const scene::Node* n = (kind == RewardType::discount ? discount_collect_point : chip_collect_point).get();
  return n ? n->transform().worldPosition() : scene::Vec3{};
}

// Sets up chips and label, holds the amount on the counters, then refreshes the balances and
// starts the flight once they have answered. The amount goes to one colour: 500 yellow gives red
// 0, green 0, gold 500.
void Wheel_PopUP::chipReward(RewardType kind, int amount) {
  Wheel_Controller* wheel = wheel_.get();
  const std::string text = wheel ? wheel->Get_Target_Value_String() : std::string();
  for (const scene::NodeHandle& c : chips)
    if (scene::Node* n = c.get())
      if (auto* img = n->getComponent<scene::Image>()) img->setSpriteByName(chipSprite(kind));
  if (scene::Text* t = score_text.get()) t->setText("+" + text);
  callIfSet(services.showCounters);
  const int red = kind == RewardType::red ? amount : 0;
  const int green = kind == RewardType::green ? amount : 0;
  const int gold = kind == RewardType::yellow ? amount : 0;
  // Held before the refresh brings the credited balance, released as the chips land.
  shell::MenuManager::HoldChips(red, green, gold);
  // Added rather than assigned, so an amount still held from before is released along with this
  // one.
  heldRed_ += red;
  heldGreen_ += green;
  heldGold_ += gold;
  if (wheel) wheel->OnGetRewardEvent(amount);
  scene::Handle<Wheel_PopUP> self(this);
  // Keeps the start of the sequence in one place: it runs from the refresh's answer, whether that
  // succeeded or not, or directly when no refresh service is set.
  auto run = [self, kind] {
    Wheel_PopUP* p = self.get();
    if (!p) return;
    p->stopTask(p->sequence_);
    p->sequence_ = p->startTask([](scene::Handle<Wheel_PopUP> self, RewardType kind) -> Task {
      if (auto* p = self.get())
        if (auto* a = p->chest_anim.get()) a->play("chest_blow");
      // Gives the chest's animation time to play before the particles, the label and the chips
      // come out.
      co_await WaitSeconds(1.25);
      Wheel_PopUP* p = self.get();
      if (!p) co_return;
      if (auto* s = p->psys_chest.get()) s->play();
      if (scene::Text* t = p->score_text.get()) {
        t->node().setActive(true);
        shell::moveAnchoredY(&t->node(), 325.f, 0.8f).setEase(tween::Ease::OutQuart);
      }
      ChipFlight flight{p->chips, p->destinations, p->collectPointFor(kind)};
      // Shared between the flight's callback and the waiting condition, since neither is sure to
      // outlive the other.
      auto landed = std::make_shared<bool>(false);
      p->startTask(flyChips(std::move(flight), p->random, [landed] { *landed = true; }));
      // The second condition ends the wait when the popup is gone; the landing callback might then
      // not come and the task would wait for good.
      WaitUntil done{[self, landed] { return *landed || !self.get(); }};
      co_await done;
      if (auto* q = self.get()) {
        // The counters get their chips as the flight lands, before the closing starts.
        q->releaseHeld();
        q->CloseReward();
      }
    }(self, kind));
  };
  if (services.refreshBalances) {
    services.refreshBalances([run](bool) { run(); });
  } else {
    run();
  }
}

// Shows the label above the chest, then sends it to the collect point while it spins and shrinks.
// Multiplier and time are read from the wheel before the sequence starts.
void Wheel_PopUP::discountReward() {
  Wheel_Controller* wheel = wheel_.get();
  if (!wheel) return;
  const std::string text = wheel->Get_Target_Value_String();
  for (scene::Text* t : {discount_text.get(), discount_shadow.get()})
    if (t) t->setText(text);
  wheel->OnGetRewardEvent(0);
  callIfSet(services.showCounters);
  const int multiplier = wheel->DiscountMultiplier();
  const std::int64_t ms = wheel->DiscountTimeOut();
  stopTask(sequence_);
  sequence_ = startTask([](scene::Handle<Wheel_PopUP> self) -> Task {
    if (auto* p = self.get())
      if (auto* a = p->chest_anim.get()) a->play("chest_blow");
    co_await WaitSeconds(1.25);
    if (auto* p = self.get()) {
      if (auto* s = p->psys_chest.get()) s->play();
      if (scene::Node* d = p->discount_rect.get()) {
        d->setActive(true);
        shell::moveAnchoredY(d, 325.f, 1.2f).setEase(tween::Ease::OutQuart);
      }
    }
    // Shorter than the label's 1.2 s rise, so the flight takes over while the label is still
    // moving up.
    co_await WaitSeconds(1.1);
    if (auto* p = self.get()) {
      if (scene::Node* d = p->discount_rect.get()) {
        // Ends the unfinished rise, which would otherwise keep writing the position against the
        // flight.
        tween::killTarget(d->lifetimeToken());
        const scene::Vec3 to = p->collectPointFor(RewardType::discount);
        scene::NodeHandle h(d);
        // Moves in world space because the collect point is a world position, possibly outside the
        // popup's window.
        tween::to<scene::Vec3>(
            d->lifetimeToken(), [h] { return h ? h->transform().worldPosition() : scene::Vec3{}; },
            [h](scene::Vec3 v) {
              if (auto* n = h.get()) n->transform().setWorldPosition(v);
            },
            to, 0.7f)
            .setEase(tween::Ease::OutCubic);
        shell::rotateZTo(d, 1500.f, 0.7f).setEase(tween::Ease::OutCubic);
        shell::scaleTo(d, {0.f, 0.f, 1.f}, 0.7f).setEase(tween::Ease::OutCubic);
      }
      // CloseReward waits 1 s before it shrinks the window, so the 0.7 s flight is over by then.
      p->CloseReward();
    }
  }(scene::Handle<Wheel_PopUP>(this)));
  // The discount takes effect now, without waiting for the label's flight.
  callIfSet(services.applyDiscount, multiplier, ms);
}

// Its task is kept in neither opening_ nor sequence_, so stopping those leaves the closing
// running. Fade and window are deactivated when their own tweens complete, 1.3 s after the start.
void Wheel_PopUP::CloseReward() {
  startTask([](scene::Handle<Wheel_PopUP> self) -> Task {
    co_await WaitSeconds(1.0);
    if (auto* p = self.get()) {
      if (scene::Image* f = p->fade.get()) {
        scene::NodeHandle h(&f->node());
        fadeTo(f, 0.f, 0.3f).setEase(tween::Ease::InExpo).onComplete([h] {
          if (auto* n = h.get()) n->setActive(false);
        });
      }
      if (scene::Node* w = p->window_rect.get()) {
        scene::NodeHandle h(w);
        shell::scaleTo(w, {0.f, 0.f, 1.f}, 0.3f).setEase(tween::Ease::InBack).onComplete([h] {
          if (auto* n = h.get()) n->setActive(false);
        });
      }
    }
  }(scene::Handle<Wheel_PopUP>(this)));
  // The wheel hears of the end as the closing begins, while the window is still visible.
  if (Wheel_Controller* wheel = wheel_.get()) wheel->OnRewardEndEvent();
}

void registerWheelPopup(scene::ComponentRegistry& registry) { registry.add<Wheel_PopUP>("Wheel_PopUP"); }

}  // namespace tess::rewards
