#pragma once
// The fast room is played after watching a rewarded video: one watched video lets the player join
// one fast game. `FastGamePopup` offers the video and, while the server says the next video is not
// available yet, counts down to it; `FastGameEnd` takes the place of the replay questions at the end
// of a fast game and leads back to the lobby.
//
// The countdown and the watched-video flag belong to the class, not to a popup: the server's data
// may arrive while no popup exists, and the popup shows them when it does.
//
// Main thread.

#include <chrono>
#include <functional>
#include <string>

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "table/durations.h"

namespace tess::table {

class Localization_FastGamePopupInGame;

class FastGamePopup : public scene::Component {
 public:
  static constexpr float kBackdropAlpha = 0.78f;
  static constexpr float kSeconds = durations::kFastGamePopup;

  // The one made last that is still alive.
  static FastGamePopup* instance();

  // ---- from the template ----
  scene::NodeHandle panelRect;  // scaled between 0 and 1
  scene::Handle<scene::Image> fadeImage;
  scene::Handle<scene::Text> timerText;
  scene::Handle<scene::Button> videoButton;
  // "Next ad available in ... red chips to play the Fast game.", refreshed while it counts down.
  scene::Handle<Localization_FastGamePopupInGame> fastGameEndLocalization;
  scene::Handle<scene::Button> closeButton;  // the way out without a video (the backdrop)

  // Shows the video (the ads' fast-game video); unset: the button does nothing.
  static std::function<void()> showVideo;

  // The time until the next video may be watched, and whether a watched video (or the server) has
  // paid for the next fast game.
  static std::chrono::milliseconds timeLeft;
  static bool videoViewed;
  // Whether a countdown runs.
  static bool counting();
  // "hh:mm:ss" of the time left (whole days are not shown).
  static std::string TimeLeftText();

  // The server's fast-game data: 0 or less, a video may be watched now (a running countdown ends and
  // its text hides); otherwise the milliseconds until the next one, counted down once a second.
  static void Init(int milliseconds);

  void Show();
  void Hide();

  void onUpdate(float dt) override;
  bool needsUpdate() const override { return counting(); }

 protected:
  void onCreated() override;

 private:
  static void tick();
  static void showCountdown(bool shown);
  void refresh();
  SubscriptionBag clicks_;
};

// The end of a fast game: it fades in over the game end screen, which then goes; its OK button fades
// it out and leaves to the lobby through the game end screen (with the after-game offers).
class FastGameEnd : public scene::Component {
 public:
  static constexpr float kFadeSeconds = durations::kFastGameEndFade;
  static FastGameEnd* instance();

  scene::Handle<scene::Button> okButton;
  scene::Handle<scene::CanvasGroup> canvasGroup;  // this node's group when not set

  void Show();
  void Hide();

 protected:
  void onCreated() override;

 private:
  SubscriptionBag clicks_;
};

}  // namespace tess::table
