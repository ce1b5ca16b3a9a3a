/*
 * Runs the node development server as a child process and steers it from tests over a loopback
 * control port. The constructor blocks until the server prints one JSON line with its ports and
 * certificate files, which the URL helpers and control() then rely on. The commands and queries
 * are thin wrappers that build a JSON body or path, pass it to control() and unpack the reply.
 * Nothing received is cached here: each query asks the server again, and the wait functions are
 * built on repeating such queries.
 */
#include "testing/devserver.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "testing/child_process.h"
#include "testing/loopback_http.h"

namespace tess::testing {
namespace {

using json = nlohmann::json;
// Limit for a single control request, separate from the timeouts callers give to waitUntil() and
// waitForFrame().
constexpr std::chrono::milliseconds kControlTimeout{15000};

// Built from a source directory fixed at compile time, so the tests can run from any working
// directory.
std::string serverScript() { return std::string(TESSARINE_SOURCE_DIR) + "/tools/devserver/server.js"; }

std::string makeTempDir() {
  // mkdtemp() overwrites the six X's in place, so the pattern must be a writable string;
  // afterwards it holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "tessarine-devserver-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw DevServerError("DevServer: cannot make a temporary directory");
  return pattern;
}

std::vector<std::string> commandLine(const DevServerOptions& options, const std::string& certDir) {
  std::vector<std::string> argv{"node",
                                serverScript(),
                                "--port",
                                std::to_string(options.port),
                                "--control-port",
                                std::to_string(options.controlPort),
                                "--cert-dir",
                                certDir,
                                "--protocol-version",
                                std::to_string(options.protocolVersion),
                                "--watch-stdin"};
  // Port 0 leaves the choice of a free port open; the constructor reads the actual number from the
  // ready line.
  if (options.proxy) argv.insert(argv.end(), {"--proxy-port", "0"});
  if (options.untrusted) argv.emplace_back("--untrusted");
  if (options.pingInterval) argv.insert(argv.end(), {"--ping-interval", std::to_string(options.pingInterval->count())});
  if (options.timeScale) argv.insert(argv.end(), {"--time-scale", fmt::format("{}", *options.timeScale)});
  return argv;
}

const char* bodyName(HttpBehaviour::Body body) {
  switch (body) {
    case HttpBehaviour::Body::Empty: return "empty";
    case HttpBehaviour::Body::NotJson: return "not-json";
    case HttpBehaviour::Body::Normal: break;
  }
  return "normal";
}

// Without a user the key is left out altogether rather than sent as null.
json withUser(json body, std::optional<std::int64_t> userId) {
  if (userId) body["userId"] = *userId;
  return body;
}

}  // namespace

// Adds nothing to ChildProcess but a name that the header can declare without its definition. It
// must stay above the DevServer members that create, use or destroy the process.
class DevServer::Process : public ChildProcess {
 public:
  using ChildProcess::ChildProcess;
};

// Text that is not JSON does not throw; it gives a discarded value, which callers can test with
// is_discarded().
nlohmann::json ReceivedFrame::json() const { return nlohmann::json::parse(text, nullptr, false); }

// The destructor does not run when a constructor throws, so both catch blocks below do its work:
// end the process, then remove the directory made in the initializer list.
DevServer::DevServer(DevServerOptions options) : certDir_(makeTempDir()) {
  try {
    process_ = std::make_unique<Process>(commandLine(options, certDir_));
    const auto line = process_->readLine(options.startTimeout);
    // A node that could not be started or quit early also ends up here, since its stdout closes
    // without a line.
    if (!line) {
      throw DevServerError(fmt::format(
          "DevServer: no ready line from {} (is node installed and tools/devserver/node_modules there? "
          "run scripts/setup)",
          serverScript()));
    }
    const auto ready = json::parse(*line, nullptr, false);
    // is_object() has to come first: value() throws on anything but an object, such as a bare
    // number.
    if (!ready.is_object() || !ready.value("ready", false)) {
      throw DevServerError(fmt::format("DevServer: unexpected first line: {}", *line));
    }
    // at() throws on a missing key and get() on a wrong type; the first handler turns both into
    // "bad ready line".
    port_ = ready.at("port").get<int>();
    controlPort_ = ready.at("controlPort").get<int>();
    // The key must be present, but a value that is no number, such as null, means no proxy and is
    // stored as 0.
    proxyPort_ = ready.at("proxyPort").is_number() ? ready.at("proxyPort").get<int>() : 0;
    caFile_ = ready.at("caFile").get<std::string>();
    untrustedCaFile_ = ready.at("untrustedCaFile").get<std::string>();
  } catch (const json::exception& e) {
    process_.reset();
    std::filesystem::remove_all(certDir_);
    throw DevServerError(fmt::format("DevServer: bad ready line: {}", e.what()));
  } catch (...) {
    process_.reset();
    std::filesystem::remove_all(certDir_);
    throw;
  }
  Log::debug("devserver: https/wss on 127.0.0.1:{}, control on {}", port_, controlPort_);
}

DevServer::~DevServer() {
  // The process must be gone before its certificate directory is removed, or it could still be
  // using the files.
  process_.reset();
  std::error_code ignored;
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(certDir_, ignored);
}

int DevServer::pid() const { return static_cast<int>(process_->pid()); }

// The token is inserted without escaping, so it must hold only characters that are legal in a URL
// query.
std::string DevServer::socketUrl(const std::string& token) const {
  return fmt::format("wss://127.0.0.1:{}/socket/socketcluster/?token={}", port_, token);
}

std::string DevServer::httpsBase() const { return fmt::format("https://127.0.0.1:{}", port_); }

// The same test value as errorLogSecret in tools/devserver/lib/config.js.
std::string DevServer::errorLogSecret() { return "0123456789abcdef0123456789abcdef"; }

// The single path to the server. Transport errors, replies that are not JSON objects and refusals
// all become DevServerError with the method and path in the text. The whole reply object is
// returned; callers pick their field with at(), so a missing field surfaces as a json exception
// instead.
json DevServer::control(const std::string& method, const std::string& path, const json& body) const {
  LoopbackHttpReply reply;
  try {
    // A body passed along with GET is dropped. dump() sits inside the try because it throws on
    // strings that are not valid UTF-8.
    reply = loopbackHttp(controlPort_, method, path, method == "GET" ? std::string{} : body.dump(), kControlTimeout);
  } catch (const std::exception& e) {
    throw DevServerError(fmt::format("DevServer {} {}: {}", method, path, e.what()));
  }
  auto result = json::parse(reply.body, nullptr, false);
  if (result.is_discarded() || !result.is_object()) {
    throw DevServerError(fmt::format("DevServer {} {}: reply {} is not JSON", method, path, reply.status));
  }
  // Both signs of success are required: status 200 with "ok" false or absent still counts as a
  // refusal.
  if (reply.status != 200 || !result.value("ok", false)) {
    throw DevServerError(
        fmt::format("DevServer {} {}: {} {}", method, path, reply.status, result.value("error", std::string{})));
  }
  return result;
}

std::string DevServer::mintToken(std::int64_t userId, std::optional<std::chrono::seconds> lifetime) const {
  json body{{"userId", userId}};
  if (lifetime) body["expiresInSeconds"] = lifetime->count();
  return control("POST", "/mint", body).at("token").get<std::string>();
}

void DevServer::push(std::int64_t userId, const json& payload) const {
  control("POST", "/push", {{"userId", userId}, {"payload", payload}});
}

// Same endpoint as push(); the extra "via" field is the only difference.
void DevServer::pushAsEmit(std::int64_t userId, const json& payload) const {
  control("POST", "/push", {{"userId", userId}, {"payload", payload}, {"via", "emit"}});
}

void DevServer::emit(const std::string& event, const json& data, std::optional<std::int64_t> userId) const {
  control("POST", "/emit", withUser({{"event", event}, {"data", data}}, userId));
}

void DevServer::publish(const std::string& channel, const json& data) const {
  control("POST", "/publish", {{"channel", channel}, {"data", data}});
}

// The text travels as a JSON string, so it may be malformed JSON itself but must be valid UTF-8.
void DevServer::sendRaw(const std::string& text, std::optional<std::int64_t> userId) const {
  control("POST", "/raw", withUser({{"text", text}}, userId));
}

void DevServer::setPings(const PingSettings& settings) const {
  // Starts as an empty object, since a default json would be sent as null. Only the settings given
  // are added: an interval with a count of 500 alone makes {"intervalMs":500}.
  json body = json::object();
  if (settings.send) body["send"] = *settings.send;
  if (settings.answerWebSocketPings) body["answerWebSocketPings"] = *settings.answerWebSocketPings;
  if (settings.interval) body["intervalMs"] = settings.interval->count();
  if (settings.timeout) body["timeoutMs"] = settings.timeout->count();
  control("POST", "/pings", body);
}

void DevServer::setSendListen(bool send) const { control("POST", "/behaviour", {{"sendListen", send}}); }

void DevServer::setAnswerWelcome(bool answer) const { control("POST", "/behaviour", {{"answerWelcome", answer}}); }

void DevServer::setWelcomeGame(std::int64_t userId, const std::optional<json>& data) const {
  // Missing data is sent as an explicit null, unlike the optional user in withUser().
  control("POST", "/welcome", {{"userId", userId}, {"data", data ? *data : json(nullptr)}});
}

void DevServer::dropConnections(int code) const { control("POST", "/drop", {{"code", code}}); }

void DevServer::terminateConnections() const { control("POST", "/drop", {{"terminate", true}}); }

void DevServer::stopListening() const { control("POST", "/stop-listening"); }

void DevServer::startListening() const { control("POST", "/start-listening"); }

void DevServer::setHttpBehaviour(const std::string& path, const HttpBehaviour& behaviour) const {
  // Path, delay and body kind are sent every time, so their defaults go out too; the fields below
  // are sent only when set.
  json body{{"path", path}, {"delayMs", behaviour.delay.count()}, {"body", bodyName(behaviour.body)}};
  if (behaviour.status) body["status"] = *behaviour.status;
  if (behaviour.stall) body["stall"] = true;
  if (behaviour.text) body["text"] = *behaviour.text;
  control("POST", "/http", body);
}

void DevServer::setFestivals(const json& events) const { control("POST", "/festivals", json{{"events", events}}); }

void DevServer::setRoomSearch(const RoomSearch& search) const {
  json body{{"mode", search.mode == RoomSearch::Mode::Table    ? "table"
                     : search.mode == RoomSearch::Mode::Refuse ? "refuse"
                                                               : "wait"}};
  // The code matters only to a refusal and is sent only then, whereas blockedUntil goes along with
  // any mode when it is not empty.
  if (search.mode == RoomSearch::Mode::Refuse) body["code"] = search.code;
  if (!search.blockedUntil.empty()) body["blockedUntil"] = search.blockedUntil;
  control("POST", "/room-search", body);
}

std::vector<ReceivedSearch> DevServer::searches() const {
  std::vector<ReceivedSearch> out;
  // Kept in a named variable because at() returns a reference into it; looping straight over
  // control(...).at(...) could leave that reference dangling.
  const json reply = control("GET", "/searches");
  for (const auto& s : reply.at("searches")) {
    // Only userId is required. A search without the other fields reads as an empty room type, a
    // null tournament and no battle.
    out.push_back({s.at("userId").get<std::int64_t>(), s.value("roomType", std::string()), s.value("tournament", json()),
                   s.value("battle", false)});
  }
  return out;
}

int DevServer::stopWaitingCount() const {
  return static_cast<int>(control("GET", "/searches").at("stopWaitings").size());
}

json DevServer::account(std::int64_t userId) const {
  return control("GET", fmt::format("/account?userId={}", userId)).at("account");
}

json DevServer::updateAccount(std::int64_t userId, const json& fields) const {
  return control("POST", "/account", {{"userId", userId}, {"fields", fields}}).at("account");
}

json DevServer::accounts() const { return control("GET", "/accounts").at("accounts"); }

void DevServer::clearHttpBehaviour(const std::string& path) const {
  control("POST", "/http", {{"path", path}, {"reset", true}});
}

std::vector<ReceivedConnection> DevServer::connections(std::optional<std::int64_t> userId) const {
  const auto reply = control("GET", userId ? fmt::format("/received?userId={}", *userId) : std::string("/received"));
  std::vector<ReceivedConnection> result;
  for (const auto& c : reply.at("connections")) {
    ReceivedConnection conn;
    conn.number = c.at("connection").get<int>();
    // A connection whose userId is not an integer, such as null, keeps the struct's default.
    if (c.at("userId").is_number_integer()) conn.userId = c.at("userId").get<std::int64_t>();
    // A null closedAt is what marks the connection as open; the close code is read separately and
    // may be absent even after closing.
    conn.open = c.at("closedAt").is_null();
    if (c.at("closeCode").is_number_integer()) conn.closeCode = c.at("closeCode").get<int>();
    for (const auto& f : c.at("frames")) {
      conn.frames.push_back({f.at("t").get<double>(), f.at("binary").get<bool>(), f.at("text").get<std::string>()});
    }
    result.push_back(std::move(conn));
  }
  return result;
}

// Gives the frames of the last connection listed for the user. After a reconnect the earlier
// connection's frames are not included; use connections() to see them all.
std::vector<ReceivedFrame> DevServer::framesFrom(std::int64_t userId) const {
  auto all = connections(userId);
  if (all.empty()) return {};
  // The explicit move is needed: a member of a local object would otherwise be copied on return.
  return std::move(all.back().frames);
}

std::vector<ReceivedRequest> DevServer::requests() const {
  const auto reply = control("GET", "/requests");
  std::vector<ReceivedRequest> result;
  for (const auto& r : reply.at("requests")) {
    // Filled by position, so the order here must follow the fields of ReceivedRequest.
    result.push_back({r.at("t").get<double>(), r.at("method").get<std::string>(), r.at("path").get<std::string>(),
                      r.at("query").get<std::string>(), r.at("headers"), r.at("body").get<std::string>()});
  }
  return result;
}

json DevServer::errorLog() const { return control("GET", "/error-log").at("entries"); }

int DevServer::proxyTunnels() const { return status().at("proxyTunnels").get<int>(); }

json DevServer::status() const { return control("GET", "/status"); }

void DevServer::reset(bool accounts) const { control("POST", "/reset", {{"accounts", accounts}}); }

// The condition is tested before the clock, so it runs at least once even with a zero timeout. The
// timeout does not interrupt a running condition, so one that queries the server can overrun it.
// Exceptions from the condition pass through to the caller.
bool DevServer::waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds{5});
  }
}

// Searches all of the user's connections afresh on each turn and returns the first match in the
// server's order. Frames that arrived before the call count as well, so match must tell an old
// frame from the expected one.
std::optional<ReceivedFrame> DevServer::waitForFrame(std::int64_t userId,
                                                    const std::function<bool(const ReceivedFrame&)>& match,
                                                    std::chrono::milliseconds timeout) const {
  std::optional<ReceivedFrame> found;
  waitUntil(
      [&] {
        for (auto& conn : connections(userId)) {
          for (auto& frame : conn.frames) {
            if (match(frame)) {
              // Moving is fine here, as connections() built this list for this turn alone.
              found = std::move(frame);
              return true;
            }
          }
        }
        return false;
      },
      timeout);
  return found;
}

}  // namespace tess::testing
