/*
 * Keeps one popup on screen at a time as a small state machine: current_ and hasCurrent_ say who
 * holds the screen, showing_ and hiding_ which fade is running. A request goes to showNow or to
 * the queue, the end of a fade comes back through shown or hidden, and hidden pulls the next popup
 * with showNext. Input changes go through setInput, which drops repeats.
 */
#include "shell/popups_manager.h"

#include <string>

namespace tess::shell {
scene::Node* PopupsManager::instantiatePopup(std::string_view className) {
  scene::World* w = world();
  const scene::TemplateLibrary* templates = w ? w->resources().templates : nullptr;
  if (!templates) {
    Log::error("popup '{}': no template library is set", className);
    return nullptr;
  }
  scene::Node* parent = container.get() ? container.get() : &node();
  return templates->instantiate("Popups/" + std::string(className), parent);
}

void PopupsManager::ShowPopup(BasePopup* popup) {
  if (!popup) return;
  if (hasCurrent_ && !current_) {
    // The current popup went away without finishing its hide; the queue moves on.
    hasCurrent_ = false;
    showing_ = hiding_ = false;
  }
  // Popups can be waiting while none is current, so a new request joins the end and order is kept.
  if (hasCurrent_ || !queue_.empty()) {
    queue_.emplace_back(popup);
    if (!hasCurrent_) {
      showNext();
    } else {
      // The template overload switched input off before it knew the popup had to wait; input stays
      // off only if the current popup is still fading in.
      restoreInput();
    }
    return;
  }
  showNow(popup);
}

void PopupsManager::showNow(BasePopup* popup) {
  current_ = popup;
  hasCurrent_ = true;
  showing_ = true;
  hiding_ = false;
  setInput(false);
  // Handles, not pointers, because either object may be gone when the fade ends.
  scene::Handle<PopupsManager> self(this);
  scene::Handle<BasePopup> handle(popup);
  popup->Show({}, [self, handle] {
    if (auto* m = self.get()) m->shown(handle);
  });
}

void PopupsManager::shown(scene::Handle<BasePopup> popup) {
  // Ignores a show that HidePopup cut short or that belongs to an earlier popup.
  if (!(current_ == popup) || !showing_) return;
  showing_ = false;
  setInput(true);
}

void PopupsManager::HidePopup() {
  BasePopup* popup = current_.get();
  if (!popup) {
    Log::warning("HidePopup: no popup is shown");
    return;
  }
  if (hiding_) return;
  if (showing_) {
    // The show is cut short; its completion would otherwise turn input on during the hide.
    showing_ = false;
    setInput(true);
  }
  hiding_ = true;
  scene::Handle<PopupsManager> self(this);
  scene::Handle<BasePopup> handle(popup);
  popup->Hide({}, [self, handle] {
    if (auto* m = self.get()) m->hidden(handle);
  });
}

void PopupsManager::hidden(scene::Handle<BasePopup> popup) {
  if (!(current_ == popup)) return;
  current_.reset();
  hasCurrent_ = false;
  hiding_ = false;
  showNext();
}

void PopupsManager::showNext() {
  while (!queue_.empty()) {
    // A popup destroyed while it waited gives an empty handle here and is skipped.
    scene::Handle<BasePopup> next = queue_.front();
    queue_.pop_front();
    if (BasePopup* p = next.get(); p && !p->node().destroying()) {
      showNow(p);
      return;
    }
  }
  setInput(true);
}

void PopupsManager::onUpdate(float) {
  if (hasCurrent_ && !current_) {
    Log::warning("the current popup was destroyed before its hide completed; showing the next one");
    hasCurrent_ = false;
    showing_ = hiding_ = false;
    showNext();
  }
}

void PopupsManager::setInput(bool enabled) {
  // Block and release stay paired: a repeated request neither takes a second block nor calls
  // inputSwitch again.
  if (inputHeld_ == !enabled) return;
  inputHeld_ = !enabled;
  if (inputSwitch) {
    inputSwitch(enabled);
  } else if (enabled) {
    block_.release();
  } else if (EventSystemManager* input = EventSystemManager::Instance()) {
    block_ = input->Block();
  }
}

}  // namespace tess::shell
