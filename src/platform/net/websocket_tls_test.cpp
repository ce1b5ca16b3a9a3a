// The TLS websocket against real peers on loopback (testing/tls_peers.h): an echo server, a CONNECT
// proxy and a silent listener, all in this process, with a throw-away CA and certificates made when
// the tests start.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/websocket.h"
#include "testing/tls_peers.h"

namespace tess::net {
namespace {

using namespace std::chrono_literals;
using namespace tess::testing::tls;

// ---------------------------------------------------------------------------------------------
// The client side

// Records every event of one socket as text: "opened", "error:<msg>", "closed:<code>:<reason>",
// "text:<t>", "binary:<bytes as text>". The record is shared with the callbacks: a raise already
// under way on the network thread when the recorder goes still finds it.
class Recorder {
 public:
  // Subscribe before open(): the record holds nothing raised earlier, so a recorder made later
  // could miss "opened". The handlers capture the local copy s and not this, which is what lets
  // the record outlive the recorder.
  explicit Recorder(WebSocket& socket) {
    auto s = state_;
    subs_ += socket.onOpened.subscribe([s] { s->add("opened"); });
    subs_ += socket.onError.subscribe([s](const std::string& m) { s->add("error:" + m); });
    subs_ += socket.onClosed.subscribe([s](std::uint16_t code, const std::string& reason) {
      s->add("closed:" + std::to_string(code) + ":" + reason);
    });
    subs_ += socket.onText.subscribe([s](const std::string& t) { s->add("text:" + t); });
    subs_ += socket.onBinary.subscribe(
        [s](const std::vector<std::uint8_t>& b) { s->add("binary:" + std::string(b.begin(), b.end())); });
  }

  // Returns a copy taken inside the monitor, so a test can loop over it while the network thread
  // goes on adding events.
  std::vector<std::string> events() {
    return state_->monitor.read([&] { return state_->events; });
  }
  // An empty prefix matches every event, so count("") is the length of the record.
  std::size_t count(const std::string& prefix) {
    return state_->monitor.read([&] { return state_->countLocked(prefix); });
  }
  // Counts from the start of the record, not from the call. After a reopen, waitFor("opened") is
  // satisfied at once by the first opening; waiting for the second one takes n = 2.
  bool waitFor(const std::string& prefix, std::size_t n = 1) {
    return state_->monitor.waitUntil([&] { return state_->countLocked(prefix) >= n; });
  }
  // The first event that starts with `prefix`, or "".
  std::string first(const std::string& prefix) {
    // Both returns must deduce the same type: e is returned as a std::string copy, which matches
    // the std::string{} at the end and does not refer into the guarded vector.
    return state_->monitor.read([&] {
      for (auto& e : state_->events)
        if (e.rfind(prefix, 0) == 0) return e;
      return std::string{};
    });
  }

 private:
  // What the handlers and the recorder share. The network thread adds through add() while the test
  // thread reads, so events is touched inside a monitor callback in both cases.
  struct State {
    Monitor monitor;
    std::vector<std::string> events;
    void add(std::string e) {
      monitor.update([&] { events.push_back(std::move(e)); });
    }
    // Takes no lock itself; it is called from inside monitor.read and monitor.waitUntil callbacks.
    // rfind(prefix, 0) looks at position 0 alone, so it is a "starts with" test: "text:" matches
    // "text:hello" but not "error:text:".
    std::size_t countLocked(const std::string& prefix) const {
      std::size_t n = 0;
      for (auto& e : events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
      return n;
    }
  };

  // Declared before subs_, so it is destroyed after it: the subscriptions end first, then this
  // reference to the record is dropped.
  std::shared_ptr<State> state_ = std::make_shared<State>();
  SubscriptionBag subs_;
};

// The defaults a test starts from and then overrides. The CA file is what makes the server's
// throw-away certificate acceptable; the 5 s connect timeout is the yardstick that shorter
// timeouts in single tests are measured against.
WebSocketOptions optionsFor(const std::string& url) {
  WebSocketOptions options;
  options.url = url;
  options.caFile = Pki::get().caFile.string();
  options.connectTimeout = 5000ms;
  return options;
}

class TlsWebSocketTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so the server's counters (accepted, ended,
  // received) start afresh. The server also outlives the sockets a test holds as locals.
  EchoServer server{Pki::get().good};
};

// One round trip from None through Connecting to Open, checking both what the client reports and
// what the server saw of the handshake.
TEST_F(TlsWebSocketTest, OpensAndCarriesTextAndBinaryBothWays) {
  ScopedLogCapture log;
  auto socket = makeTlsWebSocket(optionsFor(server.url("127.0.0.1", "/socketcluster/?token=secret-token")));
  Recorder events(*socket);
  EXPECT_EQ(socket->state(), WebSocketState::None);

  socket->open();
  EXPECT_EQ(socket->state(), WebSocketState::Connecting);  // at once, so a second open() is refused
  ASSERT_TRUE(events.waitFor("opened"));
  EXPECT_EQ(socket->state(), WebSocketState::Open);

  socket->sendText("hello");
  // The echo comes back as a binary frame holding just \x01raw; the "binary:" in the expected
  // event is the recorder's own prefix. The escape ends at the "r" because that is not a hex
  // digit; a letter from a to f there would become part of it.
  socket->sendText("binary:\x01raw");
  ASSERT_TRUE(events.waitFor("binary:"));
  EXPECT_EQ(events.events(), (std::vector<std::string>{"opened", "text:hello", "binary:\x01raw"}));

  const auto seen = server.seen();
  // The query has to reach the server unchanged, while the last check of this test demands that
  // the token in it stays out of the log.
  EXPECT_EQ(seen.target, "/socketcluster/?token=secret-token");
  EXPECT_EQ(seen.sni, "");  // no server name for an address literal
  EXPECT_FALSE(seen.userAgent);
  EXPECT_FALSE(log.contains("secret-token"));
}

TEST_F(TlsWebSocketTest, OpenWhileOpenAndSendWhileClosedAreRefusedAndLogged) {
  ScopedLogCapture log;
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);

  // The state is still None, so sendText() logs and drops the frame. It is not kept for later: the
  // server's list at the end holds "ping-me" alone.
  socket->sendText("too early");
  EXPECT_TRUE(log.contains("dropped"));

  socket->open();
  // Whether this finds the socket Connecting or already Open depends on timing, but both states
  // are refused with the same message. The accepted count of 1 below shows that neither extra
  // open() made a connection.
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->open();
  EXPECT_TRUE(log.contains("already connecting or open"));

  socket->sendText("ping-me");
  ASSERT_TRUE(events.waitFor("text:ping-me"));
  EXPECT_EQ(server.seen().accepted, 1);
  EXPECT_EQ(server.seen().received, std::vector<std::string>{"ping-me"});
}

// Frames from different threads may interleave in any way; what is checked is that each thread's
// own frames keep the order in which it sent them.
TEST_F(TlsWebSocketTest, ManySendersKeepTheirOwnOrder) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));

  constexpr int kThreads = 4;
  constexpr int kPerThread = 300;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) socket->sendText(std::to_string(t) + ":" + std::to_string(i));
    });
  }
  for (auto& s : senders) s.join();
  ASSERT_TRUE(events.waitFor("text:", kThreads * kPerThread));

  // Maps a sender to the index expected next from it. A missing key starts at 0, which is each
  // sender's first index.
  std::map<int, int> next;
  for (const auto& e : events.events()) {
    if (e.rfind("text:", 0) != 0) continue;
    // "text:2:17" becomes "2:17" here, then thread 2 and index 17, which must equal next[2]. A
    // lost, repeated or swapped frame breaks the equality.
    const std::string body = e.substr(5);
    const int thread = std::stoi(body.substr(0, body.find(':')));
    const int index = std::stoi(body.substr(body.find(':') + 1));
    ASSERT_EQ(index, next[thread]) << "thread " << thread << " out of order";
    ++next[thread];
  }
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPerThread);
}

// Frames sent together are gathered into shared TLS writes; a burst far past one write's worth, with
// a frame bigger than the websocket's own write buffer in the middle, must arrive whole and in order.
TEST_F(TlsWebSocketTest, ABurstLargerThanOneWriteArrivesWholeAndInOrder) {
  // The burst is 301 frames and about 518 KB in all, far below the 16 MB outgoing cap, so no frame
  // may be refused even if none has been written yet.
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));

  std::vector<std::string> sent;
  for (int i = 0; i < 300; ++i) {
    // The leading index makes every frame different, so the comparison with the server's list
    // catches a swap as well as a loss.
    sent.push_back(std::to_string(i) + ":" + std::string(700, static_cast<char>('a' + i % 26)));
    if (i == 150) sent.push_back("big:" + std::string(300 * 1024, 'z'));
  }
  for (const auto& text : sent) socket->sendText(text);
  // The server's list is compared before the echoes, so a fault on the way out is told apart from
  // one on the way back.
  ASSERT_TRUE(server.waitReceived(sent.size()));
  EXPECT_EQ(server.seen().received, sent);
  ASSERT_TRUE(events.waitFor("text:", sent.size()));
  EXPECT_EQ(events.count("error:"), 0u);
}

// Every length form of a frame header, at its edges, as the peer reads it.
TEST_F(TlsWebSocketTest, FramesOfEveryHeaderLengthArriveWhole) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  std::vector<std::string> sent;
  // A websocket header holds lengths up to 125 in 7 bits, 126 to 65535 in a 16-bit field and
  // larger ones in a 64-bit field. The sizes sit on both sides of each border, and 0 is a frame
  // with no payload at all.
  for (std::size_t size : {0u, 1u, 125u, 126u, 127u, 65535u, 65536u, 70001u}) {
    std::string text(size, 'x');
    // The letters step by 7 and start at a place set by the size, so a shifted or missing byte
    // shows. For size 125 the first is 'a' + 125 % 26 = 'v' and the second 'a' + 132 % 26 = 'c'.
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + (i * 7 + size) % 26);
    sent.push_back(std::move(text));
  }
  for (const auto& text : sent) socket->sendText(text);
  ASSERT_TRUE(server.waitReceived(sent.size()));
  EXPECT_EQ(server.seen().received, sent);
}

TEST_F(TlsWebSocketTest, CloseSendsQueuedFramesFirstAndTheSocketReopens) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));

  // The first sendText() posts pumpWrites() to the network thread, and close() posts startClose()
  // after it, under the same lock. That order is what lets "a" and "b" go out ahead of the close.
  socket->sendText("a");
  socket->sendText("b");
  socket->close(1000, "done");
  // Closing at once; the network thread may already have finished the close by the time we look.
  const auto afterClose = socket->state();
  EXPECT_TRUE(afterClose == WebSocketState::Closing || afterClose == WebSocketState::Closed)
      << static_cast<int>(afterClose);
  socket->sendText("after close");  // refused: the socket is closing
  ASSERT_TRUE(events.waitFor("closed:"));
  // Just the code is compared; the reason is left open and printed if the check fails.
  EXPECT_EQ(events.first("closed:").rfind("closed:1000:", 0), 0u) << events.first("closed:");
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
  // The client's closed event does not prove that the server is done. Waiting for its end first
  // makes the list below final, so it would show "after close" had that frame been sent.
  ASSERT_TRUE(server.waitEnded(1));
  EXPECT_EQ(server.seen().received, (std::vector<std::string>{"a", "b"}));

  // Closed is a state open() accepts: it empties the queue, starts a new generation and connects
  // again. The recorder still holds the first "opened", hence the count of 2.
  socket->open();
  ASSERT_TRUE(events.waitFor("opened", 2));
  socket->sendText("again");
  ASSERT_TRUE(events.waitFor("text:again"));
  EXPECT_EQ(server.seen().accepted, 2);
}

TEST_F(TlsWebSocketTest, OpenWhileClosingEndsTheOldConnectionFirst) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->close();
  // close() has left the state at Closing or Closed, both of which open() accepts. open() raises
  // the generation, so when the old connection finishes, finish() sees another number and leaves
  // the new attempt's state alone, yet still raises the closed event.
  socket->open();
  ASSERT_TRUE(events.waitFor("opened", 2));
  const auto all = events.events();
  // Exactly three events: the old connection's close is reported once, ahead of the new opening,
  // and without an error.
  ASSERT_EQ(all.size(), 3u) << ::testing::PrintToString(all);
  EXPECT_EQ(all[1].rfind("closed:", 0), 0u);
  EXPECT_EQ(all[2], "opened");
  socket->sendText("still here");
  ASSERT_TRUE(events.waitFor("text:still here"));
}

TEST_F(TlsWebSocketTest, ServerCloseReportsItsCodeAndReason) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  // Asks the server to start the close. A close from the peer is not an error, so the record goes
  // straight from "opened" to the closed event.
  socket->sendText("close:4000");
  ASSERT_TRUE(events.waitFor("closed:"));
  EXPECT_EQ(events.events(), (std::vector<std::string>{"opened", "closed:4000:bye"}));
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

// A close the peer never answers ends after closeTimeout, with this side's code and reason, long
// before the handshake timeout (5 s here) would end it.
TEST_F(TlsWebSocketTest, ACloseThePeerNeverAnswersEndsAfterTheCloseTimeout) {
  auto options = optionsFor(server.url());
  options.closeTimeout = 200ms;
  auto socket = makeTlsWebSocket(options);
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->sendText("mute");
  // The server must have taken the "mute" command before close() is called, or it could still
  // answer the close and the timeout would not be tested.
  ASSERT_TRUE(server.waitReceived(1));
  const auto started = std::chrono::steady_clock::now();
  socket->close(4000, "gone quiet");
  ASSERT_TRUE(events.waitFor("closed:"));
  // 2 s leaves ten times the 200 ms timeout for a slow machine, yet stays well under the 5 s that
  // would mean the wrong timer ended the connection.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_EQ(events.events(), (std::vector<std::string>{"opened", "closed:4000:gone quiet"}));
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

TEST_F(TlsWebSocketTest, CloseWhileConnectingEndsTheAttempt) {
  // This peer leaves the TLS handshake unanswered, so close() finds the socket Connecting, not
  // Open.
  SilentListener silent;
  auto options = optionsFor("wss://127.0.0.1:" + std::to_string(silent.port()) + "/");
  auto socket = makeTlsWebSocket(options);
  Recorder events(*socket);
  socket->open();
  // Posted behind the startConnect() of open(), so the network thread begins the attempt before it
  // is told to end it. An attempt the caller gave up is reported as closed with the caller's code
  // and reason, with neither "opened" nor an error.
  socket->close(1000, "never mind");
  ASSERT_TRUE(events.waitFor("closed:"));
  EXPECT_EQ(events.events(), (std::vector<std::string>{"closed:1000:never mind"}));
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

TEST_F(TlsWebSocketTest, KeepAlivePingsFlowWhileTheLineIsQuiet) {
  auto options = optionsFor(server.url());
  // Short enough that several pings fit into a quick test; nothing else is sent, so the line stays
  // quiet.
  options.keepAlivePing = 100ms;
  auto socket = makeTlsWebSocket(options);
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  // Five intervals of quiet, answered by pongs, keep the connection up.
  EXPECT_TRUE(server.waitPings(5));
  EXPECT_EQ(events.count("error:"), 0u);
  EXPECT_EQ(socket->state(), WebSocketState::Open);
}

TEST_F(TlsWebSocketTest, APeerThatStopsAnsweringIsGivenUp) {
  auto options = optionsFor(server.url());
  options.keepAlivePing = 100ms;
  auto socket = makeTlsWebSocket(options);
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  // From here the server leaves pings unanswered, so the client has to notice by itself. No
  // close() is called in this test.
  socket->sendText("mute");
  ASSERT_TRUE(events.waitFor("closed:"));
  EXPECT_NE(events.first("error:").find("timed out"), std::string::npos) << events.first("error:");
  // 1006 is the code the websocket standard reserves for a connection that ended without a close
  // frame; it is reported locally and not sent.
  EXPECT_EQ(events.first("closed:").rfind("closed:1006:", 0), 0u);
}

// ---------------------------------------------------------------------------------------------
// A handler that throws: logged, and the socket goes on as if it had returned.

TEST_F(TlsWebSocketTest, AThrowingHandlerLeavesTheSocketWorking) {
  using Subscribe = std::function<Subscription(WebSocket&, std::function<void()>)>;
  // The five events have different signatures. Each entry wraps a plain void() callback in a
  // handler of the right shape, so one test body can put the same thrower on any of them. The name
  // also completes the expected log line.
  const std::vector<std::pair<const char*, Subscribe>> cases = {
      {"opened", [](WebSocket& s, std::function<void()> f) { return s.onOpened.subscribe(f); }},
      {"text",
       [](WebSocket& s, std::function<void()> f) { return s.onText.subscribe([f](const std::string&) { f(); }); }},
      {"binary",
       [](WebSocket& s, std::function<void()> f) {
         return s.onBinary.subscribe([f](const std::vector<std::uint8_t>&) { f(); });
       }},
      {"error",
       [](WebSocket& s, std::function<void()> f) { return s.onError.subscribe([f](const std::string&) { f(); }); }},
      {"closed",
       [](WebSocket& s, std::function<void()> f) {
         return s.onClosed.subscribe([f](std::uint16_t, const std::string&) { f(); });
       }},
  };
  for (const auto& [event, subscribe] : cases) {
    // A std::exception and any other thrown type take different catch clauses, so each event is
    // tried with both.
    for (const bool standard : {true, false}) {
      SCOPED_TRACE(std::string(event) + (standard ? ", std::exception" : ", not a std::exception"));
      ScopedLogCapture log;
      auto socket = makeTlsWebSocket(optionsFor(server.url()));
      Recorder events(*socket);  // first, so it sees every event before the thrower runs
      int throws = 0;            // network thread only
      auto thrower = subscribe(*socket, [&throws, standard] {
        // Throws on the first call and returns on later ones. The second text, the second binary
        // and the second opening then show that events go on after the failure.
        if (throws++ > 0) return;
        if (standard) throw std::runtime_error("handler failure");
        throw 42;
      });

      socket->open();
      ASSERT_TRUE(events.waitFor("opened"));
      socket->sendText("one");
      socket->sendText("two");
      ASSERT_TRUE(events.waitFor("text:two")) << ::testing::PrintToString(events.events());
      socket->sendText("binary:a");
      socket->sendText("binary:b");
      ASSERT_TRUE(events.waitFor("binary:", 2)) << ::testing::PrintToString(events.events());
      socket->sendText("drop");  // the connection breaks: an error, then closed
      ASSERT_TRUE(events.waitFor("closed:")) << ::testing::PrintToString(events.events());
      // One error even when the thrower sits on the error event itself: finish() raises error and
      // closed through separate emit() calls, so a handler failing in the first does not stop the
      // second.
      EXPECT_EQ(events.count("error:"), 1u);
      EXPECT_EQ(socket->state(), WebSocketState::Closed);

      socket->open();
      ASSERT_TRUE(events.waitFor("opened", 2)) << ::testing::PrintToString(events.events());
      socket->sendText("three");
      ASSERT_TRUE(events.waitFor("text:three"));
      // The text comes from the name given to emit(), for example "websocket: a handler of the
      // closed event", followed by "failed".
      EXPECT_TRUE(log.contains(std::string("websocket: a handler of the ") + event + " event failed"))
          << ::testing::PrintToString(events.events());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Faulty peers and bounds: the close is reported with its own cause, never with what the TLS
// shutdown after it ran into.

TEST_F(TlsWebSocketTest, AClosedConnectionReportsItsOwnCause) {
  struct Case {
    const char* name;
    std::string command;  // sent to the server once open
    const char* closed;   // the closed event's start
    const char* error;    // part of the error event, or null for none
  };
  // The size limit is tested one byte over: 4 * 1024 * 1024 + 1 = 4194305 bytes. The exact limit,
  // which must pass, has its own test. A null error means a close the server announced properly,
  // for which no error event may come.
  const std::vector<Case> cases = {
      {"a text frame that is not UTF-8", "badutf8", "closed:1007:", "not valid UTF-8"},
      {"a message over 4 MB", "blob:" + std::to_string(4 * 1024 * 1024 + 1), "closed:1009:", "larger than 4 MB"},
      {"the server's close code and reason, then a TCP drop", "closehard:4008:auth failed", "closed:4008:auth failed",
       nullptr},
      {"the server's close code and reason", "close:4001", "closed:4001:bye", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Debug level is needed: finish() logs an error's text with Log::debug, because the owner is
    // expected to report it from the event. At a higher level the log check on c.error would find
    // nothing.
    ScopedLogCapture log{LogLevel::Debug};
    auto socket = makeTlsWebSocket(optionsFor(server.url()));
    Recorder events(*socket);
    socket->open();
    ASSERT_TRUE(events.waitFor("opened"));
    socket->sendText(c.command);
    ASSERT_TRUE(events.waitFor("closed:")) << ::testing::PrintToString(events.events());
    EXPECT_EQ(events.first("closed:").rfind(c.closed, 0), 0u) << events.first("closed:");
    if (c.error) {
      EXPECT_NE(events.first("error:").find(c.error), std::string::npos) << events.first("error:");
      EXPECT_TRUE(log.contains(c.error));
    } else {
      EXPECT_EQ(events.count("error:"), 0u) << events.first("error:");
      // Skips the 7 characters of "closed:" and takes the 4 digits after it, so "closed:4008:auth
      // failed" gives "4008". With no error, finish() writes the code in its info line.
      EXPECT_TRUE(log.contains(std::string(c.closed).substr(7, 4)));  // the code is in the log line
    }
    // Neither the invalid text nor the oversized message may reach a handler, in whole or in part.
    EXPECT_EQ(events.count("text:") + events.count("binary:"), 0u);
    EXPECT_FALSE(log.contains("close notify"));
    EXPECT_FALSE(log.contains("stream truncated"));
    EXPECT_EQ(socket->state(), WebSocketState::Closed);
  }
}

TEST_F(TlsWebSocketTest, AMessageOfExactlyFourMegabytesArrives) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->sendText("blob:" + std::to_string(4 * 1024 * 1024));
  // Sent behind the large message, so its echo shows that the connection survived and that the
  // binary event is already in the record when it is counted.
  socket->sendText("after");
  ASSERT_TRUE(events.waitFor("text:after"));
  ASSERT_EQ(events.count("binary:"), 1u);
  // The recorder's "binary:" adds 7 characters to the 4194304 bytes of payload.
  EXPECT_EQ(events.first("binary:").size(), 7u + 4 * 1024 * 1024);
  EXPECT_EQ(socket->state(), WebSocketState::Open);
}

// A peer that stops reading: what cannot be written piles up until the cap, then the connection is
// closed like any broken one.
TEST_F(TlsWebSocketTest, AnOutgoingQueueThatCannotDrainClosesTheConnection) {
  ScopedLogCapture log;
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));
  socket->sendText("mute");
  // Waits until the server has stopped reading; before that it could still drain the queue and
  // delay the overflow.
  ASSERT_TRUE(server.waitReceived(1));
  const std::string frame(64 * 1024, 'q');
  std::size_t sent = 0;
  const std::size_t limit = 256u * 1024 * 1024;  // far past the cap and any socket buffers
  // sendText() sets the state to Closing in the calling thread when a frame would pass the cap, so
  // the loop ends right after that call. 16 MB is 256 of these frames, on top of what the socket
  // buffers take; the limit stops the loop if the cap does not work.
  while (socket->state() == WebSocketState::Open && sent < limit) {
    socket->sendText(frame);
    sent += frame.size();
  }
  ASSERT_TRUE(events.waitFor("closed:")) << "sent " << sent << " bytes";
  // This text comes from failIfOverflowed() on the network thread, while the log line checked
  // below is also written by sendText() itself. fail() then closes with 1006, like any other
  // broken connection.
  EXPECT_NE(events.first("error:").find("outgoing queue passed 16 MB"), std::string::npos) << events.first("error:");
  EXPECT_EQ(events.first("closed:").rfind("closed:1006:", 0), 0u) << events.first("closed:");
  EXPECT_TRUE(log.contains("outgoing queue passed 16 MB"));

  socket->open();  // the next connection starts with an empty queue
  ASSERT_TRUE(events.waitFor("opened", 2));
  socket->sendText("fresh");
  ASSERT_TRUE(events.waitFor("text:fresh"));
}

// ---------------------------------------------------------------------------------------------
// The trust store (the system's CA store and the CA file) is loaded once per CA file and reused by
// every connection attempt; a new CA file, or a changed one, is loaded again.

TEST_F(TlsWebSocketTest, TheTrustStoreIsLoadedOncePerCaFile) {
  const auto dir = std::filesystem::temp_directory_path();
  // The process id keeps test runs that share the temporary directory from overwriting each
  // other's files.
  const auto fileA = dir / ("tessarine-ca-a-" + std::to_string(::getpid()) + ".pem");
  const auto fileB = dir / ("tessarine-ca-b-" + std::to_string(::getpid()) + ".pem");
  std::ofstream(fileA) << Pki::get().ca.certPem();
  std::ofstream(fileB) << Pki::get().strangerCa.certPem();
  ScopedLogCapture log;
  // Counts loads from the log, the one trace of them a test can see here. Each record that
  // contains the message adds 1.
  auto loads = [&] {
    std::size_t n = 0;
    for (const auto& r : log.sink().records()) n += r.message.find("trust store loaded") != std::string::npos;
    return n;
  };
  // Makes a new socket for each attempt, so a store that is reused must be kept outside the
  // socket. Returns whether the first event was "opened"; a refused certificate gives "error:..."
  // first and so false.
  auto attempt = [&](const std::filesystem::path& caFile) {
    auto options = optionsFor(server.url());
    options.caFile = caFile.string();
    auto socket = makeTlsWebSocket(options);
    Recorder events(*socket);
    socket->open();
    EXPECT_TRUE(events.waitFor(""));  // opened, or the error of a refused certificate
    return events.first("") == "opened";
  };

  EXPECT_TRUE(attempt(fileA));
  EXPECT_TRUE(attempt(fileA));
  EXPECT_TRUE(attempt(fileA));
  EXPECT_EQ(loads(), 1u);
  EXPECT_FALSE(attempt(fileB));  // a CA that did not sign the server's certificate
  // The file was read although the connection was then refused, so a failed attempt counts as a
  // load too. The next attempt with the same file must not add another.
  EXPECT_EQ(loads(), 2u);
  EXPECT_FALSE(attempt(fileB));
  EXPECT_EQ(loads(), 2u);
  // The same file now holds the right CA: it is read again, not served stale.
  std::ofstream(fileB, std::ios::trunc) << Pki::get().ca.certPem() << "\n";
  EXPECT_TRUE(attempt(fileB));
  EXPECT_EQ(loads(), 3u);

  // The error_code overloads do not throw, so a failed clean-up cannot fail the test.
  std::error_code ignored;
  std::filesystem::remove(fileA, ignored);
  std::filesystem::remove(fileB, ignored);
}

// ---------------------------------------------------------------------------------------------
// dispose() and destruction

TEST_F(TlsWebSocketTest, DisposeDuringTrafficStopsEveryEvent) {
  auto socket = makeTlsWebSocket(optionsFor(server.url()));
  // Set after dispose() has returned. Since dispose() waits for a callback running on the network
  // thread, a callback that finds the flag set must have started too late.
  std::atomic<bool> disposed{false};
  std::atomic<int> late{0};
  std::atomic<int> texts{0};
  SubscriptionBag subs;
  subs += socket->onText.subscribe([&](const std::string&) {
    if (disposed) ++late;
    ++texts;
  });
  subs += socket->onClosed.subscribe([&](std::uint16_t, const std::string&) {
    if (disposed) ++late;
  });
  Recorder events(*socket);
  socket->open();
  ASSERT_TRUE(events.waitFor("opened"));

  std::atomic<bool> stop{false};
  std::thread sender([&] {
    // Bounded, to stay far below the outgoing cap while the echoes go on past dispose().
    for (int i = 0; i < 100000 && !stop; ++i) socket->sendText("flood");
  });
  // Fifty echoes show that traffic is flowing in both directions, so dispose() lands in the middle
  // of it and not before it.
  ASSERT_TRUE(events.waitFor("text:", 50));
  socket->dispose();
  disposed = true;
  // The sender keeps calling sendText() on the disposed socket until the server has seen the
  // connection end, which gives a late event time to show up before the counts are checked.
  ASSERT_TRUE(server.waitEnded(1));
  stop = true;
  sender.join();

  EXPECT_EQ(late.load(), 0);
  // dispose() clears the owner before the teardown, so the end of the connection is not announced.
  // The owner learns of it from state() alone.
  EXPECT_EQ(events.count("closed:"), 0u);
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
  socket->open();  // a disposed socket stays dead
  EXPECT_EQ(socket->state(), WebSocketState::Closed);
}

TEST_F(TlsWebSocketTest, WaitingUntilIdleLetsGoOfEveryConnectionEvenOneStillConnecting) {
  auto open = makeTlsWebSocket(optionsFor(server.url()));
  Recorder events(*open);
  open->open();
  ASSERT_TRUE(events.waitFor("opened"));
  const int endedBefore = server.seen().ended;
  // waitUntilIdle() disposes of the socket itself, then polls until no handler holds the core and
  // every connection object is gone. True therefore means the network thread has nothing of this
  // socket left to run.
  EXPECT_TRUE(open->waitUntilIdle(kWait));
  EXPECT_EQ(open->state(), WebSocketState::Closed);
  EXPECT_TRUE(server.waitEnded(endedBefore + 1)) << "the server saw the connection go";
  EXPECT_EQ(events.count("closed"), 0u) << "no event after the socket was disposed of";

  SilentListener silent;
  auto hanging = makeTlsWebSocket(optionsFor("wss://127.0.0.1:" + std::to_string(silent.port()) + "/"));
  hanging->open();
  // The TLS handshake is still pending here. The teardown closes its TCP socket, which ends the
  // pending operations; otherwise their handlers would keep the connection alive and the wait
  // would run out.
  EXPECT_TRUE(hanging->waitUntilIdle(kWait)) << "a handshake under way is given up";
}

TEST_F(TlsWebSocketTest, DisposeOrDestroyFromInsideACallbackDoesNotDeadlock) {
  for (const bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroy" : "dispose");
    // Both turns use the same server, so its count of ended connections carries over: the first
    // turn waits for 1, the second for 2.
    const int endedBefore = server.seen().ended;
    auto socket = makeTlsWebSocket(optionsFor(server.url()));
    std::atomic<int> textsSeen{0};
    std::atomic<int> closedSeen{0};
    Monitor done;
    // Changed and read inside the callbacks of done, as the network thread sets it and the test
    // thread waits for it.
    bool handled = false;
    SubscriptionBag subs;
    subs += socket->onClosed.subscribe([&](std::uint16_t, const std::string&) { ++closedSeen; });
    subs += socket->onText.subscribe([&](const std::string&) {
      ++textsSeen;
      if (destroy) {
        // Runs the socket's destructor, and through it dispose(), on the network thread inside the
        // socket's own event. The event lock is already held by this thread and is entered again.
        socket.reset();
      } else {
        socket->dispose();
      }
      done.update([&] { handled = true; });
    });
    Recorder events(*socket);
    socket->open();
    ASSERT_TRUE(events.waitFor("opened"));
    // The last call on the socket from this thread: the callback may destroy it at any time now.
    socket->sendText("twice:echo");
    ASSERT_TRUE(done.waitUntil([&] { return handled; }));
    ASSERT_TRUE(server.waitEnded(endedBefore + 1));
    // One text and no closed event: the owner is cleared during the first callback, so whatever
    // the server sends afterwards finds no one to report to.
    EXPECT_EQ(textsSeen.load(), 1);
    EXPECT_EQ(closedSeen.load(), 0);
    // In the destroy turn the callback has reset the pointer, so there is no state to ask for.
    if (socket) {
      EXPECT_EQ(socket->state(), WebSocketState::Closed);
    }
  }
}

TEST_F(TlsWebSocketTest, DestroyingWhileConnectingRaisesNothing) {
  SilentListener silent;
  std::atomic<int> events{0};
  {
    // The socket is destroyed at the end of this block with its attempt still under way. No close
    // or error may be raised for it, unlike with close().
    auto socket = makeTlsWebSocket(optionsFor("wss://127.0.0.1:" + std::to_string(silent.port()) + "/"));
    auto a = socket->onError.subscribe([&](const std::string&) { ++events; });
    auto b = socket->onClosed.subscribe([&](std::uint16_t, const std::string&) { ++events; });
    socket->open();
  }
  // A later socket's full round trip runs on the same network thread after the teardown.
  auto probe = makeTlsWebSocket(optionsFor(server.url()));
  Recorder probeEvents(*probe);
  probe->open();
  ASSERT_TRUE(probeEvents.waitFor("opened"));
  EXPECT_EQ(events.load(), 0);
}

// ---------------------------------------------------------------------------------------------
// Failures to connect: every one is an error event with a clear message, then closed.

struct FailureCase {
  const char* name;
  std::function<std::string()> url;  // made when the case runs
  // Adjusts the options after the defaults are set; null leaves them as they are.
  std::function<void(WebSocketOptions&)> tweak;
  const char* message;  // part of the error text
};

class TlsWebSocketFailure : public ::testing::Test {
 protected:
  // Checks the whole form of a refusal: exactly two events, the error with the expected text
  // somewhere in it, then closed with 1006. finish() raises them in that order, so once "closed:"
  // is seen the error is in the record too.
  void expectRefused(WebSocketOptions options, const std::string& message) {
    auto socket = makeTlsWebSocket(options);
    Recorder events(*socket);
    socket->open();
    ASSERT_TRUE(events.waitFor("closed:"));
    const auto all = events.events();
    ASSERT_EQ(all.size(), 2u) << ::testing::PrintToString(all);
    EXPECT_EQ(all[0].rfind("error:", 0), 0u);
    EXPECT_NE(all[0].find(message), std::string::npos) << all[0];
    EXPECT_EQ(all[1].rfind("closed:1006:", 0), 0u) << all[1];
    EXPECT_EQ(socket->state(), WebSocketState::Closed);
  }
};

TEST_F(TlsWebSocketFailure, RefusedWithAClearMessage) {
  EchoServer untrusted(Pki::get().untrusted);
  EchoServer wrongName(Pki::get().otherName);
  SilentListener silent;
  ConnectProxy proxy;
  const std::uint16_t closedPort = closedLoopbackPort();

  // The lambdas refer to the peers above, which must live until the loop ends. The host name case
  // goes through the proxy because names under .test do not resolve in public DNS. The cases on
  // port 1 must fail on their address or options, so a message about a failed connect would not
  // match.
  const std::vector<FailureCase> cases = {
      {"certificate from an unknown CA", [&] { return untrusted.url(); }, nullptr, "certificate verification failed"},
      {"address not in the certificate", [&] { return wrongName.url(); }, nullptr, "IP address mismatch"},
      {"host name not in the certificate", [&] { return wrongName.url("tessarine.test"); },
       [&](WebSocketOptions& o) { o.proxy = proxy.address(); }, "hostname mismatch"},
      {"TLS handshake never answered", [&] { return "wss://127.0.0.1:" + std::to_string(silent.port()) + "/"; },
       [](WebSocketOptions& o) { o.connectTimeout = 200ms; }, "connect timed out after 200 ms"},
      {"nothing listening", [&] { return "wss://127.0.0.1:" + std::to_string(closedPort) + "/"; }, nullptr,
       "cannot connect to 127.0.0.1"},
      {"plain ws:// address", [] { return std::string("ws://127.0.0.1:1/"); }, nullptr, "always uses TLS"},
      {"missing CA file", [] { return std::string("wss://127.0.0.1:1/"); },
       [](WebSocketOptions& o) { o.caFile = "/nonexistent/ca.pem"; }, "cannot load the CA file"},
      {"proxy given by name", [] { return std::string("wss://127.0.0.1:1/"); },
       [](WebSocketOptions& o) {
         o.proxy = HttpProxy{"proxy.example", 3128};
       },
       "numeric IP address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto options = optionsFor(c.url());
    // The check is needed because calling an empty std::function throws. Coming after
    // optionsFor(), the tweak wins over the defaults, as when 200 ms replaces the 5 s timeout.
    if (c.tweak) c.tweak(options);
    expectRefused(options, c.message);
  }
}

TEST_F(TlsWebSocketFailure, AProxyThatRefusesConnectIsReported) {
  // No server is needed: the proxy answers the CONNECT itself, and its 403 must appear in the
  // error next to the host and port that were asked for.
  ConnectProxy refusing(/*refuse=*/true);
  auto options = optionsFor("wss://tessarine.test:443/");
  options.proxy = refusing.address();
  expectRefused(options, "the proxy refused CONNECT tessarine.test:443: 403");
}

// ---------------------------------------------------------------------------------------------
// The CONNECT proxy

TEST_F(TlsWebSocketTest, TunnelsThroughAConnectProxySetBeforeOpen) {
  ConnectProxy proxy;
  auto socket = makeTlsWebSocket(optionsFor(server.url("tessarine.test", "/path?q=1")));
  Recorder events(*socket);
  socket->setProxy(proxy.address());
  socket->open();
  ASSERT_TRUE(events.waitFor("opened")) << ::testing::PrintToString(events.events());
  socket->sendText("through");
  ASSERT_TRUE(events.waitFor("text:through"));

  // The CONNECT line carries the host name as written in the address, not a resolved one, together
  // with the port.
  const std::string authority = "tessarine.test:" + std::to_string(server.port());
  EXPECT_EQ(proxy.requestLines(), std::vector<std::string>{"CONNECT " + authority + " HTTP/1.1"});
  // The TLS server name is the host from the websocket's address, not the proxy's, since TLS runs
  // inside the tunnel.
  EXPECT_EQ(server.seen().sni, "tessarine.test");
  EXPECT_EQ(server.seen().target, "/path?q=1");

  // Taking the proxy away again before open() connects directly: the proxy sees nothing new.
  auto direct = makeTlsWebSocket(optionsFor(server.url()));
  direct->setProxy(proxy.address());
  // setProxy() just replaces the stored value, and open() hands a copy of it to the attempt. The
  // last call before open() decides, and nullopt means no proxy.
  direct->setProxy(std::nullopt);
  Recorder directEvents(*direct);
  direct->open();
  ASSERT_TRUE(directEvents.waitFor("opened"));
  EXPECT_EQ(proxy.requestLines().size(), 1u);
}

}  // namespace
}  // namespace tess::net
