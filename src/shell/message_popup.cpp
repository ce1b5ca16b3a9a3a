/*
 * Fills the card's nodes from the message data and wires its buttons, so that a click runs the
 * caller's action and then asks the popup queue to hide the card.
 */
#include "shell/message_popup.h"

#include "platform/core/log.h"
#include "shell/popups_manager.h"

namespace tess::shell {

void MessagePopup::onCreated() {
  FadePopup::onCreated();
  title_ = require<scene::Text>("Card/Title");
  text_ = require<scene::Text>("Card/Text");
  primary_ = require<scene::Button>("Card/Buttons/Primary");
  primaryLabel_ = require<scene::Text>("Card/Buttons/Primary/Label");
  secondary_ = require<scene::Button>("Card/Buttons/Secondary");
  secondaryLabel_ = require<scene::Text>("Card/Buttons/Secondary/Label");
  close_ = require<scene::Button>("Card/Close");
}

void MessagePopup::Initialize(const IViewDataContainer* data) {
  const auto* d = dynamic_cast<const MessagePopupData*>(data);
  if (!d) {
    Log::error("MessagePopup: expected its message data");
    return;
  }
  // Earlier subscriptions go first; otherwise a card initialised again would run its old actions
  // along with the new ones.
  clicks_.clear();
  if (auto* t = title_.get()) t->setText(d->title);
  if (auto* t = text_.get()) t->setText(d->text);
  if (auto* t = primaryLabel_.get()) t->setText(d->primaryLabel);
  if (auto* t = secondaryLabel_.get()) t->setText(d->secondaryLabel);
  if (auto* b = secondary_.get()) b->node().setActive(!d->secondaryLabel.empty());
  if (auto* b = close_.get()) b->node().setActive(d->showClose);
  bind(primary_.get(), d->onPrimary);
  bind(secondary_.get(), d->onSecondary);
  bind(close_.get(), d->onClose);
}

void MessagePopup::bind(scene::Button* button, Action action) {
  if (!button) return;
  scene::Handle<MessagePopup> self(this);
  clicks_ += button->onClick.subscribe([self, action] {
    if (auto* p = self.get()) p->close(action);
  });
}

void MessagePopup::close(const Action& action) {
  if (action) action();
  // The action runs first and may itself change which popup is current, so the queue is asked to
  // hide only when this card is still the current one.
  if (auto* m = PopupsManager::Instance(); m && m->currentPopup() == this) m->HidePopup();
}

}  // namespace tess::shell
