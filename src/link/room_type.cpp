/*
 * Translates room kinds to wire names and back by searching one table, so both directions stay in
 * step.
 */
#include "link/room_type.h"

namespace tess::link {
namespace {

struct Named {
  RoomKind kind;
  std::string_view wire;
};

// `Other` has no row, so its name comes out empty; a new kind needs a row and a larger count.
constexpr std::array<Named, 9> kNames = {{
    {RoomKind::Training, "training"},
    {RoomKind::Fast, "fast"},
    {RoomKind::Micro, "micro"},
    {RoomKind::Big, "big"},
    {RoomKind::Classic, "classic"},
    {RoomKind::Professional, "professional"},
    {RoomKind::Rich, "rich"},
    {RoomKind::Friends, "friends"},
    {RoomKind::Bonus, "bonus"},
}};

}  // namespace

std::string_view wireName(RoomKind kind) {
  for (const Named& n : kNames)
    if (n.kind == kind) return n.wire;
  return {};
}

RoomKind roomKind(std::string_view wire) {
  for (const Named& n : kNames)
    if (n.wire == wire) return n.kind;
  return RoomKind::Other;
}

}  // namespace tess::link
