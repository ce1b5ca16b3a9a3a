/*
 * Runs the chat panel's open, switch and close steps and the timed cloud that shows a phrase. A
 * tab button picks its page and then slides the panel in; a pick closes the panel and goes out
 * through the send hook or TableMessages. The highlights and the backdrop's fade share the tween
 * id kTweenId, so each change of page kills what the previous one left running, while the panel
 * and the tab buttons stop their slides by node. The cloud works apart from the panel: Say opens
 * it and starts a task that calls Hide.
 */
#include "table/chat_panel.h"

#include "link/account.h"
#include "localisation/texts.h"
#include "platform/scene/node.h"
#include "platform/scene/transform_tweens.h"
#include "platform/tween/tween.h"
#include "shell/graphic_fade.h"
#include "shell/popups.h"
#include "table/look_tweens.h"
#include "table/table_messages.h"

namespace tess::table {
namespace {

// Holds a handle and not a pointer, so instance() gives null once the panel is gone. A newer panel
// overwrites it.
scene::Handle<ChatPanel>& current() {
  static scene::Handle<ChatPanel> handle;
  return handle;
}

// The highlight of a tab: open, it covers its button (anchors 0..1); closed, it shrinks to its centre.
void highlight(const scene::NodeHandle& mask, bool open) {
  scene::Node* n = mask.get();
  if (!n) return;
  const scene::Vec2 min = open ? scene::Vec2{0, 0} : scene::Vec2{0.5f, 0.5f};
  const scene::Vec2 max = open ? scene::Vec2{1, 1} : scene::Vec2{0.5f, 0.5f};
  // The shared id lets the next page change or close stop this tween before starting its own on
  // the same anchors.
  anchorsTo(*n, min, max, ChatPanel::kSeconds).setEase(tween::Ease::OutExpo).setId(ChatPanel::kTweenId);
}

void setActive(const scene::NodeHandle& h, bool active) {
  if (scene::Node* n = h.get()) n->setActive(active);
}

// The number of characters (code points) of a UTF-8 text.
std::size_t characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

ChatPanel* ChatPanel::instance() { return current().get(); }

void ChatPanel::onCreated() {
  current() = scene::Handle<ChatPanel>(this);
  // The click handlers capture this handle and not the raw pointer, so a click that arrives after
  // the panel is gone does nothing.
  scene::Handle<ChatPanel> self(this);
  auto bind = [&](const scene::Handle<scene::Button>& button, auto action) {
    if (scene::Button* b = button.get()) clicks_ += b->onClick.subscribe([self, action] {
        if (ChatPanel* p = self.get()) (p->*action)();
      });
  };
  bind(emojiButton, &ChatPanel::OnEmojiButton);
  bind(dialogueButton, &ChatPanel::OnDialogueButton);
  bind(fadeButton, &ChatPanel::ClosePanel);
  for (std::size_t i = 0; i < emojiButtons.size(); ++i)
    if (scene::Button* b = emojiButtons[i].get())
      clicks_ += b->onClick.subscribe([self, id = static_cast<int>(i) + 1] {
        if (ChatPanel* p = self.get()) p->OnEmojiSelect(id);
      });
  for (std::size_t i = 0; i < dialogueButtons.size(); ++i)
    if (scene::Button* b = dialogueButtons[i].get())
      clicks_ += b->onClick.subscribe([self, id = static_cast<int>(i) + 1] {
        if (ChatPanel* p = self.get()) p->OnDialogueSelect(id);
      });
}

// The state is already closed here; the call is for the layout, moving the panel out, clearing the
// backdrop and letting touches through it.
void ChatPanel::onStart() { ClosePanel(); }

void ChatPanel::OnEmojiButton() {
  switch (state) {
    case State::closed:
      // Must come before OpenPanel: it kills all tweens with kTweenId, and the backdrop fade that
      // OpenPanel starts carries that id.
      OpenEmojies();
      OpenPanel();
      break;
    case State::emojies:
      ClosePanel();
      break;
    case State::dialogues:
      OpenEmojies();
      break;
  }
}

void ChatPanel::OnDialogueButton() {
  switch (state) {
    case State::closed:
      OpenDialogues();
      OpenPanel();
      break;
    case State::emojies:
      OpenDialogues();
      break;
    case State::dialogues:
      ClosePanel();
      break;
  }
}

void ChatPanel::OpenEmojies() {
  tween::kill(kTweenId);
  highlight(darkMaskDialogueRect, false);
  highlight(darkMaskEmojiRect, true);
  state = State::emojies;
  setActive(dialoguesGameobject, false);
  setActive(emojiesGameobject, true);
}

void ChatPanel::OpenDialogues() {
  tween::kill(kTweenId);
  highlight(darkMaskDialogueRect, true);
  highlight(darkMaskEmojiRect, false);
  state = State::dialogues;
  setActive(dialoguesGameobject, true);
  setActive(emojiesGameobject, false);
}

// Stops tweens by node, and the slide has no kTweenId, so switching tabs while the panel is still
// sliding in does not halt it.
void ChatPanel::slidePanel(float x) {
  scene::Node* panel = panelTransform.get();
  if (!panel) return;
  scene::stopTweens(*panel);
  scene::moveAnchoredX(*panel, x, kSeconds);
}

void ChatPanel::OpenPanel() {
  slidePanel(0.f);
  if (scene::Button* b = fadeButton.get()) b->setInteractable(true);
  if (scene::Image* i = fadeButtonImage.get()) {
    i->setRaycastTarget(true);
    shell::fadeAlpha(scene::Handle<scene::Graphic>(i), kBackdropAlpha, kSeconds, 0.f, tween::kDefaultEase).setId(kTweenId);
  }
}

// Does not look at the state first, so it can run on a closed panel, as onStart does.
void ChatPanel::ClosePanel() {
  tween::kill(kTweenId);
  for (const auto* mask : {&darkMaskEmojiRect, &darkMaskDialogueRect}) {
    scene::Node* n = mask->get();
    if (!n) continue;
    anchorsTo(*n, {0.5f, 0.5f}, {0.5f, 0.5f}, kSeconds).setEase(tween::Ease::OutExpo).setId(kTweenId);
    scene::sizeTo(*n, {0, 0}, kSeconds).setEase(tween::Ease::OutExpo).setId(kTweenId);
  }
  if (scene::Image* i = fadeButtonImage.get()) {
    shell::fadeAlpha(scene::Handle<scene::Graphic>(i), 0.f, kSeconds, 0.f, tween::Ease::OutExpo).setId(kTweenId);
    // Takes effect at once and not after the fade, so the table under the backdrop can be touched
    // while it is still fading.
    i->setRaycastTarget(false);
  }
  state = State::closed;
  if (scene::Button* b = fadeButton.get()) b->setInteractable(false);
  if (scene::Node* panel = panelTransform.get()) slidePanel(panel->transform().size().x);
}

void ChatPanel::OnEmojiSelect(int index) {
  ClosePanel();
  if (!link::Account::current().isVIP) {
    shell::PopUps::VIP_Required();
    return;
  }
  // A hook that is set replaces the table's message; the pick is never sent both ways.
  if (sendEmoji) {
    sendEmoji(index);
  } else {
    TableMessages().sendEmoji(index);
  }
}

void ChatPanel::OnDialogueSelect(int index) {
  ClosePanel();
  if (!link::Account::current().isVIP) {
    shell::PopUps::VIP_Required();
    return;
  }
  if (sendDialogue) {
    sendDialogue(index);
  } else {
    TableMessages().sendDialogue(index);
  }
}

void ChatPanel::ShowButtons(bool value) {
  ChatPanel* panel = instance();
  if (!panel) return;
  if (value) {
    panel->ShowButtons();
  } else {
    panel->HideButtons();
  }
}

void ChatPanel::ShowButtons() {
  for (const auto* button : {&emojiButton, &dialogueButton}) {
    scene::Button* b = button->get();
    if (!b) continue;
    scene::stopTweens(b->node());
    b->setInteractable(true);
    scene::moveAnchoredX(b->node(), 0.f, kSeconds);
  }
}

void ChatPanel::HideButtons() {
  for (const auto* button : {&emojiButton, &dialogueButton})
    if (scene::Button* b = button->get()) scene::stopTweens(b->node());
  if (state != State::closed) ClosePanel();
  for (const auto* button : {&emojiButton, &dialogueButton}) {
    scene::Button* b = button->get();
    if (!b) continue;
    // Locked before the slide starts, so a button on its way out cannot open the panel again.
    b->setInteractable(false);
    scene::moveAnchoredX(b->node(), b->node().transform().size().x, kSeconds);
  }
}

// ---- the cloud ------------------------------------------------------------------------------------------

float ChatCloud::fontSizeFor(std::size_t count) {
  // The longest limit is tested first: 12 characters give 46, 13 to 19 give 36, and 20 or more
  // give 30.
  if (count >= 20) return 30.f;
  if (count >= 13) return 36.f;
  return 46.f;
}

// Never returns null, so the callers use the result unchecked.
scene::Node* ChatCloud::cloud() const {
  if (scene::Node* n = cloudTransform.get()) return n;
  return &node();
}

void ChatCloud::onCreated() { cloud()->transform().setLocalScale({0, 0, 1}); }

void ChatCloud::Say(int id) {
  const std::string text = LanguageManager::Gameplay_ChatDialogue(id);
  if (scene::Text* t = dialogueText.get()) {
    t->setText(text);
    t->setFontSize(fontSizeFor(characters(text)));
  }
  scene::Node* c = cloud();
  scene::stopTweens(*c);
  scene::scaleTo(*c, {1, 1, 1}, kShowSeconds).setEase(tween::Ease::OutBack);
  // The old timer has to go first, or it would close the new phrase early: after phrases at 0 s
  // and 2 s, the cloud closes at 5 s and not at 3 s.
  hide_.stop();
  // The handle is passed as a parameter because a coroutine keeps its parameters in its frame,
  // whereas captures would die with this temporary lambda at the first wait.
  hide_ = startTask([](scene::Handle<ChatCloud> self) -> Task {
    co_await WaitSeconds(ChatCloud::kShownFor);
    if (ChatCloud* cloud = self.get()) cloud->Hide();
  }(scene::Handle<ChatCloud>(this)));
}

void ChatCloud::Hide() {
  // Also cancels a pending timer when Hide is called early, so it cannot fire later on a newer
  // phrase.
  hide_.stop();
  scene::Node* c = cloud();
  scene::stopTweens(*c);
  scene::scaleTo(*c, {0, 0, 1}, kHideSeconds).setEase(tween::Ease::InBack);
}

}  // namespace tess::table
