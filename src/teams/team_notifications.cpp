/*
 * Fetches stored notifications page by page, takes in live ones as JSON, and turns both into list
 * rows, a counter and answers sent to the server. TeamNotifications is the hub: fetch and onLive
 * put entries into feed_ first, then into the NotificationsPanel, then call UpdateButtonStatus. A
 * TeamNotification row sends its answer itself and, once that is settled, comes back through
 * TeamNotifications::AnswerDialog, which removes the entry from feed and panel by id. Callbacks
 * hold scene handles rather than pointers and look them up on arrival, since a row or the hub may
 * be gone by then.
 */
#include "teams/team_notifications.h"

#include <algorithm>

#include "link/json_fields.h"
#include "link/team_requests.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/event_system_manager.h"
#include "shell/node_tweens.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

namespace lm = LanguageManager;
using namespace parts;

namespace {
// Set in onCreated and emptied in onDestroy. Rows and late replies reach AnswerDialog through it,
// so callers test Instance() for null.
scene::Handle<TeamNotifications> g_instance;

// An answer that the server refused (4xx) is settled; none or a server fault (0, 5xx) is not.
bool settled(int status) { return status >= 400 && status < 500; }
}  // namespace

// One shared object, created on first use. Its members start out empty, so requests,
// updateTeamMembers and toast are each tested before use.
TeamNotificationsServices& teamNotificationsServices() {
  static TeamNotificationsServices s;
  return s;
}

// Builds the sentence and the button labels from the body and the current language, so calling it
// again after a language change gives the new wording. Only an invitation and a join request get
// an Accept label and a red button; the other kinds are plain news with OK.
std::optional<NotificationLook> notificationLook(const link::NotificationBody& n) {
  using T = link::NotificationType;
  const std::string ok = "OK";
  // The type comes as a number, and the switch has no default: a value outside the listed kinds
  // falls through to nullopt, which fill takes as nothing to write.
  switch (static_cast<T>(n.type)) {
    case T::UserAcceptedJoinInvite: return NotificationLook{n.userName + " " + std::string(lm::Notification_JoinedTheTeam()), ok, false};
    case T::UserAcceptedJoinRequest: return NotificationLook{n.teamName + " " + std::string(lm::Notification_AcceptedRequest()), ok, false};
    case T::UserLeft: return NotificationLook{n.userName + " " + std::string(lm::Notification_HasJustLeft()), ok, false};
    case T::UserKicked: return NotificationLook{std::string(lm::Notification_Kicked()), ok, false};
    case T::InvitationFromTeam:
      return NotificationLook{n.userName + " " + std::string(lm::Notification_WantsYouToJoin()) + " " + n.teamName +
                                  std::string(lm::Notification_TeamArmenian()),
                              std::string(lm::Team_Search_Accept()), true};
    case T::RequestToJoinTeam:
      return NotificationLook{n.userName + " " + std::string(lm::Notification_WantsToJoin()), std::string(lm::Team_Search_Accept()), true};
  }
  return std::nullopt;
}

// ---- a row ----------------------------------------------------------------------------------------

void TeamNotification::onCreated() {
  _text = part<scene::Text>(*this, "Text");
  _greenButton = parts::node(*this, "Green");
  _greenButtonText = part<scene::Text>(*this, "Green/Label");
  _redButton = parts::node(*this, "Red");
  _rejectText = part<scene::Text>(*this, "Red/Label");
  onClick(_disposables, *this, "Green", &TeamNotification::GreenButtonListener);
  onClick(_disposables, *this, "Red", &TeamNotification::RedButtonListener);
  // The subscription holds a handle, not this, so a language change that finds the row gone does
  // nothing.
  scene::Handle<TeamNotification> self(this);
  _disposables += lm::OnLanguageChange().subscribe([self] {
    if (auto* s = self.get()) s->fill();
  });
  write(_rejectText, std::string(lm::Notification_Reject()));
}

void TeamNotification::onDestroy() { _disposables.clear(); }

// Called again with other data when the row is reused, so it sets up the row afresh: the body is
// copied, which lets the caller's data go away afterwards, and the buttons are unlocked because an
// answer for the previous notification may have locked them.
void TeamNotification::Initialize(const shell::IViewDataContainer* data) {
  // Null data and data of another container type both give null here, and the row then keeps what
  // it had.
  const auto* d = dynamic_cast<const NotificationData*>(data);
  if (!d) return;
  _data = d->body;
  shown_ = true;
  setBusy(false);
  fill();
}

void TeamNotification::fill() {
  // Written before the guard because the reject label does not depend on the notification. The
  // rest waits for Initialize, since until then _data is only a default record.
  write(_rejectText, std::string(lm::Notification_Reject()));
  if (!shown_) return;
  auto look = notificationLook(_data);
  if (!look) return;
  write(_text, look->text);
  write(_greenButtonText, look->greenText);
  activate(_redButton, look->redShown);
}

std::string TeamNotification::text() const { return read(_text); }
std::string TeamNotification::greenText() const { return read(_greenButtonText); }
bool TeamNotification::redShown() const { return _redButton.get() && _redButton->activeSelf(); }

// Locks or unlocks both buttons together, so that while an answer is on its way neither a second
// press nor the opposite answer can be sent.
void TeamNotification::setBusy(bool busy) {
  for (const auto& h : {_greenButton, _redButton}) {
    if (scene::Node* n = h.get())
      if (auto* b = n->getComponent<scene::Button>()) b->setInteractable(!busy);
  }
}

void TeamNotification::GreenButtonListener() {
  switch (static_cast<link::NotificationType>(_data.type)) {
    case link::NotificationType::InvitationFromTeam: answerInvite(true); break;
    case link::NotificationType::RequestToJoinTeam: answerRequest(true); break;
    // The news kinds need no reply from the server: OK just removes the notification locally.
    default:
      if (auto* n = TeamNotifications::Instance()) n->AnswerDialog(_data.id);
  }
}

void TeamNotification::RedButtonListener() {
  switch (static_cast<link::NotificationType>(_data.type)) {
    case link::NotificationType::InvitationFromTeam: answerInvite(false); break;
    case link::NotificationType::RequestToJoinTeam: answerRequest(false); break;
    // The red button is hidden for the other kinds by fill, so there is nothing to answer here.
    default: break;
  }
}

namespace {
// The end of an answer: the row goes unless no reply or a server fault came (then it stays and
// takes presses again, and the player is told).
void answered(const scene::Handle<TeamNotification>& row, const std::string& id, int status, bool success,
              bool refreshMembers) {
  // A success or a 4xx such as 404 removes the notification; with status 0 or 503 it stays and the
  // toast is shown. The member list is refreshed before the removal, and only when the caller
  // asked for it.
  auto& services = teamNotificationsServices();
  if (success && refreshMembers && services.updateTeamMembers) services.updateTeamMembers();
  if (success || settled(status)) {
    if (auto* n = TeamNotifications::Instance()) n->AnswerDialog(id);
    return;
  }
  Log::warning("teams: a notification's answer failed with status {}; the row stays", status);
  if (services.toast) services.toast(std::string(lm::Team_Info_RequestError()));
  (void)row;
}
}  // namespace

// Sends the answer to a team's invitation. Without a request service the press does nothing, and
// the buttons are not locked either, as no reply would come to unlock them.
void TeamNotification::answerInvite(bool accept) {
  auto* requests = teamNotificationsServices().requests;
  if (!requests) return;
  setBusy(true);
  scene::Handle<TeamNotification> self(this);
  // The id is copied because the row may show another notification, or be gone, when the reply
  // arrives.
  const std::string id = _data.id;
  auto done = [self, id](int status, bool success) {
    // Unlocks the row only if it still shows the notification that was answered. If it was reused
    // meanwhile, its buttons belong to another entry, which may have an answer of its own under
    // way. The removal in answered goes by id and so does not depend on the row.
    if (auto* s = self.get(); s && s->Id() == id) s->setBusy(false);
    answered(self, id, status, success, false);
  };
  // Both outcomes end in the same lambda. A success carries no status, so 200 stands in for it.
  requests->PostAcceptInvite({id, accept}, [done](std::string) { done(200, true); },
                             [done](std::string, int status) { done(status, false); });
}

// Works like answerInvite for a player who asks to join, but passes true for refreshMembers, since
// accepting one can change the team's member list.
void TeamNotification::answerRequest(bool accept) {
  auto* requests = teamNotificationsServices().requests;
  if (!requests) return;
  setBusy(true);
  scene::Handle<TeamNotification> self(this);
  const std::string id = _data.id;
  auto done = [self, id](int status, bool success) {
    if (auto* s = self.get(); s && s->Id() == id) s->setBusy(false);
    answered(self, id, status, success, true);
  };
  requests->PostAcceptRequest({id, accept}, [done](std::string) { done(200, true); },
                              [done](std::string, int status) { done(status, false); });
}

// ---- the panel ------------------------------------------------------------------------------------

void NotificationsPanel::onCreated() { _verticalScroll = part<shell::VerticalScrollView>(*this, "List"); }

float NotificationsPanel::width() const { return node().transform().size().x; }

// Moves the panel to the other edge at once, keeping its open or closed state. It is anchored over
// the full height of that edge, with the pivot on the same side, so x = 0 means fully in view. A
// closed panel 400 wide is placed at 400 on the right or at -400 on the left, just outside.
void NotificationsPanel::OrientationChange(int orientation) {
  _orientation = orientation;
  auto& t = node().transform();
  // A slide still running aims at a position for the old edge and would pull the panel away from
  // the one set below.
  tween::kill(animationId());
  const float w = width();
  if (orientation == 1) {
    t.setAnchors({1.f, 0.f}, {1.f, 1.f});
    t.setPivot({1.f, 0.5f});
    t.setAnchoredPosition({_isOpened ? 0.f : w, 0.f});
  } else {
    t.setAnchors({0.f, 0.f}, {0.f, 1.f});
    t.setPivot({0.f, 0.5f});
    t.setAnchoredPosition({_isOpened ? 0.f : -w, 0.f});
  }
}

// Wraps each body in a new NotificationData and hands the list a whole new collection. An empty
// vector empties the list.
void NotificationsPanel::ShowRows(const std::vector<link::NotificationBody>& rows) {
  shell::VerticalScrollView* list = _verticalScroll.get();
  if (!list) return;
  auto data = std::make_shared<shell::DataList>();
  for (const auto& r : rows) data->push_back(std::make_shared<NotificationData>(r));
  list->Initialize<TeamNotification>(std::move(data), shell::RowTemplate(TeamNotifications::kRowTemplate));
}

void NotificationsPanel::PushRow(const link::NotificationBody& row) {
  shell::VerticalScrollView* list = _verticalScroll.get();
  if (!list) return;
  // Before the first ShowRows the list has no collection to push into, so a live notification that
  // comes before page 1 starts one.
  if (!list->DataCollection()) {
    ShowRows({row});
    return;
  }
  list->Push<TeamNotification>({std::make_shared<NotificationData>(row)}, shell::RowTemplate(TeamNotifications::kRowTemplate));
}

void NotificationsPanel::RemoveRow(const std::string& id) {
  // Done before the list is looked at, so the row shown outside it goes even when the list is
  // absent or does not hold the id.
  dropAutoHide(id);
  shell::VerticalScrollView* list = _verticalScroll.get();
  if (!list || !list->DataCollection()) return;
  const auto& data = *list->DataCollection();
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto* d = dynamic_cast<const NotificationData*>(data[i].get());
    if (d && d->body.id == id) {
      list->RemoveAt(static_cast<int>(i));
      // Returning right after the removal matters: data refers to the list's own collection, which
      // RemoveAt has just changed, so the loop must not go on over it.
      return;
    }
  }
}

// Makes a row outside the list as a child of the panel, so that it can be seen while the panel
// itself is parked. The row is a full TeamNotification, and its buttons answer just as in the
// list.
void NotificationsPanel::ShowAutoHide(const link::NotificationBody& body) {
  scene::World* world = node().world();
  scene::Node* made = world ? scene::instantiate(*world, TeamNotifications::kRowTemplate, &node()) : nullptr;
  auto* row = made ? made->getComponent<TeamNotification>() : nullptr;
  if (!row) {
    Log::error("teams: the notification row cannot be made");
    if (made) made->destroy();
    return;
  }
  // A row already out for the same id has to go first: overwriting its map entry would lose the
  // handle through which it is removed.
  dropAutoHide(body.id);
  // A local is enough here, because the row copies the body in Initialize.
  NotificationData data(body);
  row->Initialize(&data);
  _autoHideList[body.id] = scene::Handle<TeamNotification>(row);
  // Parked on the panel's inner edge (the screen's edge while the panel is parked), at its top.
  // The row is as wide as the list's rows.
  auto& t = made->transform();
  const bool right = _orientation == 1;
  shell::VerticalScrollView* list = _verticalScroll.get();
  const float w = list ? list->node().transform().size().x : width();
  const float h = t.size().y;
  t.setAnchors({right ? 0.f : 1.f, 1.f}, {right ? 0.f : 1.f, 1.f});
  t.setPivot({right ? 0.f : 1.f, 1.f});
  t.setSizeDelta({w, h});
  t.setAnchoredPosition({0.f, -kAutoHideMargin});
  scene::Handle<NotificationsPanel> self(this);
  const std::string id = body.id;
  // The shift is the row's width plus the margin, away from the panel. With a row 400 wide it is
  // -470 on the right and 470 on the left, which leaves a gap of 70 between the row and the
  // panel's edge.
  const float out = right ? -kAutoHideMargin - w : w + kAutoHideMargin;
  shell::moveAnchoredX(made, out, kAutoHideSlideSeconds).onComplete([self, made = scene::NodeHandle(made), id] {
    scene::Node* n = made.get();
    // The row may have been answered and destroyed during the slide out; then there is nothing to
    // bring back.
    if (!n) return;
    // The delay counts from the end of the first slide: 0.5 s out, then 3 - 0.5 = 2.5 s of
    // waiting, so the way back starts 3 s after the call and the row is destroyed at about 3.5 s.
    shell::moveAnchoredX(n, 0.f, kAutoHideSlideSeconds)
        .setDelay(kAutoHideShownSeconds - kAutoHideSlideSeconds)
        .onComplete([self, id] {
          if (auto* p = self.get()) p->dropAutoHide(id);
        });
  });
}

// Gives null both for an id that has no such row and for an entry whose row is already gone.
TeamNotification* NotificationsPanel::autoHideRow(const std::string& id) const {
  auto it = _autoHideList.find(id);
  return it == _autoHideList.end() ? nullptr : it->second.get();
}

// Destroys the row's node if it still exists and forgets the entry. An unknown id is ignored, so
// the end of the slide and an answer may both call it.
void NotificationsPanel::dropAutoHide(const std::string& id) {
  auto it = _autoHideList.find(id);
  if (it == _autoHideList.end()) return;
  if (TeamNotification* row = it->second.get()) row->node().destroy();
  _autoHideList.erase(it);
}

Task NotificationsPanel::show(shell::Action beforeShow, shell::Action afterShow) {
  // Set before the slide, so IsOpened tells where the panel is heading. A press of the button
  // during the movement therefore counts the panel as open, and OrientationChange places it in
  // view.
  _isOpened = true;
  if (beforeShow) beforeShow();
  // The id is what lets OrientationChange stop this slide; hide uses the same one.
  tween::Tween move = shell::moveAnchoredX(&node(), 0.f, kSlideSeconds).setId(animationId());
  co_await move;
  if (afterShow) afterShow();
}

Task NotificationsPanel::hide(shell::Action beforeHide, shell::Action afterHide) {
  _isOpened = false;
  if (beforeHide) beforeHide();
  // Goes 40 further than the panel's own width, so a panel 400 wide ends at 440 on the right or
  // -440 on the left.
  const float w = width() + 40.f;
  tween::Tween move = shell::moveAnchoredX(&node(), _orientation == 1 ? w : -w, kSlideSeconds).setId(animationId());
  co_await move;
  if (afterHide) afterHide();
}

// ---- the button -----------------------------------------------------------------------------------

TeamNotifications* TeamNotifications::Instance() { return g_instance.get(); }

void TeamNotifications::onCreated() {
  g_instance = scene::Handle<TeamNotifications>(this);
  _notificationsPanel = part<NotificationsPanel>(*this, "Panel");
  _backdrop = parts::node(*this, "Backdrop");
  _buttonContent = parts::node(*this, "Button");
  _counter = parts::node(*this, "Button/Count");
  _notificationsCount = part<scene::Text>(*this, "Button/Count/Text");
  _notificationsText = part<scene::Text>(*this, "Panel/Header");
  if (scene::Node* g = node().find("Button/Glow")) _glow = g->getComponent<shell::ButtonGlowAnimation>();
  onClick(_disposables, *this, "Button", &TeamNotifications::NotificationsButtonListener);
  onClick(_disposables, *this, "Backdrop", &TeamNotifications::BackdropClickListener);
  write(_notificationsText, std::string(lm::Notification_Header()));
  scene::Handle<TeamNotifications> self(this);
  _disposables += lm::OnLanguageChange().subscribe([self] {
    if (auto* s = self.get()) write(s->_notificationsText, std::string(lm::Notification_Header()));
  });
  // Has to be subscribed before SetPanelOrientation at the end of this method, which raises the
  // event; otherwise the panel would miss its first placement.
  _disposables += OnOrientationChange.subscribe([self](Orientation o) {
    if (auto* s = self.get())
      if (auto* p = s->_notificationsPanel.get()) p->OrientationChange(static_cast<int>(o));
  });
  // Scrolling asks for further pages through this subscription. It is made only here, so the panel
  // must already have found its list.
  if (auto* p = _notificationsPanel.get()) {
    if (auto* list = p->List()) {
      _disposables += list->OnRecycle.subscribe([self](int first, int last) {
        if (auto* s = self.get()) s->onRecycle(first, last);
      });
    }
  }
  // Both start hidden: the backdrop appears when the panel has opened, the button when there is
  // something to count.
  activate(_backdrop, false);
  activate(_buttonContent, false);
  SetPanelOrientation(Orientation::Right);
}

void TeamNotifications::onDestroy() {
  // Clears the shared handle only if it still points here, so that destroying an old instance does
  // not unregister a newer one.
  if (g_instance.get() == this) g_instance = {};
  _disposables.clear();
  live_.reset();
}

void TeamNotifications::Initialize(const Event<std::string>* live) {
  // Dropping the old subscription first keeps a repeated call from handling each live notification
  // twice. Passing null just stops the live ones.
  live_.reset();
  if (live) {
    scene::Handle<TeamNotifications> self(this);
    live_ = live->subscribe([self](const std::string& json) {
      if (auto* s = self.get()) s->onLive(json);
    });
  }
  SetPanelOrientation(_orientation);
}

void TeamNotifications::Refetch() {
  // The feed is restarted first because fetch takes the page number from it.
  feed_.Restart();
  fetch();
}

void TeamNotifications::Reset() {
  feed_.Clear();
  // Feed and list are emptied together, and the button is updated last because it reads the feed's
  // count.
  if (auto* p = _notificationsPanel.get()) p->ShowRows({});
  UpdateButtonStatus();
}

// Asks for the feed's current page unless a request is already pending. The generation from
// StartFetch goes back to the feed with the reply or the failure, so the feed can tell which
// request it belongs to. One call can lead to several requests, as the reply handler calls fetch
// again while the feed wants more rows.
void TeamNotifications::fetch() {
  auto* requests = teamNotificationsServices().requests;
  if (!requests || feed_.Pending()) return;
  const std::uint64_t generation = feed_.StartFetch();
  const int page = feed_.Page();
  std::weak_ptr<int> alive = alive_;
  scene::Handle<TeamNotifications> self(this);
  requests->GetTeamNotifications(
      page, NotificationFeed::kLimit,
      [self, generation, page](std::string text) {
        TeamNotifications* s = self.get();
        if (!s) return;
        // An empty reply and one that cannot be parsed are reported to the feed as failures, just
        // like a failed request, and the list stays as it was.
        if (text.empty()) {
          s->feed_.FetchFailed(generation);
          return;
        }
        std::string problem;
        auto reply = link::fields::parse<link::TeamNotificationsResponseBody>(text, problem);
        if (!reply) {
          Log::error("Catch : Error : Team Get Notifications ({})", problem);
          s->feed_.FetchFailed(generation);
          return;
        }
        // When the feed does not take the page, the rows are left alone and only the button is
        // brought up to date.
        if (!s->feed_.ApplyPage(generation, *reply)) {
          s->UpdateButtonStatus();
          return;
        }
        if (auto* p = s->_notificationsPanel.get()) {
          // Page 1 replaces the whole list, and so does a later page when there is no collection
          // to add to. Otherwise rows are appended, which leaves those already listed in place.
          if (page == 1 || !p->List() || !p->List()->DataCollection()) {
            p->ShowRows(s->feed_.Rows());
          } else {
            // The rows new on this page, in order, at the end.
            const auto& have = *p->List()->DataCollection();
            shell::DataList more;
            for (const auto& r : s->feed_.Rows()) {
              // Compared by id because Rows() holds the earlier entries too. With a, b, c listed
              // and a, b, c, d, e in the feed, only d and e are appended.
              bool listed = std::any_of(have.begin(), have.end(), [&](const auto& e) {
                auto* d = dynamic_cast<const NotificationData*>(e.get());
                return d && d->body.id == r.id;
              });
              if (!listed) more.push_back(std::make_shared<NotificationData>(r));
            }
            if (!more.empty()) p->List()->Append<TeamNotification>(more, shell::RowTemplate(kRowTemplate));
          }
        }
        s->UpdateButtonStatus();
        // Counts at least one visible row, so a list that is absent or reports zero does not give
        // the feed a zero to fill.
        const int visible = s->_notificationsPanel && s->_notificationsPanel->List()
                                ? std::max(1, s->_notificationsPanel->List()->VisibleItemsCount())
                                : 1;
        if (s->feed_.WantsFill(visible)) s->fetch();
      },
      [self, generation](std::string, int status) {
        if (TeamNotifications* s = self.get()) s->feed_.FetchFailed(generation);
        Log::warning("teams: the notifications page failed with status {}", status);
      });
}

// Only the last index in view matters: the feed decides from it whether the end is near enough for
// another page.
void TeamNotifications::onRecycle(int, int last) {
  if (feed_.WantsNextPage(last)) fetch();
}

void TeamNotifications::onLive(const std::string& json) {
  std::string problem;
  auto note = link::fields::parse<link::NotificationBody>(json, problem);
  if (!note) {
    Log::error("teams: a live notification cannot be read: {}", problem);
    return;
  }
  // The feed decides first. A notification it turns down reaches neither the list nor the counter,
  // so the two stay in step.
  if (!feed_.Push(*note)) {
    Log::warning("teams: a notification of unknown kind {} is not listed", note->type);
    return;
  }
  if (auto* p = _notificationsPanel.get()) p->PushRow(*note);
  UpdateButtonStatus();
}

// Removes a notification from the feed, then from the panel, then updates the counter. An id the
// feed no longer holds ends the call at once, so a second answer for the same notification changes
// nothing.
void TeamNotifications::AnswerDialog(const std::string& id) {
  if (!feed_.Remove(id)) return;
  if (auto* p = _notificationsPanel.get()) p->RemoveRow(id);
  UpdateButtonStatus();
}

// Shows the exact number up to 99; from 100 on it is "99+", which keeps the text to three
// characters.
std::string TeamNotifications::counterText() const {
  const int n = feed_.Count();
  return n >= 100 ? std::string("99+") : std::to_string(n);
}

bool TeamNotifications::buttonShown() const { return shown(_buttonContent); }
bool TeamNotifications::panelOpen() const { return _notificationsPanel && _notificationsPanel->IsOpened(); }

// To be called after each change of the feed. It closes an open panel once nothing is left, shows
// the button only if there are notifications and HideButton is not in force, and rewrites the
// counter even while the button is hidden, because ShowButton does not write it.
void TeamNotifications::UpdateButtonStatus() {
  const int n = feed_.Count();
  NotificationsPanel* p = _notificationsPanel.get();
  if (n <= 0 && p && p->IsOpened()) {
    // The backdrop goes with the panel.
    p->Hide();
    activate(_backdrop, false);
  }
  activate(_buttonContent, n > 0 && !hiddenByOthers_);
  write(_notificationsCount, counterText());
}

void TeamNotifications::ShowButton() {
  hiddenByOthers_ = false;
  activate(_buttonContent, feed_.Count() > 0);
}

void TeamNotifications::HideButton() {
  // Remembered in a flag, not just applied, so that a live notification arriving later does not
  // bring the button back through UpdateButtonStatus. ShowButton lifts it.
  hiddenByOthers_ = true;
  activate(_buttonContent, false);
  if (panelOpen()) HidePanel();
}

void TeamNotifications::ShowButtonGlow() {
  if (auto* g = _glow.get()) g->Show();
}

void TeamNotifications::HideButtonGlow() {
  if (auto* g = _glow.get()) g->Hide();
}

void TeamNotifications::NotificationsButtonListener() {
  if (panelOpen()) HidePanel();
  else ShowPanel();
}

// Opens the panel with input blocked during the slide. The backdrop, whose click closes the panel,
// becomes active only once the panel is fully in.
void TeamNotifications::ShowPanel() {
  NotificationsPanel* p = _notificationsPanel.get();
  if (!p) return;
  // Shared so that the block outlives this function and is still held by the callback when the
  // slide ends.
  auto block = std::make_shared<InputBlock>();
  if (EventSystemManager* input = EventSystemManager::Instance()) *block = input->Block();
  scene::Handle<TeamNotifications> self(this);
  p->Show({}, [self, block] {
    // Released before the handle is checked, so input comes back even if this component has gone
    // meanwhile.
    block->release();
    if (auto* s = self.get()) activate(s->_backdrop, true);
  });
}

// The reverse of ShowPanel, with the same input block: the backdrop stays until the panel has slid
// out.
void TeamNotifications::HidePanel() {
  NotificationsPanel* p = _notificationsPanel.get();
  if (!p) return;
  auto block = std::make_shared<InputBlock>();
  if (EventSystemManager* input = EventSystemManager::Instance()) *block = input->Block();
  scene::Handle<TeamNotifications> self(this);
  p->Hide({}, [self, block] {
    block->release();
    if (auto* s = self.get()) activate(s->_backdrop, false);
  });
}

// Stores the side, lets the panel follow through the event and then moves the button. It does not
// skip an unchanged side, and Initialize relies on that to apply the current one again.
void TeamNotifications::SetPanelOrientation(Orientation o) {
  _orientation = o;
  OnOrientationChange.raise(o);
  changeButtonOrientation(o);
}

// Puts the button in the bottom corner of the given side, flipped horizontally on the left, where
// it is also offset by kLeftX.
void TeamNotifications::changeButtonOrientation(Orientation o) {
  scene::Node* b = _buttonContent.get();
  if (!b) return;
  auto& t = b->transform();
  const bool right = o == Orientation::Right;
  t.setAnchors(right ? scene::Vec2{1.f, 0.f} : scene::Vec2{0.f, 0.f}, right ? scene::Vec2{1.f, 0.f} : scene::Vec2{0.f, 0.f});
  t.setPivot(right ? scene::Vec2{1.f, 0.f} : scene::Vec2{0.f, 0.f});
  t.setAnchoredPosition({right ? 0.f : kLeftX, 0.f});
  t.setLocalScale({right ? 1.f : -1.f, 1.f, 1.f});
  // The counter sits inside the button and would be mirrored with it. Flipping it once more gives
  // -1 * -1 = 1, so its digits stay readable.
  if (scene::Node* c = _counter.get()) c->transform().setLocalScale({right ? 1.f : -1.f, 1.f, 1.f});
}

}  // namespace tess::teams
