#pragma once
// The rooms of the game by kind, with their wire names at the edge. A room type comes from the
// server (allow-play, the welcome, the game's end) and goes back to it (find-room, replay); the
// tournaments bring their own. A name the client does not know is `RoomKind::Other`: it keeps its
// text and passes through unchanged, and it has no logo or hint of its own.

#include <array>
#include <string>
#include <string_view>

namespace tess::link {

enum class RoomKind { Training, Fast, Micro, Big, Classic, Professional, Rich, Friends, Bonus, Other };

// The rooms of the lobby's carousel, in its order.
inline constexpr std::array<RoomKind, 9> kLobbyRooms = {RoomKind::Training, RoomKind::Fast,  RoomKind::Micro,
                                                        RoomKind::Big,      RoomKind::Classic, RoomKind::Professional,
                                                        RoomKind::Rich,     RoomKind::Friends, RoomKind::Bonus};

// The wire name of a kind ("" for Other, which has none of its own).
std::string_view wireName(RoomKind kind);
// The kind of a wire name (exact, as the server writes it); Other for any other text.
RoomKind roomKind(std::string_view wire);
// The wire name of a kind as a text (for the messages and the tables keyed by name).
inline std::string roomName(RoomKind kind) { return std::string(wireName(kind)); }

// Whether the room's text is of that kind.
inline bool isRoom(std::string_view wire, RoomKind kind) { return roomKind(wire) == kind; }

}  // namespace tess::link
