/*
 * Loads the team's chat history, builds an item for each entry that has a kind to show, and adds
 * live lines below. A request moves state_ to Asked, its answer to Building while layOut measures
 * and stacks the hidden items, and then to Ready. Live lines that come in between wait in waiting_
 * and are replayed through received. Each request raises generation_, and every answer or task
 * that resumes with an older number gives up its work, so a reconnection in the middle of a load
 * cannot mix two histories. Items measure and write themselves; the chat decides where they stand
 * and which are active.
 */
#include "teams/team_chat.h"

#include <algorithm>

#include "link/team_requests.h"
#include "localisation/language.h"
#include "localisation/texts.h"
#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/selectable.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/node_tweens.h"
#include "teams/team_game.h"
#include "teams/team_view_parts.h"

namespace tess::teams {

using namespace parts;

namespace lm = LanguageManager;
using Entry = link::ChatMessageReceive;

namespace {

TeamGame* game() { return TeamGame::Instance(); }







// The member's picture follows the controller's; the template's default shows without one.
void bindPicture(SubscriptionBag& bag, const scene::Handle<scene::RawImage>& image, int userId) {
  const TeamGame* g = game();
  const auto* picture = g ? g->Avatar(userId) : nullptr;
  if (!picture) return;
  // Captures a handle rather than a pointer, since the picture may change after the image is gone.
  // The bag belongs to the item, which clears it when destroyed.
  bag += picture->subscribe([image](const render::BitmapPtr& bitmap) {
    if (scene::RawImage* i = image.get()) i->texture = bitmap;
  });
}

}  // namespace

TeamChatLink& TeamChatLink::instance() {
  static TeamChatLink link;
  return link;
}

// ---- items ---------------------------------------------------------------------------------------------------

void BaseChatItem::onCreated() {
  _canvasGroup = node().getComponent<scene::CanvasGroup>();
  // setVisible works through this group, so a template without one is given it here.
  if (!_canvasGroup) _canvasGroup = node().addComponent<scene::CanvasGroup>();
  _date = part<scene::Text>(*this, "Date");
}

void BaseChatItem::onDestroy() {
  slide_.kill();
  _disposables.clear();
}

void BaseChatItem::setup(const Entry& entry, chat::ItemKind kind) {
  entry_ = entry;
  kind_ = kind;
  write(_date, chat::dateText(entry.date));
}

float BaseChatItem::height() const { return node().transform().sizeDelta().y; }

// Measures at the width the node really has; sizeDelta would not do, as it is relative to the
// anchors.
float BaseChatItem::textHeight(const scene::Handle<scene::Text>& text) {
  const scene::Text* t = text.get();
  if (!t) return 0.f;
  return t->preferredSize(t->node().transform().size().x).y;
}

void BaseChatItem::placeAt(float y) {
  stackedY_ = y;
  scene::RectTransform& r = node().transform();
  // height() reads sizeDelta too, so the value written here becomes the item's new minimum: once
  // placed, it never measures shorter than it was placed.
  r.setSizeDelta({r.sizeDelta().x, height()});
  r.setAnchoredPosition({r.anchoredPosition().x, y});
}

// The stacked position jumps to the target at once and only the rectangle lags behind. Two lines
// of 90 in quick succession thus send an item from 0 to 90 and then to 180, even if the first
// slide had only reached 40.
void BaseChatItem::slideTo(float y) {
  stackedY_ = y;
  slide_.kill();
  slide_ = shell::moveAnchoredY(&node(), y, kSlideSeconds);
  slide_.setEase(tween::Ease::OutExpo);
}

// Changes the alpha alone; whether the node is active is decided separately by cull.
void BaseChatItem::setVisible(bool on) {
  if (scene::CanvasGroup* g = _canvasGroup.get()) g->setAlpha(on ? 1.f : 0.f);
}

bool BaseChatItem::visible() const {
  const scene::CanvasGroup* g = _canvasGroup.get();
  return g && g->alpha() > 0.f;
}

std::string BaseChatItem::dateText() const { return read(_date); }

void ChatMessage::onCreated() {
  BaseChatItem::onCreated();
  _avatar = part<scene::RawImage>(*this, "AvatarBackground/Avatar");
  _leftUserAvatar = parts::node(*this, "AvatarBackground/LeftUser");
  _roleText = part<scene::Text>(*this, "Role");
  _message = part<scene::Text>(*this, "Message");
  _username = part<scene::Text>(*this, "Username");
}

void ChatMessage::Initialize(const Entry& given) {
  Entry entry = given;
  const TeamGame* g = game();
  const link::TeamMemberInfo* member = g ? g->GetMemberInfo(entry.userId) : nullptr;
  // The role comes from the present member list, not from the entry. It must be settled before
  // setup stores the entry, because writeRole reads the stored copy, also at later changes of
  // language.
  entry.leader = member && member->leader;
  setup(entry, chat::ItemKind::Message);
  _userId = entry.userId;
  if (member) {
    activate(_leftUserAvatar, false);
    if (scene::RawImage* a = _avatar.get()) a->node().setActive(true);
    bindPicture(_disposables, _avatar, entry.userId);
    write(_username, member->name);
  } else {
    if (scene::RawImage* a = _avatar.get()) a->node().setActive(false);
    activate(_leftUserAvatar, true);
    write(_username, "Deleted user");
  }
  writeRole();
  write(_message, entry.message);
}

void ChatMessage::writeTexts() { writeRole(); }

void ChatMessage::writeRole() { write(_roleText, entry_.leader ? lm::Team_Leader() : lm::Team_Member()); }

float ChatMessage::height() const {
  // The template's height is the minimum and a long text stretches it: with a template of 120, a
  // text 60 high needs 70 + 60 + 20 = 150, while one 20 high needs 110 and stays at 120.
  return std::max(BaseChatItem::height(), kTextTop + textHeight(_message) + kTextBottom);
}

std::string ChatMessage::usernameText() const { return read(_username); }
std::string ChatMessage::roleText() const { return read(_roleText); }
std::string ChatMessage::messageText() const { return read(_message); }
bool ChatMessage::leftUser() const { return switchedOn(_leftUserAvatar); }
render::BitmapPtr ChatMessage::avatar() const {
  const scene::RawImage* a = _avatar.get();
  // Null while the picture's node is off, even if a texture is set on it.
  return a && a->node().activeSelf() ? a->texture : nullptr;
}

void ChatAdminMessage::onCreated() {
  BaseChatItem::onCreated();
  _avatar = part<scene::Image>(*this, "AvatarBackground/Avatar");
  _roleText = part<scene::Text>(*this, "Role");
  _message = part<scene::Text>(*this, "Message");
  _username = part<scene::Text>(*this, "Username");
  // Its texts come with its entry (Initialize); the chat rewrites them at each change of language.
}

void ChatAdminMessage::writeTexts() {
  write(_roleText, lm::ChatRoleAdministration());
  write(_message, lm::ChatAdminMessage());
}

void ChatAdminMessage::Initialize(const Entry& entry) {
  setup(entry, chat::ItemKind::Administration);
  write(_username, "TESSARINE");
  if (scene::Image* a = _avatar.get()) a->setSpriteByName("avatar/female");
  writeTexts();
}

float ChatAdminMessage::height() const {
  return std::max(BaseChatItem::height(), kTextTop + textHeight(_message) + kTextBottom);
}

std::string ChatAdminMessage::usernameText() const { return read(_username); }
std::string ChatAdminMessage::roleText() const { return read(_roleText); }
std::string ChatAdminMessage::messageText() const { return read(_message); }

void ChatNotification::onCreated() {
  BaseChatItem::onCreated();
  _avatarImage = part<scene::RawImage>(*this, "AvatarBackground/Avatar");
  _leftUserSprite = parts::node(*this, "AvatarBackground/LeftUser");
  _grayBackground = parts::node(*this, "GrayBackground");
  _greenBackground = parts::node(*this, "GreenBackground");
  _title = part<scene::Text>(*this, "Title");
  _description = part<scene::Text>(*this, "Description");
}

void ChatNotification::Initialize(const Entry& entry, Type type) {
  type_ = type;
  // Stores the entry first, since writeTexts builds the description from its message.
  setup(entry, type == Type::Join ? chat::ItemKind::Join : chat::ItemKind::Leave);
  const bool join = type == Type::Join;
  activate(_greenBackground, join);
  activate(_grayBackground, !join);
  activate(_leftUserSprite, !join);
  if (scene::RawImage* a = _avatarImage.get()) a->node().setActive(join);
  if (join) bindPicture(_disposables, _avatarImage, entry.userId);
  writeTexts();
}

void ChatNotification::writeTexts() {
  const bool join = type_ == Type::Join;
  write(_title, join ? lm::Chat_Welcome() : lm::Chat_Bye());
  // The entry's message opens the sentence and the translated words follow it, so a change of
  // language replaces just the ending.
  write(_description, entry_.message + " " + (join ? lm::Chat_Joined() : lm::Chat_Left()));
}

std::string ChatNotification::titleText() const { return read(_title); }
std::string ChatNotification::descriptionText() const { return read(_description); }
render::BitmapPtr ChatNotification::avatar() const {
  const scene::RawImage* a = _avatarImage.get();
  return a && a->node().activeSelf() ? a->texture : nullptr;
}

// ---- the chat ------------------------------------------------------------------------------------------------

void TeamChat::onCreated() {
  _inputField = part<scene::InputField>(*this, "Input");
  _historyContent = parts::node(*this, "History/Viewport/Content");
  _chatHistoryCanvasGroup = part<scene::CanvasGroup>(*this, "History");
  scene::Node* send = node().find("Send");
  auto* button = send ? send->getComponent<scene::Button>() : nullptr;
  if (!button) {
    Log::error("view '{}': the template has no send button 'Send'", node().name());
    return;
  }
  scene::Handle<TeamChat> self(this);
  clicks_ += button->onClick.subscribe([self] {
    if (TeamChat* c = self.get()) c->SendChatMessage();
  });
  if (scene::Node* history = node().find("History")) {
    if (auto* rect = history->getComponent<scene::ScrollRect>()) {
      clicks_ += rect->onValueChanged.subscribe([self](scene::Vec2) {
        // Scrolling moves the window of active items, so it is worked out again at each change.
        if (TeamChat* c = self.get()) c->cull();
      });
    }
  }
  // One listener for every item: thousands of items each listening would make every new one cost
  // as much as all before it.
  clicks_ += lm::OnLanguageChange().subscribe([self] {
    TeamChat* c = self.get();
    if (!c) return;
    for (auto& item : c->_history) {
      if (BaseChatItem* i = item.get()) i->writeTexts();
    }
  });
}

void TeamChat::onDestroy() {
  messages_.reset();
  reconnected_.reset();
  clicks_.clear();
}

void TeamChat::Initialize() {
  TeamChatLink& link = TeamChatLink::instance();
  scene::Handle<TeamChat> self(this);
  // Listening starts before the history is asked for, so a line that arrives ahead of the answer
  // is kept in waiting_ instead of being missed.
  if (link.messages) {
    messages_ = link.messages->subscribe([self](const Entry& entry) {
      if (TeamChat* c = self.get()) c->received(entry);
    });
  } else {
    Log::warning("teams: the chat has no team channel to listen to");
  }
  reconnected_ = link.reconnected.subscribe([self] {
    if (TeamChat* c = self.get()) c->requestHistory();
  });
  requestHistory();
}

void TeamChat::SendChatMessage() {
  scene::InputField* field = _inputField.get();
  if (!field || field->text().empty()) return;
  const TeamChatLink& link = TeamChatLink::instance();
  // Returns before the field is emptied, so the typed line is still there to send later.
  if (!link.publish) {
    Log::warning("teams: a chat line with no team channel to send it on");
    return;
  }
  link.publish(nlohmann::ordered_json{{"message", field->text()}});
  field->setText("");
}

void TeamChat::requestHistory() {
  TeamGame* g = game();
  link::TeamRequests* requests = g ? g->requests() : nullptr;
  if (!requests) {
    Log::error("teams: the chat has no team server to ask for its history");
    return;
  }
  // From here on, answers to earlier requests, a layout under way and live lines not yet placed
  // all count as outdated.
  const std::uint64_t generation = ++generation_;
  state_ = State::Asked;
  layout_.stop();
  // Tells the requests whether a copy is kept, which is what a 304 answer relies on in
  // historyAnswered. It looks the controller up at each call instead of holding a pointer to it.
  requests->chatHistoryKept = [] {
    const TeamGame* g = game();
    return g && g->ChatHistory.has_value();
  };
  // The callbacks may run after the chat is gone: the weak pointer expires with this component,
  // and the handle is read only if it has not.
  std::weak_ptr<int> alive = alive_;
  scene::Handle<TeamChat> self(this);
  requests->GetChatHistory(
      [alive, self, generation](std::string text, int status) {
        TeamChat* c = alive.expired() ? nullptr : self.get();
        if (c && generation == c->generation_) c->historyAnswered(text, status);
      },
      [alive, self, generation](std::string text, int status) {
        TeamChat* c = alive.expired() ? nullptr : self.get();
        if (!c || generation != c->generation_) return;
        Log::error("teams: the chat history failed ({}): {}", status, text);
        c->historyFailed();
      });
}

void TeamChat::historyAnswered(const std::string& text, int status) {
  TeamGame* g = game();
  if (!g) return;
  if (status == 304) {
    // Nothing changed since the kept copy; the reply has no body to read.
    if (!g->ChatHistory) {
      Log::error("teams: the chat history was answered 304 without a kept copy");
      historyFailed();
      return;
    }
    rebuild(*g->ChatHistory);
    return;
  }
  // A text that cannot be read leaves the kept copy untouched and counts as a failed request.
  auto entries = chat::readHistory(text);
  if (!entries) {
    historyFailed();
    return;
  }
  g->ChatHistory = *entries;
  rebuild(*entries);
}

void TeamChat::historyFailed() {
  // The items on screen (none at the first load) stay; the lines that came meanwhile follow.
  state_ = State::Ready;
  if (scene::CanvasGroup* group = _chatHistoryCanvasGroup.get(); group && !_history.empty()) group->setAlpha(1.f);
  // state_ is already Ready here, so received makes items of these lines rather than queueing them
  // again.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& entry : waiting) received(std::move(entry));
}

void TeamChat::destroyItems() {
  for (auto& item : _history) {
    if (BaseChatItem* i = item.get()) i->node().destroy();
  }
  // Both lists are emptied together, as shown_ must describe the items on screen.
  _history.clear();
  shown_.clear();
}

void TeamChat::rebuild(const std::vector<Entry>& entries) {
  if (scene::CanvasGroup* group = _chatHistoryCanvasGroup.get()) {
    // A fade still running from the last load would bring the list back into view before its new
    // items are placed.
    fade_.kill();
    group->setAlpha(0.f);
  }
  destroyItems();
  // Comes after destroyItems, which empties shown_; entries must therefore never refer to shown_
  // itself. Entries without an item are kept here too.
  shown_ = entries;
  _history.reserve(entries.size() + waiting_.size());
  for (const Entry& entry : entries) {
    auto kind = chat::historyItem(entry);
    if (!kind) continue;
    if (BaseChatItem* item = makeItem(entry, *kind)) _history.emplace_back(item);
  }
  state_ = State::Building;
  layout_ = startTask(layOut(generation_));
}

Task TeamChat::layOut(std::uint64_t generation) {
  // Items are measured a frame after they were made. A new request may come during the wait, hence
  // the check after each one.
  co_await NextFrame{};
  if (generation != generation_) co_return;
  std::vector<float> heights;
  heights.reserve(_history.size());
  // An item that is gone still takes a place, with height 0, so that index i means the same item
  // in heights, stack.y and _history.
  for (const auto& item : _history) heights.push_back(item ? item->height() : 0.f);
  const chat::Stack stack = chat::stackFromBottom(heights);
  setContentHeight(stack.height);
  for (std::size_t i = 0; i < _history.size(); ++i) {
    if (BaseChatItem* item = _history[i].get()) {
      item->placeAt(stack.y[i]);
      item->setVisible(true);
    }
  }
  cull();
  co_await NextFrame{};
  if (generation != generation_) co_return;
  if (scene::CanvasGroup* group = _chatHistoryCanvasGroup.get()) {
    fade_ = shell::fadeGroup(group, 1.f, kFadeSeconds);
  }
  state_ = State::Ready;
  // The lines that came while the history was on its way, unless it holds them.
  auto waiting = std::move(waiting_);
  waiting_.clear();
  for (auto& entry : waiting) {
    // received adds each line it shows to shown_ at once, so a line that waited twice is also
    // caught on its second turn.
    const bool held = std::any_of(shown_.begin(), shown_.end(), [&](const Entry& e) { return chat::sameEntry(e, entry); });
    if (!held) received(std::move(entry));
  }
}

void TeamChat::received(Entry entry) {
  auto kind = chat::liveItem(entry);
  if (!kind) return;
  // While loading, the line can be neither placed nor compared with the history, so both are left
  // to the end of the load.
  if (state_ == State::Asked || state_ == State::Building) {
    waiting_.push_back(std::move(entry));
    return;
  }
  BaseChatItem* item = makeItem(entry, *kind);
  if (!item) return;
  // Recorded before the item is placed, a frame ahead of its entry in _history.
  shown_.push_back(entry);
  startTask(appendLive(scene::Handle<BaseChatItem>(item), generation_));
}

Task TeamChat::appendLive(scene::Handle<BaseChatItem> handle, std::uint64_t generation) {
  co_await NextFrame{};
  BaseChatItem* item = handle.get();
  if (!item) co_return;
  if (generation != generation_ || state_ != State::Ready) {
    // A new history was asked for meanwhile: the line goes after it unless it holds it.
    waiting_.push_back(item->entry());
    // The item is not in _history yet, so destroyItems would not reach it; it has to be removed
    // here.
    item->node().destroy();
    co_return;
  }
  item->node().setAsLastSibling();
  _history.push_back(handle);
  const float h = item->height();
  // The new item starts just below the bottom edge and joins the same slide as the rest. With a
  // height of 90 it is placed at -90, the content grows by 90, and every item moves up by 90: the
  // new one to 0, one that stood at 0 to 90. It must already be in _history for the loop to move
  // it.
  item->placeAt(-h);
  setContentHeight(contentHeight() + h);
  item->setVisible(true);
  for (auto& each : _history) {
    if (BaseChatItem* i = each.get()) i->slideTo(i->stackedY() + h);
  }
  cull();
}

void TeamChat::cull() {
  // Only the items in and near the viewport stay active: a long history draws and lays out what
  // can be seen. Each item is judged where its stack puts it (a slide ends there).
  const scene::Node* content = _historyContent.get();
  const scene::Node* viewport = content ? content->parent() : nullptr;
  if (!viewport) return;
  const float view = viewport->transform().size().y;
  const float bottom = -content->transform().anchoredPosition().y;
  // The window is the visible part plus one view height on either side. With a view of 600 and the
  // content at -200, the bottom is 200 and the window runs from -400 to 1400; an item at 1500 is
  // switched off.
  const float low = bottom - view, high = bottom + 2.f * view;
  for (auto& each : _history) {
    BaseChatItem* item = each.get();
    if (!item) continue;
    const float y = item->stackedY();
    const bool near = y + item->height() >= low && y <= high;
    // Touches just the items whose state changes, as this runs at every scroll movement.
    if (item->node().activeSelf() != near) item->node().setActive(near);
  }
}

BaseChatItem* TeamChat::makeItem(const Entry& entry, chat::ItemKind kind) {
  scene::Node* content = _historyContent.get();
  scene::World* world = content ? content->world() : nullptr;
  if (!world) return nullptr;
  const char* name = kind == chat::ItemKind::Message          ? kMessageTemplate
                     : kind == chat::ItemKind::Administration ? kAdminTemplate
                                                              : kNotificationTemplate;
  scene::Node* made = scene::instantiate(*world, name, content);
  if (!made) {
    Log::error("teams: the chat item '{}' cannot be made", name);
    return nullptr;
  }
  BaseChatItem* item = nullptr;
  // Each kind is initialised through its own class, so its texts are written before anyone asks
  // for its height. A template lacking the expected component leaves item null.
  switch (kind) {
    case chat::ItemKind::Message:
      if (auto* m = made->getComponent<ChatMessage>()) m->Initialize(entry), item = m;
      break;
    case chat::ItemKind::Administration:
      if (auto* a = made->getComponent<ChatAdminMessage>()) a->Initialize(entry), item = a;
      break;
    case chat::ItemKind::Join:
    case chat::ItemKind::Leave:
      if (auto* n = made->getComponent<ChatNotification>()) {
        n->Initialize(entry, kind == chat::ItemKind::Join ? ChatNotification::Type::Join : ChatNotification::Type::Leave);
        item = n;
      }
      break;
  }
  if (!item) {
    Log::error("teams: the chat item '{}' has no view of its kind", name);
    // The node is already under the content, so it is taken away rather than left as an empty
    // entry.
    made->destroy();
    return nullptr;
  }
  // Stays hidden until layOut or appendLive has given it a place; otherwise it would show for a
  // frame where the template puts it.
  item->setVisible(false);
  return item;
}

void TeamChat::setContentHeight(float h) {
  if (scene::Node* content = _historyContent.get()) {
    scene::RectTransform& r = content->transform();
    // Keeps the width and replaces the height alone.
    r.setSizeDelta({r.sizeDelta().x, h});
  }
}

float TeamChat::contentHeight() const {
  const scene::Node* content = _historyContent.get();
  // Reads back what setContentHeight wrote, which lets appendLive grow the content by one item
  // without measuring the rest again.
  return content ? content->transform().sizeDelta().y : 0.f;
}

float TeamChat::historyAlpha() const {
  const scene::CanvasGroup* group = _chatHistoryCanvasGroup.get();
  return group ? group->alpha() : 0.f;
}

}  // namespace tess::teams
