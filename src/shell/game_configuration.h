#pragma once
// The server's game configuration as the lobby reads it: the stakes, score targets, minimum levels
// and switches of every room type, the tournaments' minimum level, the fast game's video interval,
// the store's discount and VIP packs, and the free-chips rewards.
//
// The reply is read whole into this record before anything is applied. Numbers that the server
// sends as JSON numbers must be numbers (a number in a text is a fault); a missing field other than
// the optional "fast" room is a fault too. A faulty reply gives no record and a message that names
// the field.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tess::shell {

struct RoomConfiguration {
  std::int32_t amount = 0;
  std::int32_t rake = 0;
  std::int32_t minLevel = 0;
  bool disabled = false;
  std::int32_t scoreEnd = 0;

  std::int32_t stake() const { return amount + rake; }
  std::int32_t win() const { return 2 * amount; }
  bool lockedFor(std::int32_t level) const { return level < minLevel || disabled; }
};

struct VipPackConfiguration {
  std::int32_t id = 0;
  bool show = false;
  std::string type;
  bool giftCards = false;
  std::map<std::string, std::int32_t> bonus{{"red", 0}, {"green", 0}, {"yellow", 0}};
};

struct GameConfiguration {
  // The room types with a stake and a rake, in the order they are read.
  static const std::vector<std::string>& stakedRooms();  // micro, big, professional, classic, rich, friends

  std::optional<RoomConfiguration> fast;  // absent: the fast table is locked
  std::map<std::string, RoomConfiguration> rooms;  // the staked rooms and "bonus" (no rake)
  std::int32_t friendsPriceAmount = 0;
  std::string friendsPriceCurrency;
  std::int32_t trainingScoreEnd = 0;
  std::int32_t tournamentsMinLevel = 0;
  std::int64_t fastGameTime = 0;  // milliseconds between fast-game videos
  bool chipsGiftCards = false;
  std::int32_t hotOfferType = 0;
  std::int64_t endDateTime = 0;  // milliseconds until the discount ends
  std::vector<VipPackConfiguration> vipPacks;
  std::int32_t freeRed = 0;
  std::int32_t freeGold = 0;

  // The rooms a player of `level` may not enter ("fast" when it is absent).
  std::vector<std::string> lockedRooms(std::int32_t level) const;
  // Room name -> score target, for every room the configuration names.
  std::map<std::string, int> scoreTargets() const;
};

std::optional<GameConfiguration> readGameConfiguration(const nlohmann::json& json, std::string& error);

}  // namespace tess::shell
