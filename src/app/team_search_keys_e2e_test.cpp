// The team search's keyboard shortcuts on the client's screen against the test game server: B and
// K start and stop the create button's pulse while the screen is shown, typed letters stay in the
// search box, and a hidden or closed screen hears no keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/team_test_world.h"
#include "link/account.h"
#include "teams/search_panel_wave.h"
#include "teams/team_search.h"

namespace tess::app_test {
namespace {

using LanguageManager::Language;

inline constexpr const char* kSearch = "TeamCanvas/TeamSearchScreen";

class TeamSearchKeys : public TeamSession {
 protected:
  // A key as the platform reports it, with its text when a field takes typing.
  void press(SDL_Keycode key, const char* text = nullptr) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    events_->handleSdlEvent(e);
    if (text && SDL_IsTextInputActive()) {
      SDL_Event t{};
      t.type = SDL_TEXTINPUT;
      SDL_strlcpy(t.text.text, text, sizeof(t.text.text));
      events_->handleSdlEvent(t);
    } else if (text) {
      events_->textInput(text);  // no platform text input without a window: typed straight in
    }
    clock_.step(1);
  }
  teams::TeamSearchScreen* search() { return teams::TeamSearchScreen::Instance(); }
  teams::SearchPanelWave* wave() { return search() && search()->panel() ? search()->panel()->wave() : nullptr; }
};

TEST_F(TeamSearchKeys, BAndKStartAndStopThePulseButTypedLettersStayInTheSearchBox) {
  start(Language::English);
  ASSERT_NO_FATAL_FAILURE(signInNewGuest("Typist"));
  me_ = link_->hub().playerId();
  server().updateAccount(me_, {{"level", 20}});
  link::Account::current().level = 20;
  ASSERT_TRUE(settle([&] { return !game().RequestIsPending(); }));
  server().control("POST", "/teams/token", {{"userId", me_}});
  tap(kTeamButton);
  advance(0.6);
  if (shown(kTeamIntro)) {
    tap(std::string(kTeamIntro) + "/Card/Continue");
    advance(0.6);
  }
  ASSERT_TRUE(until([&] { return search() && search()->list() && !search()->list()->ViewCollection().empty(); }, 20s));
  advance(0.6);
  ASSERT_TRUE(wave());
  ASSERT_TRUE(wave()->running()) << "a player who may create sees the pulse";

  press(SDLK_k);
  EXPECT_FALSE(wave()->running());
  advance(0.5);
  EXPECT_FLOAT_EQ(wave()->alpha(), 0.f);
  press(SDLK_b);
  EXPECT_TRUE(wave()->running());
  advance(0.5);
  EXPECT_GT(wave()->alpha(), 0.2f);

  // "book" typed in the search box: its k would stop the pulse if the letters leaked.
  tap(std::string(kSearch) + "/Panel/Bar/Input");
  for (auto [key, text] : {std::pair{SDLK_b, "b"}, {SDLK_o, "o"}, {SDLK_o, "o"}, {SDLK_k, "k"}}) press(key, text);
  EXPECT_EQ(search()->panel()->inputText(), "book");
  EXPECT_TRUE(wave()->running()) << "the letters were the search box's";
  press(SDLK_RETURN);
  press(SDLK_k);
  EXPECT_FALSE(wave()->running()) << "once the edit ends the letters are shortcuts again";
  EXPECT_EQ(search()->panel()->inputText(), "book");

  // Hidden (as under the creation wizard) the screen hears no keys; shown again it does.
  search()->Hide();
  advance(0.6);
  press(SDLK_b);
  EXPECT_FALSE(wave()->running()) << "a hidden screen hears no keys";
  search()->Show();
  advance(0.6);
  press(SDLK_b);
  EXPECT_TRUE(wave()->running());

  // Closed: the keys reach nothing that is gone.
  tap(std::string(kSearch) + "/Home");
  advance(0.6);
  press(SDLK_k);
  press(SDLK_b);
}

}  // namespace
}  // namespace tess::app_test
