/*
 * Runs the table's small popups: fades them, wires their buttons and passes what they ask of the
 * lobby to a shared set of callbacks. Those that are looked up from outside record themselves in a
 * static handle per type when they are created. A button or node that is not set is skipped. The
 * chips panel staggers its animations in units of kStep, so their order rests on the delays alone.
 */
#include "table/table_popups.h"

#include "link/account.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/transform_tweens.h"
#include "platform/scene/while_alive.h"
#include "shell/graphic_fade.h"
#include "table/look_tweens.h"

namespace tess::table {
namespace {

// One handle for each type T, overwritten whenever another of that type is created; nothing puts
// an older one back.
template <class T>
scene::Handle<T>& currentOf() {
  static scene::Handle<T> handle;
  return handle;
}

void callService(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

TablePopupServices& tablePopupServices() {
  static TablePopupServices services;
  return services;
}

// ---- fading popups --------------------------------------------------------------------------------------

void FadingTablePopup::onCreated() {
  // A group set beforehand wins, then the node's own, then a new one, so show and hide have a
  // group to fade.
  if (!_canvasGroup.get()) {
    scene::CanvasGroup* g = node().getComponent<scene::CanvasGroup>();
    if (!g) g = node().addComponent<scene::CanvasGroup>();
    _canvasGroup = g;
  }
}

Task FadingTablePopup::show(shell::Action beforeShow, shell::Action afterShow) {
  if (beforeShow) beforeShow();
  tween::Tween fade = fadeGroup(_canvasGroup, 1.f, kFadeSeconds).setId(animationId());
  co_await fade;
  // Read again after the wait, because the group may be gone by then. show turns the flag on only
  // here, once the fade is over.
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setBlocksRaycasts(true);
  if (afterShow) afterShow();
}

Task FadingTablePopup::hide(shell::Action beforeHide, shell::Action afterHide) {
  if (beforeHide) beforeHide();
  // Done before the fade, unlike in show, so a popup on its way out takes no more taps.
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setBlocksRaycasts(false);
  tween::Tween fade = fadeGroup(_canvasGroup, 0.f, kFadeSeconds).setId(animationId());
  co_await fade;
  if (afterHide) afterHide();
}

void ChooseTablePopup::onCreated() {
  FadingTablePopup::onCreated();
  scene::Handle<ChooseTablePopup> self(this);
  if (scene::Button* b = closeButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &ChooseTablePopup::CloseButtonListener));
}

void ChooseTablePopup::Initialize(const shell::IViewDataContainer* data) {
  for (const scene::NodeHandle& item : _items) {
    scene::Node* n = item.get();
    if (!n) continue;
    for (const auto& c : n->components())
      if (auto* view = dynamic_cast<shell::IInitializeableView*>(c.get())) view->Initialize(data);
  }
}

RichGameUnavailablePopup* RichGameUnavailablePopup::instance() { return currentOf<RichGameUnavailablePopup>().get(); }

void RichGameUnavailablePopup::onCreated() {
  FadingTablePopup::onCreated();
  currentOf<RichGameUnavailablePopup>() = scene::Handle<RichGameUnavailablePopup>(this);
  scene::Handle<RichGameUnavailablePopup> self(this);
  if (scene::Button* b = buyChipsButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &RichGameUnavailablePopup::BuyChipsButtonListener));
  if (scene::Button* b = closeButton.get())
    clicks_ += b->onClick.subscribe(scene::whileAlive(self, &RichGameUnavailablePopup::CloseButtonListener));
}

// From the table or from the lobby alike: back to the lobby first, then its store.
void RichGameUnavailablePopup::BuyChipsButtonListener() {
  callService(tablePopupServices().goMenuFromGame);
  // An unset service is skipped, so with neither set the click just hides the popup.
  callIfSet(tablePopupServices().switchMenuElement, kStoreScreen);
  Hide();
}

// ---- the leave confirmation --------------------------------------------------------------------------------

SureLeave* SureLeave::instance() { return currentOf<SureLeave>().get(); }

void SureLeave::Open() {
  if (SureLeave* s = instance()) s->node().setActive(true);
}

void SureLeave::Close() {
  if (SureLeave* s = instance()) s->node().setActive(false);
}

void SureLeave::onCreated() {
  // Recorded before the node is switched off below: Open finds the component through this handle
  // while the node is inactive.
  currentOf<SureLeave>() = scene::Handle<SureLeave>(this);
  for (const auto* button : {&noButton, &yesButton})
    if (scene::Button* b = button->get()) clicks_ += b->onClick.subscribe([] { Close(); });
  // Hidden until it is opened.
  node().setActive(false);
}

void SureLeave::onEnable() {
  scene::Image* image = fadeImage.get();
  if (!image) return;
  // A fade left over from an earlier opening would go on writing the colour, so it is stopped
  // before the restart.
  tween::killTarget(image->lifetimeToken());
  // The same colour with alpha 0, so only the opacity moves: by default from 0 to 0.65.
  render::Color clear = fadeColor;
  clear.a = 0.f;
  image->setColor(clear);
  colorTo(scene::Handle<scene::Graphic>(image), fadeColor, kFadeSeconds);
}

// ---- the player's chips and level badge -------------------------------------------------------------------

PlayerIngameChipsPanel* PlayerIngameChipsPanel::instance() { return currentOf<PlayerIngameChipsPanel>().get(); }

void PlayerIngameChipsPanel::onCreated() { currentOf<PlayerIngameChipsPanel>() = scene::Handle<PlayerIngameChipsPanel>(this); }

// Stops the bar's earlier tweens first, so a widening under way does not fight the shrink. OpenExp
// therefore has to call this before it starts its own widening.
void PlayerIngameChipsPanel::shrinkBadge() {
  if (scene::Node* bar = cicrleRect.get()) {
    scene::stopTweens(*bar);
    scene::sizeTo(*bar, {kBadgeSide, kBadgeSide}, kStep);
  }
}

namespace {

// Turns `node` about the vertical axis to `degrees` (or by them, `relative`) after `delay`.
void turnY(const scene::NodeHandle& h, float degrees, float delay, bool relative) {
  scene::Node* n = h.get();
  if (!n) return;
  scene::NodeHandle handle = h;
  tween::delay(n->lifetimeToken(), delay).onComplete([handle, degrees, relative] {
    scene::Node* node = handle.get();
    if (!node) return;
    // The angle is read when the delay ends, not at the call, so relative turns build on one
    // another.
    const scene::Vec3 now = node->transform().localEulerAngles();
    scene::rotateTo(*node, {now.x, relative ? now.y + degrees : degrees, now.z}, PlayerIngameChipsPanel::kStep);
  });
}

}  // namespace

// The fades and the shrink start at once, the circle turns after one kStep and the level after
// two. The targets are absolute, so a second call ends at the same angles.
void PlayerIngameChipsPanel::Close() {
  fadeGroup(chipsCanvasGroup, 0.f, kStep);
  fadeGroup(expCanvasGroup, 0.f, kStep);
  shrinkBadge();
  turnY(circleParentRect, 90.f, kStep, false);
  turnY(levelRect, 0.f, 2 * kStep, false);
}

void PlayerIngameChipsPanel::OpenExp() {
  fadeGroup(chipsCanvasGroup, 0.f, kStep);
  shrinkBadge();
  turnY(circleParentRect, 90.f, kStep, true);
  // Starts at 2 kStep, when the turn above, begun at 1 kStep and lasting one, is due to end: from
  // 0 degrees the circle goes to 90 and back to 0.
  turnY(circleParentRect, -90.f, 2 * kStep, true);
  if (scene::Text* t = levelText.get()) t->setText(std::to_string(link::Account::current().level));
  // Waits until 3 kStep, when both turns are due to be over, then widens from 68 to 350 at an
  // unchanged height of 68.
  if (scene::Node* bar = cicrleRect.get()) scene::sizeTo(*bar, {kBarWidth, kBadgeSide}, kStep).setDelay(3 * kStep);
  fadeGroup(expCanvasGroup, 1.f, kStep).setDelay(3 * kStep);
}

void PlayerIngameChipsPanel::CloseExp() {
  fadeGroup(expCanvasGroup, 0.f, kStep);
  shrinkBadge();
  turnY(circleParentRect, 90.f, kStep, false);
  turnY(levelRect, 0.f, 2 * kStep, false);
}

}  // namespace tess::table
