#pragma once
// The popup queue: popups made from the UI templates "Popups/<class name>" are shown one at a time,
// first in, first out; the next one shows when the current one has finished hiding.
//
// Input: the whole UI's input is switched off while a popup fades in and on again when it has
// shown; a popup that has to wait in the queue leaves input as it is, so the popup on screen stays
// usable. A request made while the current popup fades out waits in the queue and shows as soon as
// that hide completes. A popup destroyed by anything other than its own hide no longer holds the
// queue: it is noticed in the next frame and the next popup shows.

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/scene/component.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/event_system_manager.h"
#include "shell/singleton.h"
#include "shell/views.h"

namespace tess::shell {

class PopupsManager : public Singleton<PopupsManager> {
 public:
  // Popups are created under this node (this manager's node when not set).
  scene::NodeHandle container;
  // Replaces the input blocker (EventSystemManager) with another switch; called only when the
  // queue's wish changes.
  std::function<void(bool enabled)> inputSwitch;

  // Creates the popup T from the template "Popups/" + T::kPopupName under the container, fills it
  // with `data` and shows it, or queues it behind the current popup. nullptr (logged) when the
  // template is missing or broken or has no T on its root.
  template <class T>
  T* ShowPopup(const IViewDataContainer* data = nullptr) {
    setInput(false);
    scene::Node* made = instantiatePopup(T::kPopupName);
    T* popup = made ? made->getComponent<T>() : nullptr;
    if (!popup) {
      if (made) {
        Log::error("popup template 'Popups/{}' has no {} on its root", T::kPopupName, T::kPopupName);
        made->destroy();
      }
      restoreInput();
      return nullptr;
    }
    popup->Initialize(data);
    ShowPopup(popup);
    return popup;
  }

  // Shows `popup` now when no popup is current, else puts it at the end of the queue.
  void ShowPopup(BasePopup* popup);
  // Hides the current popup; when its hide completes, the first queued popup shows.
  void HidePopup();

  BasePopup* currentPopup() const { return current_.get(); }
  std::size_t queuedCount() const { return queue_.size(); }

  void onUpdate(float dt) override;
  // Once the current popup is gone before its hide completed: the next update shows the next one.
  bool needsUpdate() const override { return hasCurrent_ && !current_; }

 private:
  scene::Node* instantiatePopup(std::string_view className);
  void showNow(BasePopup* popup);
  void showNext();
  void shown(scene::Handle<BasePopup> popup);
  void hidden(scene::Handle<BasePopup> popup);
  void setInput(bool enabled);
  // Input after a request that did not show its popup at once.
  void restoreInput() { setInput(!showing_); }

  scene::Handle<BasePopup> current_;
  bool hasCurrent_ = false;
  bool showing_ = false;  // the current popup is fading in
  bool hiding_ = false;   // the current popup is fading out
  bool inputHeld_ = false;
  InputBlock block_;
  std::deque<scene::Handle<BasePopup>> queue_;
};

}  // namespace tess::shell
