/*
 * Runs the sound and music switches and the press sounds of buttons. A click flips the switch's
 * state, passes it to the channel's manager (or to the settings when there is no manager) and
 * redraws the switch. Changes made elsewhere arrive through the settings' events and only redraw,
 * so they do not write the channel again. In both switches `muted` and `active` mean that the
 * channel plays, while the managers, the settings and `mutedNow` use the opposite sense, hence the
 * negations where the two meet.
 */
#include "shell/audio_toggle.h"

#include <fmt/format.h>

#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "platform/tween/tween.h"
#include "shell/sound.h"

namespace tess::shell {

// The manager's live state wins over the stored switch; with neither present the channel counts as
// on.
bool audioChannelOn(AudioType type) {
  if (type == AudioType::Sound) {
    if (auto* s = SoundManager::instance()) return !s->muted();
    auto* settings = link::Settings::instance();
    return !(settings && settings->isSoundMuted);
  }
  if (auto* m = MusicManager::instance()) return !m->muted();
  auto* settings = link::Settings::instance();
  return !(settings && settings->isMusicMuted);
}

// Tells either the manager or the settings, never both, so one choice is not written twice from
// here.
void setAudioChannelMuted(AudioType type, bool mute) {
  if (type == AudioType::Sound) {
    if (auto* s = SoundManager::instance())
      s->ToggleSfx(mute);
    else if (auto* settings = link::Settings::instance())
      settings->SetSoundMute(mute);
  } else {
    if (auto* m = MusicManager::instance())
      m->ToggleMusic(mute);
    else if (auto* settings = link::Settings::instance())
      settings->SetMusicMute(mute);
  }
}

namespace {
Subscription subscribeChannel(AudioType type, std::function<void(bool)> onChange) {
  link::Settings* s = link::Settings::instance();
  // Without settings the subscription is empty: the switch still works by clicks but does not
  // follow changes made elsewhere.
  if (!s) return {};
  return type == AudioType::Sound ? s->onSoundChange.subscribe(std::move(onChange))
                                  : s->onMusicChange.subscribe(std::move(onChange));
}
}  // namespace

// ---- AudioToggle ------------------------------------------------------------------------------

void AudioToggle::onCreated() {
  button_ = node().getComponent<scene::Button>();
  if (!button_) Log::error("AudioToggle '{}': needs a Button on its node", node().name());
  // The image whose sprite changes is the one on the sliding handle, not one on the button's own
  // node.
  if (scene::Node* h = handle.get()) buttonImage_ = h->getComponent<scene::Image>();
}

void AudioToggle::onStart() {
  scene::Handle<AudioToggle> self(this);
  if (scene::Button* b = button_.get())
    subs_ += b->onClick.subscribe(scene::whileAlive(self, &AudioToggle::OnButtonClick));
  muted = audioChannelOn(audioType);
  SetActiveState(muted);
  subs_ += subscribeChannel(audioType, scene::whileAlive(self, &AudioToggle::OnValueChanged));
}

// One id serves both the handle's and the background's slide, so a single kill stops the pair.
// Index 12 with generation 3 gives "audiotoggle#12.3"; the generation tells apart objects that
// reuse an index.
std::string AudioToggle::tweenId() const {
  return fmt::format("audiotoggle#{}.{}", objectId().index, objectId().generation);
}

void AudioToggle::OnButtonClick() {
  // While the channel plays `muted` is true; a click makes it false, and OnToggle(false) then
  // mutes the channel with `mute` = true.
  muted = !muted;
  OnToggle(muted);
}

void AudioToggle::OnToggle(bool active) {
  // Must come before SetActiveState(): without a handle to slide, that call unlocks the button at
  // once, and locking afterwards would leave it locked.
  if (scene::Button* b = button_.get()) b->setInteractable(false);
  setAudioChannelMuted(audioType, !active);
  SetActiveState(active);
}

void AudioToggle::OnValueChanged(bool mutedNow) {
  muted = !mutedNow;
  SetActiveState(muted);
}

void AudioToggle::SetActiveState(bool active) {
  const std::string id = tweenId();
  // Stops a slide still under way, so that two slides do not pull the same node towards different
  // ends.
  tween::kill(id);
  // Moves only x and reads y and z afresh at each step, so other changes to them survive. A
  // missing node yields an empty tween, which the caller tests for.
  auto slideX = [&](scene::NodeHandle target, float x) {
    scene::Node* n = target.get();
    if (!n) return tween::Tween{};
    return tween::to<float>(
               n->lifetimeToken(), [target] { return target ? target->transform().localPosition().x : 0.f; },
               [target](float v) {
                 if (scene::Node* t = target.get()) {
                   scene::Vec3 p = t->transform().localPosition();
                   t->transform().setLocalPosition({v, p.y, p.z});
                 }
               },
               x, time)
        .setEase(ease)
        .setId(id);
  };
  scene::Handle<AudioToggle> self(this);
  tween::Tween slide = slideX(handle, active ? 80.f : 0.f);
  // Runs after the slide, when the switch may already be gone, hence the handle instead of `this`.
  // The sprite changes only here, at the end of the movement.
  auto finish = [self, active] {
    AudioToggle* t = self.get();
    if (!t) return;
    if (scene::Image* img = t->buttonImage_.get()) img->setSprite(active ? t->activeSprite : t->inactiveSprite);
    if (scene::Button* b = t->button_.get()) b->setInteractable(true);
  };
  // Only the handle's slide unlocks the button; with no handle the final state is applied
  // immediately.
  if (slide)
    slide.onComplete(finish);
  else
    finish();
  slideX(background, active ? 70.f : -70.f);
}

// ---- AudioToggle2 -----------------------------------------------------------------------------

void AudioToggle2::onStart() {
  button_ = node().getComponent<scene::Button>();
  if (!button_) Log::error("AudioToggle2 '{}': needs a Button on its node", node().name());
  scene::Handle<AudioToggle2> self(this);
  if (scene::Button* b = button_.get())
    subs_ += b->onClick.subscribe(scene::whileAlive(self, &AudioToggle2::OnButtonClick));
  muted = audioChannelOn(audioType);
  SetActiveState(muted);
  subs_ += subscribeChannel(audioType, scene::whileAlive(self, &AudioToggle2::OnValueChanged));
}

void AudioToggle2::OnButtonClick() {
  muted = !muted;
  OnToggle(muted);
}

// Unlike AudioToggle, nothing slides and the button is not locked, so each click takes effect at
// once.
void AudioToggle2::OnToggle(bool active) {
  setAudioChannelMuted(audioType, !active);
  SetActiveState(active);
}

void AudioToggle2::OnValueChanged(bool mutedNow) {
  muted = !mutedNow;
  SetActiveState(muted);
}

void AudioToggle2::tintChild(const render::Color& c) {
  if (scene::Image* img = buttonImageChild.get()) img->setColor(c);
}

void AudioToggle2::SetActiveState(bool active) {
  if (scene::Image* img = buttonImage.get()) img->setSprite(active ? activeSprite : inactiveSprite);
  tintChild(active ? activeColor : inactiveColor);
  if (scene::Node* line = buttonImageLine.get()) line->setActive(!active);
}

// Dims the child image as press feedback only; the channel changes in OnButtonClick().
void AudioToggle2::onPointerDown(scene::PointerEvent&) {
  isDown = true;
  tintChild(inactiveColor);
}

void AudioToggle2::onPointerUp(scene::PointerEvent&) {
  isDown = false;
  if (inArea) tintChild(activeColor);
}

void AudioToggle2::onPointerEnter(scene::PointerEvent&) {
  inArea = true;
  if (muted && isDown) tintChild(inactiveColor);
}

// `isDown` stays set when the pointer leaves, so coming back while still pressed dims the image
// again. With the channel off both handlers leave the colour alone, since SetActiveState() has
// already given it the inactive one.
void AudioToggle2::onPointerExit(scene::PointerEvent&) {
  inArea = false;
  if (muted && isDown) tintChild(activeColor);
}

// ---- OnButtonClickPlaySound -------------------------------------------------------------------

namespace {
void play(std::string_view clip) {
  if (SoundManager* s = SoundManager::instance()) s->PlaySingle(clip);
}
}  // namespace

void OnButtonClickPlaySound::onPointerDown(scene::PointerEvent&) {
  pressed = true;
  play("Button Down");
}

void OnButtonClickPlaySound::onPointerUp(scene::PointerEvent&) { pressed = false; }

void OnButtonClickPlaySound::onPointerEnter(scene::PointerEvent&) {
  inArea = true;
  if (pressed) play("Button Down");
}

// `pressed` outlives the exit: press, slide off, slide back and release plays "Button Down",
// "Button Up", "Button Down".
void OnButtonClickPlaySound::onPointerExit(scene::PointerEvent&) {
  inArea = false;
  if (pressed) play("Button Up");
}

}  // namespace tess::shell
