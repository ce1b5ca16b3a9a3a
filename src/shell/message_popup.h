#pragma once
// The modal card of the popup queue: a title, a text, one or two buttons and a close mark. Each
// button runs its action, then closes the popup through the queue (PopupsManager::HidePopup).
// Template: "Popups/MessagePopup" with the nodes Card/Title, Card/Text, Card/Buttons/Primary
// (+ /Label), Card/Buttons/Secondary (+ /Label) and Card/Close.

#include <string>

#include "platform/core/event.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/fade_popup.h"

namespace tess::shell {

struct MessagePopupData : IViewDataContainer {
  std::string title;
  std::string text;
  std::string primaryLabel;
  Action onPrimary;
  // An empty label leaves the second button out.
  std::string secondaryLabel;
  Action onSecondary;
  bool showClose = true;
  Action onClose;
};

class MessagePopup : public FadePopup {
 public:
  static constexpr std::string_view kPopupName = "MessagePopup";

  // `data` must be a MessagePopupData (anything else is logged and leaves the popup empty).
  void Initialize(const IViewDataContainer* data) override;

  scene::Text* title() const { return title_.get(); }
  scene::Text* text() const { return text_.get(); }
  scene::Button* primaryButton() const { return primary_.get(); }
  scene::Button* secondaryButton() const { return secondary_.get(); }
  scene::Button* closeButton() const { return close_.get(); }

 protected:
  void onCreated() override;

 private:
  void bind(scene::Button* button, Action action);
  void close(const Action& action);

  scene::Handle<scene::Text> title_, text_, primaryLabel_, secondaryLabel_;
  scene::Handle<scene::Button> primary_, secondary_, close_;
  SubscriptionBag clicks_;
};

}  // namespace tess::shell
