/*
 * Drives InputPump with hand-made SDL events and checks the clicks, field text, key presses and
 * quit requests that come out. The fixture's helpers only append to a queue; nothing is handled
 * until clock.step() runs a frame, whose Input phase drains the queue through the pump into the
 * EventSystem. Tests therefore queue first, step, then look at the results. The last test leaves
 * the fixture out and uses the pump's default SDL source.
 */
#include "platform/input/input_pump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>

#include "platform/core/clock.h"
#include "platform/input/event_system.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/input_field.h"
#include "platform/scene/selectable.h"
#include "platform/scene/world.h"

namespace tess::input {
namespace {

using namespace tess::scene;

// A 400 x 200 screen: a button on the left half, an input field on the right half. Events come
// from a queue the test fills, and the engine's frames pump them.
class InputPumpTest : public ::testing::Test {
 protected:
  // The source lambda touches the queue only when the pump runs, and its false on an empty queue
  // is what ends the pump's loop.
  InputPumpTest() : clock(engine), events(world), pump(engine, events, 1.f, [this](SDL_Event& e) {
    if (queue.empty()) return false;
    e = queue.front();
    queue.pop_front();
    return true;
  }) {
    world.attach(engine);
    world.setScreenSize({400, 200});
    Node* canvas = world.createScene("s").createRoot("canvas");
    canvas->addComponent<Canvas>()->setScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    Node* b = canvas->createChild("button");
    // A zero size delta makes each node exactly its anchor range: x 0 to 200 for the button, 200
    // to 400 for the field, both at full height.
    b->transform().setAnchors({0, 0}, {0.5f, 1});
    b->transform().setSizeDelta({0, 0});
    b->addComponent<Image>();
    button = b->addComponent<Button>();
    Node* f = canvas->createChild("field");
    f->transform().setAnchors({0.5f, 0}, {1, 1});
    f->transform().setSizeDelta({0, 0});
    f->addComponent<Image>();
    field = f->addComponent<InputField>();
    world.layout();
  }

  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    queue.push_back(e);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    queue.push_back(e);
  }
  void key(SDL_Keycode k, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    queue.push_back(e);
  }
  void click(int x, int y) {
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    mouse(SDL_MOUSEBUTTONUP, x, y);
  }

  Engine engine;
  ManualClock clock;
  World world;
  EventSystem events;
  // Declared before `pump`, whose source reads it: members are destroyed in reverse order, so the
  // pump goes first.
  std::deque<SDL_Event> queue;
  InputPump pump;
  Button* button;
  InputField* field;
};

TEST_F(InputPumpTest, TheInputPhaseFeedsClicksTextAndKeys) {
  int clicks = 0;
  auto sub = button->onClick.subscribe([&] { ++clicks; });
  mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  mouse(SDL_MOUSEBUTTONUP, 100, 100);
  EXPECT_EQ(clicks, 0) << "nothing happens before the frame";
  clock.step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(queue.empty());

  std::string ended;
  auto endSub = field->onEndEdit.subscribe([&](const std::string& t) { ended = t; });
  mouse(SDL_MOUSEBUTTONDOWN, 300, 100);
  mouse(SDL_MOUSEBUTTONUP, 300, 100);
  text("Բարև");
  text(" Мир");
  // Removes the whole last character, two bytes in UTF-8: "Мир" becomes "Ми".
  key(SDLK_BACKSPACE);
  key(SDLK_RETURN);
  clock.step();
  EXPECT_EQ(field->text(), "Բարև Ми");
  EXPECT_EQ(ended, "Բարև Ми");
  EXPECT_FALSE(field->isEditing());
}

// Letters reach the screens' shortcuts only while no text field takes the typing.
TEST_F(InputPumpTest, LetterKeysReachShortcutsUnlessAFieldIsTyping) {
  std::string pressed;
  auto sub = events.keyPressed.subscribe([&](scene::KeyPress p) {
    pressed += p.key == Key::Letter ? std::string(1, p.letter) : std::string("<key>");
  });

  struct Case {
    const char* what;
    SDL_Keycode sym;
    SDL_Scancode code;
    Uint16 mod;
    Uint8 repeat;
    const char* expected;
  };
  // Keycode and scancode are given separately: 0x0438 is no Latin letter, so scancode B decides
  // and gives "b". An empty expectation means keyPressed was not raised at all.
  const Case cases[] = {
      {"a letter", SDLK_b, SDL_SCANCODE_B, KMOD_NONE, 0, "b"},
      {"with shift, still the letter", SDLK_k, SDL_SCANCODE_K, KMOD_LSHIFT, 0, "k"},
      {"a layout without Latin letters: the key's place", 0x0438, SDL_SCANCODE_B, KMOD_NONE, 0, "b"},
      {"a shortcut with Ctrl", SDLK_b, SDL_SCANCODE_B, KMOD_LCTRL, 0, ""},
      {"a held key's repeat", SDLK_b, SDL_SCANCODE_B, KMOD_NONE, 1, ""},
      {"a digit", SDLK_5, SDL_SCANCODE_5, KMOD_NONE, 0, ""},
      {"a named key", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 0, "<key>"},
  };
  for (const Case& c : cases) {
    pressed.clear();
    key(c.sym, c.code, c.mod, c.repeat);
    clock.step();
    EXPECT_EQ(pressed, c.expected) << c.what;
  }

  // Typing "book" into the field: every key press comes with its text, and both are the field's.
  pressed.clear();
  click(300, 100);
  for (SDL_Keycode k : {SDLK_b, SDLK_o, SDLK_o, SDLK_k}) {
    key(k);
    // SDL's keycodes for letters are their lower-case ASCII values, so the cast gives the typed
    // character.
    const char t[2] = {static_cast<char>(k), 0};
    text(t);
  }
  key(SDLK_BACKSPACE);
  clock.step();
  EXPECT_EQ(field->text(), "boo");
  EXPECT_EQ(pressed, "") << "no letter and no editing key leaves the field";

  // Enter ends the edit (the field's), then letters are shortcuts again.
  key(SDLK_RETURN);
  // Queued in the same frame as Enter, so this also shows that routing is decided event by event:
  // the edit is over by the time k is handled.
  key(SDLK_k, SDL_SCANCODE_K);
  clock.step();
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(pressed, "k");
  EXPECT_EQ(field->text(), "boo");

  // Input switched off drops letters like every other event.
  pressed.clear();
  // The field is no longer editing, so without this the b would arrive as in the first case.
  events.setEnabled(false);
  key(SDLK_b, SDL_SCANCODE_B);
  clock.step();
  EXPECT_EQ(pressed, "");
}

TEST_F(InputPumpTest, WindowCloseAndQuitAreReportedNotDelivered) {
  int quits = 0;
  auto sub = pump.quitRequested.subscribe([&] { ++quits; });
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  queue.push_back(close);
  // Sits between the two quit events: it raises nothing, and events after a close are still
  // drained, so the count is 1 + 0 + 1 = 2.
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_RESIZED;
  queue.push_back(resize);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  queue.push_back(quit);
  clock.step();
  EXPECT_EQ(quits, 2);
  EXPECT_TRUE(queue.empty());
}

TEST(InputPumpSdl, PollsNothingWhenSdlIsNotStarted) {
  Engine engine;
  World world;
  EventSystem events(world);
  // No source is passed, so the pump falls back to polling SDL, which yields no event while the
  // event subsystem is not started.
  InputPump pump(engine, events);
  int quits = 0;
  auto sub = pump.quitRequested.subscribe([&] { ++quits; });
  engine.frame(1.0 / 60);
  EXPECT_EQ(quits, 0);
}

}  // namespace
}  // namespace tess::input
