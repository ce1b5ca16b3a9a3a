#pragma once
// The blocked-account popup: shown when the server refuses a table because the account is
// blocked. It counts down to the end of the block, second by second, and offers the support chat
// and the support e-mail. Fades in over 0.4 s, then takes input; hiding stops the countdown and
// input first, then fades out.

#include <chrono>
#include <memory>
#include <string>

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "shell/widgets.h"
#include "shell/durations.h"

namespace tess::shell {

class BlockedUserPopup : public BaseView {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr float kFade = durations::kPopupFade;
  // The time left of the block is written again this often.
  static constexpr float kTickSeconds = 1.f;

  // Template settings.
  std::string supportChatLink;
  std::string supportEmailLink;

  // "H:M:S" when less than a day remains, else "D:H:M:S", every field unpadded; a time that has
  // run out (or a negative one) is "0:0:0".
  static std::string remainingText(double seconds);

  static BlockedUserPopup* instance();

  // Sets the texts and starts the countdown to `blockedUntil` (an instant, so its time zone is
  // already taken into account); `now` for tests.
  void Initialize(Clock::time_point blockedUntil, Clock::time_point now = Clock::now());
  void OnClose();
  void OnMessenger();
  void OnEmail();

  const std::string& timerText() const;
  bool counting() const { return timer_ && timer_->running(); }

 protected:
  void onCreated() override;
  void onStart() override;
  void onDestroy() override;
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;

 private:
  scene::Handle<scene::CanvasGroup> group_;
  scene::Handle<scene::Text> title_, upper_, lower_, support_, timer_text_;
  scene::Handle<scene::Button> close_, messenger_, email_;
  std::unique_ptr<CountDownTimer> timer_;
  SubscriptionBag clicks_;
};

}  // namespace tess::shell
