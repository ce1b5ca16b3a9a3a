#pragma once
// The server client hub: owns the one live connection to the game server. It opens the socket with
// the session token, answers the server's token handshake with the device facts, subscribes the
// player's channels when the server says "listen", asks for the welcome reply, and hands every
// server event, as a payload map, to the handler registered for its numeric code.
//
// The welcome gate: from "listen" until the welcome task has ended, only the room-joined event (2) and
// the welcome reply (14) are handled; every other event is held back in arrival order and replayed
// once the gate opens. The gate and the held-back list are shared by the transport thread and the
// main thread under one lock; no handler runs under it. A welcome that never ends does not hold the
// events for ever: 15 s after "listen", and again after the welcome task started, the gate opens
// with an error report.
//
// Reconnecting is paced (see connection_pacing.h): a session that ran for five seconds or more and
// closes is replaced on the next frame; a failed connection, a refused handshake or a session that
// ended sooner is tried again on a timer of the main thread's frame loop, and reconnect requests
// made meanwhile (the watchdog's) wait for it.
//
// Threads: the listener, "listen", live dispatch and the handlers of live events run on the transport
// thread, behind the socket's exception barrier; the handlers hand their effects to the main-thread
// dispatcher. Connecting, reconnecting, its timers, the welcome task and the replay run on the main
// thread.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "link/connection_pacing.h"
#include "link/payload.h"
#include "link/socket_client.h"
#include "link/team_records.h"
#include "platform/core/dispatcher.h"
#include "platform/core/event.h"
#include "platform/net/websocket.h"

namespace tess::link {

// The numeric "event" of every channel message. Codes without a name are ignored.
enum class EventType : std::int32_t {
  WELCOME_USER = 0,
  FIND_ROOM = 1,
  JOIN_ROOM = 2,
  GET_CARDS = 4,
  VALID_CARDS = 5,
  UPDATE_GLOBAL_SCORE = 6,
  PLAYED_CARD = 7,
  PLAY = 8,
  UPDATE_ROUND_SCORE = 11,
  TALK = 12,
  WELCOME_USER_CB = 14,
  PLAYERS_INFO = 16,
  ANNOUNCEMENT = 17,
  ANNOUNCEMENT_PUBLIC = 19,
  ALLOW_PLAY = 21,
  FIRST_PLAY = 23,
  FORCE_LEAVE = 24,
  GIFT_SEND = 25,
  GIFT_GET = 26,
  FORCE_LEAVE_USER = 27,
  NEXT = 30,
  PARTNER_REPLAY = 31,
  PARTNER_LEAVE = 32,
  EMOJI_SEND = 34,
  EMOJI_GET = 35,
  CHARGE_USER = 36,
  OPEN_HEYZAP = 56,
  GET_TORUNAMENT_LIST = 57,
  ALLOW_CREATE_FRIENDS_GAME = 58,
  ALLOW_JOIN_FRIENDS_GAME = 59,
  FRIENDS_PARTNER_CHOSEN = 60,
  FRIEND_JOINED = 61,
  FRIEND_LEFT = 62,
  CREATE_FRIENDS_GAME = 63,
  JOIN_FRIENDS_GAME = 64,
  CHOOSE_PARTNER = 65,
  FRIENDS_IN_ROOM = 66,
  JWT_CHANGED = 67,
  TEAM_NOTIFICATION = 68,
  TEAM_CHAT = 69,
  TEAM_REQUEST_NOTIFICATION = 70,
  BATTLE_UPDATE = 71,
};

inline constexpr std::int32_t kEventCodeCount = 72;

// The name of a code ("PLAYED_CARD"), or the empty text for a code without a name.
std::string_view eventTypeName(std::int32_t code);
// Whether the dispatcher hands `code` to a handler (when one is registered). The welcome reply (14)
// is not among them: it starts the welcome task instead.
bool takesHandler(std::int32_t code);

// Device facts sent with "MobileAuth" after the server sets the socket's token.
struct DeviceFacts {
  std::string osVersion;    // "device_version"
  std::string osType;       // "device_type"
  std::string deviceModel;  // "device_model"
  std::string version;      // "game_version"
  std::string oneSignalId;  // "onesignalId"
};

// What the hub is given: its transport, its main thread, and the session facts it reads.
struct HubEnvironment {
  net::WebSocketFactory factory;                // required
  Dispatcher* dispatcher = &Dispatcher::main();
  std::string caFile;                           // extra trusted roots for the server certificate
  std::optional<net::HttpProxy> proxy;          // HTTP CONNECT proxy for the websocket
  // Real time as the connection lives it (a server's silence, a session's length); read on the main
  // thread. A real clock when null.
  const Clock* clock = nullptr;
  // The environment's websocket address, ending in "?token=".
  std::function<std::string()> socketAddress;
  // The session token (JWT), appended to the address as the query value.
  std::function<std::string()> sessionToken;
  // Read on the main thread whenever a socket is made; when unset, the facts come from Settings.
  std::function<DeviceFacts()> deviceFacts;
  // The team id of the teams controller's current team info; read on the main thread.
  std::function<std::optional<int>()> teamInfoTeamId;
  // Sends an exception text to the crash reporter; defaults to an error log line.
  std::function<void(const std::string&)> reportException;
};

class FrontEndManager;

// Handed to the welcome task; calling it (or dropping every copy without calling it) tells the hub that
// the task has ended, however it ended, and opens the gate. Only the first call counts.
class WelcomeDone {
 public:
  WelcomeDone() = default;
  void operator()() const;

 private:
  friend class FrontEndManager;
  struct State;
  explicit WelcomeDone(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class FrontEndManager : public std::enable_shared_from_this<FrontEndManager> {
 public:
  using Json = link::Json;
  using EventHandler = std::function<void(const PayloadMap& payload)>;
  using WelcomeTask = std::function<void(const PayloadMap& payload, WelcomeDone done)>;

  // Makes the hub and stores it as the process-wide instance.
  static std::shared_ptr<FrontEndManager> create(HubEnvironment env);
  // The one hub, or nullptr when none exists.
  static FrontEndManager* instance();
  ~FrontEndManager();

  FrontEndManager(const FrontEndManager&) = delete;
  FrontEndManager& operator=(const FrontEndManager&) = delete;

  // ---- registration (before connecting) ----
  // Registers the handler of a code; refused (logged) for a code that the dispatcher does not hand on.
  bool setHandler(EventType code, EventHandler handler);
  // The welcome task, started on the main thread with the welcome reply. Without one the gate opens
  // as soon as the reply has been taken.
  void setWelcomeTask(WelcomeTask task);

  // ---- session facts ----
  void setPlayerId(int playerId);
  int playerId() const;
  // The team id of the signed-in player's account, published by the main thread when it changes:
  // "listen" runs on the transport thread and reads this copy, never the account itself.
  void setAccountTeamId(std::optional<int> teamId);

  // ---- connection (main thread) ----
  void ConnectSocket();
  // Replaces a socket that is neither connecting nor open. While a paced attempt is due later, the
  // request waits for it and `onOpen` goes to the socket that attempt makes.
  void ReconnectSocket(std::function<void()> onOpen);
  void DisconnectSocket();
  // Leaves the player's and the table's client channels, then closes the socket with 1000 and waits
  // briefly for the server's close frame before disposing it (blocks up to half a second).
  void Disconnect();
  // Called when the application quits: closes the socket as Disconnect does, if there is one.
  void Quit();

  // ---- dispatch ----
  // Where an event came from. Only the server itself, the player's own client channel and his
  // team's client channel may change the team token (event 67): any other channel (a room's) is
  // open to publications of other clients.
  enum class EventSource { Server, OwnChannel, TeamChannel, OtherChannel };
  // The handler of the socket events "listen" and "data" and of every client channel's publications.
  void onMessage(const std::string& name, const Json& data, EventSource source = EventSource::Server);
  // Converts a payload and dispatches it by its code (through the gate).
  void ServerEventHandler(const Json& data, EventSource source = EventSource::Server);
  // Opens the gate and replays the held-back events (main thread). Called when the welcome task ends.
  void ContinueDelayedData();

  // ---- channels ----
  std::shared_ptr<ScClient::Socket> socket() const;
  std::optional<ScClient::Channel> channel_user_client() const;
  std::optional<ScClient::Channel> channel_user_server() const;
  std::optional<ScClient::Channel> channel_game_client() const;
  std::optional<ScClient::Channel> channel_game_server() const;
  std::optional<ScClient::Channel> channel_team_client() const;
  std::optional<ScClient::Channel> channel_team_server() const;
  // Makes the table's channels "room_<id>_client" and "_server" on the current socket and subscribes the
  // client one (when the room-joined event arrives).
  void JoinRoomChannels(const std::string& roomId);
  // Leaves the table's client channel and forgets both (on a forced leave).
  void LeaveRoomChannels();
  // Makes and subscribes the team channel pair of the current connection (see server_client_channels.cpp).
  void SubscribeTeamChannel(bool fromListen);
  void UnsubscribeTeamChannel();
  void SendTeamChannelMessage(const Json& data);

  // ---- gate state (tests and diagnostics) ----
  static constexpr double kWelcomeTimeoutSeconds = 15.0;
  bool welcomed() const;
  std::size_t heldBackCount() const;

  // ---- readers and message maps ----
  static std::int32_t Convert_ToInt32(const PayloadValue* v) { return link::Convert_ToInt32(v); }
  static std::int64_t Convert_ToInt64(const PayloadValue* v) { return link::Convert_ToInt64(v); }
  static double Convert_ToDouble(const PayloadValue* v) { return link::Convert_ToDouble(v); }
  static bool Convert_ToBoolean(const PayloadValue* v) { return link::Convert_ToBoolean(v); }
  static std::string Convert_ToString(const PayloadValue* v) { return link::Convert_ToString(v); }
  static PayloadMap MakeDict(const std::vector<std::string>& keys, const std::vector<PayloadValue>& objs) {
    return link::MakeDict(keys, objs);
  }

  // ---- notifications (main thread unless noted) ----
  Event<> OnMessage;                   // every frame the current socket receives
  Event<> onFirstLogin;                // right after ConnectSocket started the connection
  Event<bool> onSetWaitingScreen;      // show (true) or hide (false) the waiting overlay
  // A connection that could not be made, or a new back-off step after refused handshakes; the offers
  // request at launch state follows it.
  Event<std::string> onConnectError;
  Event<float, int, int, int, int, int, int, int, int, int, int, bool, Json> onUserInfo;
  Event<bool, std::int64_t, std::string> onVIPData;
  Event<> onAuthOKFailed;
  Event<Json> onGameConfig;
  Event<bool, std::string, int, bool, std::optional<std::chrono::system_clock::time_point>> onAllowPlay;
  Event<> onContinueLastSession;
  Event<> onCancelQueue;
  Event<int> onGiftBought;
  Event<> onPlayersInfo;
  Event<PayloadMap> onFriendsAllowPlay, onCreateAllow, onFriendJoined, onFriendLeft, onPartnerChosen;
  Event<int, int> onVideoViewed;
  Event<int, int, int, bool> onBuyChips;
  Event<Json> onOffers, onWheelData, onWheelRolled, onCheckLevelUp;
  Event<std::string> onGetGifts;
  Event<Json> onTournamentList, onTournamentJoin, onTournamentGetUser, onTournamentTop, onTournamentUserPosition,
      onTournamentHistory;
  // The team events (link/team_events.h), raised on the main thread in arrival order.
  Event<std::string> OnTeamNotification;  // the notification's payload as JSON text
  Event<ChatMessageReceive> OnChatMessage;
  Event<BattleUpdates> OnBattleUpdates;
  Event<TeamJwtChangeBody> OnTeamJwtChange;  // raised after the new token is stored

  // Tournament request permissions; true on creation and again when the app returns from the background.
  bool canRepeatListRequest = true;
  bool canRepeatHistoryRequest = true;
  bool canRepeatGetUserRequest = true;
  bool canRepeatTopRequest = true;
  void OnApplicationResumed();

 private:
  class SocketListener;
  friend struct WelcomeDone::State;

  explicit FrontEndManager(HubEnvironment env);
  void report(const std::string& what);

  // Socket lifecycle (server_client_connection.cpp).
  std::shared_ptr<ScClient::Socket> makeSocket(int protocolVersion);
  void install(std::shared_ptr<ScClient::Socket> socket, std::function<void()> onOpen);
  void retire(const std::shared_ptr<ScClient::Socket>& socket);
  void refreshDeviceFacts();
  DeviceFacts deviceFacts() const;
  // Main thread: the current socket closed, ending as `how`; the next attempt is paced.
  void socketEnded(ConnectionPacing::Ending how);
  void attemptReconnect();
  void replaceSocket(std::function<void()> onOpen);

  // Channels (server_client_channels.cpp): makes the player's pair on `socket` and subscribes the
  // client one; returns the server one.
  ScClient::Channel openUserChannels(const std::shared_ptr<ScClient::Socket>& socket);

  // Dispatch (server_client_dispatch.cpp).
  ScClient::Listener boundOnMessage(EventSource source = EventSource::Server);
  void dispatchOpen(std::int32_t code, const PayloadMap& payload);

  // The welcome gate (server_client_welcome_gate.cpp).
  void onListen();
  void startWelcome(const PayloadMap& payload);
  void openGate(std::uint64_t epoch);
  // Main thread: (re)starts the wait after which the gate of "listen" number `epoch` opens anyway.
  void armGateDeadline(std::uint64_t epoch);
  void gateDeadlinePassed(std::uint64_t epoch);

  HubEnvironment env_;
  std::string url_;
  std::atomic<int> playerId_{0};

  mutable std::mutex handlersMutex_;
  std::array<std::shared_ptr<const EventHandler>, kEventCodeCount> handlers_{};
  std::shared_ptr<const WelcomeTask> welcomeTask_;

  // The current socket and the channels; replaced on the main thread, read from both.
  mutable std::mutex linkMutex_;
  std::shared_ptr<ScClient::Socket> socket_;
  SubscriptionBag socketSubs_;  // main thread only
  std::optional<ScClient::Channel> userClient_, userServer_, gameClient_, gameServer_;
  DeviceFacts deviceFacts_;

  // Held across the whole team channel operation so a main-thread and a "listen" call cannot both make a pair.
  mutable std::mutex teamMutex_;
  std::optional<ScClient::Channel> teamClient_, teamServer_;
  std::optional<int> accountTeamId_;

  // The welcome gate.
  struct HeldEvent {
    std::int32_t code;
    PayloadMap payload;
  };
  mutable std::mutex gateMutex_;
  bool welcomed_ = false;
  std::uint64_t epoch_ = 0;  // one per "listen"; a welcome of an earlier "listen" opens nothing
  std::vector<HeldEvent> delayed_;

  // Main thread only.
  ConnectionPacing pacing_;
  std::optional<double> sessionStartedAt_;  // the current socket's accepted handshake (env_.clock)
  Subscription retryTimer_;              // set while a paced attempt is due
  std::function<void()> pendingOnOpen_;  // a request's onOpen, for the paced attempt
  Subscription gateDeadline_;
};

}  // namespace tess::link
