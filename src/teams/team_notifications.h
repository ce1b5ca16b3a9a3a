#pragma once
// The team notifications: a floating button with a counter (bottom right in the lobby, mirrored
// bottom left at a table and over the team screens) and the side panel that lists them, each row
// with the answers that fit its kind. The stored pages come from the team server (page 1 after
// every welcome), live ones from the notification event. The button lives as long as the scene.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "shell/scroll.h"
#include "shell/views.h"
#include "shell/widgets.h"
#include "teams/notification_feed.h"

namespace tess::link {
class TeamRequests;
}

namespace tess::teams {

// What the notifications use of the rest of the client; set by the wiring.
struct TeamNotificationsServices {
  link::TeamRequests* requests = nullptr;
  std::function<void()> updateTeamMembers;
  std::function<void(const std::string&)> toast;  // a failed answer, no reply or a server fault
};
TeamNotificationsServices& teamNotificationsServices();

// One notification as a list entry.
struct NotificationData : shell::IViewDataContainer {
  explicit NotificationData(link::NotificationBody b) : body(std::move(b)) {}
  link::NotificationBody body;
};

// The text and the buttons of a row of each kind; none for a kind no row shows.
struct NotificationLook {
  std::string text;
  std::string greenText;
  bool redShown = false;
};
std::optional<NotificationLook> notificationLook(const link::NotificationBody& n);

class TeamNotification : public scene::Component, public shell::IScrollItem {
 public:
  scene::RectTransform& RectTransform() override { return node().transform(); }
  void Initialize(const shell::IViewDataContainer* data) override;
  void ReInitialize(const shell::IViewDataContainer* data) override { Initialize(data); }
  void GreenButtonListener();
  void RedButtonListener();

  const std::string& Id() const { return _data.id; }
  std::string text() const;
  std::string greenText() const;
  bool redShown() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void fill();
  void answerInvite(bool accept);
  void answerRequest(bool accept);
  void setBusy(bool busy);

  scene::Handle<scene::Text> _text, _greenButtonText, _rejectText;
  scene::NodeHandle _redButton, _greenButton;
  link::NotificationBody _data;
  bool shown_ = false;
  SubscriptionBag _disposables;
};

class NotificationsPanel : public shell::BaseView {
 public:
  static constexpr float kSlideSeconds = 0.4f;
  bool IsOpened() const { return _isOpened; }
  shell::VerticalScrollView* List() const { return _verticalScroll.get(); }
  void OrientationChange(int orientation);  // 0 left, 1 right
  // The list shows these rows (replacing what it showed); a row added at the top; one removed.
  void ShowRows(const std::vector<link::NotificationBody>& rows);
  void PushRow(const link::NotificationBody& row);
  void RemoveRow(const std::string& id);
  float width() const;
  // One notification shown for a moment beside the parked panel, outside the list: it slides in
  // over 0.5 s, and 3 s after the call slides back and is destroyed (or at once with its row's
  // removal).
  void ShowAutoHide(const link::NotificationBody& body);
  static constexpr float kAutoHideSlideSeconds = 0.5f;
  static constexpr float kAutoHideShownSeconds = 3.f;
  static constexpr float kAutoHideMargin = 70.f;
  TeamNotification* autoHideRow(const std::string& id) const;

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void dropAutoHide(const std::string& id);

  scene::Handle<shell::VerticalScrollView> _verticalScroll;
  std::map<std::string, scene::Handle<TeamNotification>> _autoHideList;
  int _orientation = 1;
  bool _isOpened = false;
};

class TeamNotifications : public scene::Component {
 public:
  enum class Orientation { Left = 0, Right = 1 };
  static constexpr const char* kRowTemplate = "Team/TeamNotification";
  static constexpr float kLeftX = 158.f;

  static TeamNotifications* Instance();

  // The event of live notifications (the hub's). Nothing is fetched before the first welcome.
  void Initialize(const Event<std::string>* live);
  // After each welcome (the sign-in's and every reconnection's): page 1.
  void Refetch();
  void Reset();

  Orientation PanelOrientation() const { return _orientation; }
  void SetPanelOrientation(Orientation o);
  int NotificationsCount() const { return feed_.Count(); }
  std::string counterText() const;
  bool buttonShown() const;
  bool panelOpen() const;
  const NotificationFeed& feed() const { return feed_; }
  NotificationsPanel* panel() const { return _notificationsPanel.get(); }

  void NotificationsButtonListener();
  void ShowPanel();
  void HidePanel();
  void BackdropClickListener() { HidePanel(); }
  void ShowButton();
  void HideButton();
  void ShowButtonGlow();
  void HideButtonGlow();
  void UpdateButtonStatus();
  // A row was answered or dismissed.
  void AnswerDialog(const std::string& id);

  Event<Orientation> OnOrientationChange;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void onLive(const std::string& json);
  void fetch();
  void onRecycle(int first, int last);
  void changeButtonOrientation(Orientation o);

  scene::Handle<NotificationsPanel> _notificationsPanel;
  scene::Handle<shell::ButtonGlowAnimation> _glow;
  scene::NodeHandle _backdrop, _buttonContent, _counter;
  scene::Handle<scene::Text> _notificationsCount, _notificationsText;
  Orientation _orientation = Orientation::Right;
  NotificationFeed feed_;
  bool hiddenByOthers_ = false;
  SubscriptionBag _disposables;
  Subscription live_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tess::teams
