/*
 * Sorts a frame into its kind by event name first, and by call id only when it has no name.
 */
#include "link/sc_parser.h"

namespace tess::link::ScClient {

Parser::MessageType Parser::Parse(std::optional<std::int64_t> rid, std::optional<std::int64_t> /*cid*/,
                                  std::optional<std::string_view> event) {
  // A named frame with rid 1 is therefore still an event.
  if (event) {
    if (*event == "#publish") return MessageType::Publish;
    if (*event == "#removeAuthToken") return MessageType::Removetoken;
    if (*event == "#setAuthToken") return MessageType::Settoken;
    return MessageType::Event;
  }
  if (rid && *rid == 1) return MessageType::Isauthenticated;
  return MessageType::Ackreceive;
}

}  // namespace tess::link::ScClient
