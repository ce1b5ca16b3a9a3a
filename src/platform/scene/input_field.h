#pragma once
// A one-line text input. A press selects it and starts editing (the event system then hands it the
// typed text and keys and turns the platform's text input on); Return, Escape or losing the
// selection ends the edit and raises onEndEdit with the text.
//
// Typed characters pass the content type's filter (see text_filter.h) and the character limit,
// both counted in characters, so Armenian and Cyrillic typing edits whole letters. Text set from
// code goes through the same filter and limit. The caret is a node of the template placed at the
// insertion point; it blinks on the engine's clock while editing and hides otherwise. The
// placeholder node shows while the text is empty.

#include <string>

#include "platform/core/event.h"
#include "platform/scene/pointer_events.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text_filter.h"

namespace tess::scene {

class Text;

class InputField : public Selectable, public SelectHandler, public TextInputHandler {
 public:
  // Where the text is shown (required for a visible field), the placeholder and the caret.
  Handle<Text> textComponent;
  NodeHandle placeholder;
  NodeHandle caret;

  ContentType contentType = ContentType::None;
  // Most characters the text may hold; 0 for no limit.
  int characterLimit = 0;
  // Caret blinks per second; 0 keeps it on while editing.
  float caretBlinkRate = 0.85f;
  // Shows one dot per character instead of the text (passwords); text() is the typed text.
  bool masked = false;

  const std::string& text() const { return text_; }
  // Filters `text` by the content type and cuts it to the limit; raises onValueChanged when the
  // result differs from the current text (unless `notify` is false). The caret goes to the end.
  void setText(std::string_view text, bool notify = true);

  bool isEditing() const { return editing_; }
  // Caret position in characters from the start.
  std::size_t caretPosition() const { return caret_; }
  void setCaretPosition(std::size_t position);
  bool caretVisible() const { return caretOn_; }

  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  // Starts or ends editing from code (the event system's selection does the same).
  void beginEdit();
  void endEdit();

  void onPointerDown(PointerEvent& e) override;
  void onSelect() override;
  void onDeselect() override;
  void onTextInput(const std::string& utf8) override;
  void onKey(Key key) override;
  bool wantsTextInput() const override;
  void onUpdate(float dt) override;
  // While editing (the caret blinks, a field that stops being interactable ends the edit), and while
  // a caret is still shown outside an edit.
  bool needsUpdate() const override;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // Inserts what the filter and the limit let through at the caret; true when anything went in.
  bool insert(std::string_view utf8);
  void eraseAt(std::size_t index);
  void changed(bool notify);
  void refreshDisplay();
  // What the text component shows for `text`: the text itself, or its dots.
  std::string displayed(std::string_view text) const;
  void placeCaret();
  void showCaret(bool on);

  std::string text_;
  std::size_t caret_ = 0;
  bool editing_ = false;
  bool caretOn_ = false;
  float blinkClock_ = 0;
};

}  // namespace tess::scene
