// The table's server events through the hub: a connected, welcomed hub on the fake transport, with
// the table's event handlers registered, receives each line of the input as one publication on the
// player's channel. A line "<code> <JSON>" is the JSON with its "event" set to the code (so every
// table event code gets any payload); a line without a leading code is published as it is. A
// welcome (code 14) whose "data" is an object hands that running game to the rejoin, as the welcome
// task does. The hand-overs run on the main thread against a controller that checks what reaches it:
// only real cards, at most four players with the local player seated, turn times that are numbers.

#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "fuzz_support.h"
#include "link/fake_websocket.h"
#include "link/server_client.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "table/table_event_handlers.h"

namespace {

using namespace tess;
using namespace tess::table;

constexpr int kPlayer = 701;  // the player of the seeds (fuzz/seeds_from_devserver.js)

void checkCard(const Card& c) {
  TESS_FUZZ_CHECK(c.cardType >= 0 && c.cardType <= 3);
  TESS_FUZZ_CHECK(c.cardNumber >= 0 && c.cardNumber <= 7);
}

void checkCards(const CardList& cards) {
  for (const Card& c : cards) checkCard(c);
}

void checkTime(float seconds) { TESS_FUZZ_CHECK(std::isfinite(seconds)); }

class CheckingTable : public TableEvents {
 public:
  void JoinedRoom(const std::string&) override {}
  void setUsers(const Seating& seating) override {
    TESS_FUZZ_CHECK(seating.players.size() <= 4);
    bool seated = false;
    for (int id : seating.usersList) seated = seated || id == kPlayer;
    TESS_FUZZ_CHECK(seated);
  }
  void setLastSessionInfo(const LastSessionInfo& info) override {
    checkCards(info.currentHand);
    TESS_FUZZ_CHECK(info.currentHand.size() <= 4);
  }
  void setLastSessionBazarInfo(const LastSessionBazarInfo&) override {}
  void ForceLeave(int) override {}
  void PartnerLeave() override {}
  void CardsForPlayer(const std::vector<std::string>&, bool) override {}
  void Next(int, int, int, float timeout, bool) override { checkTime(timeout); }
  void Talked(const Talk& talk) override { checkTime(talk.timeout); }
  void FirstPlay(const Contract&) override {}
  void ValidCards(const CardList& cards) override { checkCards(cards); }
  void AnnouncementOffer(const std::string&, const CardList& cards) override { checkCards(cards); }
  void CardPlayed(Card card, int, int, bool, int) override { checkCard(card); }
  void AnnouncementPublish(int, const std::vector<std::string>&) override {}
  void AnnouncementShow(int, float delay, const CardList& cards) override {
    checkTime(delay);
    checkCards(cards);
  }
  void Play(int, float timeout) override { checkTime(timeout); }
  void LastHandCards(const CardList& trick, int, int) override { checkCards(trick); }
  void UpdateRoundScore(const std::vector<int>&) override {}
  void UpdateGlobalScore(const GlobalScore&) override {}
  void RoundScore(const RoundSheet&) override {}
  void GiftSent(int, int, int) override {}
  void Emoji(int, int) override {}
  void ChatDialogue(int, int) override {}
};

// "<code> <rest>": the code and the rest; nothing when the line does not start with digits and a space.
std::optional<std::pair<std::int64_t, std::string_view>> leadingCode(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && digits < 10 && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  if (digits == 0 || digits >= line.size() || line[digits] != ' ') return std::nullopt;
  std::int64_t code = 0;
  std::from_chars(line.data(), line.data() + digits, code);
  return std::make_pair(code, line.substr(digits + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::installDiscardingLog();
  link::testing::FakeTransports transports;
  Dispatcher mainThread;
  Engine engine{EngineOptions{&mainThread}};
  ManualClock clock{engine, 1.0 / 60.0};
  link::HubEnvironment env;
  env.factory = transports.factory();
  env.dispatcher = &mainThread;
  env.socketAddress = [] { return std::string("wss://fuzz.invalid/socket/socketcluster/?token="); };
  env.sessionToken = [] { return std::string("JWT"); };
  env.deviceFacts = [] { return link::DeviceFacts{}; };
  env.reportException = [](const std::string&) {};
  auto hub = link::FrontEndManager::create(std::move(env));
  hub->setPlayerId(kPlayer);

  CheckingTable table;
  TableEventHandlersEnvironment tenv;
  tenv.hub = hub;
  tenv.dispatcher = &mainThread;
  tenv.controller = [&table] { return &table; };
  tenv.downloadAvatar = [](const std::string&, int, int) {};
  tenv.requestFastGameData = [] {};
  tenv.recordLog = [](const link::ReportData&) {};
  tenv.setCurrentTournament = [](const std::string&) {};
  auto handlers = TableEventHandlers::create(std::move(tenv));
  handlers->registerHandlers();
  hub->setWelcomeTask([&handlers](const link::PayloadMap& payload, link::WelcomeDone done) {
    if (const link::PayloadValue* game = payload.find("data"); game && game->asMap()) {
      handlers->continueLastSession(*game->asMap());
    }
    done();
  });

  hub->ConnectSocket();
  link::testing::FakeWire& wire = transports.last();
  wire.serverOpens();
  wire.serverSends(R"({"rid":1,"data":{"id":"s","isAuthenticated":true}})");
  wire.serverSends(R"({"event":"listen","data":null})");
  const std::string channel = "user_" + std::to_string(kPlayer) + "_client";
  const auto publish = [&](std::string_view payload) {
    std::string frame = R"({"event":"#publish","data":{"channel":")" + channel + R"(","data":)";
    frame.append(payload);
    frame.append("}}");
    wire.serverSends(frame);
  };
  publish(R"({"event":14})");
  clock.step();
  clock.step();

  for (std::string_view line : fuzz::split(fuzz::asText(data, size), "\n")) {
    if (const auto coded = leadingCode(line)) {
      link::Json payload = link::Json::parse(coded->second, nullptr, /*allow_exceptions=*/false);
      if (payload.is_object()) {
        payload["event"] = coded->first;
        publish(payload.dump(-1, ' ', false, link::Json::error_handler_t::replace));
      } else {
        publish(coded->second);
      }
    } else {
      publish(line);
    }
    clock.step();
  }
  clock.step();
  TESS_FUZZ_CHECK(hub->welcomed());
  wire.serverCloses();
  clock.advance(2.0);
  handlers.reset();
  hub.reset();
  clock.step();
  return 0;
}
