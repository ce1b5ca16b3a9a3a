/*
 * Turns the server's JSON configuration into a GameConfiguration and answers which rooms are
 * locked and what their score targets are. The reader fills a local record through small typed
 * helpers, and each helper throws a Fault naming the field's path when a value is missing or of
 * the wrong kind. Faults and the JSON library's own exceptions end in the reader's handlers, which
 * turn them into an error text and an empty result, so a caller never sees a half-filled record.
 */
#include "shell/game_configuration.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tess::shell {
namespace {

using nlohmann::json;

// Carries the message that readGameConfiguration hands back as its error, so the text should name
// the field.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The base of the other helpers: a null value counts as missing. The result refers into the
// caller's document and is valid only as long as that document is.
const json& member(const json& obj, const std::string& key, const std::string& where) {
  if (!obj.is_object()) throw Fault(where + ": expected an object");
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) throw Fault(where + "." + key + ": missing");
  return *it;
}

// A value written as a JSON number with an integer value (a number inside a text is refused).
std::int64_t parsedNumber(const json& obj, const std::string& key, const std::string& where) {
  const json& v = member(obj, key, where);
  if (v.is_number_integer()) {
    // Without this check an unsigned value above the signed maximum would wrap to a negative
    // number in the conversion below.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      throw Fault(where + "." + key + ": out of range");
    return v.get<std::int64_t>();
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Whole floats are accepted: 2.0 gives 2, while 2.5 is refused. The 9.0e15 limit stays below
    // 2^53, where a double still holds every whole number exactly, and keeps the cast in range.
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 9.0e15) throw Fault(where + "." + key + ": not a whole number");
    return static_cast<std::int64_t>(d);
  }
  throw Fault(where + "." + key + ": expected a number");
}

std::int32_t parsed32(const json& obj, const std::string& key, const std::string& where) {
  const std::int64_t v = parsedNumber(obj, key, where);
  // The range is tested before narrowing: 3000000000 passes parsedNumber but is refused here, as
  // the 32-bit maximum is 2147483647.
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw Fault(where + "." + key + ": out of range");
  return static_cast<std::int32_t>(v);
}

bool boolean(const json& obj, const std::string& key, const std::string& where) {
  const json& v = member(obj, key, where);
  if (!v.is_boolean()) throw Fault(where + "." + key + ": expected a boolean");
  return v.get<bool>();
}

std::string text(const json& obj, const std::string& key, const std::string& where) {
  const json& v = member(obj, key, where);
  if (!v.is_string()) throw Fault(where + "." + key + ": expected a text");
  return v.get<std::string>();
}

// An integer from the value's text without its quotes: 2 and "2" both give 2.
std::int32_t integerOfText(const json& obj, const std::string& key, const std::string& where) {
  const json& v = member(obj, key, where);
  if (v.is_number()) return parsed32(obj, key, where);
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    std::int32_t out = 0;
    // from_chars skips no spaces and takes no plus sign, and the end check refuses trailing
    // characters. So "-2" gives -2, while " 2", "+2", "2a", an empty text and a number too large
    // for 32 bits all end in the fault.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return out;
  }
  throw Fault(where + "." + key + ": expected an integer");
}

// Without a rake the field is not read at all and stays 0, so stake() equals the amount.
RoomConfiguration room(const json& rooms, const std::string& name, bool withRake) {
  const std::string where = "rooms." + name;
  const json& r = member(rooms, name, "rooms");
  RoomConfiguration c;
  c.amount = parsed32(r, "amount", where);
  c.rake = withRake ? parsed32(r, "rake", where) : 0;
  c.minLevel = parsed32(r, "minLevel", where);
  c.disabled = boolean(r, "disabled", where);
  c.scoreEnd = parsed32(r, "scoreEnd", where);
  return c;
}

const json& list(const json& obj, const std::string& key, const std::string& where) {
  const json& v = member(obj, key, where);
  if (!v.is_array()) throw Fault(where + "." + key + ": expected a list");
  return v;
}

}  // namespace

// This order sets both the order of reading, and so which faulty room is reported first, and the
// order of names in lockedRooms.
const std::vector<std::string>& GameConfiguration::stakedRooms() {
  static const std::vector<std::string> names = {"micro", "big", "professional", "classic", "rich", "friends"};
  return names;
}

// With a minLevel of 5, level 4 is locked and level 5 is open unless the room is disabled. An
// absent "fast" is locked at every level, but another room absent from the map is not listed.
std::vector<std::string> GameConfiguration::lockedRooms(std::int32_t level) const {
  std::vector<std::string> out;
  if (!fast || fast->lockedFor(level)) out.push_back("fast");
  for (const auto& name : stakedRooms()) {
    auto it = rooms.find(name);
    if (it != rooms.end() && it->second.lockedFor(level)) out.push_back(name);
  }
  if (auto it = rooms.find("bonus"); it != rooms.end() && it->second.lockedFor(level)) out.push_back("bonus");
  return out;
}

// "bonus" comes in through the rooms map; "fast" gets an entry only when it was configured.
std::map<std::string, int> GameConfiguration::scoreTargets() const {
  std::map<std::string, int> out;
  if (fast) out["fast"] = fast->scoreEnd;
  for (const auto& [name, c] : rooms) out[name] = c.scoreEnd;
  out["training"] = trainingScoreEnd;
  return out;
}

// The error text is written only on failure; on success it keeps whatever the caller had in it.
std::optional<GameConfiguration> readGameConfiguration(const json& j, std::string& error) {
  try {
    if (!j.is_object()) throw Fault("the configuration is not an object");
    GameConfiguration c;
    const json& rooms = member(j, "rooms", "configuration");
    if (!rooms.is_object()) throw Fault("rooms: expected an object");
    // The video interval is required only together with the fast room; without that room it stays
    // 0 and is not looked at.
    if (rooms.contains("fast") && !rooms["fast"].is_null()) {
      c.fast = room(rooms, "fast", true);
      c.fastGameTime = parsedNumber(j, "fastGameTime", "configuration");
    }
    for (const auto& name : GameConfiguration::stakedRooms()) c.rooms[name] = room(rooms, name, true);
    const json& price = member(member(rooms, "friends", "rooms"), "price", "rooms.friends");
    c.friendsPriceAmount = parsed32(price, "amount", "rooms.friends.price");
    c.friendsPriceCurrency = text(price, "chipType", "rooms.friends.price");
    c.rooms["bonus"] = room(rooms, "bonus", false);
    c.trainingScoreEnd = parsed32(member(rooms, "training", "rooms"), "scoreEnd", "rooms.training");
    // The entry inside "rooms" wins; the top-level one is used only when "rooms" has no such key.
    const json* tournaments = rooms.contains("tournaments") ? &rooms["tournaments"] : nullptr;
    if (!tournaments && j.contains("tournaments")) tournaments = &j["tournaments"];
    if (!tournaments) throw Fault("rooms.tournaments: missing");
    c.tournamentsMinLevel = parsed32(*tournaments, "minLevel", "tournaments");

    const json& packs = member(j, "packs", "configuration");
    for (const json& pack : list(packs, "chips", "packs")) {
      // One pack with the flag set is enough, and the packs after it are not checked. A pack
      // without the flag is passed over, but a flag that is not a boolean fails the whole read.
      if (pack.is_object() && pack.contains("giftCards") && boolean(pack, "giftCards", "packs.chips")) {
        c.chipsGiftCards = true;
        break;
      }
    }
    c.hotOfferType = integerOfText(packs, "hotOfferType", "packs");
    c.endDateTime = parsedNumber(packs, "endDateTime", "packs");

    for (const json& v : list(j, "vipPacks", "configuration")) {
      VipPackConfiguration p;
      p.id = parsed32(v, "id", "vipPacks");
      p.show = boolean(v, "show", "vipPacks");
      p.type = text(v, "type", "vipPacks");
      p.giftCards = v.contains("giftCards") && boolean(v, "giftCards", "vipPacks");
      // Entries overwrite the zero defaults for red, green and yellow, so a colour not listed
      // stays 0 and the last of two entries with the same type wins.
      for (const json& b : list(v, "bonus", "vipPacks")) p.bonus[text(b, "type", "vipPacks.bonus")] = parsed32(b, "amount", "vipPacks.bonus");
      c.vipPacks.push_back(std::move(p));
    }
    for (const json& f : list(j, "freeChips", "configuration")) {
      const std::string type = text(f, "type", "freeChips");
      // Other types are ignored without reading their amount, and a reward not listed stays 0.
      if (type == "watch") c.freeRed = parsed32(f, "amount", "freeChips");
      else if (type == "watch_gold") c.freeGold = parsed32(f, "amount", "freeChips");
    }
    return c;
  } catch (const Fault& f) {
    error = f.what();
    return std::nullopt;
  } catch (const json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace tess::shell
