#pragma once
// The test game server (tools/devserver) as a C++ object for tests and benchmarks.
//
// A DevServer starts `node tools/devserver/server.js` on free loopback ports with certificates made
// for this run, waits for its ready line and stops it when destroyed (the server also stops by
// itself when this process dies). The server speaks the real socket protocol: after the handshake it
// sets the socket's token ("#setAuthToken"), waits for the two "MobileAuth" events, sends "listen",
// and answers the welcome request {"event": 0} on "user_<id>_server" with the welcome (14) on
// "user_<id>_client". It also serves the HTTPS JSON paths over the same TLS port.
//
// Every control method blocks until the server has carried the command out, and throws
// DevServerError when the server refuses it or cannot be reached.
//
//   tess::testing::DevServer server;
//   std::string url = server.socketUrl(server.mintToken(42));  // wss://127.0.0.1:port/...?token=...
//   // ... point the client at url, trusting server.caFile() ...
//   server.push(42, {{"event", 7}});                            // publish on user_42_client
//   auto frames = server.framesFrom(42);                        // what the client sent

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testing/devserver_game.h"

namespace tess::testing {

class DevServerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DevServerOptions {
  // Serve a certificate from an unrelated CA, which a client trusting caFile() must refuse.
  bool untrusted = false;
  // Start the loopback HTTP CONNECT proxy (proxyPort()).
  bool proxy = false;
  // 1: the server pings with "#1" and expects "#2"; 2: empty ping and pong frames.
  int protocolVersion = 1;
  // How often the server pings; the server's default when unset.
  std::optional<std::chrono::milliseconds> pingInterval{};
  // The game's time scale from the start (GameSettings::timeScale); 1 when unset.
  std::optional<double> timeScale{};
  // Fixed ports (0 picks a free one). A fixed port lets a benchmark or `scripts/run` reuse it.
  int port = 0;
  int controlPort = 0;
  // How long to wait for the server's ready line.
  std::chrono::milliseconds startTimeout{20000};
};

// One frame the client sent, with the server's receive time (milliseconds since the epoch).
struct ReceivedFrame {
  double time = 0;
  bool binary = false;  // binary frames carry their bytes in base64
  std::string text;
  // The frame parsed as JSON; discarded (is_discarded()) for the ping answer and other non-JSON text.
  nlohmann::json json() const;
};

// One websocket connection the server accepted, in the order they came.
struct ReceivedConnection {
  int number = 0;                 // 1, 2, ... over the server's life
  std::optional<std::int64_t> userId;
  bool open = true;
  std::optional<int> closeCode;
  std::vector<ReceivedFrame> frames;
};

struct ReceivedRequest {
  double time = 0;
  std::string method;
  std::string path;    // without the query
  std::string query;   // "" or "?a=1&b=2"
  nlohmann::json headers;  // lower-case names
  std::string body;
};

// How the server answers one HTTPS path until cleared. Unset members keep the normal answer.
struct HttpBehaviour {
  enum class Body { Normal, Empty, NotJson };
  std::chrono::milliseconds delay{0};
  std::optional<int> status{};
  Body body = Body::Normal;
  // Never answer (the client's own time limit ends the request); clearing the behaviour cuts it.
  bool stall = false;
  // Answer this text (as JSON) instead of the normal body.
  std::optional<std::string> text{};
};

// How the server answers a search for a table (event 1 on "user_<id>_server").
struct RoomSearch {
  // Table: the server's tables answer (a seat, or waiting for players); Wait: no answer at all;
  // Refuse: ALLOW_PLAY false with `code`.
  enum class Mode { Table, Wait, Refuse };
  Mode mode = Mode::Table;
  int code{};                  // the refusal's "message" (0, 1, 2 not enough chips, 4 blocked, 6 rich, -2 maintenance)
  std::string blockedUntil{};  // sent with a refusal when not empty
};

// One search for a table the server received.
struct ReceivedSearch {
  std::int64_t userId = 0;
  std::string roomType;
  nlohmann::json tournament;
  bool battle = false;
};

struct PingSettings {
  std::optional<bool> send{};                  // the server's "#1" pings
  std::optional<bool> answerWebSocketPings{};  // websocket-level pongs to the transport's keep-alive pings
  std::optional<std::chrono::milliseconds> interval{};
  std::optional<std::chrono::milliseconds> timeout{};  // silence after which the server drops a client
};

class DevServer {
 public:
  explicit DevServer(DevServerOptions options = {});
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  int port() const { return port_; }
  int controlPort() const { return controlPort_; }
  int proxyPort() const { return proxyPort_; }  // 0 without DevServerOptions::proxy
  // PEM file of the test CA that signed the server's certificate.
  const std::string& caFile() const { return caFile_; }
  // PEM file of the unrelated CA (the one that signs the certificate of an untrusted server).
  const std::string& untrustedCaFile() const { return untrustedCaFile_; }

  // "wss://127.0.0.1:<port>/socket/socketcluster/?token=" followed by `token`.
  std::string socketUrl(const std::string& token = {}) const;
  // "https://127.0.0.1:<port>", without a trailing slash.
  std::string httpsBase() const;

  // A session token for the user, signed with the server's test secret. A negative lifetime gives
  // a token that has already expired.
  std::string mintToken(std::int64_t userId, std::optional<std::chrono::seconds> lifetime = {}) const;
  // The error-log access key the server expects in the "Secret" header.
  static std::string errorLogSecret();

  // Publishes `payload` (an event, {"event": code, ...}) on "user_<id>_client".
  void push(std::int64_t userId, const nlohmann::json& payload) const;
  // Sends `payload` as the plain socket event "data" to the user's connections.
  void pushAsEmit(std::int64_t userId, const nlohmann::json& payload) const;
  // Sends {"event": event, "data": data} to every connection, or only to the user's.
  void emit(const std::string& event, const nlohmann::json& data, std::optional<std::int64_t> userId = {}) const;
  // Publishes on any channel; subscribed clients receive it.
  void publish(const std::string& channel, const nlohmann::json& data) const;
  // Sends `text` as it is (for instance a frame that is not JSON).
  void sendRaw(const std::string& text, std::optional<std::int64_t> userId = {}) const;

  void setPings(const PingSettings& settings) const;
  void stopPings() const { setPings({.send = false}); }
  void resumePings() const { setPings({.send = true}); }
  // When false, the server waits after "#setAuthToken" and sends no "listen".
  void setSendListen(bool send) const;
  // When false, the welcome request gets no answer (the client's welcome gate stays closed).
  void setAnswerWelcome(bool answer) const;
  // The "data" of the user's next welcomes (a running game to rejoin); nullopt: no running game.
  void setWelcomeGame(std::int64_t userId, const std::optional<nlohmann::json>& data) const;

  // Closes every connection with a close frame carrying `code`.
  void dropConnections(int code = 4000) const;
  // Cuts every connection at once, without a close frame.
  void terminateConnections() const;
  // The server goes away: open connections are cut and new ones refused until startListening(),
  // which serves the same port again.
  void stopListening() const;
  void startListening() const;

  void setHttpBehaviour(const std::string& path, const HttpBehaviour& behaviour) const;
  void clearHttpBehaviour(const std::string& path) const;

  void setRoomSearch(const RoomSearch& search) const;
  // The current events the festivals request answers with (until reset), e.g. [{"title": "New_Year"}].
  void setFestivals(const nlohmann::json& events) const;
  std::vector<ReceivedSearch> searches() const;
  // How many stop-waiting messages (event 27) the server received.
  int stopWaitingCount() const;

  // The server's record of a player (its identity token is never handed out) and changes to it
  // ({"level": 52, "red": 1000, "avatar": ""}; unknown fields are refused).
  nlohmann::json account(std::int64_t userId) const;
  nlohmann::json updateAccount(std::int64_t userId, const nlohmann::json& fields) const;
  // Every player the server knows.
  nlohmann::json accounts() const;

  std::vector<ReceivedConnection> connections(std::optional<std::int64_t> userId = {}) const;
  // The frames of the user's latest connection (empty when it has none).
  std::vector<ReceivedFrame> framesFrom(std::int64_t userId) const;
  std::vector<ReceivedRequest> requests() const;
  // The entries the error-log path accepted (form or JSON fields).
  nlohmann::json errorLog() const;
  // Tunnels the CONNECT proxy has opened.
  int proxyTunnels() const;
  // {"listening", "port", "connections", "proxyTunnels", "proxyRefused", "settings"}.
  nlohmann::json status() const;
  // Forgets the records, the HTTP behaviours, the welcome games, the room-search setting, the proxy
  // count and the tables; the game settings go back to their start values. With `accounts` also
  // every player who signed in (the seeded ones come back).
  void reset(bool accounts = false) const;

  // Asks the server until `condition` holds or `timeout` has passed; returns whether it held.
  // For waiting on the client's traffic to arrive, not for measuring time.
  bool waitUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds{10000}) const;

  // The first frame of the user's connections, oldest first, that `match` accepts, once it has
  // arrived; nullopt when none came within `timeout`.
  std::optional<ReceivedFrame> waitForFrame(std::int64_t userId, const std::function<bool(const ReceivedFrame&)>& match,
                                            std::chrono::milliseconds timeout = std::chrono::milliseconds{10000}) const;

  // The game (tools/devserver/RULES.md). A search for a table by the user seats him with three bots.
  void setGameSettings(const GameSettings& settings) const;
  void setTimeScale(double scale) const { setGameSettings({.timeScale = scale}); }
  // The user's next table starts at this stage.
  void setTableSetup(std::int64_t userId, const TableSetup& setup) const;
  // Sends `payload` to the user at his latest table, and records it with the table's events.
  void injectTableEvent(std::int64_t userId, const nlohmann::json& payload,
                        TableChannel channel = TableChannel::Room) const;
  // The user's next card is answered with `card` (when it may be played), as after a time-out.
  void replaceNextCard(std::int64_t userId, const std::string& card) const;
  // The server's record of the user's latest table; DevServerError when he has none. With time scale
  // 0 the table stands still only while it waits for a player (turnUserIds).
  TableState tableState(std::int64_t userId) const;
  // Every event the user's latest table sent, in order (the welcome of a player coming back too).
  std::vector<TableEvent> tableEvents(std::int64_t userId) const;

  // The fast room's videos: the player's state, changes to it, and the time between two videos.
  FastGameState fastGameState(std::int64_t userId) const;
  void setFastGame(std::int64_t userId, const FastGameChange& change) const;
  void setFastGameInterval(std::chrono::milliseconds interval) const;

  // The raw control call: method "GET" or "POST", a path such as "/status", a JSON body for POST.
  nlohmann::json control(const std::string& method, const std::string& path,
                         const nlohmann::json& body = nlohmann::json::object()) const;

  // Process id of the node process.
  int pid() const;

 private:
  class Process;
  std::unique_ptr<Process> process_;
  std::string certDir_;
  int port_ = 0;
  int controlPort_ = 0;
  int proxyPort_ = 0;
  std::string caFile_;
  std::string untrustedCaFile_;
};

}  // namespace tess::testing
