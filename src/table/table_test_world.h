#pragma once
// The table's screen for tests: the shipped table template with the procedural sprites and the
// fonts, in a world on an engine stepped by a manual clock (frames of 1/60 s). TableWorld adds a
// recording sender in place of the server hub and seats the local player with `seat()`. Nothing
// sleeps.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "localisation/language.h"
#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"
#include "shell/view_components.h"
#include "table/game_manager.h"
#include "table/table_components.h"
#include "table/table_sender.h"

namespace tess::table::testing {

// What the controller sent, each move as one line: "card 2/7 r1 s40", "bid 9/2 capout r1 s41",
// "talk pass r1 s42", "announce cancel r1 s43".
class RecordingSender final : public TableSender {
 public:
  bool channel = true;  // false: as if the game channel did not exist
  std::vector<std::string> sent;

  bool sendCard(Card c, const MoveDefaults& d) override {
    return record(fmt::format("card {}/{}", c.cardType, c.cardNumber), d);
  }
  bool sendTalk(int n, int t, bool capout, const MoveDefaults& d) override {
    return record(fmt::format("bid {}/{}{}", n, t, capout ? " capout" : ""), d);
  }
  bool sendTalk(bool pass, bool contra, bool recontra, const MoveDefaults& d) override {
    return record(std::string("talk ") + (pass ? "pass" : contra ? "contra" : recontra ? "recontra" : "none"), d);
  }
  bool sendAnnounce(bool cancel, const MoveDefaults& d) override {
    return record(std::string("announce ") + (cancel ? "cancel" : "yes"), d);
  }

 private:
  bool record(std::string what, const MoveDefaults& d) {
    if (!channel) return false;
    sent.push_back(fmt::format("{} {} s{}", what, d.roomId, d.state));
    return true;
  }
};

// The table's screen: the world, its resources and the table template's controller, hand and menu.
struct TableScreen {
  TableScreen() {
    scene::registerSceneComponents(registry);
    shell::registerViewComponents(registry);
    registerTableComponents(registry);
    fontsReady = text.init();
    render::registerProceduralSprites(sprites, &text);
    world.attach(engine);
    world.resources() = {&sprites, &text, &templates};
    world.setScreenSize({1280, 720});
  }

  // Builds the table; false (with the reason in `failure`) when it cannot.
  bool build(std::string* failure) {
    if (!fontsReady) {
      *failure = "no fonts";
      return false;
    }
    scene::Node* canvas = scene.createRoot("TableCanvas");
    canvas->addComponent<scene::Canvas>();
    scene::TemplateError error;
    table = templates.instantiate("views/Table", canvas, &error);
    if (!table) {
      *failure = error.text();
      return false;
    }
    game = table->getComponent<GameManager>();
    cards = game ? game->cardsManager.get() : nullptr;
    menu = game ? game->gameMenuManager.get() : nullptr;
    if (!game || !cards || !menu) {
      *failure = "the table template has no controller, hand or menu";
      return false;
    }
    clock.step(2);
    return true;
  }

  Dispatcher dispatcher;
  Engine engine{EngineOptions{&dispatcher}};
  ManualClock clock{engine, 1.0 / 60.0};
  render::SpriteRegistry sprites;
  render::TextEngine text{&sprites};
  bool fontsReady = false;
  scene::ComponentRegistry registry;
  scene::TemplateLibrary templates{std::filesystem::path(TESSARINE_SOURCE_DIR) / "assets" / "ui", &sprites, &registry};
  scene::World world;
  scene::Scene& scene = world.createScene("Table");
  scene::Node* table = nullptr;
  GameManager* game = nullptr;
  CardsManager* cards = nullptr;
  GameMenuManager* menu = nullptr;
};

struct TableWorld : ::testing::Test, TableScreen {
  static constexpr int kPlayer = 101;
  // Seats in the server's order; the local player at server seat 1 (so seat 2 is on the left).
  static constexpr std::array<int, 4> kSeats{104, kPlayer, 102, 103};

  TableWorld() {
    LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
    GameManager::playerId = kPlayer;
    GameManager::roomType.clear();
    GameMenuManager::roomScoreEndValues()["micro"] = 51;
  }

  void SetUp() override {
    std::string failure;
    ASSERT_TRUE(build(&failure)) << failure;
    game->setSender(&sender);
  }

  // Waiting, the room, and the four players seated, as the server's first events of a game do.
  void seat() {
    game->StartWaiting("micro", false, false);
    game->JoinedRoom("r1");
    Seating s;
    s.usersList = kSeats;
    const char* names[] = {"Ann", "Me", "Bob", "Cid"};
    for (int i = 0; i < 4; ++i) {
      SeatPlayer p;
      p.userId = kSeats[static_cast<std::size_t>(i)];
      p.name = names[i];
      p.level = 7;
      s.players.push_back(p);
    }
    game->setUsers(s);
    clock.advance(3.0);  // the greeting is over
  }

  // Deals `hand` and lets the whole deal animation run.
  void deal(const std::vector<std::string>& hand) {
    game->CardsForPlayer(hand, true);
    clock.advance(CardsManager::kDealSeconds + 0.1);
  }

  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (const auto& r : log.sink().records())
      if (r.level == LogLevel::Error) out.push_back(r.message);
    return out;
  }

  ScopedLogCapture log;
  RecordingSender sender;
};

}  // namespace tess::table::testing
