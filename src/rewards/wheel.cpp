/*
 * Runs the fortune wheel from a drawn roll to its closed reward. Init lays out the sectors, Spin
 * and Stop drive motion_ towards the segment already given in the data, and onUpdate copies its
 * rotation to the disc until it rests. The highlight then plays and OnWheelFinish is raised;
 * OnGetRewardEvent and OnRewardEndEvent report the later stages back. state_ guards this order, so
 * a press at the wrong stage is ignored and a roll arriving midway waits in pending_. The report
 * sent on Stop runs beside the animation, and WhenReported joins the two.
 */
#include "rewards/wheel.h"

#include <algorithm>
#include <random>

#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/particle_emitter.h"
#include "platform/scene/while_alive.h"
#include "platform/storage/preferences.h"
#include "shell/node_tweens.h"
#include "shell/ribbons.h"
#include "shell/sound.h"

namespace tess::rewards {
namespace {

scene::Handle<Wheel_Controller> g_instance;

// The node at `path` under `root`; a missing one is reported with the template's path.
scene::Node* need(scene::Node& root, std::string_view path) {
  scene::Node* n = root.find(path);
  if (!n) Log::error("wheel: the template has no node \"{}\" under \"{}\"", path, root.name());
  return n;
}

// The component is reported only when its node exists, so one gap in the template gives one log
// line.
template <class C>
scene::Handle<C> needComponent(scene::Node& root, std::string_view path) {
  scene::Node* n = need(root, path);
  C* c = n ? n->getComponent<C>() : nullptr;
  if (n && !c) Log::error("wheel: the node \"{}\" lacks its component", path);
  return scene::Handle<C>(c);
}

// Only alpha changes; the target keeps the colour found at the call. A null graphic gives an empty
// Tween, so callers chain on it without a check.
tween::Tween fadeGraphic(scene::Graphic* g, float alpha, float seconds) {
  if (!g) return {};
  render::Color c = g->color();
  c.a = alpha;
  return shell::colorTo(g, c, seconds);
}

void setAlpha(scene::Graphic* g, float alpha) {
  if (!g) return;
  render::Color c = g->color();
  c.a = alpha;
  g->setColor(c);
}

void sound(const char* clip) {
  if (auto* s = shell::SoundManager::instance()) s->PlaySingle(clip);
}

}  // namespace

// The events belong to the class, not to one wheel, so listeners can subscribe before a wheel
// exists and stay subscribed after it is destroyed.
Event<> Wheel_Controller::OnWheelFinish;
Event<int> Wheel_Controller::OnGetReward;
Event<> Wheel_Controller::OnEndReward;

// ---- Wheel_Sector ----------------------------------------------------------------------------------

void Wheel_Sector::onCreated() {
  _image = scene::Handle<scene::Image>(node().getComponent<scene::Image>());
  texts_parent = node().findChild("texts");
  // Without the parent both label handles stay empty; Init and shownText check for that.
  if (!texts_parent) {
    Log::error("wheel: sector \"{}\" has no child \"texts\"", node().name());
    return;
  }
  _text_small = needComponent<scene::Text>(*texts_parent.get(), "small");
  _text_big = needComponent<scene::Text>(*texts_parent.get(), "big");
}

void Wheel_Sector::Init(int index, const std::string& text, render::Color color, render::Color textColor,
                        float angle) {
  _index = index;
  scene::Text* small = _text_small.get();
  scene::Text* big = _text_big.get();
  if (small) small->node().setActive(false);
  if (big) big->node().setActive(false);
  // A text starting with x goes to the big label and the rest to the small one: "x2" is big, "500"
  // small. The empty test comes first because front() on an empty string is undefined.
  scene::Text* shown = !text.empty() && text.front() == 'x' ? big : small;
  if (shown) {
    shown->node().setActive(true);
    shown->setText(text);
  }
  if (scene::Image* face = _image.get()) face->setColor(color);
  for (scene::Text* t : {small, big})
    if (t) t->setColor(textColor);
  node().transform().setLocalEulerAngles({0.f, 0.f, angle});
}

// Init leaves at most one label active, which is how the shown one is found. activeSelf ignores
// the parents, so this also answers while the page is hidden.
const scene::Text* Wheel_Sector::shownText() const {
  for (const scene::Text* t : {_text_small.get(), _text_big.get()})
    if (t && t->node().activeSelf()) return t;
  return nullptr;
}

// ---- Arrow -----------------------------------------------------------------------------------------

void Arrow::onCreated() { anim = scene::Handle<scene::AnimationPlayer>(node().getComponent<scene::AnimationPlayer>()); }

void Arrow::Tick() {
  // The tick is counted even when there is no animation to play.
  ++ticks_;
  scene::AnimationPlayer* player = anim.get();
  if (!player) return;
  player->setSpeed(anim_speed);
  player->play("tick");
}

// ---- WheelButton -----------------------------------------------------------------------------------

void WheelButton::onCreated() {
  wheelRect = node().findChild("Icon");
  scene::Handle<WheelButton> self(this);
  if (auto* button = node().getComponent<scene::Button>())
    clicks_ += button->onClick.subscribe([self] {
      WheelButton* b = self.get();
      scene::Node* picture = b ? b->wheelRect.get() : nullptr;
      if (!picture) return;
      // The resting turn is stopped first, as both tweens write the same angle. The quick turn has
      // no follow-up of its own; turnForever runs again when the button is next enabled.
      b->turn_.kill();
      const float z = picture->transform().localEulerAngles().z;
      b->turn_ = shell::rotateZTo(picture, z + 1000.f, 1.f).setEase(tween::Ease::Linear);
    });
}

void WheelButton::onEnable() { turnForever(); }

void WheelButton::turnForever() {
  // Enabling the button again must not leave two turns running on one picture.
  turn_.kill();
  scene::Node* picture = wheelRect.get();
  if (!picture) return;
  // Each loop goes on from where the last ended: one turn at a time, started again at its end.
  const float z = picture->transform().localEulerAngles().z;
  scene::Handle<WheelButton> self(this);
  // A slow turn at rest: drawn at the ambient pace, not the display's.
  turn_ = shell::rotateZTo(picture, z + 360.f, kTurnSeconds).setEase(tween::Ease::Linear).setAmbient().onComplete([self] {
    // The chain ends here when the button is hidden, and onEnable starts it anew.
    if (WheelButton* b = self.get(); b && b->node().activeInHierarchy()) b->turnForever();
  });
}

// ---- Wheel_Controller ------------------------------------------------------------------------------

Wheel_Controller* Wheel_Controller::Instance() { return g_instance.get(); }

void Wheel_Controller::onCreated() {
  g_instance = scene::Handle<Wheel_Controller>(this);
  scene::Node& root = node();
  // The wheel's root object is the page the lobby shows it on (this template's parent).
  parent = root.parent() ? root.parent() : &root;
  wheel = need(root, "Disc");
  yellow_back = need(root, "Glow");
  icon = need(root, "Disc/Hub/Icon");
  btn_glow = need(root, "Buttons/StopGlow");
  arrow_back = need(root, "Pointer/ArrowBack");
  arrow = need(root, "Pointer/Arrow");
  lights = need(root, "Disc/Lights");
  spinButton = needComponent<scene::Button>(root, "Buttons/Spin");
  stopButton = needComponent<scene::Button>(root, "Buttons/Stop");
  SpinBtnAnim = needComponent<scene::AnimationPlayer>(root, "Buttons/Spin");
  StopBtnAnim = needComponent<scene::AnimationPlayer>(root, "Buttons/Stop");
  arrow_comp = needComponent<Arrow>(root, "Pointer/Arrow");
  p_sys_star_1 = needComponent<scene::ParticleEmitter>(root, "Stars1");
  p_sys_star_2 = needComponent<scene::ParticleEmitter>(root, "Stars2");
  class_ribbon = needComponent<shell::Ribbon_Controller>(root, "Ribbon");
  for (int i = 0; i < sector_count; ++i)
    sectors[static_cast<std::size_t>(i)] = needComponent<Wheel_Sector>(root, "Disc/Sectors/Sector" + std::to_string(i));
  scene::Handle<Wheel_Controller> self(this);
  if (scene::Button* b = spinButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &Wheel_Controller::Spin));
  if (scene::Button* b = stopButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &Wheel_Controller::Stop));
  motion_ = WheelMotion(spin_direction);
}

void Wheel_Controller::onDestroy() {
  clicks_.clear();
  // A newer wheel may already have taken the slot, and its handle must survive the end of the old
  // one.
  if (g_instance.get() == this) g_instance.reset();
}

// An index out of range gives null, so callers can pass the segment from the data and test just
// the result.
Wheel_Sector* Wheel_Controller::sector(int i) const {
  return i >= 0 && i < sector_count ? sectors[static_cast<std::size_t>(i)].get() : nullptr;
}

// Returns true when the roll is drawn now and false when it is put off. A single roll can wait: a
// later one replaces it.
bool Wheel_Controller::Init(const WheelData& data, float timer) {
  // Spinning, Stopping, Highlighted, Finished and Collected all count as rolling, since redrawing
  // then would change the sectors under a running roll.
  const bool rolling = state_ != State::Empty && state_ != State::Loaded && state_ != State::Idle &&
                       state_ != State::Closed;
  if (rolling) {
    // The roll on screen is the server's last one; the next is drawn when its popup has closed.
    pending_ = std::make_pair(data, timer);
    return false;
  }
  apply(data, timer);
  return true;
}

void Wheel_Controller::apply(const WheelData& data, float timer) {
  data_ = data;
  callback_timer = timer;
  motion_.reset();
  // From here until the next Stop, WhenReported answers false at once.
  report_ = Report::None;
  reportWaiters_.clear();
  for (int i = 0; i < sector_count; ++i) {
    Wheel_Sector* s = sector(i);
    if (!s) continue;
    const auto& sec = data.sectors[static_cast<std::size_t>(i)];
    // Colours repeat every three sectors, and face and text share the index: sector 4 takes entry
    // 1 of both lists. The angle is the sector's number times the width of one sector.
    s->Init(i, sec.text, sector_colors[static_cast<std::size_t>(i % 3)], text_colors[static_cast<std::size_t>(i % 3)],
            WheelMotion::kSectorDegrees * static_cast<float>(i));
    // Undoes the pulse that startHighlight puts on the winning sector. The alpha comes after Init,
    // which writes the whole colour.
    if (scene::Node* t = s->getTextTrans()) t->transform().setLocalScale({1.f, 1.f, 1.f});
    if (scene::Image* face = s->getImage()) setAlpha(face, 1.f);
  }
  if (scene::Button* b = spinButton.get()) {
    b->setInteractable(true);
    b->node().transform().setLocalScale({1.f, 1.f, 1.f});
  }
  if (scene::Button* b = stopButton.get()) {
    b->setInteractable(false);
    // Stop is both disabled and scaled to nothing, leaving Spin as the one usable button.
    b->node().transform().setLocalScale({0.f, 0.f, 1.f});
  }
  if (scene::Node* glow = btn_glow.get()) glow->setActive(false);
  // A roll that is not allowed is still drawn, but Spin refuses to start from Loaded.
  state_ = data.allowed ? State::Idle : State::Loaded;
}

// Opening without a playable roll is just logged; the entrance plays all the same.
void Wheel_Controller::StartGrow() {
  if (state_ == State::Loaded || state_ == State::Empty) {
    Log::warning("wheel: opened without a roll to draw");
  }
  stopTask(grow_);
  grow_ = startTask([](scene::Handle<Wheel_Controller> self) -> Task {
    if (auto* w = self.get())
      for (auto& s : w->sectors)
        if (s) s->node().transform().setLocalScale({0.f, 0.f, 1.f});
    co_await WaitSeconds(0.5);
    if (auto* w = self.get()) {
      if (auto* r = w->class_ribbon.get()) r->PlayForward(1.f);
      shell::scaleTo(w->icon.get(), {1.5f, 1.5f, 1.f}, 0.5f).setEase(tween::Ease::OutBack);
    }
    co_await WaitSeconds(0.1);
    // Both start and length are staggered: sector i starts 0.02 s after the one before and grows
    // for 0.05 + 0.02 i seconds, so sector 5 takes 0.15 s.
    for (int i = 0; i < sector_count; ++i) {
      // Fetched anew in each round because the wheel may be destroyed during the short wait.
      auto* w = self.get();
      if (!w) co_return;
      if (auto* s = w->sector(i))
        shell::scaleTo(&s->node(), {1.f, 1.f, 1.f}, 0.05f + 0.02f * static_cast<float>(i)).setEase(tween::Ease::OutBack);
      co_await WaitSeconds(0.02);
    }
  }(scene::Handle<Wheel_Controller>(this)));
  if (scene::Node* glow = yellow_back.get()) {
    // Size and alpha share one duration, ease and delay, so the glow grows and brightens together,
    // up to an alpha of 0.3.
    glow->transform().setLocalScale({0.f, 0.f, 1.f});
    shell::scaleTo(glow, {1.f, 1.f, 1.f}, kShineSeconds).setEase(tween::Ease::OutQuart).setDelay(kShineDelay);
    if (auto* g = glow->getComponent<scene::Graphic>()) {
      setAlpha(g, 0.f);
      fadeGraphic(g, 0.3f, kShineSeconds).setEase(tween::Ease::OutQuart).setDelay(kShineDelay);
    }
  }
}

void Wheel_Controller::playPressed(const char* button, const char* clip) {
  // Any name other than "spin" means the stop button.
  scene::AnimationPlayer* p = std::string_view(button) == "spin" ? SpinBtnAnim.get() : StopBtnAnim.get();
  if (p) p->play(clip);
}

void Wheel_Controller::Spin() {
  if (state_ != State::Idle) return;
  int r = 0;
  // pickIndex, when set, replaces the random choice. Its result is clamped to the list, so with
  // five entries a 9 becomes 4. The list must not be empty, or the clamp bounds would cross.
  if (pickIndex) {
    r = std::clamp(pickIndex(static_cast<int>(angle_errors.size())), 0, static_cast<int>(angle_errors.size()) - 1);
  } else {
    // Static, so the generator is seeded once and its sequence runs on from spin to spin.
    static std::mt19937 rng{std::random_device{}()};
    r = std::uniform_int_distribution<int>(0, static_cast<int>(angle_errors.size()) - 1)(rng);
  }
  // The index picked above selects just an entry of angle_errors; the segment comes from the roll.
  // If the motion refuses, nothing has changed yet and the wheel stays Idle.
  if (!motion_.spin(data_.segment, angle_errors[static_cast<std::size_t>(r)])) return;
  state_ = State::Spinning;
  if (scene::Button* b = spinButton.get()) b->setInteractable(false);
  playPressed("spin", "pressed");
  stopTask(buttons_);
  buttons_ = startTask([](scene::Handle<Wheel_Controller> self) -> Task {
    if (auto* w = self.get()) {
      int shown = 0;
      link::Settings* settings = link::Settings::instance();
      Preferences* prefs = settings ? &settings->preferences() : nullptr;
      if (prefs) {
        if (!prefs->hasKey(kStopGlowKey)) prefs->setInt(kStopGlowKey, 0);
        shown = prefs->getInt(kStopGlowKey, 0);
      }
      scene::Node* glow = w->btn_glow.get();
      // The hint glows while the stored count is 0, 1 or 2, that is for three spins, and then
      // stays off. Without preferences the count stays 0 here, so it glows on each spin.
      if (glow && shown <= 2) {
        glow->setActive(true);
        if (auto* g = glow->getComponent<scene::Graphic>()) {
          setAlpha(g, 0.f);
          fadeGraphic(g, 1.f, 0.4f).setEase(tween::Ease::OutCubic).setLoops(20, tween::LoopType::Yoyo);
        }
        if (prefs) {
          prefs->setInt(kStopGlowKey, shown + 1);
          prefs->save();
        }
      } else if (glow) {
        glow->setActive(false);
      }
    }
    // Stop opens for presses 0.3 s after the spin began, together with its entrance clip.
    co_await WaitSeconds(0.3);
    if (auto* w = self.get()) {
      w->playPressed("stop", "coming");
      if (scene::Button* b = w->stopButton.get()) b->setInteractable(true);
    }
  }(scene::Handle<Wheel_Controller>(this)));
  // The pointer stays at 20 for the whole roll; OnRewardEndEvent moves it back to 0.
  shell::moveAnchoredX(arrow_back.get(), 20.f, 0.5f).setEase(tween::Ease::OutQuart);
  shell::moveAnchoredX(arrow.get(), 20.f, 0.5f).setEase(tween::Ease::OutQuart);
  sound("Wheel Click");
  if (auto* s = shell::SoundManager::instance()) s->PlayLoop("Wheel Rotate");
}

void Wheel_Controller::Stop() {
  // The state is tested first, so motion_.stop() is called only during a spin. If it refuses, the
  // wheel keeps spinning and no report is sent.
  if (state_ != State::Spinning || !motion_.stop()) return;
  state_ = State::Stopping;
  if (scene::Button* b = stopButton.get()) b->setInteractable(false);
  playPressed("stop", "pressed");
  // Set before sending, because the reply may come inside the call and is accepted only in the
  // Sent state.
  report_ = Report::Sent;
  if (sendRolled) {
    scene::Handle<Wheel_Controller> self(this);
    sendRolled([self](bool delivered) {
      Wheel_Controller* w = self.get();
      // A second reply to the same report finds the state already settled and is dropped.
      if (!w || w->report_ != Report::Sent) return;
      w->report_ = delivered ? Report::Delivered : Report::Failed;
      // The list is moved out before the calls, so a callback that loads a new roll, which clears
      // reportWaiters_, does not disturb this loop.
      auto waiters = std::move(w->reportWaiters_);
      w->reportWaiters_.clear();
      for (auto& done : waiters) done(delivered);
    });
  } else {
    Log::error("wheel: no way to send the roll report; nothing will be credited");
    // Marked as failed so that WhenReported answers false instead of waiting for a reply; the
    // wheel still comes to rest as usual.
    report_ = Report::Failed;
  }
  sound("Wheel Click");
  if (auto* s = shell::SoundManager::instance()) s->PitchLoopSound(motion_.stopSeconds());
}

// Calls done at once when the outcome is known, and with false when no report was sent for this
// roll. While a report is under way the callback is kept until the reply comes, so it may run
// before or after this returns.
void Wheel_Controller::WhenReported(std::function<void(bool delivered)> done) {
  if (!done) return;
  if (report_ == Report::Delivered || report_ == Report::Failed) {
    done(report_ == Report::Delivered);
    return;
  }
  if (report_ == Report::None) {
    done(false);
    return;
  }
  reportWaiters_.push_back(std::move(done));
}

void Wheel_Controller::writeRotation() {
  if (scene::Node* w = wheel.get()) w->transform().setLocalEulerAngles({0.f, 0.f, motion_.rotation()});
}

void Wheel_Controller::onUpdate(float dt) {
  if (!motion_.turning()) return;
  // The step comes first, since the rotation, tick speed and peg count read below must all belong
  // to this frame.
  motion_.step(dt);
  writeRotation();
  if (Arrow* a = arrow_comp.get()) {
    a->anim_speed = motion_.tickSpeed();
    // One tick a frame at most however many pegs passed (a fast frame would only restart the clip).
    if (motion_.pegsPassed() > 0) a->Tick();
  }
  // This relies on turning() being false once the wheel rests; otherwise the highlight would start
  // again on each frame.
  if (motion_.phase() == WheelMotion::Phase::Resting) startHighlight();
}

void Wheel_Controller::startHighlight() {
  state_ = State::Highlighted;
  if (Wheel_Sector* s = sector(data_.segment)) {
    shell::scaleTo(s->getTextTrans(), {1.3f, 1.3f, 1.f}, 0.3f)
        .setEase(tween::Ease::OutCubic)
        .setLoops(20, tween::LoopType::Yoyo);
    fadeGraphic(s->getImage(), 0.8f, 0.3f).setEase(tween::Ease::OutCubic).setLoops(20, tween::LoopType::Yoyo);
  }
  for (auto* p : {p_sys_star_1.get(), p_sys_star_2.get()})
    if (p) p->play();
  if (scene::Node* l = lights.get()) {
    // The running light clip is stopped first, as it could write over the alphas set below.
    if (auto* anim = l->getComponent<scene::AnimationPlayer>()) anim->stop();
    const auto& children = l->children();
    for (const auto& child : children) {
      const auto& inner = child->children();
      if (!inner.empty()) setAlpha(inner.front()->getComponent<scene::Graphic>(), 0.3f);
    }
    const std::size_t count = children.size();
    if (count > 0) {
      auto bulb = [&](std::size_t i) -> scene::Image* {
        // The index wraps around, so with 12 bulbs segment 11 lights bulbs 11 and 0.
        const auto& inner = children[i % count]->children();
        return inner.empty() ? nullptr : inner.front()->getComponent<scene::Image>();
      };
      light_a = scene::Handle<scene::Image>(bulb(static_cast<std::size_t>(data_.segment)));
      light_b = scene::Handle<scene::Image>(bulb(static_cast<std::size_t>(data_.segment) + 1));
      // The two bulbs either side of the winning index blink from the dimmed 0.3 up to full; a
      // missing bulb is null and fadeGraphic skips it.
      for (scene::Image* img : {light_a.get(), light_b.get()})
        fadeGraphic(img, 1.f, 0.1f).setEase(tween::Ease::OutCubic).setLoops(50, tween::LoopType::Yoyo);
    }
  }
  stopTask(highlight_);
  highlight_ = startTask([](scene::Handle<Wheel_Controller> self, float wait) -> Task {
    co_await WaitSeconds(wait);
    if (auto* w = self.get()) {
      // The state changes before the event, so a listener that calls OnGetRewardEvent straight
      // away finds Finished and moves it on to Collected.
      w->state_ = State::Finished;
      OnWheelFinish.raise();
    }
    co_await WaitSeconds(0.5);
  }(scene::Handle<Wheel_Controller>(this), callback_timer));
}

void Wheel_Controller::FadeShine(float delay) {
  if (scene::Node* glow = yellow_back.get())
    fadeGraphic(glow->getComponent<scene::Graphic>(), 0.f, 0.4f).setEase(tween::Ease::OutQuart).setDelay(delay);
}

// Hides the whole page, not just the wheel. The task handle is not kept, so each call runs its own
// course and a later one does not replace it.
void Wheel_Controller::DisableAfterDelay(float delay) {
  startTask([](scene::Handle<Wheel_Controller> self, float wait) -> Task {
    co_await WaitSeconds(wait);
    if (auto* w = self.get())
      if (scene::Node* p = w->parent.get()) p->setActive(false);
  }(scene::Handle<Wheel_Controller>(this), delay));
}

void Wheel_Controller::OnGetRewardEvent(int count) {
  // The state moves on only from Finished, but the event below is raised whatever the state.
  if (state_ == State::Finished) state_ = State::Collected;
  if (OnGetReward.subscriberCount() > 0) OnGetReward.raise(count);
}

void Wheel_Controller::OnRewardEndEvent() {
  // Must come before apply, which sets Idle or Loaded for a waiting roll. With no roll waiting the
  // state stays Closed, and Init then draws the next one directly.
  state_ = State::Closed;
  // The pointer goes back out for the next roll, and a reply that came during this one is drawn.
  shell::moveAnchoredX(arrow_back.get(), 0.f, 0.5f).setEase(tween::Ease::OutQuart);
  shell::moveAnchoredX(arrow.get(), 0.f, 0.5f).setEase(tween::Ease::OutQuart);
  if (pending_) {
    // The waiting roll is taken out and cleared before it is drawn, so it cannot be drawn again at
    // the next close.
    auto [data, timer] = std::move(*pending_);
    pending_.reset();
    apply(data, timer);
  }
  // Raised last, so listeners find the next roll already in place.
  if (OnEndReward.subscriberCount() > 0) OnEndReward.raise();
}

void registerWheelComponents(scene::ComponentRegistry& registry) {
  registry.add<Wheel_Sector>("Wheel_Sector");
  registry.add<Arrow>("Arrow");
  registry.add<WheelButton>("WheelButton");
  registry.add<Wheel_Controller>("Wheel_Controller")
      .prop("spin_direction", [](Wheel_Controller& w, scene::PropertyInput& in) {
        // The property is reduced to a sign: -7 gives -1, while 0 and 5 give 1. Input that is not
        // an integer is refused and the field keeps its value.
        int d = 1;
        if (!in.integer(d)) return false;
        w.spin_direction = d < 0 ? -1 : 1;
        return true;
      });
}

}  // namespace tess::rewards
