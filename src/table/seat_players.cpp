/*
 * Reads the players' details of a seating event into SeatPlayer records. readSeatPlayers walks the
 * list and hands each dictionary to readSeatPlayer, which reads the plain fields itself and leaves
 * the rating and team details to helpers. A bad part is reported and replaced by an empty value,
 * so one unreadable field doesn't cost the player, nor one bad entry the others.
 */
#include "table/seat_players.h"

#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace tess::table {

namespace {

constexpr std::size_t kSeats = 4;

// The rating: a number, or a text holding one.
float readRate(EventReader& r, const PayloadMap& entry) {
  // An absent rating is 0 without a fault; only a value that is there but isn't a number is
  // reported.
  const PayloadValue* v = r.present(entry, "rate");
  if (!v) return 0;
  if (const auto* d = v->asDouble()) return static_cast<float>(*d);
  if (const auto* i = v->asInt()) return static_cast<float>(*i);
  if (const auto* t = v->asText()) {
    double value = 0;
    auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), value);
    // The whole text has to be the number: "4.5" is taken, while "4.5x" stops before its end and
    // is refused.
    if (ec == std::errc() && end == t->data() + t->size() && !t->empty()) return static_cast<float>(value);
  }
  // The value is cut to 32 characters to keep a long text from filling the log.
  r.fault("rate", "Could not convert rate param {}: {} is not a number", link::Convert_ToString(v).substr(0, 32),
          EventReader::kindName(*v));
  return 0;
}

// Exceptions from the conversion end here, so a malformed team leaves the player with an empty
// team record and his other fields intact.
link::TeamUserInfoData readTeamInfo(EventReader& r, const PayloadMap& entry, int userId) {
  auto team = r.mapAt(entry, "teamInfo", "the team details");
  if (!team.value) return {};
  try {
    const nlohmann::json json = link::toJson(*team.value);
    link::TeamUserInfoData info;
    from_json(json, info);
    return info;
  } catch (const std::exception& e) {
    // The team record holds the team token: only the reason is logged, never the record.
    r.fault("teamInfo", "the team details of user {} are unreadable ({}); none are shown", userId, e.what());
    return {};
  }
}

}  // namespace

SeatPlayer readSeatPlayer(EventReader& r, const PayloadMap& entry) {
  SeatPlayer p;
  p.rate = readRate(r, entry);
  p.userId = r.Convert_ToInt32(entry, "userId");
  p.username = r.Convert_ToString(entry, "username");
  p.name = r.Convert_ToString(entry, "name");
  p.avatar = r.Convert_ToString(entry, "avatar");
  p.total = r.Convert_ToInt32(entry, "total");
  p.level = r.Convert_ToInt32(entry, "level");
  p.gender = r.Convert_ToInt32(entry, "gender");
  p.isBot = r.Convert_ToBoolean(entry, "isBot");
  p.isVIP = r.Convert_ToBoolean(entry, "vip");
  p.badgeLevel = r.Convert_ToInt32(entry, "bagesLevel");
  p.teamInfo = readTeamInfo(r, entry, p.userId);
  if (auto gifts = r.listAt(entry, "gifts", "the gifts"); gifts.value) {
    auto scope = r.within("gifts");
    for (const auto& gift : *gifts.value) {
      // Entries that are no dictionary are passed over without a fault, here and among the badges.
      if (const PayloadMap* g = gift.asMap()) p.gifts.push_back(r.Convert_ToInt32(*g, "id"));
    }
  }
  if (auto badges = r.listAt(entry, "bages", "the badges"); badges.value) {
    auto scope = r.within("bages");
    for (const auto& badge : *badges.value) {
      if (const PayloadMap* b = badge.asMap()) {
        // When a badge name occurs twice, the later level replaces the earlier.
        p.badgeLevelDictionary[r.Convert_ToString(*b, "bage")] = r.Convert_ToInt32(*b, "level");
      }
    }
  }
  return p;
}

std::vector<SeatPlayer> readSeatPlayers(EventReader& r, const PayloadMap& data) {
  auto list = r.listAt(data, "usersInfo", "the players' details");
  if (!list.value) return {};
  // Too many entries are reported but not refused; the loop's own limit does the cutting.
  if (list.value->size() > kSeats) {
    r.fault("usersInfo", "{} holds {} entries; only the first {} are read", r.name("usersInfo"), list.value->size(),
            kSeats);
  }
  std::vector<SeatPlayer> players;
  auto scope = r.within("usersInfo");
  for (std::size_t i = 0; i < list.value->size() && i < kSeats; ++i) {
    const PayloadValue& entry = (*list.value)[i];
    if (const PayloadMap* details = entry.asMap()) {
      // Skipped entries leave no gap, so a player's index here need not match his place in the
      // list; `userId` tells who he is.
      players.push_back(readSeatPlayer(r, *details));
    } else {
      r.fault("entry", "an entry of \"usersInfo\" is {}, not a dictionary; that player skipped",
              EventReader::kindName(entry));
    }
  }
  return players;
}

}  // namespace tess::table
