#include "table/seat_players.h"

#include <charconv>
#include <exception>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "table/event_reading.h"

namespace tess::table {

namespace {

using link::Convert_ToBoolean;
using link::Convert_ToInt32;
using link::Convert_ToString;
using link::PayloadMap;
using link::PayloadValue;
using namespace reading;

constexpr std::size_t kSeats = 4;


// The rating: a number, or a text holding one.
float readRate(const PayloadMap& entry) {
  const PayloadValue* v = present(entry, "rate");
  if (!v) return 0;
  if (const auto* d = v->asDouble()) return static_cast<float>(*d);
  if (const auto* i = v->asInt()) return static_cast<float>(*i);
  if (const auto* t = v->asText()) {
    double value = 0;
    auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), value);
    if (ec == std::errc() && end == t->data() + t->size() && !t->empty()) return static_cast<float>(value);
  }
  Log::error("Could not convert rate param {}: {} is not a number", Convert_ToString(v).substr(0, 32), kindName(*v));
  return 0;
}

link::TeamUserInfoData readTeamInfo(const PayloadMap& entry, int userId, std::string_view event) {
  auto team = mapAt(entry, "teamInfo", event, "the team details");
  if (!team.value) return {};
  try {
    const nlohmann::json json = link::toJson(*team.value);
    link::TeamUserInfoData info;
    from_json(json, info);
    return info;
  } catch (const std::exception& e) {
    // The team record holds the team token: only the reason is logged, never the record.
    Log::error("{}: the team details of user {} are unreadable ({}); none are shown", event, userId, e.what());
    return {};
  }
}

}  // namespace

SeatPlayer readSeatPlayer(const PayloadMap& entry, std::string_view event) {
  SeatPlayer p;
  p.rate = readRate(entry);
  p.userId = i32(entry, "userId");
  p.username = Convert_ToString(present(entry, "username"));
  p.name = Convert_ToString(present(entry, "name"));
  p.avatar = Convert_ToString(present(entry, "avatar"));
  p.total = i32(entry, "total");
  p.level = i32(entry, "level");
  p.gender = i32(entry, "gender");
  p.isBot = Convert_ToBoolean(entry.find("isBot"));
  p.isVIP = Convert_ToBoolean(entry.find("vip"));
  p.badgeLevel = i32(entry, "bagesLevel");
  p.teamInfo = readTeamInfo(entry, p.userId, event);
  if (auto gifts = listAt(entry, "gifts", event, "the gifts"); gifts.value) {
    for (const auto& gift : *gifts.value) {
      if (const PayloadMap* g = gift.asMap()) p.gifts.push_back(i32(*g, "id"));
    }
  }
  if (auto badges = listAt(entry, "bages", event, "the badges"); badges.value) {
    for (const auto& badge : *badges.value) {
      if (const PayloadMap* b = badge.asMap()) {
        p.badgeLevelDictionary[Convert_ToString(present(*b, "bage"))] = i32(*b, "level");
      }
    }
  }
  return p;
}

std::vector<SeatPlayer> readSeatPlayers(const PayloadMap& data, std::string_view event) {
  auto list = listAt(data, "usersInfo", event, "the players' details");
  if (!list.value) return {};
  if (list.value->size() > kSeats) {
    Log::error("{}: \"usersInfo\" holds {} entries; only the first {} are read", event, list.value->size(), kSeats);
  }
  std::vector<SeatPlayer> players;
  for (std::size_t i = 0; i < list.value->size() && i < kSeats; ++i) {
    const PayloadValue& entry = (*list.value)[i];
    if (const PayloadMap* details = entry.asMap()) {
      players.push_back(readSeatPlayer(*details, event));
    } else {
      logWrongKind(event, "usersInfo", entry, "a dictionary", "that player");
    }
  }
  return players;
}

}  // namespace tess::table
