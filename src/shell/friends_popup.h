#pragma once
// The friends-game popup, shown when the player enters the friends room: buy a 24-hour ticket (a
// password) for the friends-game price, start a private table with it, or join a friend's table
// with its password. While a ticket is valid the popup counts down to its end. The popup keeps
// the screen awake while it is shown and restores the sleep setting when it hides.
//
// The table's own steps (partner selection with the password, the seats' loading look and the
// waiting panel) are reached through FriendsTableServices. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "link/friends_games.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/sprites.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "shell/widgets.h"
#include "shell/durations.h"

namespace tess::link {
class FrontEndManager;
}

namespace tess::shell {

struct FriendsTableServices {
  // The create message was allowed: the table becomes the player's, with partner selection and
  // `password` shown on it.
  std::function<void(const std::string& password)> startPartnerSelection;
  // The join was allowed: every seat shows its loading sign and the waiting panel shows.
  std::function<void()> showJoinWaiting;
};

class FriendsPopup : public BaseView {
 public:
  static constexpr float kBuyAgainDelay = durations::kFriendsBuyAgainDelay;

  // Template settings: the error pictures (wrong password, table unavailable).
  render::SpriteHandle wrongPasswordSprite, unavailableSprite;

  FriendsTableServices services;

  static FriendsPopup* instance();

  // The remaining validity as hours (all of them, past 24 too), minutes and seconds: "25:00:00".
  static std::string ticketTimeText(double seconds);

  // Listens to the hub's friends notifications (the app does it when the scene is wired).
  void bindHub(link::FrontEndManager& hub);

  void OnJoin();
  void OnStartGame();
  void OnBuyNow();
  void OnCancel();
  // A gold purchase in the store while the popup is shown.
  void OnGoldPurchased();

  void onPasswordReply(const std::string& text);
  void onPasswordFailed(const std::string& message, int statusCode);
  void onCreateAllow(const link::PayloadMap& payload);
  void onFriendsAllowPlay(const link::PayloadMap& payload);

  bool startGameView() const { return startView_; }
  bool isShown() const { return shown_; }
  std::string timerText() const;
  std::string errorText() const;

 protected:
  void onCreated() override;
  void onStart() override;
  void onDestroy() override;
  Task show(Action beforeShow, Action afterShow) override;
  Task hide(Action beforeHide, Action afterHide) override;

 private:
  void translate();
  void chooseView();
  void showBuyView();
  void showStartView();
  void showError(const render::SpriteHandle& sprite, const std::string& text);
  void hideError();
  Task buyAgainLater();

  scene::Handle<scene::CanvasGroup> group_;
  scene::Handle<scene::Text> ribbon_, leftTitle_, leftDescription_, timer_, timerDescription_, price_, rightTitle_,
      rightDescription_, joinLabel_, buyLabel_, startLabel_, cancelLabel_, placeholder_, error_;
  scene::Handle<scene::Image> priceChip_, errorImage_;
  scene::NodeHandle ticket_, priceBlock_, errorBlock_;
  scene::Handle<scene::Button> join_, start_, buy_, cancel_;
  scene::Handle<scene::InputField> password_;
  std::unique_ptr<CountDownTimer> countdown_;
  TaskHandle buyDelay_;
  bool startView_ = false;
  bool shown_ = false;
  bool sleepBefore_ = true;
  SubscriptionBag clicks_, hubSubs_, purchase_;
  Subscription language_;
  link::FrontEndManager* hub_ = nullptr;
};

}  // namespace tess::shell
