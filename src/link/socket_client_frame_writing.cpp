// Frame writing: the text of every frame the socket sends (pretty-printed JSON, members in protocol
// order), the senders that build them, and the logging of what leaves.
#include <algorithm>
#include <charconv>

#include "link/socket_client.h"
#include "platform/core/log.h"

namespace tess::link::ScClient {

namespace {

using namespace std::string_view_literals;  // literal pieces go in with their length known

constexpr std::string_view kUpArrow = "<color=green> \u25B2 </color> ";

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
  out += "{\n  \"event\": "sv;
  appendText(frame, name);
  out += ",\n  \"data\": "sv;
  data(frame);
  if (cid) {
    out += ",\n  \"cid\": "sv;
    appendNumber(out, *cid);
  }
  out += "\n}"sv;
  return frame.take();
}

// {"error": error, "data": data, "rid": cid or null}
std::string answerFrame(const Json& error, const Json& data, std::optional<std::int64_t> cid) {
  auto& frame = FrameBuffer::forThisThread();
  auto& out = frame.begin();
  out += "{\n  \"error\": "sv;
  appendJson(frame, error, 2);
  out += ",\n  \"data\": "sv;
  appendJson(frame, data, 2);
  out += ",\n  \"rid\": "sv;
  if (cid) {
    appendNumber(out, *cid);
  } else {
    out += "null"sv;
  }
  out += "\n}"sv;
  return frame.take();
}

auto plainData(const Json& data) {
  return [&data](FrameBuffer& frame) { appendJson(frame, data, 2); };
}

// {"channel": name}
auto channelData(const std::string& channel) {
  return [&channel](FrameBuffer& frame) {
    frame.out() += "{\n    \"channel\": "sv;
    appendText(frame, channel);
    frame.out() += "\n  }"sv;
  };
}

// {"channel": name, "data": value}
auto publicationData(const std::string& channel, const Json& data) {
  return [&channel, &data](FrameBuffer& frame) {
    frame.out() += "{\n    \"channel\": "sv;
    appendText(frame, channel);
    frame.out() += ",\n    \"data\": "sv;
    appendJson(frame, data, 4);
    frame.out() += "\n  }"sv;
  };
}

// A list of texts at `indent`, as the serialiser writes an array.
template <class Texts>
void appendTexts(FrameBuffer& frame, const Texts& texts, unsigned indent) {
  auto& out = frame.out();
  if (texts.empty()) {
    out += "[]"sv;
    return;
  }
  out += "[\n"sv;
  bool first = true;
  for (const auto& text : texts) {
    if (!first) out += ",\n"sv;
    first = false;
    out.append(indent + 2, ' ');
    appendText(frame, text);
  }
  out += '\n';
  out.append(indent, ' ');
  out += ']';
}

void appendValue(FrameBuffer& frame, const FieldValue& value, unsigned indent) {
  auto& out = frame.out();
  using Kind = FieldValue::Kind;
  switch (value.kind()) {
    case Kind::Null:
      out += "null"sv;
      return;
    case Kind::Boolean:
      out += value.boolean() ? "true" : "false";
      return;
    case Kind::Integer:
      appendNumber(out, value.integer());
      return;
    case Kind::Unsigned: {
      char digits[24];
      const auto result = std::to_chars(digits, digits + sizeof digits, value.unsignedInteger());
      out.append(digits, result.ptr);
      return;
    }
    case Kind::Real:
      appendJson(frame, Json(value.real()), indent);  // the serialiser's own number form
      return;
    case Kind::Text:
      appendText(frame, value.text());
      return;
    case Kind::Texts:
      appendTexts(frame, value.texts(), indent);
      return;
    case Kind::TextViews:
      appendTexts(frame, value.textViews(), indent);
      return;
  }
}

// One flat object at `indent`, as the serialiser writes it; a list with a repeated key goes
// through JSON, so that it reads as the JSON object would.
void appendFields(FrameBuffer& frame, const Fields& fields, unsigned indent) {
  if (fields.repeatsAKey()) {
    appendJson(frame, fields.toJson(), indent);
    return;
  }
  auto& out = frame.out();
  if (fields.empty()) {
    out += "{}"sv;
    return;
  }
  out += "{\n"sv;
  bool first = true;
  for (const auto& [key, value] : fields) {
    if (!first) out += ",\n"sv;
    first = false;
    out.append(indent + 2, ' ');
    appendText(frame, key);
    out += ": "sv;
    appendValue(frame, value, indent + 2);
  }
  out += '\n';
  out.append(indent, ' ');
  out += '}';
}

auto fieldsData(const Fields& fields) {
  return [&fields](FrameBuffer& frame) { appendFields(frame, fields, 2); };
}

// {"channel": name, "data": fields}
auto publicationFields(const std::string& channel, const Fields& fields) {
  return [&channel, &fields](FrameBuffer& frame) {
    frame.out() += "{\n    \"channel\": "sv;
    appendText(frame, channel);
    frame.out() += ",\n    \"data\": "sv;
    appendFields(frame, fields, 4);
    frame.out() += "\n  }"sv;
  };
}

// The unsubscribe frame carries the channel name itself as its data.
auto nameData(const std::string& channel) {
  return [&channel](FrameBuffer& frame) { appendText(frame, channel); };
}

}  // namespace

void Socket::Send(const std::string& text) { sendFrame(text); }

void Socket::sendFrame(std::string text) {
  if (Log::minLevel() <= LogLevel::Debug) Log::debug("{}{}", kUpArrow, text);
  if (socket_ && !disposed_.load()) {
    socket_->sendText(std::move(text));
  } else {
    Log::warning("socket: frame dropped, the socket is disposed");
  }
}

// The handshake takes call id 1, kept for it when the caller restarted the count.
void Socket::sendHandshake(const std::optional<std::string>& token) {
  const Json data = Json::object({{"authToken", token ? Json(*token) : Json(nullptr)}});
  sendFrame(eventFrame("#handshake", plainData(data), kHandshakeCallId));
}

Socket& Socket::Emit(const std::string& event, const Json& data) {
  sendFrame(eventFrame(event, plainData(data), std::nullopt));
  return *this;
}

Socket& Socket::Emit(const std::string& event, const Json& data, Ackcall ack) {
  const auto cid = keepAck(event, std::move(ack));
  sendFrame(eventFrame(event, plainData(data), cid));
  return *this;
}

Socket& Socket::Emit(const std::string& event, const Fields& data) {
  sendFrame(eventFrame(event, fieldsData(data), std::nullopt));
  return *this;
}

Socket& Socket::Emit(const std::string& event, const Fields& data, Ackcall ack) {
  const auto cid = keepAck(event, std::move(ack));
  sendFrame(eventFrame(event, fieldsData(data), cid));
  return *this;
}

Socket& Socket::Subscribe(const std::string& channel) {
  sendFrame(eventFrame("#subscribe", channelData(channel), nextCallId()));
  return *this;
}

Socket& Socket::Subscribe(const std::string& channel, Ackcall ack) {
  const auto cid = keepAck(channel, std::move(ack));
  sendFrame(eventFrame("#subscribe", channelData(channel), cid));
  return *this;
}

Socket& Socket::Unsubscribe(const std::string& channel) {
  sendFrame(eventFrame("#unsubscribe", nameData(channel), nextCallId()));
  return *this;
}

Socket& Socket::Unsubscribe(const std::string& channel, Ackcall ack) {
  const auto cid = keepAck(channel, std::move(ack));
  sendFrame(eventFrame("#unsubscribe", nameData(channel), cid));
  return *this;
}

Socket& Socket::Publish(const std::string& channel, const Json& data) {
  sendFrame(eventFrame("#publish", publicationData(channel, data), nextCallId()));
  return *this;
}

Socket& Socket::Publish(const std::string& channel, const Json& data, Ackcall ack) {
  const auto cid = keepAck(channel, std::move(ack));
  sendFrame(eventFrame("#publish", publicationData(channel, data), cid));
  return *this;
}

Socket& Socket::Publish(const std::string& channel, const Fields& data) {
  sendFrame(eventFrame("#publish", publicationFields(channel, data), nextCallId()));
  return *this;
}

Socket& Socket::Publish(const std::string& channel, const Fields& data, Ackcall ack) {
  const auto cid = keepAck(channel, std::move(ack));
  sendFrame(eventFrame("#publish", publicationFields(channel, data), cid));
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

}  // namespace tess::link::ScClient
