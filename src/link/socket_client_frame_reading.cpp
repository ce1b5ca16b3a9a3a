// Frame reading: every received text frame is logged, counted for the main thread's liveness
// signal, answered when it is a ping of this socket's form, and otherwise read: bare answers
// without the JSON parser, everything else parsed and checked member by member before routing.
#include <charconv>
#include <climits>

#include "link/socket_client.h"
#include "platform/core/log.h"

namespace tess::link::ScClient {

namespace {

constexpr std::string_view kDownArrow = "<color=red> \u25BC </color> ";
constexpr std::string_view kHashPingText = "#1";
constexpr std::string_view kHashPongText = "#2";

// An optional call id member: absent or null gives nothing; an integer gives its value; anything else
// is malformed.
bool readCallId(const Json& frame, const char* key, std::optional<std::int64_t>& out) {
  auto it = frame.find(key);
  if (it == frame.end() || it->is_null()) return true;
  if (it->is_number_integer() && !(it->is_number_unsigned() && it->get<std::uint64_t>() > INT64_MAX)) {
    out = it->get<std::int64_t>();
    return true;
  }
  return false;
}

// The call id of a frame that is exactly {"rid":N} with N a decimal integer, else nothing.
std::optional<std::int64_t> bareAnswerId(std::string_view text) {
  constexpr std::string_view kHead = "{\"rid\":";
  if (text.size() < kHead.size() + 2 || text.substr(0, kHead.size()) != kHead || text.back() != '}') {
    return std::nullopt;
  }
  const char* first = text.data() + kHead.size();
  const char* last = text.data() + text.size() - 1;
  // JSON's own number form: an optional minus, then digits without a leading zero.
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || *digits < '0' || *digits > '9' || (*digits == '0' && last - digits > 1)) return std::nullopt;
  std::int64_t value = 0;
  const auto result = std::from_chars(first, last, value);
  if (result.ec != std::errc() || result.ptr != last) return std::nullopt;
  return value;
}

}  // namespace

void Socket::OnWebsocketMessageReceived(const std::string& text) {
  if (detached_.load()) return;
  if (Log::minLevel() <= LogLevel::Debug) Log::debug("{}{}", kDownArrow, text);
  // One raise per frame, delivered in batches: frames that arrive before the main thread has run the
  // queued delivery are counted into it instead of queueing one closure each.
  if (unraisedMessages_.fetch_add(1) == 0) {
    env_.dispatcher->postTo(weak_from_this(), [](Socket& s) {
      s.heardFromServer();
      for (int n = s.unraisedMessages_.exchange(0); n > 0 && !s.detached_.load(); --n) s.OnMessage.raise();
    });
  }
  if (handlePing(text)) return;
  handleFrame(text);
}

// The ping forms a socket answers follow its protocol version, and never change: a version-1 socket
// answers "#1" with "#2" and ignores empty frames (logged once); any other version answers an empty
// frame with an empty frame and "#1" with "#2" too, since a server keeps its own form across a
// reconnection.
bool Socket::handlePing(const std::string& text) {
  if (text == kHashPingText) {
    sendFrame(std::string(kHashPongText));
    return true;
  }
  if (!text.empty()) return false;
  if (hashPingsOnly_) {
    if (!emptyFrameLogged_.exchange(true)) {
      Log::warning("socket: ignored an empty frame: this protocol version pings with \"#1\"");
    }
    return true;
  }
  sendFrame(std::string());
  return true;
}

void Socket::handleFrame(const std::string& text) {
  // Most frames are bare answers ({"rid":N}, neither data nor error): read without the JSON parser.
  // The handshake's answer (call id 1) carries data and takes the full path.
  if (const auto rid = bareAnswerId(text); rid && *rid != 1) {
    static const Json kNoValue = nullptr;
    answerReceived(*rid, kNoValue, kNoValue);
    return;
  }
  Json frame = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (frame.is_discarded() || !frame.is_object()) {
    Log::error("socket: dropped a frame that is not a JSON object ({} bytes)", text.size());
    return;
  }

  std::optional<std::int64_t> rid, cid;
  if (!readCallId(frame, "rid", rid) || !readCallId(frame, "cid", cid)) {
    Log::error("socket: dropped a frame whose \"rid\" or \"cid\" is not an integer");
    return;
  }
  std::optional<std::string_view> event;
  if (const auto it = frame.find("event"); it != frame.end() && it->is_string()) {
    event = it->get_ref<const std::string&>();
  } else if (it != frame.end() && !it->is_null()) {
    Log::error("socket: dropped a frame whose \"event\" is not a text");
    return;
  }
  route(Parser::Parse(rid, cid, event), frame, rid, cid, event);
}

}  // namespace tess::link::ScClient
