// A whole game's table events, as the server publishes them, through the client: the socket frame
// read, the payload converted, dispatched to the table's handler, read into records and handed
// over, then the hand-overs run on the main thread against a controller that only counts.
// Goal: below 20 us per event on the main thread.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "link/fake_websocket.h"
#include "link/server_client.h"
#include "platform/core/dispatcher.h"
#include "platform/core/log.h"
#include "table/table_event_handlers.h"
#include "table/game_end.h"
#include "table/table_test_screen.h"

namespace {

using tess::Dispatcher;
using tess::link::Json;
using namespace tess::table;

constexpr int kPlayer = 101;
constexpr const char* kLetters = "abcdefghijklmnopqrstuvwxyzABCDEF";

// A controller that does no table work: what remains is the hand-over itself.
class CountingTable : public TableEvents {
 public:
  long calls = 0;
  void JoinedRoom(const std::string&) override { ++calls; }
  void setUsers(const Seating&) override { ++calls; }
  void setLastSessionInfo(const LastSessionInfo&) override { ++calls; }
  void setLastSessionBazarInfo(const LastSessionBazarInfo&) override { ++calls; }
  void ForceLeave(int) override { ++calls; }
  void PartnerLeave() override { ++calls; }
  void CardsForPlayer(const std::vector<std::string>&, bool) override { ++calls; }
  void Next(int, int, int, float, bool) override { ++calls; }
  void Talked(const Talk&) override { ++calls; }
  void FirstPlay(const Contract&) override { ++calls; }
  void ValidCards(const CardList&) override { ++calls; }
  void AnnouncementOffer(const std::string&, const CardList&) override { ++calls; }
  void CardPlayed(Card, int, int, bool, int) override { ++calls; }
  void AnnouncementPublish(int, const std::vector<std::string>&) override { ++calls; }
  void AnnouncementShow(int, float, const CardList&) override { ++calls; }
  void Play(int, float) override { ++calls; }
  void LastHandCards(const CardList&, int, int) override { ++calls; }
  void UpdateRoundScore(const std::vector<int>&) override { ++calls; }
  void UpdateGlobalScore(const GlobalScore&) override { ++calls; }
  void RoundScore(const RoundSheet&) override { ++calls; }
  void GiftSent(int, int, int) override { ++calls; }
  void Emoji(int, int) override { ++calls; }
  void ChatDialogue(int, int) override { ++calls; }
};

// One game as the server sends it: the room, the seating, then rounds of a deal, a bazar of six
// bids, eight tricks (the player's turns with their playable cards) and the round's score sheet,
// the last one ending the game. Each event is the payload of a publication on its channel.
struct Frame {
  std::string channel;
  std::string payload;
};

std::vector<Frame> wholeGame(int rounds) {
  const std::string room = "room_r17_client";
  const std::string user = fmt::format("user_{}_client", kPlayer);
  const int seats[4] = {kPlayer, 102, 103, 104};
  std::vector<Frame> frames;
  frames.push_back({user, R"({"event":2,"roomId":"r17"})"});
  frames.push_back({room,
                    R"({"event":16,"data":{"users":[101,102,103,104],"usersInfo":[)"
                    R"({"userId":101,"username":"me","name":"Me","avatar":"https://pics.test/101.png","total":320,)"
                    R"("level":17,"gender":1,"isBot":false,"vip":true,"bagesLevel":2,"rate":4.5,)"
                    R"("teamInfo":{"teamId":7,"name":"Lions","logo":[3,1,4]},"gifts":[{"id":3},{"id":5}],)"
                    R"("bages":[{"bage":"winner","level":2},{"bage":"player","level":1}]},)"
                    R"({"userId":102,"name":"Bot","avatar":"","isBot":true,"level":5,"rate":1.0},)"
                    R"({"userId":103,"name":"Ani","avatar":"https://pics.test/103.png","level":31,"rate":3.25},)"
                    R"({"userId":104,"name":"Bot","avatar":"","isBot":true,"level":8,"rate":2.0}]}})"});
  int state = 1;
  for (int r = 0; r < rounds; ++r) {
    std::string hand = "[";
    for (int i = 0; i < 8; ++i) hand += fmt::format("{}\"{}\"", i ? "," : "", kLetters[(r + i * 4) % 32]);
    hand += "]";
    frames.push_back({user, fmt::format(R"({{"event":4,"cards":{}}})", hand)});
    frames.push_back(
        {room, fmt::format(R"({{"event":30,"userId":101,"startFrom":101,"bazarState":{},"timeout":15000}})", ++state)});
    for (int b = 0; b < 5; ++b) {
      const int speaker = seats[b % 4];
      frames.push_back({room, fmt::format(R"({{"event":12,"userId":{},"value":{},"suit":{},"isCapout":false,)"
                                          R"("pass":{},"timeout":15000,"nextUsers":[{}],"botCount":3,)"
                                          R"("isBot":{},"state":{}}})",
                                          speaker, 8 + b, b % 5, b >= 2 ? "true" : "false", seats[(b + 1) % 4],
                                          speaker != kPlayer ? "true" : "false", ++state)});
    }
    frames.push_back({room, fmt::format(R"({{"event":12,"userId":102,"pass":true,"nextUsers":[],"state":{},)"
                                        R"("bazarFinish":{{"userId":102,"contractValue":9,"contractSuit":1,)"
                                        R"("isCapout":false,"fourPass":false,"isContra":{{"userId":101}}}}}})",
                                        ++state)});
    frames.push_back(
        {room, fmt::format(R"({{"event":30,"userId":101,"startFrom":101,"playState":{},"timeout":15000}})", ++state)});
    for (int t = 0; t < 8; ++t) {
      for (int s = 0; s < 4; ++s) {
        const int who = seats[s];
        const char card = kLetters[(t * 4 + s) % 32];
        if (who == kPlayer) {
          frames.push_back({user, fmt::format(R"({{"event":5,"cards":["{}","{}","{}"]{}}})", card,
                                              kLetters[(t + 9) % 32], kLetters[(t + 17) % 32],
                                              t == 0 ? R"(,"announcements":[["q","r","s"]])" : "")});
        }
        std::string extra;
        if (t == 0 && s == 0) extra = R"(,"declareAnnouncementWords":["tierce"],"isBlot":"blot")";
        if (s == 3) {
          extra = fmt::format(R"(,"score":[{},{}],"hand":{{"cards":["{}","{}","{}","{}"],"winnerUser":{},)"
                              R"("startFrom":0}})",
                              t * 3, t * 2, kLetters[(t * 4) % 32], kLetters[(t * 4 + 1) % 32],
                              kLetters[(t * 4 + 2) % 32], card, seats[t % 4]);
        }
        frames.push_back({room, fmt::format(R"({{"event":7,"userId":{},"playState":{},"card":"{}","botCount":3,)"
                                            R"("isBot":{},"users":[{}],"timeout":15000{}}})",
                                            who, ++state, card, who != kPlayer ? "true" : "false", seats[(s + 1) % 4],
                                            extra)});
      }
    }
    const bool last = r + 1 == rounds;
    frames.push_back(
        {room, fmt::format(R"({{"event":6,"gameEnded":{},"winnerTeam":0,"roomType":"micro","score":[{},{}],)"
                           R"("roundScore":[12,6],"collectedScore":[10,6,98,64],"contractTeam":0,"contractValue":9,)"
                           R"("multiplyFactor":1,"cases":{{"0":{{"case":"YOU WON","ribbon":"yellow"}},)"
                           R"("1":{{"case":"THEY WON","ribbon":"red"}}}},"multiplyFactors":{{"orderX2":false,)"
                           R"("contraX2":false,"contraX4":false}},"extraScore":[[{{"type":"tierce","value":2}}],[]]{}}})",
                           last ? "true" : "false", 12 * (r + 1), 6 * (r + 1),
                           last ? R"(,"usersInfo":{"usersInfo":{"101":{"gainedPoints":40,"bestScore":301,)"
                                  R"("red":1500,"green":12,"edge":900,"chipsInfo":{"red":500,"green":2}}}})"
                                : "")});
  }
  return frames;
}

std::string publication(const Frame& f) {
  return fmt::format(R"({{"event":"#publish","data":{{"channel":"{}","data":{}}}}})", f.channel, f.payload);
}

// A hub on a fake transport, connected and welcomed, with the table's handlers registered.
struct Client {
  tess::link::testing::FakeTransports transports;
  Dispatcher mainThread;
  CountingTable table;
  std::shared_ptr<tess::link::FrontEndManager> hub;
  std::shared_ptr<TableEventHandlers> handlers;

  Client() {
    tess::link::HubEnvironment env;
    env.factory = transports.factory();
    env.dispatcher = &mainThread;
    env.socketAddress = [] { return std::string("wss://bench.test/?token="); };
    env.sessionToken = [] { return std::string("T"); };
    env.deviceFacts = [] { return tess::link::DeviceFacts{}; };
    hub = tess::link::FrontEndManager::create(std::move(env));
    hub->setPlayerId(kPlayer);
    TableEventHandlersEnvironment tenv;
    tenv.hub = hub;
    tenv.dispatcher = &mainThread;
    tenv.controller = [this] { return &table; };
    tenv.downloadAvatar = [](const std::string&, int, int) {};
    tenv.requestFastGameData = [] {};
    handlers = TableEventHandlers::create(std::move(tenv));
    handlers->registerHandlers();
    hub->ConnectSocket();
    wire().serverOpens();
    wire().serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
    wire().serverSends(R"({"event":"listen","data":null})");
    wire().serverSends(R"({"event":"#publish","data":{"channel":"user_101_client","data":{"event":14}}})");
    mainThread.drain();
    mainThread.drain();
    if (!hub->welcomed()) std::fprintf(stderr, "the bench client was not welcomed\n");
  }
  tess::link::testing::FakeWire& wire() { return transports.last(); }
};

constexpr int kRounds = 60;  // about 3000 events

// Everything, per event: the frame from the socket to the controller's call.
void BM_WholeGamePerEvent(benchmark::State& state) {
  Client client;
  std::vector<std::string> texts;
  for (const auto& f : wholeGame(kRounds)) texts.push_back(publication(f));
  for (auto _ : state) {
    for (const auto& t : texts) client.wire().serverSends(t);
    client.mainThread.drain();
    client.wire().clearSent();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
  state.counters["events"] = static_cast<double>(texts.size());
  // About two controller calls per event when every event was handled.
  state.counters["calls/event"] =
      static_cast<double>(client.table.calls) / static_cast<double>(state.iterations() * texts.size());
}
BENCHMARK(BM_WholeGamePerEvent)->Unit(benchmark::kMicrosecond);

// The payload conversion and the handlers, per event: parsed JSON in, hand-overs queued.
void BM_ConversionAndHandlersPerEvent(benchmark::State& state) {
  Client client;
  std::vector<Json> payloads;
  for (const auto& f : wholeGame(kRounds)) payloads.push_back(Json::parse(f.payload));
  for (auto _ : state) {
    for (const auto& p : payloads) client.hub->ServerEventHandler(p);
    state.PauseTiming();
    client.mainThread.drain();
    client.wire().clearSent();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * payloads.size()));
}
BENCHMARK(BM_ConversionAndHandlersPerEvent)->Unit(benchmark::kMicrosecond);

// The main thread's share, per event: running the hand-overs of a whole game.
void BM_MainThreadPerEvent(benchmark::State& state) {
  Client client;
  std::vector<Json> payloads;
  for (const auto& f : wholeGame(kRounds)) payloads.push_back(Json::parse(f.payload));
  for (auto _ : state) {
    for (const auto& p : payloads) client.hub->ServerEventHandler(p);
    const auto start = std::chrono::steady_clock::now();
    client.mainThread.drain();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    client.wire().clearSent();
  }
  benchmark::DoNotOptimize(client.table.calls);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * payloads.size()));
}
BENCHMARK(BM_MainThreadPerEvent)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The main thread's share on the table screen, per event (goal below 20 us): the hand-overs of a whole game run into
// the real controller, its seats, hand and menu (every tween and task they start). The screen's
// frames between the rounds, which let the animations play out, are not counted.
struct ScreenClient : tess::table::testing::TableScreen {
  tess::link::testing::FakeTransports transports;
  std::shared_ptr<tess::link::FrontEndManager> hub;
  std::shared_ptr<TableEventHandlers> handlers;

  ScreenClient() {
    std::string failure;
    if (!build(&failure)) {
      std::fprintf(stderr, "the table cannot be built: %s\n", failure.c_str());
      std::abort();
    }
    tess::link::HubEnvironment env;
    env.factory = transports.factory();
    env.dispatcher = &dispatcher;
    env.socketAddress = [] { return std::string("wss://bench.test/?token="); };
    env.sessionToken = [] { return std::string("T"); };
    env.deviceFacts = [] { return tess::link::DeviceFacts{}; };
    hub = tess::link::FrontEndManager::create(std::move(env));
    hub->setPlayerId(kPlayer);
    session.playerId = kPlayer;
    GameMenuManager::roomScoreEndValues()["micro"] = 151;
    TableEventHandlersEnvironment tenv;
    tenv.hub = hub;
    tenv.dispatcher = &dispatcher;
    tenv.controller = [this]() -> TableEvents* { return game; };
    tenv.session = &session;
    tenv.downloadAvatar = [](const std::string&, int, int) {};
    tenv.requestFastGameData = [] {};
    handlers = TableEventHandlers::create(std::move(tenv));
    handlers->registerHandlers();
    hub->ConnectSocket();
    auto& wire = transports.last();
    wire.serverOpens();
    wire.serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
    wire.serverSends(R"({"event":"listen","data":null})");
    wire.serverSends(R"({"event":"#publish","data":{"channel":"user_101_client","data":{"event":14}}})");
    dispatcher.drain();
    dispatcher.drain();
    if (!hub->welcomed()) std::fprintf(stderr, "the bench client was not welcomed\n");
    game->StartWaiting("micro", false, false);
  }
};

void BM_MainThreadOnTheTableScreenPerEvent(benchmark::State& state) {
  tess::ScopedLogCapture quiet;
  ScreenClient client;
  constexpr int kScreenRounds = 10;
  // The game's events cut into rounds: the room and seating, then each deal up to its score sheet.
  std::vector<std::vector<Json>> rounds(1);
  for (const auto& f : wholeGame(kScreenRounds)) {
    Json p = Json::parse(f.payload);
    if (p["event"] == 4) rounds.emplace_back();
    rounds.back().push_back(std::move(p));
  }
  std::size_t events = 0;
  for (auto _ : state) {
    double seconds = 0;
    for (const auto& round : rounds) {
      for (const auto& p : round) client.hub->ServerEventHandler(p);
      const auto start = std::chrono::steady_clock::now();
      client.dispatcher.drain();
      seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      events += round.size();
      client.clock.advance(10.0);
      client.transports.last().clearSent();
    }
    state.SetIterationTime(seconds);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(events));
  state.counters["events"] = static_cast<double>(events) / static_cast<double>(state.iterations());
  // 1 when the screen went through the whole game to its end panel.
  state.counters["ended"] = GameEnd::instance() && GameEnd::instance()->shown() ? 1 : 0;
}
// A few whole games: each one also steps the screen through minutes of animation, which is not timed.
BENCHMARK(BM_MainThreadOnTheTableScreenPerEvent)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
