/*
 * Turns the server's JSON into a WheelData in one pass that ends at the first fault, so the caller
 * gets a usable record or nothing plus a reason. The segment is range-checked and stored before
 * winner() uses it as an array index. Chip amounts stay text here and are parsed only when
 * winnerChips is called.
 */
#include "rewards/wheel_data.h"

#include <charconv>

#include "link/json_fields.h"

namespace tess::rewards {

// The match is case-sensitive: "Red" gives nothing, and readWheelData then refuses the reply. A
// new kind needs a line here and in rewardTypeName.
std::optional<RewardType> rewardTypeNamed(std::string_view name) {
  if (name == "red") return RewardType::red;
  if (name == "yellow") return RewardType::yellow;
  if (name == "green") return RewardType::green;
  if (name == "discount") return RewardType::discount;
  return std::nullopt;
}

const char* rewardTypeName(RewardType type) {
  switch (type) {
    case RewardType::red: return "red";
    case RewardType::yellow: return "yellow";
    case RewardType::green: return "green";
    case RewardType::discount: return "discount";
  }
  // Reached only by a value outside the enumerators.
  return "red";
}

std::optional<int> WheelData::winnerChips() const {
  const std::string& text = winner().text;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so the end check is what refuses
  // "1,000", which parses as 1 with ptr at the comma. A number too big for int sets ec.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<WheelData> readWheelData(const nlohmann::json& reply, std::string& error) {
  namespace f = link::fields;
  if (!reply.is_object()) {
    error = "the reply is not a JSON object";
    return std::nullopt;
  }
  WheelData out;
  const nlohmann::json* allowed = f::find(reply, "allowed");
  if (!allowed || !allowed->is_boolean() || !allowed->get<bool>()) return out;
  const nlohmann::json* segment = f::find(reply, "segment");
  // The type test comes before get, which throws on a JSON string; 2.5 fails it too, being no
  // integer.
  if (!segment || !segment->is_number_integer() || segment->get<std::int64_t>() < 0 ||
      segment->get<std::int64_t>() >= WheelData::kSectorCount) {
    error = "\"segment\" is not a sector index 0 to 11";
    return std::nullopt;
  }
  out.segment = static_cast<int>(segment->get<std::int64_t>());
  const nlohmann::json* data = f::find(reply, "data");
  // The size must match exactly because the loop below writes into a fixed array at the same
  // indexes.
  if (!data || !data->is_array() || data->size() != WheelData::kSectorCount) {
    error = "\"data\" is not a list of 12 sectors";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < data->size(); ++i) {
    const nlohmann::json& entry = (*data)[i];
    const nlohmann::json* kind = entry.is_object() ? f::find(entry, "kind") : nullptr;
    const nlohmann::json* text = entry.is_object() ? f::find(entry, "text") : nullptr;
    const auto type = kind && kind->is_string() ? rewardTypeNamed(kind->get<std::string>()) : std::nullopt;
    if (!type || !text || !text->is_string()) {
      error = "sector " + std::to_string(i) + " has no known \"kind\" or no \"text\"";
      return std::nullopt;
    }
    out.sectors[i] = {*type, text->get<std::string>()};
  }
  // Only the winner's "type" and "date" are checked, so a losing discount with bad ones does not
  // refuse the reply.
  if (out.winner().kind == RewardType::discount) {
    const nlohmann::json& winner = (*data)[static_cast<std::size_t>(out.segment)];
    const nlohmann::json* type = f::find(winner, "type");
    const nlohmann::json* date = f::find(winner, "date");
    if (!type || !type->is_number_integer() || type->get<std::int64_t>() < 1 || type->get<std::int64_t>() > 4) {
      error = "the winning discount's \"type\" is not a multiplier 1 to 4";
      return std::nullopt;
    }
    if (!date || !date->is_number_integer() || date->get<std::int64_t>() <= 0) {
      error = "the winning discount's \"date\" is not a positive duration";
      return std::nullopt;
    }
    out.discountMultiplier = static_cast<int>(type->get<std::int64_t>());
    out.discountMilliseconds = date->get<std::int64_t>();
  }
  out.allowed = true;
  return out;
}

}  // namespace tess::rewards
