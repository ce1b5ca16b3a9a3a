#include "link/socket_client.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <thread>

#include "platform/core/log.h"

namespace tess::link::ScClient {

namespace {

constexpr std::string_view kUpArrow = "<color=green> \u25B2 </color> ";
constexpr std::string_view kDownArrow = "<color=red> \u25BC </color> ";
constexpr std::chrono::milliseconds kKeepAlivePing{7000};

// Frames are pretty-printed with two-space indentation; text that is not valid UTF-8 is replaced
// rather than thrown on. They are written straight into one buffer, so the caller's data is
// serialised in place instead of being copied into a frame object first.
using JsonWriter = nlohmann::detail::serializer<Json>;

// The buffer frames are built in, one per thread, with a serialiser bound to it for good: a frame
// then costs one allocation (its own text) instead of a serialiser, its indentation buffer and a
// string grown step by step.
class FrameBuffer {
 public:
  static FrameBuffer& forThisThread() {
    thread_local FrameBuffer buffer;
    return buffer;
  }

  // Starts a frame; whatever an interrupted one left is dropped.
  std::string& begin() {
    text_.clear();
    return text_;
  }
  std::string& out() { return text_; }
  JsonWriter& writer() { return writer_; }

  // The frame built since begin(); the buffer keeps its room unless one frame made it huge.
  std::string take() {
    std::string frame(text_);
    text_.clear();
    if (text_.capacity() > kKeptCapacity) text_.shrink_to_fit();
    return frame;
  }

 private:
  static constexpr std::size_t kKeptCapacity = 64 * 1024;

  std::string text_;
  JsonWriter writer_{nlohmann::detail::output_adapter<char, std::string>(text_), ' ', Json::error_handler_t::replace};
};

void appendJson(FrameBuffer& frame, const Json& value, unsigned currentIndent) {
  frame.writer().dump(value, /*pretty_print=*/true, /*ensure_ascii=*/false, /*indent_step=*/2, currentIndent);
}

// A JSON text value. Printable ASCII without quote or backslash is written as it is (the serialiser
// would write the same); anything else goes through the serialiser, which does the escaping.
void appendText(FrameBuffer& frame, std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
  });
  if (!plain) {
    appendJson(frame, Json(std::string(text)), 0);
    return;
  }
  auto& out = frame.out();
  out += '"';
  out += text;
  out += '"';
}

void appendNumber(std::string& out, std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// {"event": name, "data": <data written by `data`>[, "cid": cid]}
template <class WriteData>
std::string eventFrame(std::string_view name, WriteData&& data, std::optional<std::int64_t> cid) {
  auto& frame = FrameBuffer::forThisThread();
  auto& out = frame.begin();
  out += "{\n  \"event\": ";
  appendText(frame, name);
  out += ",\n  \"data\": ";
  data(frame);
  if (cid) {
    out += ",\n  \"cid\": ";
    appendNumber(out, *cid);
  }
  out += "\n}";
  return frame.take();
}

// {"error": error, "data": data, "rid": cid or null}
std::string answerFrame(const Json& error, const Json& data, std::optional<std::int64_t> cid) {
  auto& frame = FrameBuffer::forThisThread();
  auto& out = frame.begin();
  out += "{\n  \"error\": ";
  appendJson(frame, error, 2);
  out += ",\n  \"data\": ";
  appendJson(frame, data, 2);
  out += ",\n  \"rid\": ";
  if (cid) {
    appendNumber(out, *cid);
  } else {
    out += "null";
  }
  out += "\n}";
  return frame.take();
}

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

// ---- Channel -------------------------------------------------------------------------------

Channel::Channel(const std::shared_ptr<Socket>& socket, std::string channelName)
    : channelname_(std::move(channelName)), socket_(socket), identity_(socket.get()) {}

bool Channel::isOn(const Socket* socket) const { return socket && identity_ == socket && !socket_.expired(); }

std::shared_ptr<Socket> Channel::requireSocket(const char* operation) const {
  auto s = socket_.lock();
  if (!s) Log::warning("channel {}: {} dropped, its socket is gone", channelname_, operation);
  return s;
}

Channel& Channel::Subscribe() {
  if (auto s = requireSocket("subscribe")) s->Subscribe(channelname_);
  return *this;
}

Channel& Channel::Subscribe(Ackcall ack) {
  if (auto s = requireSocket("subscribe")) s->Subscribe(channelname_, std::move(ack));
  return *this;
}

Channel& Channel::OnMessage(Listener listener) {
  if (auto s = requireSocket("handler registration")) s->OnSubscribe(channelname_, std::move(listener));
  return *this;
}

Channel& Channel::Publish(const Json& data) {
  if (auto s = requireSocket("publish")) s->Publish(channelname_, data);
  return *this;
}

Channel& Channel::Publish(const Json& data, Ackcall ack) {
  if (auto s = requireSocket("publish")) s->Publish(channelname_, data, std::move(ack));
  return *this;
}

Channel& Channel::Unsubscribe() {
  if (auto s = requireSocket("unsubscribe")) {
    s->Unsubscribe(channelname_);
    std::lock_guard lock(s->mutex_);
    auto& list = s->channels_;
    auto it = std::find_if(list.begin(), list.end(), [&](const Channel& c) { return c.channelname_ == channelname_; });
    if (it != list.end()) list.erase(it);
  }
  return *this;
}

Channel& Channel::Unsubscribe(Ackcall ack) {
  if (auto s = requireSocket("unsubscribe")) {
    s->Unsubscribe(channelname_, std::move(ack));
    std::lock_guard lock(s->mutex_);
    auto& list = s->channels_;
    auto it = std::find_if(list.begin(), list.end(), [&](const Channel& c) { return c.channelname_ == channelname_; });
    if (it != list.end()) list.erase(it);
  }
  return *this;
}

// ---- Socket: life ----------------------------------------------------------------------------

std::shared_ptr<Socket> Socket::Create(std::string url, int protocolVersion, SocketEnvironment env) {
  std::shared_ptr<Socket> socket(new Socket(std::move(url), protocolVersion, std::move(env)));
  socket->wire();
  return socket;
}

Socket::Socket(std::string url, int protocolVersion, SocketEnvironment env) : url_(std::move(url)), env_(std::move(env)) {
  if (protocolVersion == 1) {
    ping_ = "#1";
    pong_ = "#2";
  }
  if (!env_.dispatcher) env_.dispatcher = &Dispatcher::main();
  if (!env_.sleep) env_.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
  net::WebSocketOptions options;
  options.url = url_;
  options.keepAlivePing = kKeepAlivePing;
  options.caFile = env_.caFile;
  if (env_.factory) socket_ = env_.factory(options);
  if (!socket_) Log::error("socket: no websocket transport could be made");
}

void Socket::wire() {
  if (!socket_) return;
  std::weak_ptr<Socket> weak = weak_from_this();
  transportSubs_ += socket_->onOpened.subscribe([weak] {
    if (auto s = weak.lock()) s->OnWebsocketConnected();
  });
  transportSubs_ += socket_->onError.subscribe([weak](std::string error) {
    if (auto s = weak.lock()) s->OnWebsocketError(error);
  });
  transportSubs_ += socket_->onClosed.subscribe([weak](std::uint16_t code, std::string reason) {
    if (auto s = weak.lock()) s->OnWebsocketClosed(code, reason);
  });
  transportSubs_ += socket_->onText.subscribe([weak](const std::string& text) {
    if (auto s = weak.lock()) s->OnWebsocketMessageReceived(text);
  });
  transportSubs_ += socket_->onBinary.subscribe([weak](std::vector<std::uint8_t> data) {
    if (auto s = weak.lock()) s->OnWebsocketDataReceived(data);
  });
}

Socket::~Socket() {
  transportSubs_.clear();
  if (socket_ && !disposed_.exchange(true)) socket_->dispose();
}

void Socket::SetReconnectStrategy(std::shared_ptr<IReconnectStrategy> strategy) {
  std::lock_guard lock(mutex_);
  strategy_ = std::move(strategy);
}

void Socket::SetListener(std::shared_ptr<IBasicListener> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

void Socket::SetAuthToken(std::optional<std::string> token) {
  std::lock_guard lock(mutex_);
  authToken_ = std::move(token);
}

std::optional<std::string> Socket::authToken() const {
  std::lock_guard lock(mutex_);
  return authToken_;
}

void Socket::SetProxy(const std::string& host, int port) {
  if (socket_) socket_->setProxy(net::HttpProxy{host, port});
}

void Socket::SetSslCertVerification(bool acceptUntrusted) {
  if (acceptUntrusted) {
    Log::error("socket: accepting untrusted server certificates is refused; verification stays on");
  }
}

std::string Socket::id() const {
  std::lock_guard lock(mutex_);
  return id_;
}

net::WebSocketState Socket::state() const { return socket_ ? socket_->state() : net::WebSocketState::Closed; }

std::size_t Socket::pendingAcks() const {
  std::lock_guard lock(acksMutex_);
  return acks_.size();
}

std::shared_ptr<IBasicListener> Socket::listener() const {
  std::lock_guard lock(mutex_);
  return listener_;
}

void Socket::raiseOnMain(Event<> Socket::*event) {
  env_.dispatcher->postTo(weak_from_this(), [event](Socket& s) {
    if (!s.detached_.load()) (s.*event).raise();
  });
}

// ---- Socket: channels ----------------------------------------------------------------------

Channel Socket::CreateChannel(const std::string& name) {
  Channel channel(shared_from_this(), name);
  std::lock_guard lock(mutex_);
  channels_.push_back(channel);
  return channel;
}

std::vector<Channel> Socket::GetChannels() const {
  std::lock_guard lock(mutex_);
  return channels_;
}

std::optional<Channel> Socket::GetChannelByName(const std::string& name) const {
  std::lock_guard lock(mutex_);
  for (const auto& c : channels_) {
    if (c.GetChannelName() == name) return c;
  }
  return std::nullopt;
}

void Socket::SubscribeChannels() {
  for (const auto& c : GetChannels()) Subscribe(c.GetChannelName());
}

// ---- Socket: connection --------------------------------------------------------------------

void Socket::Connect() {
  if (!socket_ || disposed_.load()) {
    Log::warning("socket: connect ignored, the socket is disposed");
    return;
  }
  const auto st = socket_->state();
  if (st == net::WebSocketState::Connecting || st == net::WebSocketState::Open) {
    Log::info("Socket already connected");
    return;
  }
  socket_->open();
}

void Socket::Reconnect() {
  int interval = 0;
  {
    std::lock_guard lock(mutex_);
    if (strategy_) {
      strategy_->ProcessValues();
      interval = strategy_->GetReconnectInterval();
    }
  }
  env_.sleep(std::chrono::milliseconds(interval));
  Connect();
}

void Socket::Disconnect() {
  if (socket_ && !disposed_.load()) socket_->close();
}

void Socket::Dispose() {
  Detach();
  transportSubs_.clear();
  if (socket_ && !disposed_.exchange(true)) socket_->dispose();
}

void Socket::Detach() {
  detached_.store(true);
  {
    std::lock_guard lock(mutex_);
    listener_.reset();
    strategy_.reset();
  }
  clearHandlers();
  OnMessage.clear();
  OnOpened.clear();
}

// ---- Socket: sending -----------------------------------------------------------------------

void Socket::Send(const std::string& text) { sendFrame(text); }

void Socket::sendFrame(std::string text) {
  if (Log::minLevel() <= LogLevel::Info) Log::info("{}{}", kUpArrow, text);
  if (socket_ && !disposed_.load()) {
    socket_->sendText(std::move(text));
  } else {
    Log::warning("socket: frame dropped, the socket is disposed");
  }
}

void Socket::keepAck(std::int64_t cid, const std::string& name, Ackcall ack) {
  std::lock_guard lock(acksMutex_);
  acks_[cid] = {name, std::move(ack)};
}

namespace {

auto plainData(const Json& data) {
  return [&data](FrameBuffer& frame) { appendJson(frame, data, 2); };
}

// {"channel": name}
auto channelData(const std::string& channel) {
  return [&channel](FrameBuffer& frame) {
    frame.out() += "{\n    \"channel\": ";
    appendText(frame, channel);
    frame.out() += "\n  }";
  };
}

// {"channel": name, "data": value}
auto publicationData(const std::string& channel, const Json& data) {
  return [&channel, &data](FrameBuffer& frame) {
    frame.out() += "{\n    \"channel\": ";
    appendText(frame, channel);
    frame.out() += ",\n    \"data\": ";
    appendJson(frame, data, 4);
    frame.out() += "\n  }";
  };
}

// The unsubscribe frame carries the channel name itself as its data.
auto nameData(const std::string& channel) {
  return [&channel](FrameBuffer& frame) { appendText(frame, channel); };
}

}  // namespace

Socket& Socket::Emit(const std::string& event, const Json& data) {
  sendFrame(eventFrame(event, plainData(data), std::nullopt));
  return *this;
}

Socket& Socket::Emit(const std::string& event, const Json& data, Ackcall ack) {
  const auto cid = nextCallId();
  keepAck(cid, event, std::move(ack));
  sendFrame(eventFrame(event, plainData(data), cid));
  return *this;
}

Socket& Socket::Subscribe(const std::string& channel) {
  sendFrame(eventFrame("#subscribe", channelData(channel), nextCallId()));
  return *this;
}

Socket& Socket::Subscribe(const std::string& channel, Ackcall ack) {
  const auto cid = nextCallId();
  keepAck(cid, channel, std::move(ack));
  sendFrame(eventFrame("#subscribe", channelData(channel), cid));
  return *this;
}

Socket& Socket::Unsubscribe(const std::string& channel) {
  sendFrame(eventFrame("#unsubscribe", nameData(channel), nextCallId()));
  return *this;
}

Socket& Socket::Unsubscribe(const std::string& channel, Ackcall ack) {
  const auto cid = nextCallId();
  keepAck(cid, channel, std::move(ack));
  sendFrame(eventFrame("#unsubscribe", nameData(channel), cid));
  return *this;
}

Socket& Socket::Publish(const std::string& channel, const Json& data) {
  sendFrame(eventFrame("#publish", publicationData(channel, data), nextCallId()));
  return *this;
}

Socket& Socket::Publish(const std::string& channel, const Json& data, Ackcall ack) {
  const auto cid = nextCallId();
  keepAck(cid, channel, std::move(ack));
  sendFrame(eventFrame("#publish", publicationData(channel, data), cid));
  return *this;
}

Ackcall Socket::Ack(std::optional<std::int64_t> cid) {
  std::weak_ptr<Socket> weak = weak_from_this();
  return [weak, cid](const std::string& /*name*/, const Json& error, const Json& data) {
    auto s = weak.lock();
    if (!s) return;
    s->sendFrame(answerFrame(error, data, cid));
  };
}

// ---- Socket: receiving ---------------------------------------------------------------------

void Socket::OnWebsocketConnected() {
  raiseOnMain(&Socket::OnOpened);
  counter_.store(0);
  std::optional<std::string> token;
  {
    std::lock_guard lock(mutex_);
    if (strategy_) strategy_->SetAttemptsMade(0);
    token = authToken_;
  }
  const Json data = Json::object({{"authToken", token ? Json(*token) : Json(nullptr)}});
  sendFrame(eventFrame("#handshake", plainData(data), nextCallId()));
  if (auto l = listener()) l->OnConnected(*this);
}

void Socket::OnWebsocketError(const std::string& error) {
  if (auto l = listener()) l->OnConnectError(*this, error);
}

void Socket::OnWebsocketClosed(std::uint16_t /*code*/, const std::string& /*reason*/) {
  if (auto l = listener()) l->OnDisconnected(*this);
  bool reconnect = false;
  {
    std::lock_guard lock(mutex_);
    reconnect = strategy_ && !strategy_->AreAttemptsComplete();
  }
  if (!reconnect) return;
  std::thread([weak = weak_from_this()] {
    if (auto s = weak.lock()) s->Reconnect();
  }).detach();
}

void Socket::OnWebsocketDataReceived(const std::vector<std::uint8_t>& /*data*/) { Log::debug("Data received "); }

void Socket::OnWebsocketMessageReceived(const std::string& text) {
  if (detached_.load()) return;
  if (Log::minLevel() <= LogLevel::Info) Log::info("{}{}", kDownArrow, text);
  // One raise per frame, delivered in batches: frames that arrive before the main thread has run the
  // queued delivery are counted into it instead of queueing one closure each.
  if (unraisedMessages_.fetch_add(1) == 0) {
    env_.dispatcher->postTo(weak_from_this(), [](Socket& s) {
      for (int n = s.unraisedMessages_.exchange(0); n > 0 && !s.detached_.load(); --n) s.OnMessage.raise();
    });
  }
  // Both ping forms are answered in kind on every socket: the server, not the client, picks the form.
  if (text == "#1") {
    sendFrame("#2");
    return;
  }
  if (text.empty()) {
    sendFrame("");
    return;
  }
  handleFrame(text);
}

void Socket::answerReceived(std::int64_t rid, const Json& error, const Json& data) {
  std::optional<std::pair<std::string, Ackcall>> entry;
  {
    std::lock_guard lock(acksMutex_);
    auto it = acks_.find(rid);
    if (it == acks_.end()) return;  // an answer nobody waits for
    entry = std::move(it->second);
    acks_.erase(it);
  }
  if (!entry->second) {
    Log::debug("Ack function is null");
    return;
  }
  entry->second(entry->first, error, data);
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

  static const Json kNull = nullptr;
  auto member = [&](const char* key) -> const Json& {
    auto it = frame.find(key);
    return it == frame.end() ? kNull : *it;
  };
  const Json& data = member("data");
  std::optional<std::int64_t> rid, cid;
  if (!readCallId(frame, "rid", rid) || !readCallId(frame, "cid", cid)) {
    Log::error("socket: dropped a frame whose \"rid\" or \"cid\" is not an integer");
    return;
  }
  std::optional<std::string_view> event;
  const Json& eventMember = member("event");
  if (eventMember.is_string()) {
    event = eventMember.get_ref<const std::string&>();
  } else if (!eventMember.is_null()) {
    Log::error("socket: dropped a frame whose \"event\" is not a text");
    return;
  }

  using MT = Parser::MessageType;
  switch (Parser::Parse(rid, cid, event)) {
    case MT::Isauthenticated: {
      if (!data.is_object()) {
        Log::error("socket: handshake reply without data (refused handshake?); dropped");
        return;
      }
      const auto idIt = data.find("id");
      const auto authIt = data.find("isAuthenticated");
      {
        std::lock_guard lock(mutex_);
        id_ = (idIt != data.end() && idIt->is_string()) ? idIt->get<std::string>() : std::string();
      }
      const bool authenticated = authIt != data.end() && authIt->is_boolean() && authIt->get<bool>();
      if (auto l = listener()) l->OnAuthentication(*this, authenticated);
      SubscribeChannels();
      return;
    }
    case MT::Publish: {
      const auto channelIt = data.is_object() ? data.find("channel") : data.end();
      if (!data.is_object() || channelIt == data.end() || !channelIt->is_string()) {
        Log::error("socket: dropped a publication without a channel name");
        return;
      }
      const auto inner = data.find("data");
      HandlePublish(channelIt->get<std::string>(), inner == data.end() ? kNull : *inner);
      return;
    }
    case MT::Removetoken: {
      std::lock_guard lock(mutex_);
      authToken_.reset();
      return;
    }
    case MT::Settoken: {
      const auto tokenIt = data.is_object() ? data.find("token") : data.end();
      if (!data.is_object() || tokenIt == data.end() || !tokenIt->is_string()) {
        Log::error("socket: dropped a token change without a token text");
        return;
      }
      if (auto l = listener()) l->OnSetAuthToken(tokenIt->get<std::string>(), *this);
      return;
    }
    case MT::Event: {
      const std::string name(*event);
      if (HasEventAck(name)) {
        HandleEmitAck(name, data, Ack(cid));
      } else {
        HandleEmit(name, data);
      }
      return;
    }
    case MT::Ackreceive: {
      if (!rid) return;
      answerReceived(*rid, member("error"), data);
      return;
    }
  }
}

}  // namespace tess::link::ScClient
