/*
 * Sends real HTTPS requests to a local development server and checks what arrives at the
 * callbacks, in the request log and in the server's record of requests. The small records below
 * give the templated requests something to parse into or serialise from. A fixture test sends,
 * calls finish() to run one completion, and only then reads its Outcome, which stays empty until
 * that point. Two plain tests cover URL encoding and time-out settings without a server.
 */
#include "link/network.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/net/test_delivery.h"
#include "testing/shared_devserver.h"

namespace tess::network {
namespace {

using namespace std::chrono_literals;

struct Tournament {
  std::string id;
  std::int32_t minLevel = 0;
};
struct TournamentList {
  std::vector<Tournament> tournaments;
};
void from_json(const nlohmann::json& j, Tournament& v) {
  link::fields::requireObject(j, "tournament");
  link::fields::read(j, "_id", v.id);
  link::fields::read(j, "minLevel", v.minLevel);
}
// The list reply is a JSON array of tournaments.
void from_json(const nlohmann::json& j, TournamentList& v) {
  if (!j.is_array()) throw link::fields::RecordError("tournament list: expected a list");
  // Keeps the array order, so tests can name the first tournament by index. An exception from one
  // element abandons the whole list.
  for (const auto& element : j) v.tournaments.push_back(element.get<Tournament>());
}

// A record that the list reply does not fit: it wants an object with a count.
struct CountReply {
  std::int32_t tournaments = 0;
};
void from_json(const nlohmann::json& j, CountReply& v) {
  link::fields::requireObject(j, "count reply");
  link::fields::read(j, "tournaments", v.tournaments);
}

struct JoinBody {
  std::int32_t userId = 0;
  std::string tourId;
};
// nlohmann::json sorts object keys, so the body has tourId before userId whatever the order here;
// PostSendsJsonInUtf8 compares that text exactly.
void to_json(nlohmann::json& j, const JoinBody& v) { j = nlohmann::json{{"tourId", v.tourId}, {"userId", v.userId}}; }

// The rooms reply names its tables after the tournament asked for: "<id>-<room type>".
struct Room {
  std::string id;
};
void from_json(const nlohmann::json& j, Room& v) { link::fields::read(j, "_id", v.id); }
struct RoomsReply {
  std::vector<Room> rooms;
  std::string id() const {
    const std::string first = rooms.empty() ? std::string() : rooms[0].id;
    // Cuts at the last dash because ids contain dashes themselves: "triple-crown-x" gives
    // "triple-crown", where the first dash would give "triple". A name without a dash comes back
    // whole.
    const auto dash = first.rfind('-');
    return dash == std::string::npos ? first : first.substr(0, dash);
  }
};
void from_json(const nlohmann::json& j, RoomsReply& v) {
  link::fields::requireObject(j, "rooms");
  link::fields::readList(j, "rooms", v.rooms);
}

// Keeps what the framework reports to the request log.
class RecordingLog : public RequestLog {
 public:
  void LogRequestSend(const std::string& api) override { lines.push_back("send " + api); }
  void LogRequestSuccess(const std::string& api, const std::string&) override { lines.push_back("success " + api); }
  void LogRequestFail(const std::string& api, int status, const std::string&) override {
    lines.push_back("fail " + api + " " + std::to_string(status));
  }
  std::vector<std::string> lines;
};

// What reached the callbacks of one request.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::optional<std::pair<int, std::string>> error;
  // Counts both callbacks together, so 1 means that exactly one of them ran, once.
  int calls = 0;
  // The returned callback holds a pointer to this Outcome, which must therefore be neither moved
  // nor destroyed before the completion has run.
  std::function<void(T)> onSuccess() {
    return [this](T v) {
      ++calls;
      value = std::move(v);
    };
  }
  ErrorHandler onError() {
    return [this](int status, std::string text) {
      ++calls;
      error = std::make_pair(status, std::move(text));
    };
  }
};

// Members are built in declaration order and later ones take earlier ones: http_ needs delivery_,
// client_ needs http_, and service_ needs paths_, tokens_ and client_. Keep that order when adding
// or moving members.
class NetworkTest : public tess::testing::SharedDevServerTest {
 protected:
  // The port comes from the running server, so the environment is filled in after the members
  // exist. client_ can cope with that because it asks for the CA file through a lambda and holds
  // no fixed path.
  void setUpWithServer() override {
    config_.setEnvironment(link::QuillonEnvironment::Local,
                           {"127.0.0.1:" + std::to_string(server().port()), server().caFile()});
    client_.setRequestLog(log_);
  }
  // ASSERT_TRUE leaves only finish(), not the calling test, so callers must still check the
  // Outcome before reading it.
  void finish() { ASSERT_TRUE(delivery_.runNext()) << "no completion was delivered"; }

  net::testing::TestDelivery delivery_;
  net::HttpClient http_{delivery_.deliver()};
  link::ServerConfig config_;
  link::RequestPaths paths_{config_, [] { return link::QuillonEnvironment::Local; }};
  WebClient client_{http_, RequestSettings{}, [this] { return paths_.caFile(); }};
  link::SessionTokens tokens_;
  NetworkService service_{paths_, tokens_, client_};
  std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
};

TEST(PercentEncodingTest, QueryAndFormValues) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // Letters, digits and "-._~" pass unchanged; other bytes become "%" and two uppercase hex
  // digits. The work is done on UTF-8 bytes: U+0539 is D4 B9, hence "%D4%B9". A space is "%20",
  // never "+".
  const Case cases[] = {
      {"42", "42"},
      {"a b", "a%20b"},
      {"a&b=c?d#e/f+g", "a%26b%3Dc%3Fd%23e%2Ff%2Bg"},
      {"Safe-._~", "Safe-._~"},
      {"Թ", "%D4%B9"},
      {"Ж", "%D0%96"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(percentEncode(c.text), c.encoded) << c.text;
  EXPECT_EQ(withQuery("https://h/p", {}), "https://h/p");
  EXPECT_EQ(withQuery("https://h/p", {{"id", "42"}}), "https://h/p?id=42");
  EXPECT_EQ(withQuery("https://h/p", {{"id", "42"}, {"page", "2"}}), "https://h/p?id=42&page=2");
}

TEST(RequestSettingsTest, ReadsTimeoutsAndRefusesNonsense) {
  auto s = RequestSettings::fromJson({{"connectTimeoutSeconds", 3}, {"totalTimeoutSeconds", 7.5}}, "t");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->connectTimeout, 3000ms);
  EXPECT_EQ(s->totalTimeout, 7500ms);
  // A missing field takes its default and does not make the whole object fail.
  EXPECT_EQ(RequestSettings::fromJson(nlohmann::json::object(), "t")->totalTimeout, 15000ms);
  // The ends of the range.
  EXPECT_EQ(RequestSettings::fromJson({{"connectTimeoutSeconds", 1}}, "t")->connectTimeout, 1000ms);
  EXPECT_EQ(RequestSettings::fromJson({{"totalTimeoutSeconds", 300.0}}, "t")->totalTimeout, 300000ms);
  ScopedLogCapture log;
  // Below a second (0.0001 s and 1e-300 s were once read as 0 ms: no time-out at all), above five
  // minutes, or not a number.
  for (const nlohmann::json& seconds : {nlohmann::json(0), nlohmann::json(0.0001), nlohmann::json(1e-300),
                                        nlohmann::json(0.999), nlohmann::json(-5), nlohmann::json(300.001),
                                        nlohmann::json(100000), nlohmann::json(1e300), nlohmann::json("15")}) {
    // Both fields share one range, so both get the same bad values. 0.999 and 300.001 lie just
    // outside the ends accepted above, and "15" shows that numeric text is not converted.
    EXPECT_FALSE(RequestSettings::fromJson({{"totalTimeoutSeconds", seconds}}, "t")) << seconds.dump();
    EXPECT_FALSE(RequestSettings::fromJson({{"connectTimeoutSeconds", seconds}}, "t")) << seconds.dump();
  }
  EXPECT_TRUE(log.contains("\"totalTimeoutSeconds\" must be a number of seconds of at least 1 and at most 300"));
  EXPECT_TRUE(log.contains("connectTimeoutSeconds"));
}

TEST_F(NetworkTest, GetReadsTheReplyIntoTheRecord) {
  tokens_.JWT = server().mintToken(77);
  Outcome<TournamentList> out;
  service_.Get<TournamentList>(RequestType::TournamentList, out.onSuccess(), out.onError());
  finish();
  ASSERT_TRUE(out.value) << (out.error ? out.error->second : "");
  ASSERT_EQ(out.value->tournaments.size(), 7u);
  EXPECT_EQ(out.value->tournaments[0].id, "spring-cup");
  EXPECT_EQ(out.value->tournaments[0].minLevel, 5);
  std::string url = server().httpsBase() + "/api/tournament/v2/list/";
  // The whole vector is compared, so an extra, missing or reordered line fails as well.
  EXPECT_EQ(log_->lines, (std::vector<std::string>{"send " + url, "success " + url}));
  EXPECT_EQ(server().requests().back().headers.value("jwt", ""), tokens_.JWT) << "every tournament request carries the token";
}

TEST_F(NetworkTest, GetWithHeaderSendsTheTokenAndAnEncodedQuery) {
  tokens_.JWT = server().mintToken(77);
  Outcome<RoomsReply> out;
  service_.GetWithHeader<RoomsReply>(RequestType::TournamentRooms, out.onSuccess(), out.onError(),
                                     {{"id", "triple-crown"}});
  finish();
  ASSERT_TRUE(out.value) << (out.error ? out.error->second : "");
  EXPECT_EQ(out.value->id(), "triple-crown");
  auto requests = server().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/api/tournament/room");
  EXPECT_EQ(requests[0].query, "?id=triple-crown");
  EXPECT_EQ(requests[0].headers["jwt"], tokens_.JWT);

  // A value with spaces, "&" and Armenian letters arrives whole.
  Outcome<RoomsReply> odd;
  service_.GetWithHeader<RoomsReply>(RequestType::TournamentRooms, odd.onSuccess(), odd.onError(),
                                     {{"id", "Թեստ & x=1"}, {"page", "2"}});
  finish();
  ASSERT_TRUE(odd.value);
  EXPECT_TRUE(odd.value->rooms.empty()) << "no such tournament";
  // The "&" and "=" inside the value are escaped as %26 and %3D while the separators are not, so
  // the server sees two parameters and not three.
  EXPECT_EQ(server().requests().back().query, "?id=%D4%B9%D5%A5%D5%BD%D5%BF%20%26%20x%3D1&page=2");
}

TEST_F(NetworkTest, PostSendsJsonInUtf8) {
  tokens_.JWT = server().mintToken(77);
  Outcome<nlohmann::json> out;
  service_.Post<JoinBody, nlohmann::json>(RequestType::TournamentJoin, JoinBody{77, "Թեստ-Тест"}, out.onSuccess(),
                                          out.onError());
  finish();
  ASSERT_TRUE(out.value) << (out.error ? out.error->second : "");
  // A refusal written in the reply body still goes to the success callback; "success" is just a
  // field of the parsed reply.
  EXPECT_EQ(*out.value, (nlohmann::json{{"success", false}, {"message", 4}})) << "no such tournament";
  auto sent = server().requests().back();
  EXPECT_EQ(sent.body, R"({"tourId":"Թեստ-Тест","userId":77})");
  EXPECT_EQ(sent.headers["content-type"], "application/json");
  EXPECT_EQ(sent.headers["jwt"], tokens_.JWT);
}

TEST_F(NetworkTest, EveryFailureReachesTheErrorCallback) {
  struct Case {
    const char* name;
    std::optional<tess::testing::HttpBehaviour> behaviour;
    std::chrono::milliseconds totalTimeout;
    // 0 when no HTTP reply came in; otherwise the reply's own status, so a body that cannot be
    // parsed is an error with status 200.
    int status;
    std::string text;  // a part of the text handed over
  };
  const std::vector<Case> cases = {
      {"HTTP error", tess::testing::HttpBehaviour{.status = 500}, 15s, 500, "status 500 on request"},
      {"time-out", tess::testing::HttpBehaviour{.delay = 3000ms}, 200ms, 0, "imed"},
      {"not JSON", tess::testing::HttpBehaviour{.body = tess::testing::HttpBehaviour::Body::NotJson}, 15s, 200,
       "<html>"},
      {"empty reply", tess::testing::HttpBehaviour{.body = tess::testing::HttpBehaviour::Body::Empty}, 15s, 200, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().reset();
    if (c.behaviour) server().setHttpBehaviour("/api/tournament/v2/list/", *c.behaviour);
    // In the time-out case the 200 ms total is far below both the 10 s connect limit and the
    // server's 3000 ms delay, so the total limit is what ends the request.
    client_.setSettings({.connectTimeout = 10s, .totalTimeout = c.totalTimeout});
    Outcome<TournamentList> out;
    GetRequest<TournamentList> request(service_.address(RequestType::TournamentList), out.onSuccess(),
                                       out.onError(), client_);
    request.Send();
    finish();
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.value);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->first, c.status);
    EXPECT_NE(out.error->second.find(c.text), std::string::npos) << out.error->second;
  }
}

TEST_F(NetworkTest, AReplyOfTheWrongShapeIsAnError) {
  ScopedLogCapture log;
  Outcome<CountReply> out;  // the reply is a list, the record an object
  GetRequest<CountReply> request(service_.address(RequestType::TournamentList), out.onSuccess(), out.onError(),
                                 client_);
  request.Send();
  finish();
  EXPECT_FALSE(out.value);
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->first, 200);
  // The callback receives the raw reply text; the reason it did not fit the record is looked for
  // in the log.
  EXPECT_NE(out.error->second.find("spring-cup"), std::string::npos);
  EXPECT_TRUE(log.contains("cannot be read"));
  EXPECT_TRUE(log.contains("count reply: expected an object"));
}

TEST_F(NetworkTest, TlsFailureReachesTheErrorCallbackWithStatusZero) {
  // The client keeps using the CA file of the shared server, so the handshake with this second one
  // fails and there is no HTTP status to report.
  tess::testing::DevServer untrusted({.untrusted = true});
  Outcome<TournamentList> out;
  GetRequest<TournamentList> request(untrusted.httpsBase() + "/api/tournament/v2/list/", out.onSuccess(),
                                     out.onError(), client_);
  request.Send();
  finish();
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->first, 0);
  EXPECT_FALSE(out.value);
}

TEST_F(NetworkTest, RequestsWithoutCallbacksStillReachTheRequestLog) {
  server().setHttpBehaviour("/api/tournament/join/", {.status = 404});
  std::string ok = service_.address(RequestType::TournamentList);
  std::string bad = service_.address(RequestType::TournamentJoin);
  // These request objects are temporaries, gone at the end of their statement and before finish()
  // runs, so a completion must not depend on its request object.
  GetRequest<nlohmann::json>(ok, nullptr, nullptr, client_).Send();
  PostRequest<JoinBody, nlohmann::json>(bad, JoinBody{1, "x"}, nullptr, nullptr, client_).Send();
  finish();
  finish();
  EXPECT_EQ(log_->lines.size(), 4u);
  // The two requests may complete in either order, so the lines are searched for, not compared in
  // sequence. The four lines are two sends and two results.
  EXPECT_NE(std::find(log_->lines.begin(), log_->lines.end(), "success " + ok), log_->lines.end());
  EXPECT_NE(std::find(log_->lines.begin(), log_->lines.end(), "fail " + bad + " 404"), log_->lines.end());
}

TEST_F(NetworkTest, SessionTokenNeverReachesTheLog) {
  tokens_.JWT = server().mintToken(77);
  ScopedLogCapture log;
  client_.setRequestLog(nullptr);  // the default log, which writes to the engine's log
  server().setHttpBehaviour("/api/tournament/room", {.status = 500});
  Outcome<RoomsReply> out;
  service_.GetWithHeader<RoomsReply>(RequestType::TournamentRooms, out.onSuccess(), out.onError(), {{"id", "1"}});
  finish();
  ASSERT_TRUE(out.error);
  for (const auto& record : log.sink().records()) {
    EXPECT_EQ(record.message.find(tokens_.JWT), std::string::npos) << record.message;
  }
  // Shows too that the loop had records to examine; over an empty log it would pass without
  // checking anything.
  EXPECT_TRUE(log.contains("request failed"));
}

}  // namespace
}  // namespace tess::network
