#pragma once
// Classifies a received frame by its "event", "rid" and "cid" members.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tess::link::ScClient {

class Parser {
 public:
  enum class MessageType : std::int32_t {
    Isauthenticated = 0,  // the handshake reply
    Publish = 1,
    Removetoken = 2,
    Settoken = 3,
    Event = 4,
    Ackreceive = 5,
  };

  // A named frame is a publication, a token change or an event; an unnamed one is the handshake
  // reply when its "rid" is 1 (the handshake always takes call id 1) and an acknowledgement otherwise.
  static MessageType Parse(std::optional<std::int64_t> rid, std::optional<std::int64_t> cid,
                           std::optional<std::string_view> event);
};

}  // namespace tess::link::ScClient
