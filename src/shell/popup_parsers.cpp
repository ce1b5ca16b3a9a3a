/*
 * Turns the server's JSON lists into plain values and changes no state of its own. The three
 * public readers share the helpers above them: integerOf accepts numbers and numeric texts,
 * smallIntegerOf narrows the result to an int, and chipsOf places an amount under its colour. A
 * bad entry costs only itself, while a value that is not a list at all ends the reading with an
 * empty result.
 */
#include "shell/popup_parsers.h"

#include "platform/core/log.h"
#include "platform/core/number_conversion.h"

namespace tess::shell {
namespace {

// An integer in a number (a fraction is dropped) or a text of digits; nothing otherwise, and nothing
// for a number outside the 64-bit range.
std::optional<std::int64_t> integerOf(const Json& v) {
  // Unsigned comes first because is_number_integer is also true for unsigned values, and reading
  // one above the signed 64-bit maximum directly would wrap it to a negative number.
  if (v.is_number_unsigned()) return checkedInteger<std::int64_t>(v.get<std::uint64_t>());
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) return checkedInteger<std::int64_t>(v.get<double>());
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    try {
      // stoll stops at the first character it cannot use, so the whole text must have been
      // consumed: "12a" gives 12 with used = 2 of 3 and is refused. A text with no number, or one
      // out of range, throws and ends as nothing too.
      std::size_t used = 0;
      const long long n = std::stoll(s, &used);
      if (used == s.size()) return n;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

// The same, for a kind or an id: nothing when it does not fit an int.
std::optional<int> smallIntegerOf(const Json& v) {
  // 3000000000 fits 64 bits but not an int, so it gives nothing instead of a wrapped id.
  auto n = integerOf(v);
  return n ? checkedInteger<int>(*n) : std::nullopt;
}

// Only a real JSON true counts; a missing key, 1 or "true" all read as false.
bool boolOf(const Json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_boolean() && it->get<bool>();
}

// Colour names must match exactly, lower case included.
std::optional<ChipAmounts> chipsOf(const std::string& colour, std::int32_t amount) {
  if (colour == "red") return ChipAmounts{amount, 0, 0};
  if (colour == "green") return ChipAmounts{0, amount, 0};
  if (colour == "yellow") return ChipAmounts{0, 0, amount};
  return std::nullopt;
}

// Saturates instead of wrapping: 5000000000 becomes 2147483647, where a plain cast would give
// 705032704.
std::int32_t clampToInt32(std::int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace

// Reads until the first entry of kind 1 or 2. Kinds 3 (url a), 7, 3 (url b) give kind 3 with a and
// b; kinds 3 (url a), 1 give kind 1 and still carry a. An empty list gives the defaults with kind
// 0, not nothing.
std::optional<OfferChoice> chooseOffer(const Json& offers) {
  if (!offers.is_array()) {
    Log::error("OnOffers: expected a list of offers, got {}", offers.type_name());
    return std::nullopt;
  }
  OfferChoice choice;
  for (const Json& entry : offers) {
    if (!entry.is_object() || !entry.contains("type")) continue;
    auto kind = smallIntegerOf(entry["type"]);
    if (!kind) {
      Log::error("OnOffers: skipped an offer whose \"type\" is not an integer in range");
      continue;
    }
    // Stored before the kind is examined, so an unknown kind such as 7 stays the result when no
    // later entry replaces it and no web address was read.
    choice.kind = *kind;
    if (choice.kind == 3) {
      if (auto it = entry.find("url"); it != entry.end()) {
        if (it->is_string())
          choice.urls.push_back(it->get<std::string>());
        else
          Log::error("OnOffers: skipped a web offer whose \"url\" is not a text");
      }
      continue;
    }
    if (choice.kind == 1) {
      choice.closeButton = choice.okButton = false;
      return choice;
    }
    if (choice.kind == 2) {
      choice.closeButton = boolOf(entry, "showCloseButton");
      choice.okButton = boolOf(entry, "showOkButton");
      return choice;
    }
  }
  // No prompt: the pages open, whatever kinds came after them.
  if (!choice.urls.empty()) choice.kind = 3;
  return choice;
}

std::vector<ResourceGrant> readResources(const Json& notifications,
                                         const std::function<std::optional<ChipAmounts>(int)>& vipBonus) {
  std::vector<ResourceGrant> out;
  if (!notifications.is_array()) {
    Log::error("OnAddResources: expected a list, got {}", notifications.type_name());
    return out;
  }
  for (const Json& entry : notifications) {
    // A vip entry needs the amount and chips keys as well, although only its vipId is used further
    // down.
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("amount") || !entry.contains("chips")) continue;
    const Json& type = entry["type"];
    if (!type.is_string()) continue;
    auto amount = integerOf(entry["amount"]);
    const std::string chips = entry["chips"].is_string() ? entry["chips"].get<std::string>() : std::string();
    if (type == "chip") {
      if (!amount) {
        Log::error("OnAddResources: skipped a chip entry whose amount is not an integer");
        continue;
      }
      if (*amount <= 0) {
        Log::error("OnAddResources: Amount <= 0");
        continue;
      }
      // An unknown colour adds nothing and is not logged here, unlike in readBalanceNotifications.
      if (auto c = chipsOf(chips, clampToInt32(*amount))) out.push_back({*c, false});
    } else if (type == "vip" && entry.contains("vipId")) {
      auto id = smallIntegerOf(entry["vipId"]);
      if (!id) {
        Log::error("OnAddResources: skipped a vip entry whose vipId is not an integer in range");
        continue;
      }
      // An unset vipBonus is treated like an unknown pack, since calling an empty std::function
      // would throw.
      std::optional<ChipAmounts> bonus = vipBonus ? vipBonus(*id) : std::nullopt;
      if (!bonus) {
        Log::error("OnAddResources: There is no vipPack with id {}", *id);
        continue;
      }
      out.push_back({*bonus, true});
    }
  }
  return out;
}

std::vector<ChipAmounts> readBalanceNotifications(const Json& notifications) {
  std::vector<ChipAmounts> out;
  // Null means there are no notifications and passes without a log; any other value that is not a
  // list is logged.
  if (notifications.is_null()) return out;
  if (!notifications.is_array()) {
    Log::error("CheckNotifications: expected a list, got {}", notifications.type_name());
    return out;
  }
  for (const Json& entry : notifications) {
    if (!entry.is_object()) {
      Log::error("CheckNotifications: skipped an entry that is not an object");
      continue;
    }
    std::optional<std::int64_t> amount;
    // The amount stays empty both when the key is missing and when its value is unreadable, so the
    // one check below covers both.
    if (auto it = entry.find("amount"); it != entry.end()) amount = integerOf(*it);
    if (!amount) {
      Log::error("CheckNotifications: skipped an entry without an integer amount");
      continue;
    }
    if (*amount <= 0) {
      Log::error("CheckNotifications: skipped an entry whose amount is not above 0");
      continue;
    }
    std::string colour;
    if (auto it = entry.find("chips"); it != entry.end() && it->is_string()) colour = it->get<std::string>();
    auto c = chipsOf(colour, clampToInt32(*amount));
    if (!c) {
      Log::error("CheckTest: Chip type not defined");
      continue;
    }
    out.push_back(*c);
  }
  return out;
}

}  // namespace tess::shell
