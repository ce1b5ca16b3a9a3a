/*
 * Turns pointer, toggle, input and timer events into visible changes on interface nodes. A
 * component subscribes to its source when it is created or started, and its handler then picks a
 * colour, sprite, scale, fill or alpha and writes it at once or through a tween. References to
 * other widgets are handles looked up at the moment of use, so a missing one usually just drops
 * that part of the effect. Tweens that loop without end are kept in members, because they must be
 * killed before a new one drives the same value.
 */
#include "shell/widgets.h"

#include <algorithm>
#include <random>

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "shell/graphic_fade.h"
#include "shell/node_tweens.h"

namespace tess::shell {
namespace {

// An empty string is blank too, since all_of is true over an empty range. Only space, tab, newline
// and carriage return count as white space; any other character makes the text count as filled.
bool blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// Does nothing when the graphic is unset or gone, so callers can pass optional references
// unchecked.
void paintGraphic(const scene::Handle<scene::Graphic>& g, render::Color c) {
  if (auto* graphic = g.get()) graphic->setColor(c);
}

void activate(const scene::NodeHandle& n, bool on) {
  if (auto* node = n.get()) node->setActive(on);
}

}  // namespace

// ---- CountDownTimer ---------------------------------------------------------------------------

CountDownTimer::CountDownTimer(float duration, float intervalInSeconds, TaskHost& host,
                               std::function<void(float)> onTick)
    : state_(std::make_shared<State>()), host_(host) {
  state_->duration = duration;
  // An interval of 0 would never bring the remaining time down and a negative one would raise it,
  // so both fall back to one second.
  state_->interval = intervalInSeconds > 0.f ? intervalInSeconds : 1.f;
  state_->onTick = std::move(onTick);
}

CountDownTimer::~CountDownTimer() { task_.stop(); }

// Restarts from the full duration, because the remaining time lives inside the task. The paused
// flag is not cleared: a timer started while paused gives no tick until Resume().
void CountDownTimer::Start() {
  task_.stop();
  task_ = host_.startTask(run(state_));
}

void CountDownTimer::Stop() { task_.stop(); }

// Static, and holding its own reference to the state, so the task never reads the timer object
// itself. Pause() and Resume() reach it through the shared flag.
Task CountDownTimer::run(std::shared_ptr<State> state) {
  float t = state->duration;
  WaitSeconds step(state->interval);
  while (t > 0.f) {
    // A paused timer waits here, counting nothing, until it is resumed.
    while (state->paused) co_await step;
    // Time comes off before the tick, so the callback gets what is left: duration 2.5 with
    // interval 1 gives 1.5, 0.5 and -0.5.
    t -= state->interval;
    if (state->onTick) state->onTick(t);
    // This wait also follows the last tick, so the task ends one interval after the callback has
    // received 0 or less.
    co_await step;
  }
}

// ---- validators --------------------------------------------------------------------------------

std::string ValidatableInputField::InputText() const {
  auto* f = _inputField.get();
  return f ? f->text() : std::string();
}

// Changes only the look: IsValid stays as the screen set it. Background, container and message are
// handled separately, so a field lacking one of them still shows the others.
void ValidatableInputField::ShowError(const std::string& message) {
  if (auto* f = _inputField.get()) {
    if (auto* img = f->node().getComponent<scene::Image>()) img->setSprite(_invalidBackground);
  }
  activate(_errorMessageContainer, true);
  if (auto* t = _errorMessage.get()) t->setText(message);
}

void ValidatableInputField::HideError() {
  if (auto* f = _inputField.get()) {
    if (auto* img = f->node().getComponent<scene::Image>()) img->setSprite(_validBackground);
  }
  activate(_errorMessageContainer, false);
  if (auto* t = _errorMessage.get()) t->setText({});
}

void ValidatableInputField::HighlightError() {
  scene::Node* n = _errorMessageContainer.get();
  if (!n) return;
  // The tween callbacks hold a handle rather than the raw pointer, since they run on later frames
  // when the node may be gone.
  scene::NodeHandle h(n);
  tween::ShakeOptions options;
  options.strength = {20.f, 0.f, 0.f};
  options.vibrato = 10;
  options.randomness = 90.f;
  options.snapping = false;
  tween::shake(
      n->lifetimeToken(), [h] { return h ? h->transform().anchoredPosition() : scene::Vec2{}; },
      [h](scene::Vec2 p) {
        if (auto* node = h.get()) node->transform().setAnchoredPosition(p);
      },
      1.f, options);
}

void ValidateInputEmptiness::onCreated() {
  auto* f = node().getComponent<scene::InputField>();
  if (!f) {
    Log::error("ValidateInputEmptiness: '{}' has no text input", node().name());
    return;
  }
  inputField_ = f;
  // Replaces whatever content type the input had, even when validationType was left at None.
  f->contentType = validationType;
  scene::Handle<ValidateInputEmptiness> self(this);
  typed_ = f->onValueChanged.subscribe(scene::whileAlive(self, &ValidateInputEmptiness::OnCharacterTyped));
}

bool ValidateInputEmptiness::Validate() {
  auto* f = inputField_.get();
  // A missing input counts as invalid, so a form with a badly wired field can't pass.
  isValid_ = f && !blank(f->text());
  activate(warningGameobject, !isValid_);
  paintGraphic(borderImage, isValid_ ? defaultColor : warningColor);
  return isValid_;
}

void ValidateInputEmptiness::OnCharacterTyped(const std::string& text) {
  // Clearing the field leaves a shown warning in place. Any other text hides it, even a single
  // space that Validate() would still reject; isValid_ changes only in Validate().
  if (text.empty()) return;
  activate(warningGameobject, false);
  paintGraphic(borderImage, defaultColor);
}

void EnableWhenValid::onStart() {
  auto* d = countryDropdown.get();
  if (!d) return;
  scene::Handle<EnableWhenValid> self(this);
  // Only later changes are handled. The current choice is not applied here, so the target and
  // label keep their initial look until the first change.
  changed_ = d->onValueChanged.subscribe(scene::whileAlive(self, &EnableWhenValid::CheckTargetAvailability));
}

void EnableWhenValid::CheckTargetAvailability(int index) {
  auto* t = target.get();
  if (index != 0) {
    if (t) t->setInteractable(true);
    activate(warningGameobject, false);
    paintGraphic(scene::Handle<scene::Graphic>(label.get()), selectedColor);
    paintGraphic(borderImage, defaultColor);
  } else {
    if (t) {
      // The text goes as well, so an entry made under an earlier choice doesn't linger in the
      // disabled input. The warning and border are left as they are.
      t->setText("");
      t->setInteractable(false);
    }
    paintGraphic(scene::Handle<scene::Graphic>(label.get()), placeholderColor);
  }
}

// Judges the choice alone, not the target's text; a missing drop-down counts as nothing chosen.
// Success hides the warning but leaves the border, which CheckTargetAvailability() repaints when
// an entry is picked.
bool EnableWhenValid::Validate() {
  auto* d = countryDropdown.get();
  if (d && d->value() != 0) {
    activate(warningGameobject, false);
    return true;
  }
  activate(warningGameobject, true);
  paintGraphic(borderImage, warningColor);
  return false;
}

bool ValidateForm(const std::vector<InputItem>& items, EnableWhenValid* dropdown) {
  bool valid = true;
  for (const auto& item : items) {
    // Validate() stands left of && so that it runs even after a failure; swapped, the first empty
    // field would keep later ones from showing their warnings. A field that is gone is skipped and
    // doesn't fail the form.
    if (auto* f = item.Field.get()) valid = f->Validate() && valid;
  }
  if (dropdown) valid = dropdown->Validate() && valid;
  return valid;
}

// ---- press and toggle feedback -----------------------------------------------------------------

scene::Node* OnButtonClickScale::target() const {
  // Without an assigned object the component scales its own node.
  scene::Node* n = _object.get();
  return n ? n : &node();
}

// The size is read once, at start; a scale given to the node later is replaced by this one at the
// next release.
void OnButtonClickScale::onStart() { startSize = target()->transform().localScale(); }
void OnButtonClickScale::onPointerDown(scene::PointerEvent&) { target()->transform().setLocalScale(pressedSize); }
void OnButtonClickScale::onPointerUp(scene::PointerEvent&) { target()->transform().setLocalScale(startSize); }

void OnToggleDownSwitchColor::onStart() {
  auto* t = node().getComponent<scene::Toggle>();
  if (!t) return;
  scene::Handle<OnToggleDownSwitchColor> self(this);
  changed_ = t->onValueChanged.subscribe(scene::whileAlive(self, &OnToggleDownSwitchColor::Toggled));
  // The event reports changes only, so the present state has to be applied by hand once.
  Toggled(t->isOn());
}

void OnToggleDownSwitchColor::Toggled(bool on) { paintGraphic(graphic, on ? toggledColor : untoggledColor); }

void OnToggleDownSwitchSprite::onStart() {
  auto* t = node().getComponent<scene::Toggle>();
  if (!t) return;
  scene::Handle<OnToggleDownSwitchSprite> self(this);
  changed_ = t->onValueChanged.subscribe(scene::whileAlive(self, &OnToggleDownSwitchSprite::Toggled));
  Toggled(t->isOn());
}

void OnToggleDownSwitchSprite::Toggled(bool on) {
  if (auto* i = image.get()) i->setSprite(on ? toggledSprite : untoggledSprite);
}

namespace {
std::vector<scene::Handle<OnToggleDownSwitchColor_TalkPanel>>& talkPanelInstances() {
  // One list shared by all the panel's toggles, which lets ResetColors() reach them without a
  // reference to the panel. It holds handles, not ownership.
  static std::vector<scene::Handle<OnToggleDownSwitchColor_TalkPanel>> list;
  return list;
}
}  // namespace

void OnToggleDownSwitchColor_TalkPanel::onStart() {
  toggle_ = node().getComponent<scene::Toggle>();
  if (auto* t = toggle_.get()) {
    scene::Handle<OnToggleDownSwitchColor_TalkPanel> self(this);
    changed_ = t->onValueChanged.subscribe(scene::whileAlive(self, &OnToggleDownSwitchColor_TalkPanel::Toggled));
  }
  // Registered even without a toggle, so ResetColors() repaints such a component too.
  talkPanelInstances().push_back(this);
}

void OnToggleDownSwitchColor_TalkPanel::onDestroy() {
  auto& list = talkPanelInstances();
  // Compares with this as well as testing for dead handles, so the entry goes whether or not its
  // handle still counts as alive during destruction.
  std::erase_if(list, [this](const auto& h) { return !h.alive() || h.get() == this; });
}

void OnToggleDownSwitchColor_TalkPanel::Toggled(bool on) {
  paintGraphic(symbolImage, on ? symbolToggledColor : symbolDefaultColor);
  paintGraphic(circleImage, on ? circleToggledColor : circleDefaultColor);
  paintGraphic(circleImage2, on ? circleToggledColor : circleDefaultColor);
}

void OnToggleDownSwitchColor_TalkPanel::SetDefaultColors() {
  paintGraphic(symbolImage, symbolDefaultColor);
  paintGraphic(circleImage, circleDefaultColor);
  paintGraphic(circleImage2, circleDefaultColor);
}

// Repaints only: the toggles keep their values, so one that is on looks untoggled until its next
// change or pointer release.
void OnToggleDownSwitchColor_TalkPanel::ResetColors() {
  for (const auto& h : talkPanelInstances())
    if (auto* c = h.get()) c->SetDefaultColors();
}

void OnToggleDownSwitchColor_TalkPanel::onPointerDown(scene::PointerEvent&) {
  paintGraphic(symbolImage, pressedColor);
  paintGraphic(circleImage, pressedColor);
  // Hides the second circle while pressed; the release paints it with a whole colour again, which
  // also replaces this alpha.
  if (auto* g = circleImage2.get()) g->setAlpha(0.f);
}

void OnToggleDownSwitchColor_TalkPanel::onPointerUp(scene::PointerEvent&) {
  auto* t = toggle_.get();
  // Returns from the pressed look to the one matching the toggle's current value; with no toggle
  // that is the untoggled look.
  Toggled(t && t->isOn());
}

void OnTriggerSwapColor::onStart() {
  // The graphic's own colour becomes the released colour, so it must have its resting colour
  // before this component starts.
  if (auto* g = graphic.get()) upColor = g->color();
}
void OnTriggerSwapColor::paint(render::Color c) { paintGraphic(graphic, c); }
void OnTriggerSwapColor::onPointerDown(scene::PointerEvent&) {
  isDown_ = true;
  inArea_ = true;
  paint(downColor);
}
void OnTriggerSwapColor::onPointerUp(scene::PointerEvent&) {
  isDown_ = false;
  // A release outside needs no paint, because onPointerExit() has already put the up colour back.
  if (inArea_) paint(upColor);
}
void OnTriggerSwapColor::onPointerExit(scene::PointerEvent&) {
  inArea_ = false;
  if (isDown_) paint(upColor);
}
void OnTriggerSwapColor::onPointerEnter(scene::PointerEvent&) {
  inArea_ = true;
  // Sliding back in with the press still held restores the down colour; merely hovering changes
  // nothing.
  if (isDown_) paint(downColor);
}

// ---- RandomToggle -------------------------------------------------------------------------------

void RandomToggle::OnValueChange(bool isOn) {
  // Listeners hear of the change before the fades and the turn are started.
  if (ValueChange.subscriberCount() > 0) ValueChange.raise(isOn);
  if (isOn)
    On();
  else
    Off();
}

// The two fades run together as a cross-fade, over 0.375 s after the call (0.125 delay plus 0.25),
// well inside the one-second turn.
void RandomToggle::On() {
  fadeAlpha(_grayImage, 0.f, kFadeSeconds, kFadeDelay, tween::kDefaultEase);
  fadeAlpha(_greenImage, 1.f, kFadeSeconds, kFadeDelay, tween::kDefaultEase);
  Rotate();
}

void RandomToggle::Off() {
  fadeAlpha(_grayImage, 1.f, kFadeSeconds, kFadeDelay, tween::kDefaultEase);
  fadeAlpha(_greenImage, 0.f, kFadeSeconds, kFadeDelay, tween::kDefaultEase);
  Rotate();
}

void RandomToggle::Rotate() {
  scene::Node* n = _rectTransform.get();
  if (!n) n = &node();
  const float z = n->transform().localEulerAngles().z;
  // The goal is relative to the current angle: from 0 with _angle 360 the tween runs to 360, a
  // full turn that ends facing the same way.
  rotateZTo(n, z + static_cast<float>(_angle), kTurnSeconds).setEase(_ease);
}

// ---- ButtonGlowAnimation ------------------------------------------------------------------------

void ButtonGlowAnimation::StartAnimation() {
  // Ends earlier pulses and puts both glows back to full size, so each new pulse swings between 1
  // and its smaller scale, two seconds each way.
  StopAnimation();
  if (auto* g = _glow1.get())
    pulse1_ = scaleTo(&g->node(), {0.6f, 0.6f, 1.f}, 2.f).setEase(tween::Ease::OutBack).setLoops(-1, tween::LoopType::Yoyo);
  if (auto* g = _glow2.get())
    pulse2_ = scaleTo(&g->node(), {0.75f, 0.75f, 1.f}, 2.f).setEase(tween::Ease::OutBack).setLoops(-1, tween::LoopType::Yoyo);
}

void ButtonGlowAnimation::StopAnimation() {
  pulse1_.kill();
  pulse2_.kill();
  // The scale is reset after the kill, since a pulse stopped midway would leave its glow shrunken.
  if (auto* g = _glow1.get()) g->node().transform().setLocalScale({1, 1, 1});
  if (auto* g = _glow2.get()) g->node().transform().setLocalScale({1, 1, 1});
}

// Works on alpha while the pulses work on scale, so showing or hiding doesn't disturb the
// breathing.
void ButtonGlowAnimation::Show() {
  fadeAlpha(_glow1, 1.f, kFadeSeconds, 0.f, tween::kDefaultEase);
  fadeAlpha(_glow2, 1.f, kFadeSeconds, 0.f, tween::kDefaultEase);
}

void ButtonGlowAnimation::Hide() {
  fadeAlpha(_glow1, 0.f, kFadeSeconds, 0.f, tween::kDefaultEase);
  fadeAlpha(_glow2, 0.f, kFadeSeconds, 0.f, tween::kDefaultEase);
}

// ---- ButtonLoader -----------------------------------------------------------------------------

tween::Tween ButtonLoader::fill(float to) {
  // Only one fill may drive the amount at a time. The new one starts from wherever the old one
  // stopped, so completing at 0.3 runs from 0.3 to 1 without a jump.
  fill_.kill();
  scene::Image* img = _loader.get();
  // With no image the caller gets an empty tween.
  if (!img) return {};
  scene::Handle<scene::Image> h(img);
  fill_ = tween::to<float>(
      img->node().lifetimeToken(), [h] { return h ? h->fillAmount() : 0.f; },
      scene::whileAlive(h, &scene::Image::setFillAmount),
      to, 0.3f);
  return fill_;
}

tween::Tween ButtonLoader::StartLoading() { return fill(0.5f); }
tween::Tween ButtonLoader::CompleteLoading() { return fill(1.f); }
tween::Tween ButtonLoader::CancelLoading() { return fill(0.f); }
tween::Tween ButtonLoader::Hide() { return fadeAlpha(scene::Handle<scene::Graphic>(_loader.get()), 0.f, 0.3f, 0.f, tween::kDefaultEase); }

void ButtonLoader::ResetLoader() {
  if (auto* i = _loader.get()) {
    i->setFillAmount(0.f);
    // White also brings back the opacity that Hide() faded out, so the loader can be seen on its
    // next use.
    i->setColor(render::Color::white());
  }
}

// ---- UI_Button_Effects --------------------------------------------------------------------------

void UI_Button_Effects::breathe(float seconds) {
  // Swings between the alpha the glow has now and maxAlpha, so callers set the low end just before
  // calling. The old loop has to go first, or both would write the alpha.
  glow_.kill();
  glow_ = fadeAlpha(glow, maxAlpha, seconds, 0.f, tween::kDefaultEase).setLoops(-1, tween::LoopType::Yoyo);
}

void UI_Button_Effects::onEnable() {
  if (auto* p = back_particle.get()) {
    p->setSimulationSpeed(1.f);
    p->play();
  }
  if (auto* g = glow.get()) g->setAlpha(minAlpha);
  breathe(1.f);
}

void UI_Button_Effects::onPointerDown(scene::PointerEvent&) {
  if (auto* p = back_particle.get()) p->setSimulationSpeed(5.f);
  scaleTo(banner_rect.get(), {to_scale, to_scale, 1.f}, 0.05f);
  if (animate_glow) {
    if (auto* g = glow.get()) g->setAlpha(minAlpha);
    // The glow beats faster while pressed, 0.3 s each way instead of 1 s.
    breathe(0.3f);
  }
}

// Shared by release and exit, so it also runs when the pointer leaves without having pressed.
void UI_Button_Effects::released() {
  if (auto* p = back_particle.get()) p->setSimulationSpeed(1.f);
  // The 0.3 s delay outlasts the 0.05 s press scale, so even a quick tap shows the banner at its
  // pressed size before it shrinks back.
  scaleTo(banner_rect.get(), {normal_scale, normal_scale, 1.f}, 0.1f).setDelay(0.3f);
  // From here the glow swings from 0 up to maxAlpha, not from minAlpha as after onEnable().
  if (auto* g = glow.get()) g->setAlpha(0.f);
  breathe(1.f);
}

void UI_Button_Effects::onPointerUp(scene::PointerEvent&) { released(); }
void UI_Button_Effects::onPointerExit(scene::PointerEvent&) { released(); }

void UI_Button_Effects::onPointerClick(scene::PointerEvent&) {
  scene::Image* img = shine_effect.get();
  if (!img) return;
  // Back to the start on every click, since the previous sweep left the offset at 0.5; the shine
  // then crosses from -0.5 to 0.5 in half a second.
  img->uvOffset.y = -0.5f;
  scene::Handle<scene::Image> h(img);
  tween::to<float>(
      img->node().lifetimeToken(), [h] { return h ? h->uvOffset.y : 0.f; },
      [h](float y) {
        if (auto* i = h.get()) i->uvOffset.y = y;
      },
      0.5f, 0.5f);
}

// ---- UI_Reset -----------------------------------------------------------------------------------

void UI_Reset::Save() {
  // Each call replaces the earlier snapshot. An image or raw image the node lacks is not recorded,
  // and a copy saved earlier for it stays.
  const auto& t = node().transform();
  rect_ = RectTransform_Copy{t.anchoredPosition(), t.sizeDelta(), t.localScale(), t.worldRotationZ()};
  if (auto* raw = node().getComponent<scene::RawImage>()) {
    raw_ = RawImage_Copy{raw->enabled(), raw->color(), raw->texture, raw->raycastTarget()};
  }
  if (auto* img = node().getComponent<scene::Image>()) {
    image_ = Image_Copy{img->enabled(), img->color(), img->sprite(), img->raycastTarget()};
  }
}

// Does nothing before the first Save(). The snapshot is kept, so it can be restored repeatedly,
// and the components are looked up anew in case one has gone since.
void UI_Reset::Load() {
  if (rect_) {
    auto& t = node().transform();
    t.setAnchoredPosition(rect_->anchoredPosition);
    t.setSizeDelta(rect_->sizeDelta);
    t.setLocalScale(rect_->localScale);
    // Rotation was saved in world terms, unlike the local scale and anchored position, so it must
    // be put back through the world setter.
    t.setWorldRotationZ(rect_->rotation);
  }
  if (raw_) {
    if (auto* raw = node().getComponent<scene::RawImage>()) {
      raw->setEnabled(raw_->enabled);
      raw->setColor(raw_->color);
      raw->texture = raw_->texture;
      raw->setRaycastTarget(raw_->raycastTarget);
    }
  }
  if (image_) {
    if (auto* img = node().getComponent<scene::Image>()) {
      img->setEnabled(image_->enabled);
      img->setColor(image_->color);
      img->setSprite(image_->sprite);
      img->setRaycastTarget(image_->raycastTarget);
    }
  }
}

}  // namespace tess::shell
