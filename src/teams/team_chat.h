#pragma once
// The team chat of the dashboard: the whole history from the team server, one item per entry
// stacked from the bottom up (the newest at the bottom) and faded in once laid out; new entries
// from the team channel slide in at the bottom; the player's line goes out on the team channel and
// shows when the server sends it back to every member.
//
// After each new connection the open chat asks for the history again and rebuilds it (the items
// on screen go first), so nothing said during a gap is lost. An unchanged history (304) shows the
// controller's kept copy. A live line that comes while the history is on its way is appended
// after the history, unless the history holds it already. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/team_records.h"
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/scene/text.h"
#include "platform/tween/tween.h"
#include "teams/chat_entries.h"

namespace tess::teams {

// What the chat needs of the connection; set by the session's wiring.
struct TeamChatLink {
  // The hub's chat entries (event 69).
  const Event<link::ChatMessageReceive>* messages = nullptr;
  // Publishes on the team's server channel.
  std::function<void(const nlohmann::ordered_json& data)> publish;
  // Raised after each new connection's welcome but the first.
  Event<> reconnected;
  static TeamChatLink& instance();
};

// Every item: its rectangle anchored at the content's bottom (its anchored y is its height above
// the bottom) and its visibility.
class BaseChatItem : public scene::Component {
 public:
  static constexpr float kSlideSeconds = 0.5f;

  scene::RectTransform& rectTransform() { return node().transform(); }
  scene::CanvasGroup* CanvasGroup() const { return _canvasGroup.get(); }
  const link::ChatMessageReceive& entry() const { return entry_; }
  chat::ItemKind kind() const { return kind_; }
  // The height the item takes (its texts wrapped to its width).
  virtual float height() const;
  // Where the stack puts it; a slide moves it there.
  float stackedY() const { return stackedY_; }
  void placeAt(float y);
  void slideTo(float y);
  void setVisible(bool on);
  bool visible() const;
  std::string dateText() const;
  // Writes the texts that follow the language (the chat calls it at each change).
  virtual void writeTexts() {}

 protected:
  void onCreated() override;
  void onDestroy() override;
  void setup(const link::ChatMessageReceive& entry, chat::ItemKind kind);
  // The height of a text at its node's width, for items that grow with their text.
  static float textHeight(const scene::Handle<scene::Text>& text);

  scene::Handle<scene::CanvasGroup> _canvasGroup;
  scene::Handle<scene::Text> _date;
  link::ChatMessageReceive entry_;
  chat::ItemKind kind_ = chat::ItemKind::Message;
  float stackedY_ = 0.f;
  tween::Tween slide_;
  SubscriptionBag _disposables;
};

// A member's line (or a former member's: "Deleted user").
class ChatMessage : public BaseChatItem {
 public:
  static constexpr float kTextTop = 70.f, kTextBottom = 20.f;

  void Initialize(const link::ChatMessageReceive& entry);
  float height() const override;
  std::string usernameText() const;
  std::string roleText() const;
  std::string messageText() const;
  bool leftUser() const;
  render::BitmapPtr avatar() const;
  void writeTexts() override;

 protected:
  void onCreated() override;

 private:
  void writeRole();

  scene::Handle<scene::RawImage> _avatar;
  scene::NodeHandle _leftUserAvatar;
  scene::Handle<scene::Text> _roleText, _message, _username;
  int _userId = 0;
};

// The team server's welcome: the catalogue's text, in the current language.
class ChatAdminMessage : public BaseChatItem {
 public:
  static constexpr float kTextTop = 70.f, kTextBottom = 20.f;

  void Initialize(const link::ChatMessageReceive& entry);
  float height() const override;
  std::string usernameText() const;
  std::string roleText() const;
  std::string messageText() const;
  void writeTexts() override;

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Image> _avatar;
  scene::Handle<scene::Text> _roleText, _message, _username;
};

// A member joined (green, his picture) or left (grey, the left-user picture).
class ChatNotification : public BaseChatItem {
 public:
  enum class Type { Join = 0, Leave = 1 };

  void Initialize(const link::ChatMessageReceive& entry, Type type);
  Type type() const { return type_; }
  std::string titleText() const;
  std::string descriptionText() const;
  render::BitmapPtr avatar() const;
  void writeTexts() override;

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::RawImage> _avatarImage;
  scene::NodeHandle _grayBackground, _greenBackground, _leftUserSprite;
  scene::Handle<scene::Text> _title, _description;
  Type type_ = Type::Join;
};

class TeamChat : public scene::Component {
 public:
  static constexpr const char* kMessageTemplate = "Team/ChatMessage";
  static constexpr const char* kAdminTemplate = "Team/ChatAdminMessage";
  static constexpr const char* kNotificationTemplate = "Team/ChatNotification";
  static constexpr float kFadeSeconds = 0.5f;

  // Listens to the team channel and asks for the history.
  void Initialize();
  // Sends the typed line (nothing when it is empty) and empties the field.
  void SendChatMessage();

  const std::vector<scene::Handle<BaseChatItem>>& history() const { return _history; }
  scene::InputField* inputField() const { return _inputField.get(); }
  float contentHeight() const;
  float historyAlpha() const;
  // True from the history request until its items are laid out.
  bool loading() const { return state_ != State::Ready; }

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  enum class State { Idle, Asked, Building, Ready };

  void requestHistory();
  void historyAnswered(const std::string& text, int status);
  void historyFailed();
  void rebuild(const std::vector<link::ChatMessageReceive>& entries);
  Task layOut(std::uint64_t generation);
  void received(link::ChatMessageReceive entry);
  Task appendLive(scene::Handle<BaseChatItem> item, std::uint64_t generation);
  // Makes the item of an entry under the content (none when its kind has no item or the
  // template cannot be made).
  BaseChatItem* makeItem(const link::ChatMessageReceive& entry, chat::ItemKind kind);
  void destroyItems();
  void setContentHeight(float h);
  void cull();

  scene::Handle<scene::InputField> _inputField;
  scene::NodeHandle _historyContent;
  scene::Handle<scene::CanvasGroup> _chatHistoryCanvasGroup;
  std::vector<scene::Handle<BaseChatItem>> _history;
  // Live entries that came while the history was asked for or being laid out.
  std::vector<link::ChatMessageReceive> waiting_;
  // The entries the items on screen were built from (the history), to recognise a live line twice.
  std::vector<link::ChatMessageReceive> shown_;
  State state_ = State::Idle;
  std::uint64_t generation_ = 0;  // one per history request; older answers and tasks are dropped
  TaskHandle layout_;
  tween::Tween fade_;
  Subscription messages_, reconnected_;
  SubscriptionBag clicks_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tess::teams
