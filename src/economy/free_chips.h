#pragma once
// The free-chips screen's rewarded videos and the two ad popups.
//
// FreeChipsMenu: the screen's payouts, "+" and the configuration's amounts.
// FreeChipsVideoButton (one per colour): reads "Watch video" while the server allows a video of its
// colour, else counts the time left down as HH:MM:SS (total hours); tapped while allowed it asks the
// ads manager for a video of its colour, tapped while not it shakes its clock. When a countdown
// that the server started reaches zero, the button asks the server once again (the try-view of its
// colour with the free-chips body); an answer with no time left, or none readable, does not ask again.
// WatchAdPopup: a queued popup offering red chips for a video; GET leads to the free-chips screen.
// NoAdsPopup: says that no video can be shown now; its button closes it.
//
// Main thread.

#include <functional>

#include "link/hub_requests.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/fade_popup.h"

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::economy {

// Makes the four nameable in UI templates.
void registerFreeChipsComponents(scene::ComponentRegistry& registry);

// On the free-chips screen's root; the payout texts default to "Card/Red/Amount" and
// "Card/Gold/Amount" below it.
class FreeChipsMenu : public scene::Component {
 public:
  static FreeChipsMenu* instance();
  // The payouts of the latest configuration: shown now, or when the screen is first made.
  static void SetPayouts(int redChips, int goldChips);
  scene::Handle<scene::Text> _redRewardText, _goldRewardText;
  void SetChips(int redChips, int goldChips);

 protected:
  void onCreated() override;
  void onDestroy() override;
};

// On a video button; its parts default to the button on its node, the child "Clock" and the text
// of the child "Label".
class FreeChipsVideoButton : public scene::Component,
                             public scene::PointerDownHandler,
                             public scene::PointerUpHandler,
                             public scene::PointerEnterHandler,
                             public scene::PointerExitHandler {
 public:
  using Type = link::VideoType;
  static constexpr const char* kShakeId = "freevideo";
  // A tap while the server says wait shakes the clock this long.
  static constexpr float kShakeSeconds = 0.5f;
  // The clock to the next video is written again this often (in real time).
  static constexpr double kTickSeconds = 1.0;

  // Where the buttons reach the rest of the client; unset ones do nothing.
  struct Services {
    std::function<void(Type)> showVideo;  // the ads manager's video of the colour
    std::function<void(Type)> askAgain;   // the try-view of the colour, with the free-chips body
    Event<bool, int, Type>* tryViewAnswers = nullptr;  // the hub's try-view answers
  };
  static Services& services();

  Type _type = Type::Red;
  scene::Handle<scene::Button> button;
  scene::NodeHandle timer;  // the clock that shakes
  scene::Handle<scene::Text> textTimer;
  bool available = true;
  bool pressed = false;  // held down
  bool entered = false;  // the pointer is inside

  void OnTryViewVideo(bool canView, int ms, Type type);
  // The button's click: a video of its colour while the server allows one.
  void OnClick();

  // A press stops the clock's shake; released inside, an unavailable button shakes it anew.
  void onPointerDown(scene::PointerEvent& e) override;
  void onPointerUp(scene::PointerEvent& e) override;
  void onPointerEnter(scene::PointerEvent& e) override;
  void onPointerExit(scene::PointerEvent& e) override;
  bool counting() const { return TryVideoCouroutine.running(); }

 protected:
  void onCreated() override;
  void onStart() override;

 private:
  void listenToAnswers();
  void startCountdown(int ms);
  void showLabel();
  void shakeClock();
  bool listening_ = false;
  bool showsLabel_ = true;
  TaskHandle TryVideoCouroutine;
  SubscriptionBag subs_;
};

class WatchAdPopup : public shell::FadePopup {
 public:
  static constexpr std::string_view kPopupName = "WatchAdPopup";
  // Whether a red-chips video is ready now (the ads manager), and the way to the free-chips screen.
  struct Services {
    std::function<bool()> redVideoReady;
    std::function<void()> openFreeChips;
  };
  static Services& services();

  struct DataContainer : shell::IViewDataContainer {};

  void Initialize(const shell::IViewDataContainer* data) override;
  void WatchButtonListener();
  void CloseButtonListener();

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Text> _title, _description, _buttonText;
  scene::Handle<scene::Button> watch_, close_;
  SubscriptionBag clicks_;
};

// Its template's root is inactive: it takes no touches until shown.
class NoAdsPopup : public scene::Component {
 public:
  // It grows and darkens what is behind it this long, and shrinks and clears as long.
  static constexpr float kShowSeconds = 0.3f;
  static NoAdsPopup* instance();
  scene::NodeHandle panelRect;
  scene::Handle<scene::Image> fadeImage;
  scene::Handle<scene::Text> messageText, buttonText;
  scene::Handle<scene::Button> okButton;

  void Show();
  void Hide();
  bool shown() const { return shown_; }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  bool shown_ = false;
  SubscriptionBag clicks_;
};

}  // namespace tess::economy
