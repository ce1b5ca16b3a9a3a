#pragma once
// Table chat: the side panel with two tabs (emoji and the predefined phrases), and the cloud over a
// seat that shows a phrase a player sent. There is no free text. A pick closes the panel first and
// is sent only for a VIP account; any other account gets the VIP-required popup and sends nothing.
// The phrases are ids 1 to 6 (Gameplay_ChatDialogue); every seat's phrase comes back from the server
// as its emoji event with "chat" true and shows in that seat's cloud for 3 s.
//
// Main thread.

#include <functional>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/scene/component.h"
#include "platform/scene/image.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "table/durations.h"

namespace tess::table {

class ChatPanel : public scene::Component {
 public:
  enum class State { closed = 0, emojies = 1, dialogues = 2 };
  static constexpr const char* kTweenId = "chatPanel";
  static constexpr float kSeconds = durations::kChatPanelSlide;
  static constexpr float kBackdropAlpha = 0.85f;

  // The one made last that is still alive.
  static ChatPanel* instance();

  // ---- from the template ----
  scene::NodeHandle panelTransform;  // slides in from the side (x 0) and out (x = its width)
  scene::Handle<scene::Button> emojiButton, dialogueButton;
  scene::Handle<scene::Button> fadeButton;  // the backdrop: closes the panel
  scene::Handle<scene::Image> fadeButtonImage;
  scene::NodeHandle darkMaskEmojiRect, darkMaskDialogueRect;  // the tab highlights
  scene::NodeHandle emojiesGameobject, dialoguesGameobject;   // the two pages
  // The pick buttons, in order: emoji button i picks emoji i + 1, phrase button i phrase i + 1.
  std::vector<scene::Handle<scene::Button>> emojiButtons, dialogueButtons;

  // Where picks go: the table's emoji and phrase messages unless set (tests).
  std::function<bool(int emojiId)> sendEmoji;
  std::function<bool(int dialogueId)> sendDialogue;

  State state = State::closed;

  void OnEmojiButton();
  void OnDialogueButton();
  void OpenPanel();
  void ClosePanel();
  void OpenEmojies();
  void OpenDialogues();
  void OnEmojiSelect(int index);
  void OnDialogueSelect(int index);

  // Slide the two tab buttons in (pressable) or out (the panel closes first when open).
  static void ShowButtons(bool value);
  void ShowButtons();
  void HideButtons();

 protected:
  void onCreated() override;
  void onStart() override;

 private:
  void slidePanel(float x);
  SubscriptionBag clicks_;
};

// The cloud over a seat that says a chat phrase.
class ChatCloud : public scene::Component {
 public:
  static constexpr float kShowSeconds = durations::kChatCloudShow;
  static constexpr float kHideSeconds = durations::kChatCloudHide;
  static constexpr float kShownFor = durations::kChatCloudShown;

  scene::Handle<scene::Text> dialogueText;
  scene::NodeHandle cloudTransform;  // scaled from 0 to 1 (this node when not set)

  // Shows phrase `id` in the current language; a new phrase within 3 s replaces the text and the
  // cloud stays 3 s after it. An id without a text shows an empty cloud.
  void Say(int id);
  void Hide();
  bool showing() const { return hide_.running(); }

  // The font size for a phrase of this many characters.
  static float fontSizeFor(std::size_t characters);

 protected:
  void onCreated() override;

 private:
  scene::Node* cloud() const;
  TaskHandle hide_;
};

}  // namespace tess::table
