// Whole games in the real window: the client executable on a virtual X display against the test
// game server without its waits (time scale 0), played by a person's clicks (xdotool). The player
// reads whose turn it is and which cards may be played from the server's control port, and finds
// where to click as the client lays its screens out: the same templates, built here headless the
// way the client builds them. A new guest signs in through the guest panels; a training game comes
// back to the lobby by itself; a micro game ends on its game end screen, whose replay question is
// answered "no", whose new-game question "yes", and the new table is left through the leave
// confirmation. The client's log never says that a task could not start.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "app/template_names.h"
#include "app/window_pictures.h"
#include "localisation/language.h"
#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/image/image_io.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/graphic.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"
#include "shell/startup_components.h"
#include "shell/startup_scene_names.h"
#include "shell/table_carousel.h"
#include "table/card_view.h"
#include "table/cards_manager.h"
#include "table/game_end.h"
#include "table/game_manager.h"
#include "testing/child_process.h"
#include "testing/devserver.h"
#include "testing/virtual_display.h"
#include "testing/windowed_client.h"

namespace tess::app {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tess::testing::DevServer;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Point {
  int x = 0;
  int y = 0;
};

Point pointOf(scene::Vec2 v) { return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))}; }

// Where the client's buttons and cards are in its 1280 x 720 window: the scene "Main" and the table
// built here from the shipped templates as the client builds them, each panel placed where it stands
// when the player presses it.
class ClientGeometry {
 public:
  ClientGeometry() {
    registerTemplateNames(scene::ComponentRegistry::global(), scene::ActionRegistry::global());
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
    std::string error;
    ready_ = text_.init({}, &error);
    if (!ready_) {
      failure = "no fonts: " + error;
      return;
    }
    render::registerProceduralSprites(sprites_, &text_);
    world_.attach(engine_);
    world_.resources() = {&sprites_, &text_, &templates_};
    world_.setScreenSize({kWidth, kHeight});
    startup::registerStartupScenes(world_.sceneRegistry());
    world_.createScene("Boot");
    if (!world_.loadScene(startup::kMainScene)) {
      failure = "the scene \"Main\" cannot be built";
      ready_ = false;
      return;
    }
    clock_.step(2);
    // The panels the player meets, each at its place on the screen.
    for (const char* panel : {"LobbyCanvas/Lobby/Guest", "LobbyCanvas/Lobby/Guest2", "LobbyCanvas/Lobby/Main"}) place(panel);
    scene::Node* page = find("LobbyCanvas/Lobby/Gameplay");
    scene::Node* inGame = find("LobbyCanvas/Lobby/Gameplay/InGame");
    if (!page || !inGame) {
      failure = "no table page";
      ready_ = false;
      return;
    }
    page->transform().setLocalPosition({0, 0, 0});
    inGame->setActive(true);
    scene::Node* made = scene::instantiate(world_, "views/Table", page);
    if (!made) {
      failure = "the table cannot be made";
      ready_ = false;
      return;
    }
    made->setName("Table");
    made->setAsFirstSibling();
    clock_.step(2);
    login = centre("LobbyCanvas/Lobby/Login/Card/Guest");
    guestName = centre("LobbyCanvas/Lobby/Guest/Card/Name");
    guestConfirm = centre("LobbyCanvas/Lobby/Guest/Card/Buttons/Confirm");
    guest2Yes = centre("LobbyCanvas/Lobby/Guest2/Card/Buttons/Yes");
    back = centre("LobbyCanvas/Lobby/Gameplay/InGame/Back");
    if (const shell::scroller* carousel = shell::scroller::instance(); carousel && carousel->center)
      centreCard = pointOf(carousel->center->transform().localToScreen(carousel->center->transform().rect().center()));
    if (scene::Node* sure = find("LobbyCanvas/Lobby/Gameplay/Table/Menu/SureLeave")) sure->setActive(true);
    clock_.step(1);
    sureLeaveYes = centre("LobbyCanvas/Lobby/Gameplay/Table/Menu/SureLeave/Card/Yes");
    gameEnd();
    hand();
  }

  bool ok() const { return ready_; }
  std::string failure;

  Point login, guestName, guestConfirm, guest2Yes, centreCard, back, sureLeaveYes, replayNo, newGameYes;
  // Where the replay question's two buttons are, and how they look there.
  std::vector<render::Rect> replayButtons;
  std::optional<render::Bitmap> replayPicture;

  // Where the player presses the card at `index` of a hand of `count` cards: near its upper left
  // corner, which the next card does not cover.
  Point card(std::size_t index, std::size_t count) const {
    if (count == 0 || count > cards_.size() || index >= count) return {};
    return cards_[count - 1][index];
  }

 private:
  scene::Node* find(std::string_view path) const {
    scene::Scene* main = world_.findScene(startup::kMainScene);
    return main && main->rootCount() ? main->roots().front()->find(path) : nullptr;
  }
  Point centre(std::string_view path) {
    scene::Node* n = find(path);
    if (!n) {
      failure += fmt::format("no node {}; ", path);
      ready_ = false;
      return {};
    }
    return pointOf(n->transform().localToScreen(n->transform().rect().center()));
  }
  void place(std::string_view path) {
    scene::Node* n = find(path);
    if (!n) return;
    n->setActive(true);
    const scene::Vec3 p = n->transform().localPosition();
    n->transform().setLocalPosition({0, p.y, p.z});
  }

  // The replay panel and the new-game panel where they come to rest.
  void gameEnd() {
    table::GameEnd* end = table::GameEnd::instance();
    if (!end || !end->screen || !end->replayCancelButton || !end->partnerYesButton) {
      failure += "no game end screen; ";
      ready_ = false;
      return;
    }
    end->screen->setActive(true);
    for (const auto& [rect, canvas, group] : {std::tuple{end->replayRect, end->replayCanvas, end->replayCanvasGroup}}) {
      if (scene::Node* r = rect.get()) r->transform().setLocalPosition({0, 0, 0});
      if (scene::Node* c = canvas.get()) c->setActive(true);
      if (scene::CanvasGroup* g = group.get()) g->setAlpha(1.f);
    }
    clock_.step(1);
    const scene::Node& no = end->replayCancelButton->node();
    replayNo = pointOf(no.transform().localToScreen(no.transform().rect().center()));
    // The middle of each button: its face and label, not the corners where the screen behind shows.
    const scene::Node* replay = end->replayButton ? &end->replayButton->node() : nullptr;
    for (const scene::Node* button : {&no, replay}) {
      if (!button) continue;
      const render::Rect r = scene::screenRectOf(*button);
      replayButtons.push_back({r.x + r.w * 0.25f, r.y + r.h * 0.3f, r.w * 0.5f, r.h * 0.4f});
    }
    std::string error;
    if (auto renderer = render::HeadlessRenderer::create(kWidth, kHeight, &error)) {
      scene::drawWorld(world_, *renderer);
      if (auto pixels = renderer->readPixels()) replayPicture = std::move(*pixels);
    }
    if (scene::Node* r = end->newGameRect.get()) r->transform().setLocalPosition({0, 0, 0});
    if (scene::Node* c = end->newGameCanvas.get()) c->setActive(true);
    if (scene::Node* c = end->replayCanvas.get()) c->setActive(false);
    clock_.step(1);
    const scene::Node& newGame = end->partnerYesButton->node();
    newGameYes = pointOf(newGame.transform().localToScreen(newGame.transform().rect().center()));
    end->screen->setActive(false);
  }

  // Every hand of 1 to 8 cards laid out on its arc.
  void hand() {
    table::GameManager* game = table::GameManager::instance();
    table::CardsManager* cards = game ? game->cardsManager.get() : nullptr;
    if (!cards) {
      failure += "no hand; ";
      ready_ = false;
      return;
    }
    const std::vector<std::string> letters{"a", "b", "c", "d", "e", "f", "g", "h"};
    const scene::Vec2 size = table::CardView::kContainerSize;
    const scene::Vec2 corner{-size.x / 2 + 40, size.y / 2 - 70};
    for (std::size_t n = 1; n <= letters.size(); ++n) {
      cards->ResetCards();
      cards->SetPlayerCards(std::vector<std::string>(letters.begin(), letters.begin() + static_cast<long>(n)), false);
      clock_.advance(0.7);
      std::vector<Point> points;
      for (const table::Card& c : cards->hand()) points.push_back(pointOf(cards->card(c)->node().transform().localToScreen(corner)));
      cards_.push_back(std::move(points));
    }
  }

  bool ready_ = false;
  Dispatcher dispatcher_;
  Engine engine_{EngineOptions{&dispatcher_}};
  ManualClock clock_{engine_, 1.0 / 60.0};
  render::SpriteRegistry sprites_;
  render::TextEngine text_{&sprites_};
  scene::TemplateLibrary templates_{scene::defaultTemplateRoot(), &sprites_};
  scene::World world_;
  std::vector<std::vector<Point>> cards_;
};

class WindowGame : public ::testing::Test {
 protected:
  static constexpr double kMeanTolerance = 1.0;
  static constexpr double kShareTolerance = 0.0025;

  void SetUp() override {
    ASSERT_TRUE(geometry.ok()) << geometry.failure;
    server.setGameSettings({.timeScale = 0.0, .seed = 21});
  }

  // A log line to follow the test in ctest's output.
  static void say(const std::string& what) { std::printf("window game: %s\n", what.c_str()); }

  void click(Point p) { display.click(*window, p.x, p.y); }
  std::filesystem::path shot(const std::string& name) {
    const auto path = client->folder() / (name + ".png");
    if (auto pixels = display.capture(*window)) image::savePng(toBitmap(*pixels), path.string());
    return path;
  }
  void keepForTheReader() {
    client->keepFolder();
    std::fprintf(stderr, "window game: the client's screenshots, configuration and log are in %s\n",
                 client->folder().c_str());
  }

  // Waits until `done` holds, checking every 100 ms; false after `limit`.
  static bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (const auto end = Clock::now() + limit; !done();) {
      if (Clock::now() > end) return false;
      std::this_thread::sleep_for(100ms);
    }
    return true;
  }

  int requests(const std::string& path) const {
    int n = 0;
    for (const auto& r : server.requests()) n += r.path == path;
    return n;
  }
  // How many of the player's messages carried this "event" code.
  int sent(int code) const {
    int n = 0;
    for (const auto& connection : server.connections(player))
      for (const auto& frame : connection.frames) {
        const auto json = frame.json();
        if (json.is_discarded() || json.value("event", "") != "#publish") continue;
        const auto& message = json["data"]["data"];
        n += message.is_object() && message.value("event", -1) == code;
      }
    return n;
  }
  std::vector<std::string> refusedTaskStarts() const {
    std::vector<std::string> out;
    std::ifstream in(client->logFile());
    for (std::string line; std::getline(in, line);)
      if (line.find("start refused") != std::string::npos) out.push_back(line);
    return out;
  }

  // The first run as a person meets it: the stored language, the login panel, the guest's two steps.
  void startAndSignInAsANewGuest(const std::string& nickname) {
    client = std::make_unique<tess::testing::WindowedClient>(TESSARINE_CLIENT, display, server,
                                                            std::vector<std::string>{}, R"({"language": "English"})");
    window = client->waitForWindow(20s);
    ASSERT_TRUE(window) << "the client showed no window on " << display.name();
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
    scene::TemplateSnapshot main("scenes/main", kWidth, kHeight);
    const auto loginPicture = main.pixels();
    ASSERT_TRUE(loginPicture);
    ASSERT_TRUE(waitFor(
        [&] {
          auto pixels = display.capture(*window);
          return pixels && compare(*pixels, *loginPicture).within(kMeanTolerance, kShareTolerance);
        },
        40s))
        << "the login panel after the splash and the loader";
    say("login panel");
    click(geometry.login);
    std::this_thread::sleep_for(1s);
    click(geometry.guestName);
    std::this_thread::sleep_for(300ms);
    display.type(nickname);
    std::this_thread::sleep_for(300ms);
    click(geometry.guestConfirm);
    std::this_thread::sleep_for(1s);
    click(geometry.guest2Yes);
    // The welcome's last step asks for the user popups; the lobby takes touches then.
    ASSERT_TRUE(waitFor([&] { return requests("/api/usr/getPopups") > 0; }, 30s)) << "no sign-in; see " << shot("sign_in");
    for (const auto& c : server.connections())
      if (c.userId) player = *c.userId;
    ASSERT_NE(player, 0);
    say(fmt::format("signed in as {}", player));
  }

  // Presses the centre card of the carousel until a search for `roomType` comes.
  void searchFromTheCentreCard(const std::string& roomType) {
    const std::size_t before = server.searches().size();
    bool searched = false;
    for (int attempt = 0; attempt < 5 && !searched; ++attempt) {
      click(geometry.centreCard);
      searched = waitFor([&] { return server.searches().size() > before; }, 3s);
    }
    ASSERT_TRUE(searched) << "no search from the centre card; see " << shot("no_search");
    EXPECT_EQ(server.searches().back().roomType, roomType);
  }

  // Plays the player's cards until the game ends: at each of his turns, the first card the server
  // allows, pressed where the client shows it.
  void playToTheEnd(const std::string& name, std::chrono::seconds limit) {
    int lastState = -1;
    auto lastClick = Clock::now();
    // Without its waits the server is far ahead of the screen: the client fades into the table
    // (1.6 s) and deals (6.8 s) before the hand can be touched.
    const auto handReady = Clock::now() + 9s;
    int clicks = 0;
    bool shotTaken = false;
    const auto end = Clock::now() + limit;
    for (;;) {
      ASSERT_LT(Clock::now(), end) << name << ": the game did not end; see " << shot(name + "_stuck");
      const auto table = server.tableState(player);
      if (table.gameEnded) break;
      const bool myTurn = table.phase == "play" && table.turnKind == "card" &&
                          std::find(table.turnUserIds.begin(), table.turnUserIds.end(), player) != table.turnUserIds.end();
      const tess::testing::TableSeat* seat = table.seatOf(player);
      if (myTurn && seat && !table.validCards.empty() && Clock::now() > handReady &&
          (table.state != lastState || Clock::now() - lastClick > 1500ms)) {
        const auto at = std::find(seat->hand.begin(), seat->hand.end(), table.validCards.front());
        if (at != seat->hand.end()) {
          if (!shotTaken && seat->hand.size() == 8) {
            shot(name + "_hand");
            shotTaken = true;
          }
          click(geometry.card(static_cast<std::size_t>(at - seat->hand.begin()), seat->hand.size()));
          lastState = table.state;
          lastClick = Clock::now();
          ++clicks;
        }
      }
      std::this_thread::sleep_for(150ms);
    }
    const auto table = server.tableState(player);
    EXPECT_TRUE(table.rejected.is_null() || table.rejected.empty()) << table.rejected.dump();
    say(fmt::format("{}: the game ended after {} clicks on cards", name, clicks));
  }

  ClientGeometry geometry;
  tess::testing::VirtualDisplay display{kWidth, kHeight};
  DevServer server;
  std::unique_ptr<tess::testing::WindowedClient> client;
  std::optional<unsigned long> window;
  std::int64_t player = 0;
};

// One round decides the game: the contract is the player's, the target low.
tess::testing::TableSetup oneRoundGame() {
  tess::testing::TableSetup setup;
  setup.seat = 0;
  setup.dealer = 3;
  setup.scoreEnd = 5;
  setup.contract = tess::testing::TableContract{.seat = 0, .value = 8, .suit = 4};
  return setup;
}

TEST_F(WindowGame, ATrainingGameGoesBackToTheLobbyByItself) {
  ASSERT_NO_FATAL_FAILURE(startAndSignInAsANewGuest("Window_1"));
  // The first run's carousel intro ends on the training card.
  std::this_thread::sleep_for(4s);
  shot("lobby");
  server.setTableSetup(player, oneRoundGame());
  ASSERT_NO_FATAL_FAILURE(searchFromTheCentreCard("training"));
  ASSERT_NO_FATAL_FAILURE(playToTheEnd("training", 120s));

  // 6 s after the end the client goes back to the lobby and asks for its data again.
  const int configs = requests("/api/getGameConfig/");
  ASSERT_TRUE(waitFor([&] { return requests("/api/getGameConfig/") > configs; }, 20s))
      << "not back in the lobby; see " << shot("training_end");
  std::this_thread::sleep_for(1500ms);
  shot("training_back_in_the_lobby");
  EXPECT_EQ(sent(24), 0) << "the client left by itself, without a leave message";
  EXPECT_EQ(refusedTaskStarts(), std::vector<std::string>{});
  EXPECT_FALSE(client->process().exitStatus()) << "the client ended";
  if (HasFailure()) keepForTheReader();
}

TEST_F(WindowGame, AMicroGameEndsOnItsScreenThenANewGameIsLeftThroughTheConfirmation) {
  ASSERT_NO_FATAL_FAILURE(startAndSignInAsANewGuest("Window_2"));
  // A later lobby (not the first run's intro) centres the card of the player's level: micro.
  std::this_thread::sleep_for(4s);
  click(geometry.centreCard);  // the training card of the intro: a search for training
  ASSERT_TRUE(waitFor([&] { return !server.searches().empty(); }, 5s));
  const std::size_t firstSearch = server.searches().size();
  // Straight back: the table's back button and the leave confirmation.
  std::this_thread::sleep_for(3s);
  click(geometry.back);
  std::this_thread::sleep_for(800ms);
  click(geometry.sureLeaveYes);
  ASSERT_TRUE(waitFor([&] { return sent(24) == 1; }, 10s)) << "the leave confirmation; see " << shot("leave");
  std::this_thread::sleep_for(3s);
  server.setTableSetup(player, oneRoundGame());
  ASSERT_NO_FATAL_FAILURE(searchFromTheCentreCard("micro"));
  ASSERT_EQ(server.searches().size(), firstSearch + 1);
  ASSERT_NO_FATAL_FAILURE(playToTheEnd("micro", 120s));

  // The summary, then the replay question: the client leaves the room when it asks.
  ASSERT_TRUE(waitFor([&] { return sent(24) == 2; }, 40s)) << "no replay question; see " << shot("micro_end");
  std::this_thread::sleep_for(1s);
  auto pixels = display.capture(*window);
  ASSERT_TRUE(pixels && geometry.replayPicture);
  ASSERT_EQ(geometry.replayButtons.size(), 2u);
  shot("micro_replay_question");
  for (const render::Rect& button : geometry.replayButtons) {
    const PictureDifference question = compare(*pixels, *geometry.replayPicture, button);
    EXPECT_TRUE(question.within(6.0, 0.03)) << "a button of the replay question: " << question.text();
  }
  click(geometry.replayNo);
  std::this_thread::sleep_for(1s);
  shot("micro_new_game_question");
  const std::size_t searches = server.searches().size();
  click(geometry.newGameYes);
  ASSERT_TRUE(waitFor([&] { return server.searches().size() > searches; }, 10s)) << "no search for a new game";
  EXPECT_EQ(server.searches().back().roomType, "micro");
  ASSERT_TRUE(waitFor([&] { return server.tableState(player).roomId != ""; }, 10s));
  std::this_thread::sleep_for(3s);
  shot("micro_new_table");

  // Back to the lobby through the leave confirmation.
  const int configs = requests("/api/getGameConfig/");
  const int leaves = sent(24);
  click(geometry.back);
  std::this_thread::sleep_for(800ms);
  shot("micro_sure_leave");
  click(geometry.sureLeaveYes);
  ASSERT_TRUE(waitFor([&] { return sent(24) > leaves; }, 10s)) << "no leave message";
  ASSERT_TRUE(waitFor([&] { return requests("/api/getGameConfig/") > configs; }, 10s)) << "not back in the lobby";
  std::this_thread::sleep_for(1500ms);
  shot("micro_back_in_the_lobby");
  EXPECT_EQ(refusedTaskStarts(), std::vector<std::string>{});
  EXPECT_FALSE(client->process().exitStatus()) << "the client ended";
  if (HasFailure()) keepForTheReader();
}

}  // namespace
}  // namespace tess::app
