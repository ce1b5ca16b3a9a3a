// Routing: a frame read whole goes by its kind to the handshake, a channel's publication handler,
// the token change, a server event's handler or a waiting acknowledgement.
#include "link/socket_client.h"
#include "platform/core/log.h"

namespace tess::link::ScClient {

namespace {

const Json& member(const Json& frame, const char* key) {
  static const Json kNull = nullptr;
  auto it = frame.find(key);
  return it == frame.end() ? kNull : *it;
}

}  // namespace

void Socket::route(Parser::MessageType type, const Json& frame, std::optional<std::int64_t> rid,
                   std::optional<std::int64_t> cid, std::optional<std::string_view> event) {
  const Json& data = member(frame, "data");
  using MT = Parser::MessageType;
  switch (type) {
    case MT::Isauthenticated:
      handshakeAnswered(frame);
      return;
    case MT::Publish: {
      const auto channelIt = data.is_object() ? data.find("channel") : data.end();
      if (!data.is_object() || channelIt == data.end() || !channelIt->is_string()) {
        Log::error("socket: dropped a publication without a channel name");
        return;
      }
      HandlePublish(channelIt->get<std::string>(), member(data, "data"));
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
      const std::string token = tokenIt->get<std::string>();
      tellListener("socket: the listener's OnSetAuthToken", [&](IBasicListener& l) { l.OnSetAuthToken(token, *this); });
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
    case MT::Ackreceive:
      if (rid) answerReceived(*rid, member(frame, "error"), data);
      return;
  }
}

// The handshake's answer sets the socket id, reports the authentication and subscribes the listed
// channels. An answer with an error is the server refusing the handshake (it closes the connection
// next): logged, and nothing is changed.
void Socket::handshakeAnswered(const Json& frame) {
  const Json& data = member(frame, "data");
  const Json& error = member(frame, "error");
  if (!error.is_null()) {
    Log::error("socket: the server refused the handshake: {}",
               error.dump(-1, ' ', false, Json::error_handler_t::replace));
    return;
  }
  if (!data.is_object()) {
    Log::error("socket: handshake reply without data (refused handshake?); dropped");
    return;
  }
  takePingTimeout(data);
  const auto idIt = data.find("id");
  const auto authIt = data.find("isAuthenticated");
  {
    std::lock_guard lock(mutex_);
    id_ = (idIt != data.end() && idIt->is_string()) ? idIt->get<std::string>() : std::string();
  }
  const bool authenticated = authIt != data.end() && authIt->is_boolean() && authIt->get<bool>();
  tellListener("socket: the listener's OnAuthentication",
               [&](IBasicListener& l) { l.OnAuthentication(*this, authenticated); });
  SubscribeChannels();
}

}  // namespace tess::link::ScClient
