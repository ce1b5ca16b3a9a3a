#pragma once
// The client side of the SocketCluster protocol over one websocket: the handshake on open, events
// with and without acknowledgement, channel subscriptions and publications, ping answers, and the
// routing of received events, publications, token changes and acknowledgements to their handlers.
//
// Threads: transport callbacks, handlers, acknowledgement callbacks and listener calls run on the
// transport's thread, each behind an exception barrier (a throwing one is logged and the next frame
// is still read). OnOpened and OnMessage are raised on the main thread through the dispatcher, and
// the reconnect delay is a timer of the main thread's frame loop. Senders may be called from any
// thread.
//
// Acknowledgements: call ids count from 1 on each open (the handshake takes 1). A callback still
// waiting when its connection closes, or when a new one opens, gets the error "connection closed"
// once and is forgotten, so no answer on a later connection can reach it.
//
// Every frame sent is pretty-printed JSON (two-space indentation, members in protocol order) and
// logged with an up arrow; every frame received is logged with a down arrow. Frames and pings are
// logged at Debug; Info keeps the connection's changes and errors. Log lines pass the log's
// redactor, which masks tokens.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "link/ack_table.h"
#include "link/frame_fields.h"
#include "link/payload.h"
#include "link/reconnect_strategy.h"
#include "link/sc_emitter.h"
#include "link/sc_parser.h"
#include "platform/core/clock.h"
#include "platform/core/dispatcher.h"
#include "platform/core/event.h"
#include "platform/net/websocket.h"

namespace tess::link::ScClient {

class Socket;

// Life events of one connection; called on the transport thread.
class IBasicListener {
 public:
  virtual ~IBasicListener() = default;
  virtual void OnConnected(Socket& socket) = 0;
  virtual void OnDisconnected(Socket& socket) = 0;
  virtual void OnConnectError(Socket& socket, const std::string& error) = 0;
  virtual void OnAuthentication(Socket& socket, bool status) = 0;
  virtual void OnSetAuthToken(const std::string& token, Socket& socket) = 0;
};

// Where a socket gets its transport, its main thread and its waits from.
struct SocketEnvironment {
  net::WebSocketFactory factory;                // required
  Dispatcher* dispatcher = &Dispatcher::main();  // the main thread
  std::string caFile;                           // extra trusted roots for the server certificate
  // How long the server has been silent is real time, not the game's: this clock (read on the main
  // thread) measures it; a real clock when null.
  const Clock* clock = nullptr;
};

// A named channel of a socket. It holds no state of its own: every operation goes through the socket
// it was made on; when that socket is gone the operation is logged and dropped.
class Channel {
 public:
  Channel(const std::shared_ptr<Socket>& socket, std::string channelName);

  Channel& Subscribe();
  Channel& Subscribe(Ackcall ack);
  // Registers `listener` as the handler of this channel's publications.
  Channel& OnMessage(Listener listener);
  Channel& Publish(const Json& data);
  Channel& Publish(const Json& data, Ackcall ack);
  Channel& Publish(const Fields& data);
  Channel& Publish(const Fields& data, Ackcall ack);
  // Leaves the channel and removes it from the socket's channel list; the publication handler stays.
  Channel& Unsubscribe();
  Channel& Unsubscribe(Ackcall ack);
  const std::string& GetChannelName() const { return channelname_; }

  // The socket the channel was made on (null when it is gone).
  std::shared_ptr<Socket> socket() const { return socket_.lock(); }
  bool isOn(const Socket* socket) const;

 private:
  std::shared_ptr<Socket> requireSocket(const char* operation) const;

  std::string channelname_;
  std::weak_ptr<Socket> socket_;
  const Socket* identity_ = nullptr;  // for isOn(); never dereferenced
};

class Socket : public Emitter, public std::enable_shared_from_this<Socket> {
 public:
  // Makes the socket and its transport for `url`. A protocol version 1 socket answers the ping "#1"
  // with "#2" and ignores empty frames; a socket of any other version answers an empty frame with an
  // empty frame, and "#1" with "#2" as well (a server keeps its own form when a client reconnects).
  static std::shared_ptr<Socket> Create(std::string url, int protocolVersion, SocketEnvironment env);
  ~Socket() override;

  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  void SetReconnectStrategy(std::shared_ptr<IReconnectStrategy> strategy);
  void SetListener(std::shared_ptr<IBasicListener> listener);
  void SetAuthToken(std::optional<std::string> token);
  std::optional<std::string> authToken() const;
  // HTTP CONNECT proxy at a numeric IP address; takes effect at the next open.
  void SetProxy(const std::string& host, int port);
  // Accepting untrusted server certificates is refused: a request for it is logged and ignored.
  void SetSslCertVerification(bool acceptUntrusted);

  Channel CreateChannel(const std::string& name);
  std::vector<Channel> GetChannels() const;
  std::optional<Channel> GetChannelByName(const std::string& name) const;
  void SubscribeChannels();

  // The close code of a connection given up because the server stopped talking.
  static constexpr std::uint16_t kLostConnectionCode = 4000;
  // How long the goodbye waits for the server's close frame.
  static constexpr std::chrono::milliseconds kGoodbyeWait{500};

  void Connect();
  // Counts one attempt, then Connect() after the strategy's interval, on a timer of the main thread
  // (Engine::current()'s frame loop, real time). Callable from any thread; nothing waits.
  void Reconnect();
  void Disconnect();
  // The goodbye: retires the socket (as Detach), closes the websocket with 1000 and waits up to
  // kGoodbyeWait for the server's close frame, then disposes it. Blocks the calling thread for that
  // long at most; not for the transport's thread.
  void CloseAndDispose();
  // Tears the transport down at once; the callbacks still waiting for an answer get the error
  // "connection closed" before it returns, and nothing of this socket runs afterwards.
  void Dispose();
  // Dispose(), then waits at most `limit` for the transport's last handler to have run (see
  // net::WebSocket::waitUntilIdle); for the teardown of tests.
  bool WaitUntilTransportIdle(std::chrono::milliseconds limit);
  // Retires the socket: drops its listener, handlers and notification subscribers so that nothing
  // stale runs, even for a frame already on its way.
  void Detach();

  Socket& Emit(const std::string& event, const Json& data);
  Socket& Emit(const std::string& event, const Json& data, Ackcall ack);
  // The same frames with the data written straight from plain values (frame_fields.h).
  Socket& Emit(const std::string& event, const Fields& data);
  Socket& Emit(const std::string& event, const Fields& data, Ackcall ack);
  Socket& Subscribe(const std::string& channel);
  Socket& Subscribe(const std::string& channel, Ackcall ack);
  Socket& Unsubscribe(const std::string& channel);
  Socket& Unsubscribe(const std::string& channel, Ackcall ack);
  Socket& Publish(const std::string& channel, const Json& data);
  Socket& Publish(const std::string& channel, const Json& data, Ackcall ack);
  Socket& Publish(const std::string& channel, const Fields& data);
  Socket& Publish(const std::string& channel, const Fields& data, Ackcall ack);

  // The answer callback for a server event that carried call id `cid`.
  Ackcall Ack(std::optional<std::int64_t> cid);
  // Logs and sends one text frame as it is.
  void Send(const std::string& text);

  const std::string& url() const { return url_; }
  std::string id() const;
  // The ping and pong of this socket's protocol version ("#1" and "#2", or empty frames).
  const std::string& pingText() const;
  const std::string& pongText() const;
  net::WebSocketState state() const;
  std::size_t pendingAcks() const;
  // How long the current connection may stay silent before it is given up: the handshake reply's
  // "pingTimeout", else 20 s.
  double pingTimeoutSeconds() const;

  // Raised on the main thread: for every received text frame (pings included, before the frame is
  // handled), and when the websocket opens.
  Event<> OnMessage;
  Event<> OnOpened;

  // Transport callbacks (transport thread). Public so a test can drive a socket without a transport.
  void OnWebsocketConnected();
  void OnWebsocketError(const std::string& error);
  void OnWebsocketClosed(std::uint16_t code, const std::string& reason);
  void OnWebsocketMessageReceived(const std::string& text);
  void OnWebsocketDataReceived(const std::vector<std::uint8_t>& data);

 private:
  friend class Channel;  // a channel removes itself from the list when it leaves

  Socket(std::string url, int protocolVersion, SocketEnvironment env);

  // Life (socket_client.cpp).
  void wire();
  void reconnectOnMain();  // main thread: counts the attempt and starts the interval's timer
  std::shared_ptr<IBasicListener> listener() const;
  // Calls the listener, if any, behind the exception barrier.
  void tellListener(const char* what, const std::function<void(IBasicListener&)>& call);
  void raiseOnMain(Event<> Socket::*event);

  // The silence watch (socket_client_silence.cpp).
  void startSilenceWatch();  // transport thread, on open
  void takePingTimeout(const Json& handshakeData);
  void heardFromServer();  // main thread, per frame
  void armSilenceCheck(std::uint64_t connection, double afterSeconds);
  void checkSilence(std::uint64_t connection);

  // Writing (socket_client_frame_writing.cpp).
  void sendHandshake(const std::optional<std::string>& token);
  // Send() for a frame the socket built itself: logged the same way, then moved to the transport.
  void sendFrame(std::string text);

  // Acknowledgements (socket_client_acks.cpp).
  std::int64_t nextCallId() { return counter_.fetch_add(1) + 1; }
  // Takes the next call id and keeps `ack` for its answer; returns the id.
  std::int64_t keepAck(const std::string& name, Ackcall ack);
  // Runs and forgets the callback waiting for call id `rid`, if any.
  void answerReceived(std::int64_t rid, const Json& error, const Json& data);
  // Every waiting callback gets the "connection closed" error and is forgotten; with
  // `restartCount` the call ids count again from the handshake's, 1.
  void failPendingAcks(bool restartCount);
  static constexpr std::int64_t kHandshakeCallId = 1;

  // Reading (socket_client_frame_reading.cpp).
  // Answers a ping this socket's version answers; true when `text` was a ping form (answered or
  // ignored).
  bool handlePing(const std::string& text);
  void handleFrame(const std::string& text);

  // Routing (socket_client_routing.cpp): a frame read whole, to the handler of its kind.
  void route(Parser::MessageType type, const Json& frame, std::optional<std::int64_t> rid,
             std::optional<std::int64_t> cid, std::optional<std::string_view> event);
  void handshakeAnswered(const Json& frame);

  const std::string url_;
  std::string ping_;  // the protocol version's forms
  std::string pong_;
  bool hashPingsOnly_ = false;  // version 1: empty frames are not pings
  SocketEnvironment env_;
  std::unique_ptr<net::WebSocket> socket_;
  SubscriptionBag transportSubs_;

  mutable std::mutex mutex_;  // guards the fields below
  std::string id_;
  std::optional<std::string> authToken_;
  std::vector<Channel> channels_;
  std::shared_ptr<IReconnectStrategy> strategy_;
  std::shared_ptr<IBasicListener> listener_;
  std::atomic<bool> disposed_{false};
  std::atomic<bool> detached_{false};
  std::atomic<bool> emptyFrameLogged_{false};

  std::atomic<double> pingTimeoutSeconds_{20.0};
  std::atomic<std::uint64_t> openings_{0};  // one per open connection; names its silence watch
  double lastHeardAt_ = 0.0;                // main thread: env_.clock's time of the last frame
  std::uint64_t silenceChecks_ = 0;         // main thread: names the one silence check due

  // The goodbye's wait for the transport's closed event.
  std::mutex closeMutex_;
  std::condition_variable closeSignal_;
  bool closeSeen_ = false;

  std::atomic<std::int64_t> counter_{0};
  std::atomic<int> unraisedMessages_{0};  // frames whose OnMessage the main thread has yet to raise

  mutable std::mutex acksMutex_;  // guards acks_, and the restart of counter_ with it
  AckTable acks_;
};

}  // namespace tess::link::ScClient
