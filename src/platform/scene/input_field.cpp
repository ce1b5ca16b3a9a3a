/*
 * Keeps the typed text and a caret counted in characters, converting to byte offsets only when the
 * UTF-8 string is cut or measured. Typing and setText() both go through insert(), and edits that
 * alter the text end in changed(), which refreshes the display and raises the event. Editing
 * starts in beginEdit() and ends in endEdit(), whether the cause is a pointer, a selection, a key
 * or disabling. While it lasts, onUpdate() blinks the caret.
 */
#include "platform/scene/input_field.h"

#include <cmath>

#include "platform/render/text.h"
#include "platform/core/utf8.h"
#include "platform/scene/node.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"

namespace tess::scene {

bool InputField::insert(std::string_view utf8) {
  bool any = false;
  for (char32_t cp : decodeUtf8(utf8)) {
    // Checked again for each character because the text grows in the loop: with limit 5, "abcd"
    // plus "xy" becomes "abcdx".
    if (characterLimit > 0 && utf8::length(text_) >= static_cast<std::size_t>(characterLimit)) break;
    // The filter may return a different character from the one typed; zero drops this one and goes
    // on with the next.
    char32_t accepted = acceptCharacter(contentType, text_, caret_, cp);
    if (!accepted) continue;
    text_.insert(utf8::byteOffset(text_, caret_), utf8::encode(accepted));
    ++caret_;
    any = true;
  }
  return any;
}

// Removes all bytes of one character, so a two-byte letter never leaves half behind. Callers make
// sure `index` lies before the end.
void InputField::eraseAt(std::size_t index) {
  std::size_t from = utf8::byteOffset(text_, index);
  std::size_t to = utf8::byteOffset(text_, index + 1);
  text_.erase(from, to - from);
}

void InputField::setText(std::string_view text, bool notify) {
  std::string old = std::move(text_);
  text_.clear();
  caret_ = 0;
  insert(text);
  // The display is refreshed even for equal text, because the caret has moved to the end.
  if (text_ == old) {
    refreshDisplay();
    return;
  }
  changed(notify);
}

// Clamps to the text length, which lets the Right key pass caret_ + 1 unchecked. Resetting the
// clock keeps the caret lit just after a move.
void InputField::setCaretPosition(std::size_t position) {
  caret_ = std::min(position, utf8::length(text_));
  blinkClock_ = 0;
  placeCaret();
  if (editing_) showCaret(true);
}

void InputField::changed(bool notify) {
  blinkClock_ = 0;
  refreshDisplay();
  if (editing_) showCaret(true);
  if (notify) onValueChanged.raise(text_);
}

std::string InputField::displayed(std::string_view text) const {
  if (!masked) return std::string(text);
  std::string dots;
  for (std::size_t i = 0, n = utf8::length(text); i < n; ++i) dots += "\u2022";
  return dots;
}

void InputField::refreshDisplay() {
  if (Text* t = textComponent.get()) t->setText(displayed(text_));
  if (Node* p = placeholder.get()) p->setActive(text_.empty());
  placeCaret();
}

// Until the text engine is ready both widths stay 0, and the caret is placed as if the text were
// empty.
void InputField::placeCaret() {
  Node* c = caret.get();
  Text* t = textComponent.get();
  if (!c || !t) return;
  float prefix = 0, full = 0;
  World* w = world();
  render::TextEngine* te = w ? w->resources().text : nullptr;
  if (te && te->ready()) {
    render::TextSpec spec;
    spec.font = t->font();
    spec.size = t->fontSize();
    spec.rich = false;
    // Measured as displayed, so a masked field positions the caret by its dots.
    spec.text = displayed(std::string_view(text_).substr(0, utf8::byteOffset(text_, caret_)));
    prefix = te->measure(spec).x;
    spec.text = displayed(text_);
    full = te->measure(spec).x;
  }
  Rect r = t->node().transform().rect();
  float x = r.x + prefix;
  // Relies on alignments running left, centre, right in each group of three. Centred text 80 wide
  // in a 200 wide rect starts 60 in.
  switch (static_cast<int>(t->alignment()) % 3) {
    case 1: x += (r.w - full) * 0.5f; break;
    case 2: x += r.w - full; break;
    default: break;
  }
  Vec2 world = t->node().transform().localToWorld({x, r.center().y});
  Vec3 p = c->transform().worldPosition();
  c->transform().setWorldPosition({world.x, world.y, p.z});
}

void InputField::showCaret(bool on) {
  caretOn_ = on;
  if (Node* c = caret.get()) c->setActive(on);
}

// The editing_ check makes a repeated call harmless: a press can arrive both as a selection and
// from onPointerDown().
void InputField::beginEdit() {
  if (editing_ || !isActiveAndEnabled() || !isInteractable()) return;
  editing_ = true;
  caret_ = utf8::length(text_);
  blinkClock_ = 0;
  placeCaret();
  showCaret(true);
}

// The flag is cleared before the event, so Escape followed by a deselection raises onEndEdit once.
void InputField::endEdit() {
  if (!editing_) return;
  editing_ = false;
  showCaret(false);
  onEndEdit.raise(text_);
}

void InputField::onPointerDown(PointerEvent& e) {
  Selectable::onPointerDown(e);
  beginEdit();
}

void InputField::onSelect() { beginEdit(); }
void InputField::onDeselect() { endEdit(); }

bool InputField::wantsTextInput() const { return editing_ && isInteractable(); }

void InputField::onTextInput(const std::string& utf8) {
  if (!wantsTextInput()) return;
  if (insert(utf8)) changed(true);
}

void InputField::onKey(Key key) {
  if (!wantsTextInput()) return;
  std::size_t length = utf8::length(text_);
  switch (key) {
    case Key::Backspace:
      if (caret_ == 0) return;
      // Steps the caret back first, so the character before it is the one erased.
      eraseAt(--caret_);
      changed(true);
      return;
    case Key::Delete:
      if (caret_ >= length) return;
      eraseAt(caret_);
      changed(true);
      return;
    case Key::Left:
      if (caret_ > 0) setCaretPosition(caret_ - 1);
      return;
    case Key::Right: setCaretPosition(caret_ + 1); return;
    case Key::Home: setCaretPosition(0); return;
    case Key::End: setCaretPosition(length); return;
    case Key::Enter:
    case Key::Escape: endEdit(); return;
    case Key::Tab:
    case Key::Letter:
    case Key::Other: return;
  }
}

void InputField::onUpdate(float dt) {
  if (!editing_) {
    // A caret linked after the field was enabled starts hidden too.
    if (Node* c = caret.get(); c && c->activeSelf()) showCaret(false);
    return;
  }
  if (!isInteractable()) {
    endEdit();
    return;
  }
  // With blinking off the caret stays as beginEdit() left it, shown.
  if (caretBlinkRate <= 0) return;
  blinkClock_ += dt;
  float period = 1.f / caretBlinkRate;
  // Lit for the first half of each period: at 2 blinks per second, 0.25 s on and 0.25 s off.
  bool on = std::fmod(blinkClock_, period) < period * 0.5f;
  if (on != caretOn_) showCaret(on);
}

// A caret shown outside an edit asks for one update, in which onUpdate() hides it; after that the
// field is idle again.
bool InputField::needsUpdate() const {
  if (editing_) return true;
  const Node* c = caret.get();
  return c && c->activeSelf();
}

void InputField::onEnable() {
  Selectable::onEnable();
  refreshDisplay();
  showCaret(false);
}

void InputField::onDisable() { endEdit(); }

}  // namespace tess::scene
