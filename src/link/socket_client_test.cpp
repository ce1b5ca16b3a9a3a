#include "link/socket_client.h"

#include <cmath>
#include <climits>
#include <future>

#include <gtest/gtest.h>

#include "link/fake_websocket.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/redact.h"

namespace tess::link::ScClient {
namespace {

using testing::FakeTransports;
using testing::FakeWire;

struct RecordingListener : IBasicListener {
  int connected = 0;
  int disconnected = 0;
  std::vector<std::string> errors;
  std::vector<bool> authentications;
  std::vector<std::string> tokens;
  std::function<void()> onAuthentication;  // extra work a test gives a call
  std::function<void()> onToken;
  void OnConnected(Socket&) override { ++connected; }
  void OnDisconnected(Socket&) override { ++disconnected; }
  void OnConnectError(Socket&, const std::string& e) override { errors.push_back(e); }
  void OnAuthentication(Socket&, bool status) override {
    authentications.push_back(status);
    if (onAuthentication) onAuthentication();
  }
  void OnSetAuthToken(const std::string& token, Socket&) override {
    tokens.push_back(token);
    if (onToken) onToken();
  }
};

class SocketTest : public ::testing::Test {
 protected:
  std::shared_ptr<Socket> make(int protocolVersion = 1, const Clock* realTime = nullptr) {
    SocketEnvironment env;
    env.factory = transports.factory();
    env.dispatcher = &mainThread;
    env.clock = realTime ? realTime : &clock;  // by default the frame loop's manual clock stands for real time
    auto s = Socket::Create("wss://example.test/socket/?token=abc", protocolVersion, std::move(env));
    s->SetListener(listener);
    return s;
  }
  // Opens the socket and answers the handshake; forgets what was sent so far.
  std::shared_ptr<Socket> open(int protocolVersion = 1) {
    auto s = make(protocolVersion);
    s->Connect();
    wire().serverOpens();
    wire().serverSends(R"({"rid":1,"data":{"id":"sock-1","isAuthenticated":true}})");
    wire().clearSent();
    return s;
  }
  FakeWire& wire() { return transports.last(); }

  bool errorLogged() {
    for (const auto& r : log.sink().records()) {
      if (r.level == LogLevel::Error) return true;
    }
    return false;
  }

  FakeTransports transports;
  Dispatcher mainThread;
  Engine engine{EngineOptions{&mainThread}};  // its frames drain mainThread and run the timers
  ManualClock clock{engine, 0.05};
  std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
  ScopedLogCapture log{LogLevel::Debug};
};

TEST_F(SocketTest, OpenSendsThePrettyPrintedHandshakeWithCallIdOneAndCountsOnFromThere) {
  auto s = make();
  s->Connect();
  wire().serverOpens();
  ASSERT_EQ(wire().sent().size(), 1u);
  EXPECT_EQ(wire().sent()[0], "{\n  \"event\": \"#handshake\",\n  \"data\": {\n    \"authToken\": null\n  },\n  \"cid\": 1\n}");
  EXPECT_EQ(listener->connected, 1);

  s->Subscribe("a");
  EXPECT_EQ(wire().sentJson().back()["cid"], 2);

  // A second open starts counting again and sends the token set meanwhile.
  s->SetAuthToken("tok");
  wire().serverCloses();
  s->Connect();
  wire().serverOpens();
  auto handshake = wire().sentJson().back();
  EXPECT_EQ(handshake["cid"], 1);
  EXPECT_EQ(handshake["data"]["authToken"], "tok");
}

TEST_F(SocketTest, FramesFollowTheWireTable) {
  struct Case {
    const char* what;
    std::function<void(Socket&)> send;
    const char* expected;
  };
  const Json data = Json::object({{"k", 1}});
  const std::vector<Case> cases = {
      {"event without answer", [&](Socket& s) { s.Emit("hello", data); },
       "{\n  \"event\": \"hello\",\n  \"data\": {\n    \"k\": 1\n  }\n}"},
      {"event with answer", [&](Socket& s) { s.Emit("hello", data, [](auto&, auto&, auto&) {}); },
       "{\n  \"event\": \"hello\",\n  \"data\": {\n    \"k\": 1\n  },\n  \"cid\": 1\n}"},
      {"subscribe", [&](Socket& s) { s.Subscribe("room_5_client"); },
       "{\n  \"event\": \"#subscribe\",\n  \"data\": {\n    \"channel\": \"room_5_client\"\n  },\n  \"cid\": 1\n}"},
      {"unsubscribe carries the name itself", [&](Socket& s) { s.Unsubscribe("room_5_client"); },
       "{\n  \"event\": \"#unsubscribe\",\n  \"data\": \"room_5_client\",\n  \"cid\": 1\n}"},
      {"publish", [&](Socket& s) { s.Publish("user_42_server", Json::object({{"event", 0}})); },
       "{\n  \"event\": \"#publish\",\n  \"data\": {\n    \"channel\": \"user_42_server\",\n    \"data\": {\n"
       "      \"event\": 0\n    }\n  },\n  \"cid\": 1\n}"},
      {"acknowledgement of a server event", [&](Socket& s) { s.Ack(9)("x", nullptr, data); },
       "{\n  \"error\": null,\n  \"data\": {\n    \"k\": 1\n  },\n  \"rid\": 9\n}"},
      {"acknowledgement of an event without call id", [&](Socket& s) { s.Ack(std::nullopt)("x", "bad", nullptr); },
       "{\n  \"error\": \"bad\",\n  \"data\": null,\n  \"rid\": null\n}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = make();
    c.send(*s);
    ASSERT_EQ(wire().sent().size(), 1u);
    EXPECT_EQ(wire().sent()[0], c.expected);
  }
}

TEST_F(SocketTest, FrameTextMatchesTheSerialisedFrameForAnyData) {
  const Json cases[] = {
      nullptr, Json::object(), Json::array(), 7, -2.5, "\u0531\u0580\u0561\u0574 \"q\"\n",
      Json::parse(R"({"a":{"b":[1,{"c":[]},[[]]],"d":{}},"e":[{"f":null}]})"),
      std::string("bad \xff utf-8"),
  };
  for (const auto& data : cases) {
    SCOPED_TRACE(data.dump(-1, ' ', false, Json::error_handler_t::replace));
    auto s = make();
    s->Publish("ch \"x\"", data);
    s->Emit("ev", data);
    Json publish = Json::object();
    publish["event"] = "#publish";
    publish["data"] = Json::object({{"channel", "ch \"x\""}, {"data", data}});
    publish["cid"] = 1;
    Json emit = Json::object();
    emit["event"] = "ev";
    emit["data"] = data;
    const auto sent = wire().sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], publish.dump(2, ' ', false, Json::error_handler_t::replace));
    EXPECT_EQ(sent[1], emit.dump(2, ' ', false, Json::error_handler_t::replace));
  }
}

// Data handed over as plain values is written straight into the frame: every frame must be byte for
// byte the one the same data gives as JSON, for every kind of value and every kind of text.
TEST_F(SocketTest, FramesFromPlainValuesAreTheFramesOfTheSameJson) {
  const std::vector<std::string> cards = {"a", "c", "k", "q"};
  const std::vector<std::string> oddTexts = {"", "\"", "\u0531\u0580", std::string("bad \xff"), "tab\t"};
  const std::string_view views[] = {"x", "y \\ z"};
  const std::vector<std::string> none;
  // A Fields refers to the list it is made from: each case is sent in the call that makes it.
  const auto check = [&](const char* name, const Fields& fields) {
    SCOPED_TRACE(name);
    const Json data = fields.toJson();
    auto s = make();
    s->Publish("room_5_server", fields);
    s->Publish("room_5_server", data);
    s->Publish("room_5_server", fields, [](const std::string&, const Json&, const Json&) {});
    s->Publish("room_5_server", data, [](const std::string&, const Json&, const Json&) {});
    s->Emit("ev", fields);
    s->Emit("ev", data);
    s->Emit("ev", fields, [](const std::string&, const Json&, const Json&) {});
    s->Emit("ev", data, [](const std::string&, const Json&, const Json&) {});
    const auto sent = wire().sent();
    ASSERT_EQ(sent.size(), 8u);
    for (std::size_t i = 0; i < sent.size(); i += 2) {
      // The two frames of a pair differ in their call ids only.
      const Json fromFields = Json::parse(sent[i], nullptr, false);
      Json fromJson = Json::parse(sent[i + 1], nullptr, false);
      if (fromJson.contains("cid")) fromJson["cid"] = fromFields["cid"];
      EXPECT_EQ(sent[i], fromJson.dump(2, ' ', false, Json::error_handler_t::replace)) << "frame " << i;
    }
    Json frame = Json::object();
    frame["event"] = "#publish";
    frame["data"] = Json::object({{"channel", "room_5_server"}, {"data", data}});
    frame["cid"] = 2;
    EXPECT_EQ(sent[1], frame.dump(2, ' ', false, Json::error_handler_t::replace));
  };
  check("a table move", Fields{{"card", "k"}, {"roomId", "r17"}, {"state", 58}, {"event", 8}});
  check("the benchmark's payload", Fields{{"event", 4}, {"n", 99999}, {"cards", std::span(cards)}, {"state", 12}});
  check("empty", Fields{});
  check("every number kind", Fields{{"i", -7}, {"l", INT64_MIN}, {"u", UINT64_MAX}, {"zero", 0}, {"r", 0.1},
                                    {"whole", 3.0}, {"big", 1e300}, {"negzero", -0.0}, {"nan", std::nan("")},
                                    {"f", 2.5f}});
  check("flags and null", Fields{{"yes", true}, {"no", false}, {"nothing", nullptr}});
  check("texts", Fields{{"quote \"k\"", "v\\"}, {"\u0531", "\u0580\n"}, {"bad", std::string_view("\xc3\x28")},
                        {"ctl", "\x01"}, {"del", "\x7f"}});
  check("lists", Fields{{"odd", std::span(oddTexts)}, {"views", std::span<const std::string_view>(views)},
                        {"none", std::span(none)}});
  check("a repeated key", Fields{{"a", 1}, {"b", 2}, {"a", "last"}});
}

// Plain ASCII names are written as they are, the rest through the serialiser: both must give the
// serialiser's own text for every kind of character at the edges of the plain range.
TEST_F(SocketTest, ChannelAndEventNamesAreWrittenAsTheSerialiserWouldWriteThem) {
  const std::string names[] = {
      "room_5_client", "", " ~!#$%&'()*+,-./:;<=>?@[]^_`{|}", "back\\slash", "quote\"d", "tab\tand\nline",
      std::string("nul\0in", 6), "del\x7f", "\u0531\u0580\u0561\u0574", "bad \xff utf-8",
  };
  const Json data = Json::object({{"k", 1}});
  for (const auto& name : names) {
    SCOPED_TRACE(Json(name).dump(-1, ' ', true, Json::error_handler_t::replace));
    auto s = make();
    s->Emit(name, data);
    s->Subscribe(name);
    s->Unsubscribe(name);
    Json emit = Json::object();
    emit["event"] = name;
    emit["data"] = data;
    Json subscribe = Json::object();
    subscribe["event"] = "#subscribe";
    subscribe["data"] = Json::object({{"channel", name}});
    subscribe["cid"] = 1;
    Json unsubscribe = Json::object();
    unsubscribe["event"] = "#unsubscribe";
    unsubscribe["data"] = name;
    unsubscribe["cid"] = 2;
    const auto sent = wire().sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], emit.dump(2, ' ', false, Json::error_handler_t::replace));
    EXPECT_EQ(sent[1], subscribe.dump(2, ' ', false, Json::error_handler_t::replace));
    EXPECT_EQ(sent[2], unsubscribe.dump(2, ' ', false, Json::error_handler_t::replace));
  }
}

TEST_F(SocketTest, EveryFrameSentAndReceivedIsLoggedOnceWithItsArrow) {
  auto s = open();
  s->Emit("hello", 1, [](const std::string&, const Json&, const Json&) {});
  wire().serverSends(R"({"event":"x","data":2})");
  wire().serverSends(R"({"rid":2})");
  EXPECT_TRUE(log.contains("<color=green> \u25B2 </color> {\n  \"event\": \"hello\""));
  EXPECT_TRUE(log.contains("<color=red> \u25BC </color> {\"event\":\"x\",\"data\":2}"));
  EXPECT_TRUE(log.contains("<color=red> \u25BC </color> {\"rid\":2}"));
  // Even at the Debug level, each frame is one line, and a Debug one.
  for (const char* frame : {"\"hello\"", R"({"event":"x","data":2})", R"({"rid":2})"}) {
    int lines = 0;
    for (const auto& r : log.sink().records()) {
      if (r.message.find(frame) == std::string::npos) continue;
      ++lines;
      EXPECT_EQ(r.level, LogLevel::Debug) << r.message;
    }
    EXPECT_EQ(lines, 1) << frame;
  }
}

// A busy connection writes nothing at the Info level: frames and pings, both ways, are Debug lines.
TEST_F(SocketTest, FramesAndPingsLeaveNoInfoLines) {
  auto s = open();
  ScopedLogCapture info{LogLevel::Info};
  for (int i = 0; i < 50; ++i) {
    wire().serverSends("#1");
    wire().serverSends(R"({"event":"x","data":2})");
    s->Emit("y", i);
  }
  mainThread.drain();
  EXPECT_EQ(wire().sent().size(), 100u);
  EXPECT_TRUE(info.sink().records().empty()) << info.sink().records().front().message;
}

TEST_F(SocketTest, TokensAreMaskedInTheLog) {
  auto s = open();
  wire().serverSends(R"({"event":"#setAuthToken","data":{"token":"eyJhbGciOiJIUzI1NiJ9.eyJpZCI6NDJ9.c2lnbmF0dXJl"}})");
  s->SetAuthToken("eyJhbGciOiJIUzI1NiJ9.eyJpZCI6NDJ9.c2lnbmF0dXJl");
  wire().serverCloses();
  s->Connect();
  wire().serverOpens();
  EXPECT_FALSE(log.contains("c2lnbmF0dXJl"));
  EXPECT_FALSE(log.contains("eyJpZCI6NDJ9"));
  // A token of any shape is masked in the pretty-printed handshake.
  s->SetAuthToken("plain-secret-7");
  wire().serverCloses();
  s->Connect();
  wire().serverOpens();
  EXPECT_TRUE(log.contains("\"#handshake\""));
  EXPECT_FALSE(log.contains("plain-secret-7"));
}

// The ping forms answered follow the protocol version and never change with what arrives: an empty
// frame must not make a version-1 socket stop answering "#1" (its server would drop it), and a
// version-2 socket answers both forms, since a server keeps its own form across a reconnection.
TEST_F(SocketTest, PingsAreAnsweredByTheProtocolVersionWhateverArrivesFirst) {
  struct Case {
    int protocolVersion;
    std::vector<std::string> frames;
    std::vector<std::string> answers;
    std::size_t ignoredLines;  // the warning about an empty frame, at most once per socket
  };
  const Case cases[] = {
      {1, {"#1", "#1"}, {"#2", "#2"}, 0},
      {1, {"", "#1", "", "#1", "#1"}, {"#2", "#2", "#2"}, 1},
      {2, {"", ""}, {"", ""}, 0},
      {2, {"#1", "#1"}, {"#2", "#2"}, 0},
      {2, {"", "#1", "", "#1"}, {"", "#2", "", "#2"}, 0},
      {2, {"#1", "", "#1"}, {"#2", "", "#2"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "version " << c.protocolVersion << ", " << c.frames.size()
                                      << " frames, first '" << c.frames[0] << "'");
    auto s = open(c.protocolVersion);
    bool handled = false;
    s->On("#1", [&](const std::string&, const Json&) { handled = true; });
    log.sink().clear();
    for (const auto& frame : c.frames) wire().serverSends(frame);
    EXPECT_EQ(wire().sent(), c.answers);
    std::size_t ignoredLines = 0;
    for (const auto& r : log.sink().records()) {
      if (r.message.find("ignored an empty frame") != std::string::npos) ++ignoredLines;
    }
    EXPECT_EQ(ignoredLines, c.ignoredLines);
    EXPECT_FALSE(errorLogged());
    EXPECT_FALSE(handled);
  }
  EXPECT_EQ(make(1)->pingText(), "#1");
  EXPECT_EQ(make(1)->pongText(), "#2");
  EXPECT_EQ(make(2)->pingText(), "");
  EXPECT_EQ(make(2)->pongText(), "");
}

// Every callback the socket runs for a frame is behind a barrier: one that throws is logged, and the
// next frame is still read and handled.
TEST_F(SocketTest, ACallbackThatThrowsOnceIsLoggedAndTheNextFrameIsStillHandled) {
  struct Case {
    const char* what;
    // Registers a callback that calls `hit` each time and throws on its first call; returns the frame
    // that reaches it.
    std::function<std::string(Socket&, std::function<void()> hit)> arm;
  };
  const Case cases[] = {
      {"event handler",
       [](Socket& s, std::function<void()> hit) {
         s.On("news", [hit](const std::string&, const Json&) { hit(); });
         return std::string(R"({"event":"news","data":1})");
       }},
      {"event handler that answers",
       [](Socket& s, std::function<void()> hit) {
         s.On("ask", [hit](const std::string&, const Json&, Ackcall) { hit(); });
         return std::string(R"({"event":"ask","data":1,"cid":4})");
       }},
      {"publication handler",
       [](Socket& s, std::function<void()> hit) {
         s.OnSubscribe("room_1_client", [hit](const std::string&, const Json&) { hit(); });
         return std::string(R"({"event":"#publish","data":{"channel":"room_1_client","data":{}}})");
       }},
      {"listener's token change",
       [this](Socket&, std::function<void()> hit) {
         listener->onToken = hit;
         return std::string(R"({"event":"#setAuthToken","data":{"token":"t"}})");
       }},
      {"listener's authentication",
       [this](Socket&, std::function<void()> hit) {
         listener->onAuthentication = hit;
         return std::string(R"({"rid":1,"data":{"id":"x","isAuthenticated":true}})");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = open();
    int calls = 0;
    const std::string frame = c.arm(*s, [&calls] {
      if (++calls == 1) throw std::runtime_error("handler fault");
    });
    log.sink().clear();
    EXPECT_NO_THROW(wire().serverSends(frame));
    EXPECT_TRUE(log.contains("failed: handler fault"));
    EXPECT_NO_THROW(wire().serverSends(frame));
    EXPECT_EQ(calls, 2);
    listener->onToken = nullptr;
    listener->onAuthentication = nullptr;
  }
}

TEST_F(SocketTest, AThrowingAcknowledgementCallbackOrListenerLeavesTheRestRunning) {
  auto s = open();
  s->CreateChannel("kept");
  // A callback that throws something that is not even a std::exception.
  s->Emit("first", 1, [](const std::string&, const Json&, const Json&) { throw 7; });
  std::vector<std::string> answered;
  s->Emit("second", 2, [&](const std::string& name, const Json&, const Json&) { answered.push_back(name); });
  EXPECT_NO_THROW(wire().serverSends(R"({"rid":2,"data":null})"));
  EXPECT_TRUE(log.contains("not a std::exception"));
  wire().serverSends(R"({"rid":3,"data":null})");
  EXPECT_EQ(answered, std::vector<std::string>{"second"});

  // A listener that throws at the handshake's answer: the channels are still subscribed.
  listener->onAuthentication = [] { throw std::runtime_error("listener fault"); };
  wire().serverCloses();
  s->Connect();
  wire().serverOpens();
  wire().clearSent();
  EXPECT_NO_THROW(wire().serverSends(R"({"rid":1,"data":{"id":"again","isAuthenticated":true}})"));
  ASSERT_EQ(wire().sentJson().size(), 1u);
  EXPECT_EQ(wire().sentJson()[0]["data"]["channel"], "kept");
}

TEST_F(SocketTest, OnMessageIsRaisedOnTheMainThreadOncePerFramePingsIncluded) {
  auto s = open();
  int messages = 0;
  auto sub = s->OnMessage.subscribe([&] { ++messages; });
  mainThread.drain();
  messages = 0;
  wire().serverSends("#1");
  wire().serverSends(R"({"event":"x","data":null})");
  EXPECT_EQ(messages, 0);  // not on the transport thread
  mainThread.drain();
  EXPECT_EQ(messages, 2);
}

TEST_F(SocketTest, OnOpenedIsRaisedOnTheMainThread) {
  auto s = make();
  int opened = 0;
  auto sub = s->OnOpened.subscribe([&] { ++opened; });
  s->Connect();
  wire().serverOpens();
  EXPECT_EQ(opened, 0);
  mainThread.drain();
  EXPECT_EQ(opened, 1);
}

TEST(ScParser, ClassifiesByEventThenByRid) {
  using MT = Parser::MessageType;
  struct Case {
    std::optional<std::int64_t> rid;
    std::optional<std::string_view> event;
    MT expected;
  };
  const Case cases[] = {
      {std::nullopt, "#publish", MT::Publish},
      {std::nullopt, "#removeAuthToken", MT::Removetoken},
      {std::nullopt, "#setAuthToken", MT::Settoken},
      {1, "listen", MT::Event},
      {std::nullopt, "#PUBLISH", MT::Event},
      {1, std::nullopt, MT::Isauthenticated},
      {2, std::nullopt, MT::Ackreceive},
      {std::nullopt, std::nullopt, MT::Ackreceive},
  };
  for (const auto& c : cases) EXPECT_EQ(Parser::Parse(c.rid, std::nullopt, c.event), c.expected);
}

TEST_F(SocketTest, HandshakeReplySetsIdReportsAuthenticationAndSubscribesListedChannels) {
  auto s = make();
  s->CreateChannel("one");
  s->CreateChannel("two");
  Channel unlisted(s, "three");
  s->Connect();
  wire().serverOpens();
  wire().clearSent();
  wire().serverSends(R"({"rid":1,"data":{"id":"abc","isAuthenticated":false}})");
  EXPECT_EQ(s->id(), "abc");
  EXPECT_EQ(listener->authentications, std::vector<bool>{false});
  auto sent = wire().sentJson();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["data"]["channel"], "one");
  EXPECT_EQ(sent[1]["data"]["channel"], "two");
  ASSERT_TRUE(s->GetChannelByName("two"));
  EXPECT_FALSE(s->GetChannelByName("three"));
}

TEST_F(SocketTest, AcknowledgementsReachTheirCallbackOnce) {
  auto s = open();
  std::vector<std::string> calls;
  s->Emit("buy", 1, [&](const std::string& name, const Json& error, const Json& data) {
    calls.push_back(name + "|" + error.dump() + "|" + data.dump());
  });
  s->Publish("ch", 2, [&](const std::string& name, const Json&, const Json&) { calls.push_back(name); });
  EXPECT_EQ(s->pendingAcks(), 2u);

  // The handshake took call id 1, so the event has 2 and the publication 3.
  wire().serverSends(R"({"rid":3,"data":"ok"})");  // answers the publication first
  wire().serverSends(R"({"rid":2,"error":"no","data":{"x":1}})");
  wire().serverSends(R"({"rid":2,"data":"again"})");  // already answered: ignored
  wire().serverSends(R"({"rid":77,"data":"unknown"})");
  EXPECT_EQ(calls, (std::vector<std::string>{"ch", "buy|\"no\"|{\"x\":1}"}));
  EXPECT_EQ(s->pendingAcks(), 0u);
}

// Bare answers ({"rid":N}) are read without the JSON parser; text that only looks like one must
// fare as the parser would have it: answered, or dropped with a logged error.
TEST_F(SocketTest, BareAnswersAreReadAsTheParserWouldReadThem) {
  struct Case {
    const char* frame;
    bool answered;
    bool errorLogged;
  };
  const Case cases[] = {
      {R"({"rid":2})", true, false},
      {R"({"rid":2 })", true, false},
      {R"({ "rid":2})", true, false},
      {R"({"rid":3})", false, false},  // nobody waits for 3
      {R"({"rid":-2})", false, false},
      {R"({"rid":02})", false, true},
      {R"({"rid":+2})", false, true},
      {R"({"rid":-})", false, true},
      {R"({"rid":})", false, true},
      {R"({"rid":2x})", false, true},
      {R"({"rid":99999999999999999999})", false, true},
      {R"({"rid":2}})", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    auto s = open();
    int answers = 0;
    std::string got;
    s->Emit("buy", 1, [&](const std::string& name, const Json& error, const Json& data) {
      ++answers;
      got = name + "|" + error.dump() + "|" + data.dump();
    });
    log.sink().clear();
    wire().serverSends(c.frame);
    EXPECT_EQ(answers, c.answered ? 1 : 0);
    if (c.answered) {
      EXPECT_EQ(got, "buy|null|null");
    }
    EXPECT_EQ(s->pendingAcks(), c.answered ? 0u : 1u);
    bool errorLogged = false;
    for (const auto& r : log.sink().records()) errorLogged |= r.level == LogLevel::Error;
    EXPECT_EQ(errorLogged, c.errorLogged);
  }
}

TEST_F(SocketTest, AcknowledgementWithoutCallbackIsReportedAndDropped) {
  auto s = open();
  s->Emit("x", 1, Ackcall{});
  wire().serverSends(R"({"rid":2,"data":null})");
  EXPECT_TRUE(log.contains("Ack function is null"));
  EXPECT_EQ(s->pendingAcks(), 0u);
}

// Call ids restart at 1 on each open, so an answer on a new connection could carry the id of a
// callback from the old one: a callback still waiting when its connection ends gets the error
// "connection closed" once and is forgotten.
TEST_F(SocketTest, AcknowledgementsStillWaitingWhenTheConnectionEndsGetTheErrorOnce) {
  auto s = open();
  std::vector<std::string> calls;
  auto record = [&](const char* who) {
    return [&calls, who](const std::string& name, const Json& error, const Json& data) {
      calls.push_back(std::string(who) + " " + name + "|" + error.dump() + "|" + data.dump());
    };
  };
  s->Emit("buy", 1, record("old"));  // call id 2
  wire().serverCloses();
  EXPECT_EQ(calls, std::vector<std::string>{"old buy|\"connection closed\"|null"});
  EXPECT_EQ(s->pendingAcks(), 0u);

  // Sent while closed: the frame never left, so the next open ends it the same way.
  s->Emit("sell", 1, record("unsent"));
  s->Connect();
  wire().serverOpens();
  EXPECT_EQ(wire().sentJson().back()["cid"], 1);  // the handshake
  wire().serverSends(R"({"rid":1,"data":{"id":"sock-2","isAuthenticated":true}})");
  s->Emit("buy", 1, record("new"));
  EXPECT_EQ(wire().sentJson().back()["cid"], 2);
  wire().serverSends(R"({"rid":2,"data":"answer"})");
  EXPECT_EQ(calls, (std::vector<std::string>{"old buy|\"connection closed\"|null",
                                             "unsent sell|\"connection closed\"|null", "new buy|null|\"answer\""}));

  // Disposing ends what still waits, before Dispose returns.
  s->Publish("ch", 1, record("disposed"));
  s->Dispose();
  EXPECT_EQ(calls.back(), "disposed ch|\"connection closed\"|null");
  EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SocketTest, ServerEventsReachTheirHandlerAndTheLastRegistrationWins) {
  auto s = open();
  std::vector<std::string> got;
  s->On("news", [&](const std::string&, const Json& d) { got.push_back("first " + d.dump()); });
  s->On("news", [&](const std::string&, const Json& d) { got.push_back("second " + d.dump()); });
  s->On("ask", [&](const std::string& name, const Json&, Ackcall ack) { ack(name, nullptr, "fine"); });
  wire().serverSends(R"({"event":"news","data":[1]})");
  wire().serverSends(R"({"event":"nobody","data":1})");
  wire().serverSends(R"({"event":"ask","data":1,"cid":5})");
  EXPECT_EQ(got, std::vector<std::string>{"second [1]"});
  auto reply = wire().sentJson().back();
  EXPECT_EQ(reply["rid"], 5);
  EXPECT_EQ(reply["data"], "fine");
}

TEST_F(SocketTest, PublicationsAndTokenChanges) {
  auto s = open();
  std::vector<std::string> got;
  s->OnSubscribe("room_1_client", [&](const std::string& ch, const Json& d) { got.push_back(ch + " " + d.dump()); });
  wire().serverSends(R"({"event":"#publish","data":{"channel":"room_1_client","data":{"event":7}}})");
  wire().serverSends(R"({"event":"#publish","data":{"channel":"other","data":{}}})");
  EXPECT_EQ(got, std::vector<std::string>{"room_1_client {\"event\":7}"});

  s->SetAuthToken("old");
  wire().serverSends(R"({"event":"#setAuthToken","data":{"token":"new"}})");
  EXPECT_EQ(listener->tokens, std::vector<std::string>{"new"});
  EXPECT_EQ(s->authToken(), "old");  // the listener decides
  wire().serverSends(R"({"event":"#removeAuthToken","data":null})");
  EXPECT_EQ(s->authToken(), std::nullopt);
}

TEST_F(SocketTest, MalformedFramesAreLoggedAndDroppedWithoutChangingAnything) {
  const char* frames[] = {
      "not json",
      "[1,2]",
      R"({"event":5,"data":{}})",
      R"({"rid":"1","data":{"id":"changed"}})",
      R"({"rid":1})",  // a refused handshake
      R"({"rid":1,"data":"text"})",
      R"({"event":"#publish","data":{"data":{}}})",
      R"({"event":"#publish","data":"x"})",
      R"({"event":"#setAuthToken","data":{"token":5}})",
      R"({"event":"#setAuthToken"})",
      "{\"event\":\"x\",\"data\":\"\xff\"}",
  };
  auto s = open();
  int handled = 0;
  s->On("x", [&](const std::string&, const Json&) { ++handled; });
  for (const char* frame : frames) {
    SCOPED_TRACE(frame);
    log.sink().clear();
    wire().serverSends(frame);
    EXPECT_EQ(s->id(), "sock-1");
    EXPECT_EQ(listener->authentications.size(), 1u);
    EXPECT_TRUE(listener->tokens.empty());
    bool errorLogged = false;
    for (const auto& r : log.sink().records()) errorLogged |= r.level == LogLevel::Error;
    EXPECT_TRUE(errorLogged);
  }
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(wire().sent().empty());
}

// A server that stops talking while its connection stays open is given up once nothing has come for
// its handshake's ping timeout (20 s when it gave none or an unusable one): closed as lost, 4000,
// and the close reaches the listener as any other.
TEST_F(SocketTest, ASilentServerIsClosedAsLostAfterItsPingTimeout) {
  struct Case {
    const char* handshakeData;
    double limit;
  };
  const Case cases[] = {
      {R"({"id":"a","isAuthenticated":true})", 20.0},
      {R"({"id":"a","pingTimeout":8000})", 8.0},
      {R"({"id":"a","pingTimeout":"8000"})", 20.0},
      {R"({"id":"a","pingTimeout":-1})", 20.0},
      {R"({"id":"a","pingTimeout":1e300})", 20.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handshakeData);
    auto s = make();
    s->Connect();
    wire().serverOpens();
    wire().serverSends(std::string(R"({"rid":1,"data":)") + c.handshakeData + "}");
    const int disconnectedBefore = listener->disconnected;
    // Any frame, a ping included, restarts the count.
    clock.advance(c.limit - 1.0);
    wire().serverSends("#1");
    clock.advance(c.limit - 0.2);
    EXPECT_EQ(wire().closes, 0);
    EXPECT_EQ(s->pingTimeoutSeconds(), c.limit);
    clock.advance(0.4);
    EXPECT_EQ(wire().closeCodes, std::vector<std::uint16_t>{ScClient::Socket::kLostConnectionCode});
    EXPECT_TRUE(log.contains("the connection is closed as lost"));
    wire().serverCloses(4000);
    EXPECT_EQ(listener->disconnected, disconnectedBefore + 1);
    clock.advance(c.limit * 2);
    EXPECT_EQ(wire().closes, 1);  // a closed connection is not watched
  }
}

TEST_F(SocketTest, EachOpenIsWatchedOnItsOwnAndASocketThatStaysOpenIsLeftAlone) {
  auto s = open();
  for (int i = 0; i < 10; ++i) {
    clock.advance(15.0);
    wire().serverSends(R"({"event":"x","data":1})");
  }
  EXPECT_EQ(wire().closes, 0);
  // A reopened connection starts its own count; the old one's check does nothing.
  wire().serverCloses(1006);
  clock.advance(10.0);
  s->Connect();
  wire().serverOpens();
  clock.advance(19.5);
  EXPECT_EQ(wire().closes, 0);
  clock.advance(1.0);
  EXPECT_EQ(wire().closes, 1);
}

// The silence is real time: a frame loop that runs far ahead of it (a test stepping frames, a loop
// catching up) drops no healthy connection; real time passing does.
TEST_F(SocketTest, TheSilenceIsMeasuredInRealTimeNotInFrames) {
  struct StillClock : Clock {
    double t = 0.0;
    double now() const override { return t; }
  } realTime;
  auto s = make(1, &realTime);
  s->Connect();
  wire().serverOpens();
  wire().serverSends(R"({"rid":1,"data":{"id":"a","pingTimeout":8000}})");
  clock.advance(100.0);
  EXPECT_EQ(wire().closes, 0);
  realTime.t = 8.5;
  clock.advance(9.0);
  EXPECT_EQ(wire().closeCodes, std::vector<std::uint16_t>{ScClient::Socket::kLostConnectionCode});
}

// The goodbye: the server gets a close frame (1000) before the socket is disposed, and the wait for
// its answer is short when none comes. Nothing of the socket runs afterwards.
TEST_F(SocketTest, CloseAndDisposeClosesWith1000ThenDisposes) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "the server answers the close" : "the server never answers");
    auto s = open();
    wire().answersClose = answers;
    const int disconnected = listener->disconnected;
    const auto started = std::chrono::steady_clock::now();
    s->CloseAndDispose();
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(wire().closeCodes, std::vector<std::uint16_t>{1000});
    EXPECT_TRUE(wire().disposed);
    EXPECT_EQ(listener->disconnected, disconnected);  // retired first: no reconnection follows
    EXPECT_LT(waited, std::chrono::seconds(3));       // bounded by the goodbye's short wait
  }
  // A socket that is not open is only disposed.
  auto closed = make();
  closed->CloseAndDispose();
  EXPECT_EQ(wire().closes, 0);
  EXPECT_TRUE(wire().disposed);
}

TEST_F(SocketTest, ConnectWhileConnectingOrOpenOpensNothing) {
  auto s = make();
  s->Connect();
  s->Connect();
  EXPECT_EQ(wire().opens, 1);
  wire().serverOpens();
  s->Connect();
  EXPECT_EQ(wire().opens, 1);
  EXPECT_TRUE(log.contains("Socket already connected"));
  wire().serverCloses();
  s->Connect();
  EXPECT_EQ(wire().opens, 2);
}

TEST(ReconnectStrategy, DefaultsAndLimits) {
  ReconnectStrategy standard;
  EXPECT_EQ(standard.GetReconnectInterval(), 3000);
  EXPECT_EQ(standard.maxReconnectInterval(), 30000);
  EXPECT_FALSE(standard.AreAttemptsComplete());

  ReconnectStrategy never(1000, 0, 0);
  EXPECT_EQ(never.GetReconnectInterval(), 0);
  EXPECT_TRUE(never.AreAttemptsComplete());

  ReconnectStrategy twice(500, 2000, 2);
  EXPECT_EQ(twice.GetReconnectInterval(), 500);
  twice.ProcessValues();
  EXPECT_FALSE(twice.AreAttemptsComplete());
  twice.ProcessValues();
  EXPECT_TRUE(twice.AreAttemptsComplete());
  twice.ProcessValues();  // only an exact match counts as complete
  EXPECT_FALSE(twice.AreAttemptsComplete());
  twice.Reset();
  EXPECT_EQ(twice.GetReconnectInterval(), 3000);
  EXPECT_EQ(twice.maxAttempts(), std::nullopt);
}

TEST_F(SocketTest, ASocketWhoseStrategyIsCompleteNeverReconnectsByItself) {
  auto s = open();
  s->SetReconnectStrategy(std::make_shared<ReconnectStrategy>(1000, 0, 0));
  wire().serverCloses();
  EXPECT_EQ(listener->disconnected, 1);
  clock.advance(5.0);
  EXPECT_EQ(wire().opens, 1);
}

// The interval is a timer of the main thread's frame loop: nothing sleeps, and a socket retired
// while the timer runs is not opened again.
TEST_F(SocketTest, ASocketWithAttemptsLeftReconnectsAfterTheIntervalOnTheMainThreadsClock) {
  auto s = open();
  auto strategy = std::make_shared<ReconnectStrategy>(250, 1000, 3);
  s->SetReconnectStrategy(strategy);
  wire().serverCloses();
  EXPECT_EQ(wire().opens, 1);  // not on the transport thread, not at once
  clock.advance(0.2);
  EXPECT_EQ(wire().opens, 1);
  EXPECT_EQ(strategy->attemptsMade(), 1);
  clock.advance(0.1);
  EXPECT_EQ(wire().opens, 2);
  wire().serverOpens();
  EXPECT_EQ(strategy->attemptsMade(), 0);  // an open resets the count

  wire().serverCloses();
  s->Dispose();
  clock.advance(1.0);
  EXPECT_EQ(wire().opens, 2);
}

TEST_F(SocketTest, TransportErrorsGoToTheListenerOnly) {
  auto s = open();
  wire().transportFails("certificate verify failed");
  EXPECT_EQ(listener->errors, std::vector<std::string>{"certificate verify failed"});
  EXPECT_EQ(wire().opens, 1);
}

TEST_F(SocketTest, UntrustedCertificatesAreNeverAccepted) {
  auto s = make();
  s->SetSslCertVerification(true);
  EXPECT_TRUE(log.contains("refused"));
  s->SetSslCertVerification(false);
}

TEST_F(SocketTest, ChannelOperationsGoThroughTheSocket) {
  auto s = open();
  auto channel = s->CreateChannel("user_1_client");
  std::vector<std::string> got;
  channel.OnMessage([&](const std::string& name, const Json&) { got.push_back(name); });
  channel.Subscribe().Publish(3);
  channel.Unsubscribe();
  auto sent = wire().sentJson();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0]["event"], "#subscribe");
  EXPECT_EQ(sent[1]["event"], "#publish");
  EXPECT_EQ(sent[2]["event"], "#unsubscribe");
  EXPECT_TRUE(s->GetChannels().empty());
  // The publication handler stays registered after leaving.
  wire().serverSends(R"({"event":"#publish","data":{"channel":"user_1_client","data":1}})");
  EXPECT_EQ(got, std::vector<std::string>{"user_1_client"});

  // A channel whose socket is gone drops its operations.
  std::optional<Channel> orphan;
  {
    auto other = make();
    orphan = other->CreateChannel("x");
  }
  orphan->Publish(1);
  EXPECT_TRUE(log.contains("its socket is gone"));
}

TEST_F(SocketTest, ADetachedSocketRunsNothingStale) {
  auto s = open();
  int handled = 0;
  int messages = 0;
  s->On("x", [&](const std::string&, const Json&) { ++handled; });
  auto sub = s->OnMessage.subscribe([&] { ++messages; });
  s->Detach();
  wire().serverSends(R"({"event":"x","data":1})");
  wire().serverCloses();
  mainThread.drain();
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(messages, 0);
  EXPECT_EQ(listener->disconnected, 0);
}

TEST_F(SocketTest, ProxyAndTransportOptions) {
  auto s = make();
  s->SetProxy("127.0.0.1", 3128);
  ASSERT_TRUE(wire().proxy);
  EXPECT_EQ(wire().proxy->port, 3128);
  EXPECT_EQ(wire().options.keepAlivePing, std::chrono::milliseconds(7000));
  EXPECT_EQ(wire().options.url, "wss://example.test/socket/?token=abc");
}

}  // namespace
}  // namespace tess::link::ScClient
