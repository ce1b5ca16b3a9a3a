/*
 * Drives an InputField with typed text, keys, focus calls and text set from code, then checks the
 * field's text, the shown text, the caret and the events. The fixture builds canvas, field, text,
 * placeholder and caret nodes in a World attached to an Engine. Two subscriptions append event
 * values to `changes` and `ends`, which tests compare as whole lists, so the order and number of
 * events matter. Blinking is tested by advancing a manual clock. The last test builds its own
 * World with a real text engine, because it measures where the caret stands.
 */
#include "platform/scene/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

// One row of the filter table: the field gets `type` and `limit`, and `expected` is the whole text
// once everything in `typed` has been sent. A limit of 0 leaves the length unlimited, as the rows
// that use it show.
struct FilterCase {
  const char* label;
  ContentType type;
  int limit;
  std::vector<std::string> typed;  // one text input event each
  std::string expected;
};

class InputFieldTest : public ::testing::Test {
 protected:
  InputFieldTest() : clock(engine, 0.1) {
    world.attach(engine);
    Node* root = world.createScene("s").createRoot("canvas");
    root->addComponent<Canvas>();
    Node* n = root->createChild("field");
    field = n->addComponent<InputField>();
    Node* t = n->createChild("text");
    text = t->addComponent<Text>();
    field->textComponent = text;
    Node* p = n->createChild("placeholder");
    field->placeholder = p;
    caret = t->createChild("caret");
    field->caret = caret;
    subs += field->onValueChanged.subscribe([this](const std::string& v) { changes.push_back(v); });
    subs += field->onEndEdit.subscribe([this](const std::string& v) { ends.push_back(v); });
  }
  // Calls the field directly without asking wantsTextInput() first, so the field itself has to
  // refuse text it should not take.
  void type(const std::vector<std::string>& inputs) {
    for (auto& s : inputs) field->onTextInput(s);
  }

  // Members are built in this order: the clock is constructed from the engine and the world is
  // attached to it, so the engine has to come first and be destroyed after both.
  Engine engine;
  ManualClock clock;
  World world;
  InputField* field;
  Text* text;
  Node* caret;
  SubscriptionBag subs;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, ContentTypesAndLimitsFilterWhatIsTyped) {
  // Filtering works on characters, not on whole events: in the first integer row "2a.3" loses only
  // "a" and "." and still adds 2 and 3, which gives "-123". The limits count letters: "Երևան" has
  // five of two bytes each in UTF-8, and a limit of 4 keeps four letters, where a byte count would
  // stop after two.
  const std::vector<FilterCase> cases = {
      {"anything goes", ContentType::None, 0, {"a-1 ", "Բ", "ж!"}, "a-1 Բж!"},
      {"control characters never", ContentType::None, 0, {"a\nb\tc"}, "abc"},
      {"integer: digits, one leading minus", ContentType::Integer, 0, {"-", "1", "-", "2a.3"}, "-123"},
      {"integer: minus only first", ContentType::Integer, 0, {"4", "-"}, "4"},
      {"decimal: one point", ContentType::Decimal, 0, {"-3", ".", "1", ".", "4"}, "-3.14"},
      {"alphanumeric takes Armenian and Cyrillic", ContentType::Alphanumeric, 0, {"Բարև", " ", "Мир", "42", "_!"}, "ԲարևМир42"},
      {"name capitalises each word", ContentType::Name, 0, {"աննա", " ", " ", "иванова", "-", "smith"}, "Աննա Иванова-smith"},
      {"name: no leading space or sign", ContentType::Name, 0, {" ", "-", "'", "o'neil"}, "O'neil"},
      {"e-mail: one at, no spaces, Latin only", ContentType::Email, 0, {"a.b", "@", "c", "@", " ", "ж", "d.am"}, "a.b@cd.am"},
      {"limit counts Armenian letters, not bytes", ContentType::None, 4, {"Երևան"}, "Երևա"},
      {"limit counts Cyrillic letters, not bytes", ContentType::Alphanumeric, 3, {"Ж", "ук", "и"}, "Жук"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // All rows share one field, so the text of the previous row is cleared before the new type and
    // limit apply.
    field->setText("");
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->beginEdit();
    type(c.typed);
    EXPECT_EQ(field->text(), c.expected);
    EXPECT_EQ(text->text(), c.expected);
    field->endEdit();
  }
}

TEST_F(InputFieldTest, EditingKeysWorkOnWholeCharacters) {
  field->beginEdit();
  type({"Привет"});
  field->onKey(Key::Backspace);
  EXPECT_EQ(field->text(), "Приве");
  field->onKey(Key::Home);
  field->onKey(Key::Delete);
  EXPECT_EQ(field->text(), "риве");
  field->onKey(Key::Right);
  type({"Ա"});
  EXPECT_EQ(field->text(), "рԱиве");
  // The caret counts characters. Right moved it from 0 to 1 and the typed letter took it to 2,
  // although those two letters fill four bytes.
  EXPECT_EQ(field->caretPosition(), 2u);
  field->onKey(Key::End);
  field->onKey(Key::Delete);  // nothing after the caret
  field->onKey(Key::Home);
  field->onKey(Key::Backspace);  // nothing before it
  EXPECT_EQ(field->text(), "рԱиве");
  EXPECT_EQ(changes, (std::vector<std::string>{"Привет", "Приве", "риве", "рԱиве"}))
      << "a key that changes nothing raises nothing";
}

TEST_F(InputFieldTest, RefusedCharactersRaiseNoChange) {
  field->contentType = ContentType::Integer;
  field->beginEdit();
  type({"x", "12"});
  // The limit is lowered to exactly the current length, so the field is full and the next digit is
  // refused.
  field->characterLimit = 2;
  type({"3"});
  EXPECT_EQ(changes, (std::vector<std::string>{"12"}));
}

TEST_F(InputFieldTest, TextOnlyGoesInWhileEditingAndInteractable) {
  type({"a"});
  EXPECT_EQ(field->text(), "") << "not editing";
  field->beginEdit();
  // Interactability is taken away during an edit, so this covers a field that has begun editing
  // and still must not accept text.
  field->setInteractable(false);
  EXPECT_FALSE(field->wantsTextInput());
  type({"b"});
  EXPECT_EQ(field->text(), "");
}

TEST_F(InputFieldTest, ReturnEscapeAndFocusLossEndTheEdit) {
  // Selecting the field starts the edit by itself; beginEdit() is not needed before typing.
  field->onSelect();
  type({"Ան"});
  field->onKey(Key::Enter);
  EXPECT_FALSE(field->isEditing());
  field->onKey(Key::Enter);  // once only
  field->beginEdit();
  // Escape keeps what was typed: the second entry in `ends` is again "Ան", not an earlier text.
  field->onKey(Key::Escape);
  field->onSelect();
  type({"ի"});
  field->onDeselect();
  EXPECT_EQ(ends, (std::vector<std::string>{"Ան", "Ան", "Անի"}));
  // A field that is no longer editing raises no further end event when it loses focus.
  field->onDeselect();
  EXPECT_EQ(ends.size(), 3u);
}

TEST_F(InputFieldTest, TextFromCodeIsFilteredAndCutAndMovesTheCaretToTheEnd) {
  field->contentType = ContentType::Integer;
  field->characterLimit = 3;
  field->setText("1a2b34");
  // Refused characters do not use up the limit: "1a2b34" leaves the digits 1234, cut to "123".
  // Cutting to three characters first would leave "1a2" and so only "12".
  EXPECT_EQ(field->text(), "123");
  EXPECT_EQ(field->caretPosition(), 3u);
  field->setText("123");
  EXPECT_EQ(changes, (std::vector<std::string>{"123"})) << "the same text again raises nothing";
  // With false as the second argument the text still changes but onValueChanged is not raised, so
  // the count stays at 1.
  field->setText("", false);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(InputFieldTest, PlaceholderShowsWhileEmpty) {
  clock.step();
  EXPECT_TRUE(field->placeholder->activeSelf());
  // No clock step follows, so the placeholder has to switch inside setText() and not at the next
  // frame.
  field->setText("x");
  EXPECT_FALSE(field->placeholder->activeSelf());
  field->setText("");
  EXPECT_TRUE(field->placeholder->activeSelf());
}

TEST_F(InputFieldTest, AMaskedFieldShowsOneDotPerCharacterAndKeepsTheTypedText) {
  field->masked = true;
  field->setText("passԱ");
  EXPECT_EQ(field->text(), "passԱ");
  // "passԱ" is five characters but six bytes, so five dots show that the mask counts characters.
  // Only the shown text is masked; field->text() still returns the real one.
  EXPECT_EQ(text->text(), "•••••");
  field->setText("");
  EXPECT_EQ(text->text(), "");
}

TEST_F(InputFieldTest, CaretBlinksOnTheEngineClockWhileEditing) {
  field->caretBlinkRate = 1.f;  // half a second on, half off
  clock.step();
  EXPECT_FALSE(caret->activeSelf()) << "hidden until editing";
  field->beginEdit();
  EXPECT_TRUE(caret->activeSelf());
  // The blink phase starts at beginEdit(): 0.3 s is in the shown half, 0.6 s in the hidden half.
  // Typing restarts the phase, so the caret then shows at 0.4, hides at 0.6 and shows again at
  // 1.1, in the second cycle. The times keep clear of the half-second borders, where rounding
  // could decide.
  clock.advance(0.3);
  EXPECT_TRUE(caret->activeSelf());
  clock.advance(0.3);
  EXPECT_FALSE(caret->activeSelf());
  type({"a"});
  EXPECT_TRUE(caret->activeSelf()) << "typing shows the caret at once";
  clock.advance(0.4);
  EXPECT_TRUE(caret->activeSelf());
  clock.advance(0.2);
  EXPECT_FALSE(caret->activeSelf());
  clock.advance(0.5);
  EXPECT_TRUE(caret->activeSelf());
  field->endEdit();
  EXPECT_FALSE(caret->activeSelf());
}

TEST_F(InputFieldTest, DisablingEndsTheEdit) {
  field->beginEdit();
  type({"q"});
  // Deactivating the node ends the edit within the call and reports the text typed so far.
  field->node().setActive(false);
  EXPECT_EQ(ends, (std::vector<std::string>{"q"}));
  EXPECT_FALSE(field->isEditing());
}

}  // namespace
}  // namespace tess::scene

namespace tess::scene {
namespace {

TEST(InputFieldCaret, SitsAtTheInsertionPointOfTheShapedText) {
  render::TextEngine engine(nullptr);
  ASSERT_TRUE(engine.init());
  World world;
  // The world gets a plain pointer to the text engine, which is declared earlier and so outlives
  // it.
  world.resources().text = &engine;
  Node* root = world.createScene("s").createRoot("canvas");
  root->addComponent<Canvas>()->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
  Node* n = root->createChild("field");
  n->transform().setSizeDelta({400, 60});
  auto* field = n->addComponent<InputField>();
  Node* t = n->createChild("text");
  t->transform().stretchToParent();
  auto* text = t->addComponent<Text>();
  Node* caret = t->createChild("caret");
  field->textComponent = text;
  field->caret = caret;
  // Reads the position anew at each call. The test runs no update or layout between steps, so each
  // edit or key has to place the caret before it returns.
  auto caretX = [&] { return caret->transform().worldPosition().x; };

  field->beginEdit();
  float left = t->transform().worldRect().x;
  EXPECT_NEAR(caretX(), left, 1e-3);
  field->onTextInput("Ժամ");
  float afterThree = caretX();
  EXPECT_GT(afterThree, left + 20);
  field->onKey(Key::Left);
  EXPECT_LT(caretX(), afterThree);
  EXPECT_GT(caretX(), left);
  field->onKey(Key::Home);
  EXPECT_NEAR(caretX(), left, 1e-3);

  // Centred text: an empty field has its caret in the middle.
  text->setAlignment(Alignment::MiddleCenter);
  field->setText("");
  EXPECT_NEAR(caretX(), t->transform().worldRect().center().x, 1e-3);
}

}  // namespace
}  // namespace tess::scene
